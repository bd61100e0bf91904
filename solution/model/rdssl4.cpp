#include "solution/model/rdssl4.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "files/zq_close.h"
#include "har/har_classic_get.h"
#include "har/seq_records.h"
#include "solution/lists/bounds.h"
#include "solution/lists/component_lists.h"
#include "solution/lists/eqptr.h"
#include "solution/model/posvc.h"
#include "solution/model/qrbdes.h"
#include "solution/model/rptrd.h"
#include "solution/model/sbset.h"
#include "solution/model/sl4_headers.h"
#include "solution/model/sl4_records.h"
#include "solution/lists/ssltc.h"
#include "solution/model/zqpcflv.h"

namespace {

constexpr std::string_view name = "RDSSL4";
constexpr std::string_view cum_name = "GetCumResults";
// The capacity of allsol as the checks name it.
constexpr std::string_view mmsol_name = "MMSOL";

using termination::et_internal;
using termination::et_message;

[[noreturn]] void internal(std::string_view message) { sl4_headers::stop(name, message, et_internal); }
[[noreturn]] void out_of_range(std::string_view header)
{
    sl4_headers::stop(name, "E-Count out of range in header \"" + std::string(header) + "\"", et_message);
}

// Where the reading stands: the file, the model and the request, and the
// next position written in allsol.
struct cursor {
    const sl4_file::handle& file;
    sl4_model::model& m;
    const rdssl4_request& request;
    platform::ftext& errmes;
    std::int64_t w = 1;     // next position written in allsol
    bool all_kept = false;  // every flag of the last keep_flags is 1

