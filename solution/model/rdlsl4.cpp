#include "solution/model/rdlsl4.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "har/har_classic_get.h"
#include "har/seq_records.h"
#include "solution/lists/bounds.h"
#include "solution/model/sl4_headers.h"
#include "solution/model/sl4_records.h"
#include "solution/lists/ssltc.h"
#include "solution/model/zqpcflv.h"

namespace {

constexpr std::string_view name = "RDLSL4";

using termination::et_internal;
using termination::et_message;

// One call: the file, the model, where the columns go and the error text.
struct levels_call {
    const sl4_file::handle& file;
    const sl4_model::model& m;
    const rdlsl4_request& request;
    const rdlsl4_columns& out;
    platform::ftext& errmes;

    std::int32_t unit() const { return file.unit; }
};

// Refuses a column of n values from 1-based position pos that would not fit.
void check_room(const levels_call& c, std::int64_t pos, std::int64_t n)
{
    bounds::room(pos + n - 1, c.out.dim, "DIM", c.errmes);
}

void read_4b_flags(const levels_call& c, std::vector<platform::ftext>& letters)
{
    const std::int32_t numbvc = c.m.nvar;
    platform::ftext prefix(4);
    posfil(c.unit(), "LVOK", prefix, c.errmes);
    if (sl4_headers::peek_4b_count(name, c.unit(), "LVOK") != numbvc)
        termination::error_stop_and_end(name, "E-NVCLVC problem", et_message);
    std::int32_t nread = 0;
    rd1c1b(c.unit(), numbvc, letters, 1, nread, sl4_records::blank_prefix, prefix, c.errmes);
}

void read_ha_flags(const levels_call& c, std::vector<platform::ftext>& letters)
{
    letters = sl4_records::read_ha_strings(name, c.unit(), "LVOK", c.m.nvar, 1);
}

// A real array of "4b" header into array from pos; returns the number read.
std::int32_t read_4b_reals(const levels_call& c, std::string_view header, std::int64_t pos)
{
    platform::ftext prefix(4);
    posfil(c.unit(), header, prefix, c.errmes);
    std::int32_t nread = 0;
    r1r1bd(c.unit(), c.out.dim, "?DIM", c.out.array, static_cast<std::int32_t>(pos), nread, sl4_records::blank_prefix,
           prefix, c.errmes);
    return nread;
}

// "ha": the levels of header (tlval values) into array from pos; returns the
// number read.
std::int32_t read_ha_levels(const levels_call& c, std::string_view header, std::int64_t pos)
{
    platform::ftext lname(70);
    std::int32_t nread = 0;
    std::int32_t ncread = 0;
    sl4_headers::expect_column(name, c.unit(), header, c.m.tlval);
    getrvn(c.unit(), header, c.out.array, c.out.dim, static_cast<std::int32_t>(pos), nread, ncread, lname, c.errmes);
    sl4_headers::stop_on_error(name, c.errmes);
    if (ncread != 1) termination::error_stop_and_end(name, "E-NCRead should be 1", et_internal);
    return nread;
}

// The number of shocked ('s') and of cumulatively retained ('N') components
// among the types, each checked against the values there are for them, and
// every type checked, in the order of the components.
void count_types(std::span<const char> types, std::int64_t nshock, std::int64_t ncum, std::int64_t& shocks,
                 std::int64_t& cums, platform::ftext& errmes)
{
    // One pass without a call that may stop, in registers; the checked pass
    // below only runs when that pass finds something to refuse.
    // Blocks of a fixed length let the compiler turn the tests into vector
    // compares; a block is short enough for its counts to be bytes, which
    // the vector code adds sixteen at a time.
    constexpr std::size_t block = 128;
    std::int64_t s = 0;
    std::int64_t n = 0;
    std::int64_t other = 0;
    auto tally = [&](const char* from, std::size_t count) {
        std::uint8_t bs = 0;
        std::uint8_t bn = 0;
        std::uint8_t bo = 0;
        for (std::size_t j = 0; j < count; ++j) {
            const char t = from[j];
            bs += t == 's' ? 1 : 0;
            bn += t == 'N' ? 1 : 0;
            bo |= t != 's' && t != 'N' && t != 'x' && t != 'n' ? 1 : 0;
        }
        s += bs;
        n += bn;
        other += bo;
    };
    std::size_t k = 0;
    for (; k + block <= types.size(); k += block) tally(types.data() + k, block);
    tally(types.data() + k, types.size() - k);
    if (s <= nshock && n <= ncum && other == 0) {
        shocks = s;
        cums = n;
        return;
    }
    s = 0;
    n = 0;
    for (const char t : types) {
        if (t == 's') {
            if (s >= nshock) bounds::le(s + 1, nshock, "E 1 130", errmes);
            ++s;
        } else if (t == 'N') {
            if (n >= ncum) bounds::le(n + 1, ncum, "E 1 140", errmes);
            ++n;
        } else if (t != 'x' && t != 'n') {
            termination::error_stop_and_end(name, std::string("E-Unexpected CompType: ") + t, et_internal);
        }
    }
    shocks = s;
    cums = n;
}

// The first place of the run of type t that ends just before end: eight
// types at a time while they are all t, then one at a time.
std::size_t run_start(std::span<const char> types, std::size_t end, char t)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    const std::uint64_t all_t = ones * static_cast<unsigned char>(t);
    std::size_t begin = end - 1;
    for (std::uint64_t word = 0; begin >= 8; begin -= 8) {
        std::memcpy(&word, types.data() + begin - 8, 8);
        if (word != all_t) break;
    }
    while (begin > 0 && types[begin - 1] == t) --begin;
    return begin;
}

// "ha": the linear column from the lists, the shocks and "CUMS". The
// cumulative values are read into the front of the column itself when they
// fit there, and the column is then filled from its end, so that each of
// them is taken before its place is written (the k-th of them goes to a
// place at or after k). The types of the components are held in room when
// it is large enough, else in memory of their own.
void linear_from_lists(const levels_call& c, std::int64_t pos, std::span<char> room)
{
    const sl4_model::model& m = c.m;
    const std::int32_t tbcol = m.ncol;
    const auto counts = std::span<const std::int32_t>(m.cmnd.count).first(static_cast<std::size_t>(m.nvar));
    const std::int64_t ncum = std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
    const auto n = sl4_headers::fit_int32(name, ncum);
    float* const out = c.out.array.data() + (pos - 1);
    const bool in_place = n >= 1 && n <= tbcol;
    std::vector<float> held(in_place ? 0 : static_cast<std::size_t>(std::max<std::int64_t>(ncum, 1)));
    const std::span<float> cums = in_place ? std::span<float>(out, static_cast<std::size_t>(n)) : std::span<float>(held);
    platform::ftext lname(70);
    sl4_headers::expect_column(name, c.unit(), "CUMS", n);
    getrmc(c.unit(), "CUMS", cums, std::max(n, 1), 1, n, 1, lname, c.errmes);
    sl4_headers::stop_on_error(name, c.errmes);

    const auto ntypes = static_cast<std::size_t>(std::max(tbcol, 1));
    std::vector<char> own(room.size() >= ntypes ? 0 : ntypes);
    const std::span<char> types = room.size() >= ntypes ? room.first(ntypes) : std::span<char>(own);
    std::fill(types.begin(), types.end(), 'x');
    const std::span<char> marks = types;
    const auto cap = static_cast<std::int32_t>(types.size());
    for (const auto& [mark, l] : {std::pair<char, const sl4_model::component_list*>{'n', &m.ornd}, {'s', &m.shck},
                                  {'N', &m.cmnd}})
        ssltc2(true, mark, ' ', l->count, l->list, m.vectle, tbcol, m.nvar, m.mmaxli, cap, 1, marks, c.errmes);

    const std::int64_t nshock = std::min<std::int64_t>(m.tshock, bounds::size_of(m.shock));
    std::int64_t ishock = 0;
    std::int64_t icum = 0;
    const auto column = std::span<const char>(types).first(static_cast<std::size_t>(std::max(tbcol, 0)));
    count_types(column, nshock, ncum, ishock, icum, c.errmes);
    // Run by run of equal types, from the end.
    const float* const shock = m.shock.data();
    const float* const cum = cums.data();
    for (std::size_t end = column.size(); end > 0;) {
        const char t = column[end - 1];
        const std::size_t begin = run_start(column, end, t);
        const std::size_t n = end - begin;
        float* const to = out + begin;
        if (t == 'N') {
            // Read in place, a run often is where its values already are.
            icum -= static_cast<std::int64_t>(n);
            if (to != cum + icum) std::memmove(to, cum + icum, n * sizeof(float));
        } else if (t == 's') {
            ishock -= static_cast<std::int64_t>(n);
            std::memmove(to, shock + ishock, n * sizeof(float));
        } else {
            std::fill_n(to, n, t == 'n' ? sl4_records::undefined : 0.0F);
        }
        end = begin;
    }
}