    std::int32_t unit() const { return file.unit; }
    // allsol with its capacity, as the checks name it.
    sized_table<float> allsol() const { return {m.allsol, m.mmsol, mmsol_name}; }
    float* at(std::int64_t pos) const { return m.allsol.data() + (pos - 1); }
};

using list = sl4_model::component_list;

component_lists::list_view view(const list& l) { return {l.count, l.total, l.list}; }

// The keep flags of the big list's components for the sub list, the kept
// list chosen from it; returns the number of flags. When all of them are 1
// they are left unwritten: compact then reads none.
std::int32_t keep_flags(cursor& r, const list& big, const list& sub, std::int32_t& ones)
{
    std::int32_t flags = 0;
    const component_lists::list_view kept{sub.count, sub.total, sl4_model::kept_list(sub, big)};
    sbset(r.m.nvar, r.m.vectle, view(big), r.m.mmaxli, kept, {r.m.endkee, r.m.mmaxav, "MAXFUN"}, flags, ones,
          {r.m.work, r.m.mmaxle, "DMWORK"}, r.errmes, true);
    r.all_kept = ones == flags;
    return flags;
}

// Room in allsol for n values from the write position.
void check_room(cursor& r, std::int64_t n) { bounds::room(r.w + n - 1, r.m.mmsol, mmsol_name, r.errmes); }

// Keeps, in order, those of the n values of the column at position from
// (at or after the write position) whose flag is 1, at the write position,
// and moves the write position past them. The flags are those of the last
// keep_flags, which counted n of them.
void compact(cursor& r, std::int64_t from, std::int32_t n, std::int32_t expected, std::string_view code)
{
    float* const to = r.at(r.w);
    const float* const column = r.at(from);
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    std::int32_t kept = 0;
    if (r.all_kept) {
        if (column != to) std::memmove(to, column, count * sizeof(float));
        kept = n;
    } else {
        // Each value moves to a place at or before its own: one forward pass.
        const std::int32_t* const flags = r.m.endkee.data();
        for (std::size_t i = 0; i < count; ++i)
            if (flags[i] == 1) to[kept++] = column[i];
    }
    tsteqi(kept, expected, code, r.errmes);
    r.w += kept;
}

// Where a header array of size values is read: straight into allsol from
// the write position when it has rows and all of it fits there (at is then
// that position), else into held (at is 0).
std::span<float> array_room(const cursor& r, std::int64_t size, bool has_rows, std::vector<float>& held,
                            std::int64_t& at)
{
    at = has_rows && r.w + size - 1 <= r.m.mmsol ? r.w : 0;
    if (at > 0) {
        held.clear();
        return std::span<float>(r.at(at), static_cast<std::size_t>(size));
    }
    held.assign(static_cast<std::size_t>(size), 0.0F);
    return held;
}

// ---- individual columns --------------------------------------------------

struct individual_layout {
    std::int32_t nind = 0;
    std::int32_t nper = 1;
    std::int32_t rows = 0;
    // The current hhhI array when it holds several columns: read straight
    // into allsol from block_at when there is room for all of it, else held
    // in block.
    std::vector<float> block;
    std::int64_t block_at = 0;
};

// "4b": the count record of "INDS", before the columns.
void open_4b_individual(cursor& r, individual_layout&)
{
    platform::ftext prefix(4);
    posfil(r.unit(), "INDS", prefix, r.errmes);
    tsteqi(sl4_headers::read_4b_count_record(name, r.unit(), "INDS"), r.m.tindre, "E 2 300", r.errmes);
}

// "ha": the layout of the individual columns ("INC1", "INC2").
void open_ha_individual(cursor& r, individual_layout& l)
{
    std::vector<std::int32_t> inc1(3);
    sl4_headers::read_ha_column(name, r.unit(), "INC1", 3, inc1, 3);
    l.nind = inc1[0];
    l.nper = inc1[1];
    l.rows = inc1[2];
    if (l.nper < 1 || l.nind < 0 || l.rows < 0) out_of_range("INC1");
    if (l.rows != r.m.tindre) internal("E-TIndivEndRet problem");
    if (r.m.tiexke != l.nind) internal("E-Individual columns kept differ from the file's");
    // INC2 is read for its shape only: its values are not used.
    sl4_records::expect_matrix(name, r.unit(), "INC2", 2, l.nind);
    if (l.nind == 0) return;
    std::vector<std::int32_t> inc2(2 * static_cast<std::size_t>(l.nind));
    platform::ftext lname(70);
    getimc(r.unit(), "INC2", inc2, 2, l.nind, 2, l.nind, lname, r.errmes);
    sl4_headers::stop_on_error(name, r.errmes);
}

// "4b": the column of component comp of variable v (1-based) at the write
// position; returns that position.
std::int64_t read_4b_individual(cursor& r, individual_layout&, std::int32_t v, std::int32_t comp, std::int32_t)
{
    platform::ftext prefix(4);
    posvc(r.file, v, comp, sl4_records::blank_prefix, prefix, r.errmes);
    std::int32_t nread = 0;
    r1r1bd(r.unit(), r.m.mmsol, mmsol_name, r.m.allsol, static_cast<std::int32_t>(r.w), nread,
           sl4_records::blank_prefix, prefix, r.errmes);
    tsteqi(nread, r.m.tindre, "E 4 310", r.errmes);
    return r.w;
}

// "ha": column s (1-based, in file order) of the individual columns into
// allsol; returns the position in allsol where it stands.
std::int64_t read_ha_individual(cursor& r, individual_layout& l, std::int32_t, std::int32_t, std::int32_t s)
{
    if (s > l.nind) internal("E-Individual columns kept differ from the file's");
    const std::int64_t h = (s - 1) / l.nper + 1;
    const std::int32_t c = (s - 1) % l.nper + 1;
    platform::ftext lname(70);
    std::int32_t nr = 0;
    std::int32_t nc = 0;
    if (l.nper == 1) {
        const std::string header = sl4_records::numbered_header(h, 'I', name, "E-IndivSolHeaderNumber is out of range");
        sl4_records::expect_matrix(name, r.unit(), header, l.rows, 1);
        getrvn(r.unit(), header, r.m.allsol, r.m.mmsol, static_cast<std::int32_t>(r.w), nr, nc, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        if (nr != l.rows || nc != 1) internal("E-NRCRead problem - indiv sol case");
        return r.w;
    }
    const std::int32_t rdim = std::max(l.rows, 1);
    if (c == 1) {
        const std::string header = sl4_records::numbered_header(h, 'I', name, "E-IndivSolHeaderNumber is out of range");
        const auto cols = static_cast<std::int32_t>(h * l.nper > l.nind ? l.nind - (h - 1) * l.nper : l.nper);
        sl4_records::expect_matrix(name, r.unit(), header, l.rows, cols);
        const std::span<float> into = array_room(r, std::int64_t{rdim} * cols, l.rows > 0, l.block, l.block_at);
        getrmc(r.unit(), header, into, rdim, cols, l.rows, cols, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
    }
    const std::int64_t offset = std::int64_t{c - 1} * rdim;
    if (l.block_at > 0) return l.block_at + offset;
    std::copy_n(l.block.begin() + offset, l.rows, r.at(r.w));
    return r.w;
}

// ---- subtotal and levels columns -------------------------------------------

// The number of columns, checked against the room for them.
void check_columns(cursor& r, std::int32_t nsubtoread)
{
    bounds::room(nsubtoread, r.m.mmst, "MMST", r.errmes);
    bounds::room(std::int64_t{nsubtoread} * r.m.ncol, r.m.mmsbts, "MMSBTS", r.errmes);
    bounds::le(r.m.mmst, bounds::size_of(r.m.sbtdes), "E 1 110", r.errmes);
    bounds::le(r.m.mmsbts, bounds::size_of(r.m.sbtset), "E 1 110", r.errmes);
}

// After column k is in allsol at position from: its list checked, the
// column compacted and its selection vector made.
void finish_column(cursor& r, std::int32_t k, std::int64_t from)
{
    sl4_model::model& m = r.m;
    check_component_list(name, m.nvar, m.vectle, m.sbtcom, m.tsubli, m.sbtlis, r.errmes);
    compact(r, from, m.tcndre, m.tcndke, "E 4 290");
    const auto at = static_cast<std::int32_t>(std::int64_t{k - 1} * m.ncol + 1);
    if (r.request.shocked_flags_only)
        ssltc_at('y', 'n', m.sbtcom, m.sbtlis, m.vectle, m.ncol, m.nvar, m.mmaxli, m.mmsbts, at, m.sbtset, view(m.shck),
                 r.errmes);
    else
        ssltc('y', 'n', m.sbtcom, m.sbtlis, m.vectle, m.ncol, m.nvar, m.mmaxli, m.mmsbts, at, m.sbtset, r.errmes);
}

// "4b": the subtotal block k at the unit's position; false when its
// description record is too short for the layout with prefix.
bool read_4b_block(cursor& r, std::int32_t k, bool with_prefix)
{
    sl4_model::model& m = r.m;
    if (!read_subtotal_head(r.unit(), name, k, with_prefix, "E 4  303", "E 4  304", "E 4  305",
                            m.sbtdes[static_cast<std::size_t>(k - 1)], r.errmes))
        return false;
    platform::ftext prefix(4);
    std::int32_t n = 0;
    rd1i1b(r.unit(), m.mmtvec, m.sbtcom, 1, n, sl4_records::blank_prefix, prefix, r.errmes);
    tsteqi(n, m.nvar, "E 4 310", r.errmes);
    rd1i1b(r.unit(), m.mmaxli, m.sbtlis, 1, m.tsubli, sl4_records::blank_prefix, prefix, r.errmes);
    r1r1bd(r.unit(), m.mmsol, mmsol_name, m.allsol, static_cast<std::int32_t>(r.w), n, sl4_records::blank_prefix,
           prefix, r.errmes);
    tsteqi(n, m.tcndre, "E 4 280", r.errmes);
    return true;
}

// "4b": the subtotal (or levels) columns; returns their number.
std::int32_t read_4b_columns(cursor& r)
{
    const platform::ftext header(4, r.request.getlev ? r.m.lvhead0.full() : "STLS");
    const std::int64_t first_w = r.w;
    for (bool with_prefix = true;; with_prefix = false) {
        platform::ftext prefix(4);
        posfil(r.unit(), header.full(), prefix, r.errmes);
        const std::int32_t n = sl4_headers::read_4b_count_record(name, r.unit(), header.full());
        tsteqi(sl4_headers::read_4b_count_record(name, r.unit(), header.full()), r.m.tcndre, "E 4 300", r.errmes);
        check_columns(r, n);
        bool complete = true;
        for (std::int32_t k = 1; k <= n && complete; ++k) {
            check_room(r, r.m.tcndre);
            complete = read_4b_block(r, k, with_prefix);
            if (complete) finish_column(r, k, r.w);
        }
        if (complete) return n;
        // The descriptions are stored without the prefix: all over again.
        zqrew(r.unit(), r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        r.w = first_w;
    }
}

// The arrays of "ha" subtotal header hhh held while its columns are taken.
struct subtotal_arrays {
    std::int32_t nsub1 = 1;
    std::vector<std::int32_t> stnl;  // list lengths, when the file has more than one subtotal
    std::vector<std::int32_t> counts, lists;
    // The values of hhhS: read straight into allsol from values_at when there
    // is room for all of them, else held in values.
    std::vector<float> values;
    std::int64_t values_at = 0;
    std::int32_t list_length = 0;
    std::int64_t list_pos = 0;
};

// "ha": subtotal k into allsol, its component counts and list into sbtcom
// and sbtlis; returns the position in allsol where its column stands.
std::int64_t read_ha_subtotal(cursor& r, subtotal_arrays& a, std::int32_t k, std::int32_t nsubtoread)
{
    sl4_model::model& t = r.m;
    const std::int32_t tcndre = t.tcndre;
    const std::int64_t h = (k - 1) / a.nsub1 + 1;
    const auto c = static_cast<std::int32_t>(k - (h - 1) * a.nsub1);
    const auto m = static_cast<std::int32_t>(std::min<std::int64_t>(a.nsub1, nsubtoread - (h - 1) * a.nsub1));
    const std::string_view range = "E-SubtotalHeaderNumber is out of range";
    const std::string hc = sl4_records::numbered_header(h, 'C', name, range);
    const std::string hl = sl4_records::numbered_header(h, 'L', name, range);
    const std::string hs = sl4_records::numbered_header(h, 'S', name, range);
    platform::ftext lname(70);
    std::int32_t nr = 0;
    std::int32_t nc = 0;
    if (a.nsub1 == 1) {
        sl4_headers::read_ha_column(name, r.unit(), hc, t.nvar, t.sbtcom, t.mmtvec);
        getivn(r.unit(), hl, t.sbtlis, t.mmaxli, 1, t.tsubli, nc, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        if (nc != 1) internal("E-NCRead problem, list array, subtot case 1");
        sl4_records::expect_matrix(name, r.unit(), hs, tcndre, 1);
        getrvn(r.unit(), hs, t.allsol, t.mmsol, static_cast<std::int32_t>(r.w), nr, nc, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        if (nr != tcndre || nc != 1) internal("E-NRCRead problem - subtotal case");
        return r.w;
    }
    const std::int32_t nvar = std::max(t.nvar, 1);
    const std::int32_t rows = std::max(tcndre, 1);
    if (c == 1) {
        sl4_records::expect_matrix(name, r.unit(), hc, t.nvar, m);
        a.counts.assign(static_cast<std::size_t>(nvar) * static_cast<std::size_t>(m), 0);
        getimc(r.unit(), hc, a.counts, nvar, m, t.nvar, m, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        a.lists.assign(static_cast<std::size_t>(std::max(sl4_headers::ha_items(name, r.unit(), hl), 1)), 0);
        getivn(r.unit(), hl, a.lists, static_cast<std::int32_t>(a.lists.size()), 1, a.list_length, nc, lname,
               r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        if (nc != 1) internal("E-NCRead problem, list array, subtot case 2");
        a.list_pos = 0;
        sl4_records::expect_matrix(name, r.unit(), hs, tcndre, m);
        const std::span<float> into = array_room(r, std::int64_t{rows} * m, tcndre > 0, a.values, a.values_at);
        getrmc(r.unit(), hs, into, rows, m, tcndre, m, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
    }
    bounds::le(t.nvar, t.mmtvec, "E 1 110", r.errmes);
    std::copy_n(a.counts.begin() + static_cast<std::ptrdiff_t>(c - 1) * nvar, t.nvar, t.sbtcom.begin());
    t.tsubli = a.stnl.empty() ? a.list_length : a.stnl[static_cast<std::size_t>(k - 1)];
    if (a.list_pos + t.tsubli > a.list_length) out_of_range("STNL");
    bounds::room(t.tsubli, t.mmaxli, "MMLIST", r.errmes);
    std::copy_n(a.lists.begin() + a.list_pos, t.tsubli, t.sbtlis.begin());
    a.list_pos += t.tsubli;
    const std::int64_t offset = std::int64_t{c - 1} * rows;
    if (a.values_at > 0) return a.values_at + offset;
    std::copy_n(a.values.begin() + offset, tcndre, r.at(r.w));
    return r.w;
}

// The pre- and post-simulation levels of the "ha" levels columns.
struct levels_held {
    std::vector<float> pre, post;
};

// "ha" levels column k (1 pre, 2 post, 3 change) of the cumulatively
// retained components on file (cmnd), from "LEVB" and "LEVA".
void read_ha_levels(cursor& r, levels_held& l, std::int32_t k)
{
    const sl4_model::model& m = r.m;
    const list& cum = m.cmnd;
    const std::int32_t tcndre = m.tcndre;
    const std::int32_t tlval = m.tlval;
    platform::ftext lname(70);
    if (k == 1 || k == 2) {
        std::vector<float>& into = k == 1 ? l.pre : l.post;
        const std::string_view header = k == 1 ? "LEVB" : "LEVA";
        into.assign(static_cast<std::size_t>(std::max(tlval, 1)), 0.0F);
        sl4_headers::expect_column(name, r.unit(), header, tlval);
        getrmc(r.unit(), header, into, std::max(tlval, 1), 1, tlval, 1, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
    }
    float* const column = r.at(r.w);
    std::int64_t reserved = 0;
    std::int64_t list_pos = 0;
    std::int64_t offset = 0;
    for (std::size_t v = 0; v < static_cast<std::size_t>(m.nvar); ++v) {
        const std::int32_t n = cum.count[v];
        const std::int32_t size = m.vectle[v];
        if (reserved + n > tcndre) internal("E-AllsolSkip problem");
        if (n < size && list_pos + n > cum.total) internal("E-ListSkip problem");
        if (m.vclvc1[v] == 'y') {
            if (offset + size > tlval) sl4_records::lval_skip(name, offset + size, tlval);
            for (std::int32_t i = 1; i <= n; ++i) {
                const std::int32_t j = n == size ? i : cum.list[static_cast<std::size_t>(list_pos + i - 1)];
                if (j < 1 || j > size) internal("E-ListSkip problem");
                const auto at = static_cast<std::size_t>(offset + j - 1);
                float& out = column[reserved + i - 1];
                if (k == 1)
                    out = l.pre[at];
                else if (k == 2)
                    out = l.post[at];
                else if (r.request.chrespcifchvar && m.vctp[v] == 'c')
                    zqpcflv(l.pre[at], l.post[at], out, r.errmes);
                else
                    out = levels_change(l.pre[at], l.post[at]);
            }
            offset += size;
        } else {
            std::fill_n(column + reserved, std::max(n, 0), sl4_records::undefined);
        }
        reserved += std::max(n, 0);
        if (n < size) list_pos += std::max(n, 0);
    }
    if (reserved != tcndre) internal("E-AllsolSkip problem");
    if (list_pos != cum.total) internal("E-ListSkip problem");
    if (offset != tlval) sl4_records::lval_skip(name, offset, tlval);
}

// "ha": the subtotal columns, or with getlev the three levels columns;
// returns their number.
std::int32_t read_ha_columns(cursor& r)
{
    sl4_model::model& m = r.m;
    const bool getlev = r.request.getlev;
    subtotal_arrays a;
    levels_held l;
    std::int32_t n = 3;
    if (getlev) {
        std::int32_t total = 0;
        eqptr(m.nvar, m.cndkp.count, m.mmaxli, m.cndkp.total, sl4_model::kept_list(m.cndkp, m.cmnd), m.sbtcom, total,
              m.sbtlis, r.errmes);
        m.tsubli = total;
    } else {
        std::vector<std::int32_t> ns1a(1);
        sl4_headers::read_ha_column(name, r.unit(), "NS1A", 1, ns1a, 1);
        a.nsub1 = ns1a[0];
        if (a.nsub1 < 1) out_of_range("NS1A");
        n = m.nsubtoonfile;
        if (n > 1) {
            a.stnl.assign(static_cast<std::size_t>(n), 0);
            sl4_headers::read_ha_column(name, r.unit(), "STNL", n, a.stnl, n);
            if (std::any_of(a.stnl.begin(), a.stnl.end(), [](std::int32_t e) { return e < 0; })) out_of_range("STNL");
        }
    }
    check_columns(r, n);
    for (std::int32_t k = 1; k <= n; ++k) {
        check_room(r, m.tcndre);
        std::int64_t from = r.w;
        if (getlev)
            read_ha_levels(r, l, k);
        else
            from = read_ha_subtotal(r, a, k, n);
        finish_column(r, k, from);
    }
    if (!getlev && m.nsubtoonfile > 0) qrbdes(r.file, m.nsubtoonfile, m.mmst, m.sbtdes, r.errmes);
    return n;
}

// ---- the two storage forms -------------------------------------------------

// What differs between the storage forms: how the individual columns are
// found and read, and how the subtotal or levels columns are.
struct form_readers {
    void (*open_individual)(cursor&, individual_layout&);
    // The column of component comp of variable v, the s-th kept; returns
    // its position in allsol.
    std::int64_t (*individual)(cursor&, individual_layout&, std::int32_t v, std::int32_t comp, std::int32_t s);
    std::int32_t (*columns)(cursor&);
};

constexpr form_readers four_b_readers{open_4b_individual, read_4b_individual, read_4b_columns};
constexpr form_readers ha_readers{open_ha_individual, read_ha_individual, read_ha_columns};

const form_readers& readers_of(const sl4_file::handle& file)
{
    if (file.is_4b()) return four_b_readers;
    if (file.is_ha()) return ha_readers;
    internal("E-Unexpected ReadType: " + file.form);
}

// ---- the three parts ---------------------------------------------------------

void read_individual(cursor& r, const form_readers& f)
{
    const sl4_model::model& m = r.m;
    const list& kept_exog = m.iexkp;
    std::int32_t ones = 0;
    tsteqi(keep_flags(r, m.innd, m.indkp, ones), m.tindre, "E 4 250", r.errmes);
    individual_layout layout;
    f.open_individual(r, layout);
    std::int32_t columns = 0;
    std::int32_t skip = 0;
    for (std::size_t v = 0; v < static_cast<std::size_t>(m.nvar); ++v) {
        const std::int32_t n = kept_exog.count[v];
        if (n <= 0) continue;
        const bool whole = n == m.vectle[v];
        for (std::int32_t k = 1; k <= n; ++k) {
            if (!whole) {
                bounds::le(std::int64_t{skip} + k, kept_exog.total, "E 4 340", r.errmes);
                bounds::le(std::int64_t{skip} + k, bounds::size_of(kept_exog.list), "E 1 110", r.errmes);
            }
            const std::int32_t comp = whole ? k : kept_exog.list[static_cast<std::size_t>(skip + k - 1)];
            check_room(r, m.tindre);
            const std::int64_t from = f.individual(r, layout, static_cast<std::int32_t>(v + 1), comp, columns + 1);
            compact(r, from, m.tindre, m.tindke, "E 4 320");
            ++columns;
        }
        if (!whole) skip += n;
    }
    tsteqi(columns, m.tiexke, "E 4 330", r.errmes);
    tsteqi(skip, kept_exog.total, "E 4 340", r.errmes);
}

// A letter of CINA's first answer that the readers do not know counts as 'n'.
char totals_answer(const platform::ftext& cumans)
{
    const char c = cumans.len() == 0 ? 'n' : cumans.first();
    return c == 'y' || c == 'b' || c == 's' ? c : 'n';
}

void read_totals(cursor& r, const form_readers& f)
{
    sl4_model::model& m = r.m;
    const char cumans = totals_answer(m.cumans);
    const bool getlev = r.request.getlev;
    bounds::le(m.nvar, bounds::size_of(m.cmnd.count), "E 1 110", r.errmes);
    const auto counts = std::span<const std::int32_t>(m.cmnd.count).first(static_cast<std::size_t>(m.nvar));
    m.tcndre = sl4_headers::fit_int32(name, std::accumulate(counts.begin(), counts.end(), std::int64_t{0}));
    bounds::room(m.tcndre, m.mmaxav, "MMAXAV", r.errmes);
    std::int32_t ones = 0;
    tsteqi(keep_flags(r, m.cmnd, m.cndkp, ones), m.tcndre, "E 4 240", r.errmes);
    tsteqi(ones, m.tcndke, "E 4 245", r.errmes);
    if (getlev || cumans == 'b' || cumans == 's') {
        if (getlev && cumans == 's') internal("E-Unexpected CUMANS when GETLEV is true");
        m.nsubtoread = f.columns(r);
    }
    if (cumans == 'b' || cumans == 'y') {
        std::int32_t n = 0;
        getcumresults(r.file, true, r.allsol(), static_cast<std::int32_t>(r.w), n, r.errmes);
        if (n != m.tcndre) internal("E-Expect TCNDRT=TCNDRE");
        compact(r, r.w, m.tcndre, m.tcndke, "E 4 290");
    }
}

// The sizes of the model's tables that the reading relies on.
void check_tables(const sl4_model::model& m, platform::ftext& errmes)
{
    bounds::le(0, m.nvar, "E 1 110", errmes);
    bounds::le(m.nvar, std::min({bounds::size_of(m.vectle), bounds::size_of(m.vctp), bounds::size_of(m.vclvc1),
                                 bounds::size_of(m.iexkp.count), bounds::size_of(m.indkp.count),
                                 bounds::size_of(m.cndkp.count), bounds::size_of(m.innd.count),
                                 static_cast<std::int64_t>(m.mmtvec)}),
               "E 1 120", errmes);
    bounds::le(m.mmtvec, bounds::size_of(m.sbtcom), "E 1 130", errmes);
    // The subtotal lists are read into sbtlis up to mmaxli entries; cmnd's
    // list may be held in less room than mmaxli (its users take the smaller).
    bounds::le(m.mmaxli, bounds::size_of(m.sbtlis), "E 1 140", errmes);
    bounds::le(m.mmsol, bounds::size_of(m.allsol), "E 1 150", errmes);
    bounds::le(m.mmaxav, bounds::size_of(m.endkee), "E 1 160", errmes);
    bounds::le(m.mmaxle, bounds::size_of(m.work), "E 1 170", errmes);
}

}  // namespace

void getcumresults(const sl4_file::handle& file, bool readsolvalues, sized_table<float> allsol,
                   std::int32_t allsolstartpos, std::int32_t& numcumresults, platform::ftext& errmes)
{
    bounds::le(allsol.capacity(), bounds::size_of(allsol.values()), "E 1 110", errmes);
    const std::int32_t unit = file.unit;
    std::int32_t count = 0;
    if (file.is_4b()) {
        platform::ftext prefix(4);
        posfil(unit, "CUMS", prefix, errmes);
        count = sl4_headers::read_4b_count_record(cum_name, unit, "CUMS");
        if (readsolvalues) {
            posvc(file, 0, 0, sl4_records::blank_prefix, prefix, errmes);
            bounds::room(std::int64_t{allsolstartpos} + count - 1, allsol.capacity(), allsol.name(), errmes);
            std::int32_t nread = 0;
            r1r1bd(unit, allsol.capacity(), allsol.name(), allsol.values(), allsolstartpos, nread,
                   sl4_records::blank_prefix, prefix, errmes);
            tsteqi(nread, count, "E 4 280", errmes);
        }
    } else if (file.is_ha()) {
        count = sl4_headers::ha_items(cum_name, unit, "CUMS");
        if (readsolvalues) {
            bounds::room(std::int64_t{allsolstartpos} + count - 1, allsol.capacity(), allsol.name(), errmes);
            platform::ftext lname(70);
            std::int32_t ncread = 0;
            getrvn(unit, "CUMS", allsol.values(), allsol.capacity(), allsolstartpos, count, ncread, lname, errmes);
            sl4_headers::stop_on_error(cum_name, errmes);
            if (ncread != 1) sl4_headers::stop(cum_name, "E-NCRead problem at CUMS", et_internal);
        }
    } else {
        sl4_headers::stop(cum_name, "E-Unexpected ReadType: " + file.form, et_internal);
    }
    numcumresults = count;
}

void rdssl4(const sl4_file::handle& file, const rdssl4_request& request, sl4_model::model& m,
            platform::ftext& errmes)
{
    m.nsubtoread = 0;
    check_tables(m, errmes);
    const form_readers& f = readers_of(file);
    cursor r{file, m, request, errmes};
    const char which = request.itbans.empty() ? ' ' : request.itbans[0];
    const char choice = request.mode.empty() ? ' ' : request.mode[0];
    if ((which == 'i' || which == 'b') && (choice == 'a' || choice == 'n')) read_individual(r, f);
    if (which != 't' && which != 'b') return;
    read_totals(r, f);
}