// "4b": the linear column from "LINS"; returns the number read.
std::int32_t read_4b_linear(const levels_call& c, std::int64_t pos, std::span<char>)
{
    return read_4b_reals(c, "LINS", pos);
}

// "ha": the linear column from the lists; returns its length.
std::int32_t read_ha_linear(const levels_call& c, std::int64_t pos, std::span<char> room)
{
    linear_from_lists(c, pos, room);
    return c.m.ncol;
}

void write_changes(const levels_call& c, std::int64_t pre, std::int64_t post, std::int64_t change)
{
    const sl4_model::model& m = c.m;
    check_room(c, change, m.tlval);
    float* const a = c.out.array.data() - 1;  // 1-based
    if (!c.request.chrespcifchvar) {
        levels_changes(a + pre, a + post, a + change, static_cast<std::size_t>(std::max(m.tlval, 0)));
        return;
    }
    std::int64_t k = 0;
    for (std::size_t v = 0; v < static_cast<std::size_t>(m.nvar); ++v) {
        if (m.vclvc1[v] != 'y') continue;
        const std::int32_t n = std::max(m.vectle[v], 0);
        if (k + n > m.tlval) sl4_records::lval_skip(name, k + n, m.tlval);
        if (m.vctp[v] == 'c') {
            for (std::int64_t j = k; j < k + n; ++j) zqpcflv(a[pre + j], a[post + j], a[change + j], c.errmes);
        } else {
            levels_changes(a + pre + k, a + post + k, a + change + k, static_cast<std::size_t>(n));
        }
        k += n;
    }
}

// What differs between the storage forms: the flags, the levels and the
// linear column.
struct form_readers {
    void (*flags)(const levels_call&, std::vector<platform::ftext>& letters);
    std::int32_t (*levels)(const levels_call&, std::string_view header, std::int64_t pos);
    std::int32_t (*linear)(const levels_call&, std::int64_t pos, std::span<char> room);
};

constexpr form_readers four_b_readers{read_4b_flags, read_4b_reals, read_4b_linear};
constexpr form_readers ha_readers{read_ha_flags, read_ha_levels, read_ha_linear};

void read_flags(const levels_call& c, const form_readers& f, std::span<char> vclvc1)
{
    bounds::le(c.m.nvar, bounds::size_of(vclvc1), "E 1 110", c.errmes);
    std::vector<platform::ftext> letters = sl4_headers::letters(c.m.nvar);
    f.flags(c, letters);
    sl4_headers::copy_letters(letters, c.m.nvar, vclvc1);
}

// The pre- or post-simulation levels into array from pos.
std::int32_t read_levels(const levels_call& c, const form_readers& f, std::string_view header, std::int64_t pos,
                         std::string_view code)
{
    check_room(c, pos, c.m.tlval);
    const std::int32_t nread = f.levels(c, header, pos);
    tsteqi(nread, c.m.tlval, code, c.errmes);
    return nread;
}

std::int32_t read_linear(const levels_call& c, const form_readers& f, std::int64_t pos, std::span<char> room)
{
    check_room(c, pos, c.m.ncol);
    const std::int32_t nread = f.linear(c, pos, room);
    tsteqi(nread, c.m.ncol, "E 1 110", c.errmes);
    return nread;
}

const form_readers& readers_of(const sl4_file::handle& file)
{
    if (file.is_4b()) return four_b_readers;
    if (file.is_ha()) return ha_readers;
    termination::error_stop_and_end(name, "E-Unexpected ReadType: " + file.form, et_internal);
}

}  // namespace

void rdlsl4(const sl4_file::handle& file, const rdlsl4_request& request, sl4_model::model& m,
            const rdlsl4_columns& out, platform::ftext& errmes)
{
    const zq_callinfo::scope trace(name);
    const levels_call c{file, m, request, out, errmes};
    const std::int32_t stpos = out.stpos;
    const std::int32_t tbcol = m.ncol;
    const std::int32_t tlval = m.tlval;
    bounds::le(out.dim, bounds::size_of(out.array), "E 1 110", errmes);
    bounds::le(1, stpos, "E 1 110", errmes);
    const form_readers& f = readers_of(file);
    const std::string_view which = request.which;
    std::string_view letters = platform::ftext::trim_right(which);
    if (letters == "v") {
        read_flags(c, f, m.vclvc1);
        return;
    }
    if (letters.empty()) letters = " ";
    bounds::le(m.nvar, std::min({bounds::size_of(m.vctp), bounds::size_of(m.vectle), bounds::size_of(m.vclvc1),
                                 bounds::size_of(m.shck.count), bounds::size_of(m.ornd.count),
                                 bounds::size_of(m.cmnd.count)}),
               "E 1 120", errmes);
    // With "Lbac" and no per-variable choice the change column is written
    // whole, and last: until then its place, memory that column writes in
    // any case, holds the component types.
    std::span<char> room;
    const std::int64_t last_column = std::int64_t{stpos} + tbcol + 2 * std::int64_t{tlval};
    if (letters == "Lbac" && !request.chrespcifchvar && tlval > 0 && last_column + tlval - 1 <= out.dim)
        room = std::span<char>(reinterpret_cast<char*>(out.array.data() + (last_column - 1)),
                               static_cast<std::size_t>(tlval) * sizeof(float));
    std::int64_t pos = stpos;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        switch (letters[i]) {
        case 'L':
            if (i != 0) termination::error_stop_and_end(name, "E-Unexpected L pos", termination::et_internal);
            pos += read_linear(c, f, pos, room);
            break;
        case 'b': pos += read_levels(c, f, "LEVB", pos, "E 1 120"); break;
        case 'a': pos += read_levels(c, f, "LEVA", pos, "E 1 120"); break;
        case 'c': {
            std::int64_t pre = stpos;
            if (letters == "Lbac") {
                pre = std::int64_t{stpos} + tbcol;
            } else if (letters == "c") {
                read_levels(c, f, "LEVB", stpos, "E 1 102");
                read_levels(c, f, "LEVA", std::int64_t{stpos} + tlval, "E 1 104");
            } else if (letters != "bac") {
                termination::error_stop_and_end(name, "E-Unexpected WHICH when THIS=c: " + std::string(which),
                                  termination::et_internal);
            }
            const std::int64_t post = pre + tlval;
            write_changes(c, pre, post, letters == "c" ? pre : post + tlval);
            return;
        }
        default: termination::error_stop_and_end(name, "E-Unexpected ch in WHICH", termination::et_internal);
        }
    }
}
