#include "har/putheaders.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/m_str.h"
#include "core/zqbas1_variables.h"
#include "har/har_data_write.h"
#include "hardata/har_data_copy.h"
#include "hardata/indexing_types.h"
#include "hartext/rprwhsv3.h"

namespace putheaders {

namespace {

using data_container_types::data_array;

constexpr std::size_t classic_dims = 7;
constexpr std::size_t v3_tables = 15;

// A slice of `dims` dimensions of an array of `size` elements, checked and
// made into an indexer.
indexing_types::indexer_ptr slice_walk(std::string_view caller, std::int32_t dims, std::span<const std::int32_t> nssmap,
                                       const selection& sel, std::span<const std::int64_t> extents, std::size_t size)
{
    har_data_copy::checked_walk w =
        har_data_copy::check_walk(caller, dims, nssmap, sel.ssdecn, sel.ssmp, sel.ssmpst, sel.ssios,
                                  sel.hmtowritearray, extents, sel.stposarray);
    if (static_cast<std::uint64_t>(w.last_position) > size) har_data_copy::refuse(caller, "Slice outside the array");
    indexing_types::indexer_ptr ix;
    indexing_types::indexer_init(ix, w.dims, w.starts, w.ntodo, &w.maps);
    return ix;
}

// The shape tables of a 7-dimensional slice and the size of its array.
struct classic_shape {
    std::array<std::int64_t, classic_dims> dims{};
    std::array<std::int64_t, classic_dims> starts{};
    std::array<std::int64_t, classic_dims> counts{};
    std::size_t size = 0;
    bool operator==(const classic_shape&) const = default;
};

// The 7-dimensional slice of put7r and put7re. Headers written one after
// the other often have the same shape: the walk of the last shape is kept
// and shared, as the walks of stored sub-headers are (every writer restarts
// a walk when it has walked it).
indexing_types::indexer_ptr classic_walk(std::string_view caller, std::span<const float> arr,
                                         std::span<const std::int64_t> dimarr, std::span<const std::int64_t> stposarray,
                                         std::span<const std::int64_t> hmtowritearray)
{
    if (dimarr.size() < classic_dims || stposarray.size() < classic_dims || hmtowritearray.size() < classic_dims)
        har_data_copy::refuse(caller, "Shape tables shorter than 7");
    classic_shape shape;
    std::copy_n(dimarr.begin(), classic_dims, shape.dims.begin());
    std::copy_n(stposarray.begin(), classic_dims, shape.starts.begin());
    std::copy_n(hmtowritearray.begin(), classic_dims, shape.counts.begin());
    shape.size = arr.size();
    thread_local std::pair<classic_shape, indexing_types::indexer_ptr> last;
    if (last.second && last.first == shape) {
        indexing_types::indexer_restart(*last.second);
        return last.second;
    }
    static constexpr std::array<std::int32_t, classic_dims> direct{};
    selection sel;
    sel.stposarray = stposarray;
    sel.hmtowritearray = hmtowritearray;
    last = {shape, slice_walk(caller, classic_dims, direct, sel, dimarr, arr.size())};
    return last.second;
}

void echo_line(std::string_view type, std::int32_t nsize, std::span<const std::int64_t> sizes,
               std::int32_t stringlength, std::string_view header, platform::ftext& errmes)
{
    rprwhsv3("w", type, nsize, sizes, stringlength, true, header, 78, errmes);
}

// The set tables of put7re hold what acdim, ddset and mmel say.
void check_set_tables(const classic_arguments& a)
{
    const auto fits = [](std::int64_t n, std::size_t size) { return n >= 0 && static_cast<std::size_t>(n) <= size; };
    if (a.acdim < 0 || a.acdim > a.ddset || a.acdim > static_cast<std::int32_t>(classic_dims) ||
        !fits(a.acdim, a.stname.size()) || !fits(a.acdim, a.stelst.size()) || !fits(a.ddset, a.elno.size()) ||
        !fits(a.ddset, a.elad.size()) || !fits(a.mmel, a.stel.size()))
        har_data_copy::refuse("put7re", "Set tables smaller than ACDIM, DDSET or MMEL");
}

// The element names stel(1..mmel) end to end, into all.
void join_names(std::span<const platform::ftext> stel, std::int32_t mmel, std::string& all)
{
    const auto names = stel.first(static_cast<std::size_t>(mmel));
    std::size_t total = 0;
    for (const platform::ftext& name : names) total += name.len();
    all.resize(total);
    char* at = all.data();
    for (const platform::ftext& name : names) {
        const std::string_view text = name.full();
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
}

// The set tables of one header, into info: a writer of many headers fills
// the same tables again instead of building new ones for each.
void classic_sets(const classic_arguments& a, std::span<const std::int64_t> dimarr, putheaders_links::setel_info& info)
{
    const auto n = static_cast<std::size_t>(a.acdim);
    info.setnames.resize(n);
    for (std::size_t i = 0; i < n; ++i) info.setnames[i] = a.stname[i].full();
    info.argstatus = a.stelst.substr(0, n);
    info.lenelements = a.stel.empty() ? 0 : static_cast<std::int32_t>(a.stel[0].len());
    const auto d = static_cast<std::size_t>(a.ddset);
    info.elemaddr.assign(a.elad.begin(), a.elad.begin() + static_cast<std::ptrdiff_t>(d));
    info.elementnums.assign(a.elno.begin(), a.elno.begin() + static_cast<std::ptrdiff_t>(d));
    info.arraydims.clear();
    for (std::size_t i = 0; i < n; ++i) info.arraydims.push_back(static_cast<std::int32_t>(dimarr[i]));
}

// The header built in the unit's index and written from there (labels:
// put7re's description, or none for put7r).
void build_and_write(std::int32_t unitnr, std::string_view header, std::span<float> arr,
                     const indexing_types::indexer_ptr& ix, std::span<const std::int64_t> dimarr,
                     std::optional<std::int64_t> nonzero, std::string_view lname, const classic_arguments* labels)
{
    putheaders_links::set_data(unitnr, header, 'r', data_array::real4(arr), ix, nonzero);
    putheaders_links::set_long_name(unitnr, header, lname);
    if (labels) putheaders_links::set_coefficient_name(unitnr, header, labels->csname);
    if (labels && labels->writse) {
        thread_local std::string elements;
        thread_local putheaders_links::setel_info info;
        join_names(labels->stel, labels->mmel, elements);
        classic_sets(*labels, dimarr, info);
        info.elements = elements;
        putheaders_links::set_sets_and_elements(unitnr, header, info);
    }
    putheaders_links::write_header(unitnr, header);
}

// ---- headers written straight to the file ----

// The labels of a header written straight, from the classic description.
struct straight_labels {
    std::array<har_data_write::v1_argument, classic_dims> args;
    std::array<std::string_view, classic_dims> element_names;
    std::array<std::span<const platform::ftext>, classic_dims> lists;
    std::array<std::span<const platform::ftext>, classic_dims> arg_lists;  // the elements of each 'k' argument
    std::size_t nargs = 0;
    std::size_t nelements = 0;
    std::size_t nlists = 0;
};

bool same_names(std::span<const platform::ftext> a, std::span<const platform::ftext> b)
{
    return std::ranges::equal(a, b, [](const platform::ftext& x, const platform::ftext& y) {
        return x.trimmed() == y.trimmed();
    });
}

// Argument i over a set that an earlier argument names too: the header
// model links it to the first such argument that is not an element (or
// stops, or warns); true where that gives what argument i gives alone, but
// no second copy of its elements (new_list false), and where reading the
// file back finds the same: the reader takes an argument for a set named
// before only when the names are spelt alike, and then wants the same size
// (sizes: each argument's size on file).
bool repeated_set_fits(const straight_labels& p, std::size_t i, const indexing_types::indexer& sizes, bool& new_list)
{
    const har_data_write::v1_argument& a = p.args[i];
    const auto size = [&](std::size_t k) { return sizes.level(static_cast<std::int32_t>(k) + 1).dim_size; };
    for (std::size_t j = 0; j < i; ++j) {
        const har_data_write::v1_argument& b = p.args[j];
        if (!m_str::equal_folded(a.set_name, b.set_name)) continue;
        if (a.status == 'e') {
            if (b.status == 'u') return false;
            continue;
        }
        if (b.status == 'e') continue;
        if (b.status != a.status || (a.status == 'k' && !same_names(p.arg_lists[j], p.arg_lists[i]))) return false;
        if (a.set_name != b.set_name || size(i) != size(j)) return false;
        new_list = false;
        return true;
    }
    return true;
}

// The set and element structure the header model builds from the classic
// description, into p (as made); false where it would differ from what version 1
// holds of the arguments taken one by one (names longer than 12 characters,
// positions outside the names, an unknown status, a set named twice with
// other statuses or other elements, or spelt otherwise, or of other sizes):
// the model then builds the header and gives its warnings and stops. ix:
// the selection of values, whose sizes the file holds.
bool plan_sets(const classic_arguments& a, std::span<const std::int64_t> dimarr, const indexing_types::indexer& ix,
               straight_labels& p)
{
    const auto names = a.stel.first(static_cast<std::size_t>(a.mmel));
    const std::size_t len = a.stel.empty() ? 0 : a.stel[0].len();
    for (const platform::ftext& name : names)
        if (name.len() != len) return false;
    const std::int64_t count = len == 0 ? 0 : static_cast<std::int64_t>(names.size());
    for (std::size_t i = 0; i < static_cast<std::size_t>(a.acdim); ++i) {
        har_data_write::v1_argument& arg = p.args[i];
        arg.set_name = a.stname[i].trimmed();
        arg.status = a.stelst[i];
        if (arg.set_name.size() > 12) return false;
        std::span<const platform::ftext>& list = p.arg_lists[i];
        if (arg.status == 'k') {
            const std::int64_t first = a.elad[i];
            const std::int64_t n = static_cast<std::int32_t>(dimarr[i]);
            if (first < 1 || n < 0 || first + n - 1 > count) return false;
            list = names.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(n));
            if (len > 12)
                for (const platform::ftext& e : list)
                    if (e.len_trim() > 12) return false;
        } else if (arg.status == 'e') {
            const std::int64_t at = a.elad[i];
            if (at < 1 || at > count) return false;
            const std::string_view element = names[static_cast<std::size_t>(at - 1)].trimmed();
            // The model keeps a longer name whole, the file its first 12 characters.
            if (element.size() > 12) return false;
            p.element_names[p.nelements++] = element;
            arg.element_pos = a.elno[i];
        } else if (arg.status != 'u') {
            return false;
        }
        bool new_list = arg.status == 'k';
        if (!repeated_set_fits(p, i, ix, new_list)) return false;
        if (new_list) p.lists[p.nlists++] = list;
        p.nargs = i + 1;
    }
    return true;
}

// Writes a header of a new file straight to it where version 1 holds it as
// the header model would write it (labels: put7re's description, or none
// for put7r); false, with nothing done, where the model must build it.
bool write_straight(std::int32_t unitnr, std::string_view header, std::span<const float> arr,
                    indexing_types::indexer& ix, std::optional<std::int64_t> nonzero, std::string_view lname,
                    const classic_arguments* labels, std::span<const std::int64_t> dimarr)
{
    if (zqbas1_variables::writehav3char == 'a') return false;
    har_data_write::straight_real_header h;
    h.name = platform::ftext::trim_right(header);
    h.long_name = platform::ftext::trim_right(lname);
    if (h.long_name.size() > 70) return false;
    straight_labels p;
    if (labels) {
        h.labelled = true;
        h.coefficient = platform::ftext::trim_right(labels->csname);
        if (h.coefficient.size() > 12) return false;
        if (labels->writse && !plan_sets(*labels, dimarr, ix, p)) return false;
        h.has_structure = labels->writse;
    }
    h.args = std::span(p.args).first(p.nargs);
    h.element_names = std::span(p.element_names).first(p.nelements);
    h.lists = std::span(p.lists).first(p.nlists);
    h.values = arr;
    h.index = &ix;
    h.nonzero = nonzero;
    return har_data_write::write_straight_real_v1(unitnr, h);
}

// put7r with the values' non-zero count when the caller has it.
void put7r_counted(std::int32_t unitnr, std::string_view header, std::span<float> arr,
                   std::span<const std::int64_t> dimarr, std::span<const std::int64_t> stposarray,
                   std::span<const std::int64_t> hmtowritearray, std::optional<std::int64_t> nonzero,
                   std::string_view lname, bool report, platform::ftext& errmes)
{
    indexing_types::indexer_ptr ix = classic_walk("put7r", arr, dimarr, stposarray, hmtowritearray);
    if (!write_straight(unitnr, header, arr, *ix, nonzero, lname, nullptr, dimarr))
        build_and_write(unitnr, header, arr, ix, dimarr, nonzero, lname, nullptr);
    indexing_types::indexer_release(ix);
    if (report) echo_line("r", classic_dims, hmtowritearray, 12, header, errmes);
}

}  // namespace

void put7r(std::int32_t unitnr, std::string_view header, std::span<float> arr, std::span<const std::int64_t> dimarr,
           std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray,
           std::string_view lname, bool report, platform::ftext& errmes)
{
    put7r_counted(unitnr, header, arr, dimarr, stposarray, hmtowritearray, std::nullopt, lname, report, errmes);
}

void put7re(std::int32_t unitnr, std::string_view header, std::span<float> arr, std::span<const std::int64_t> dimarr,
            std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray,
            const classic_arguments& args, std::string_view lname, bool report, platform::ftext& errmes)
{
    if (!args.stknow) {
        put7r_counted(unitnr, header, arr, dimarr, stposarray, hmtowritearray, args.nonzero, lname, report, errmes);
        return;
    }
    indexing_types::indexer_ptr ix = classic_walk("put7re", arr, dimarr, stposarray, hmtowritearray);
    if (args.writse) check_set_tables(args);
    if (!write_straight(unitnr, header, arr, *ix, args.nonzero, lname, &args, dimarr))
        build_and_write(unitnr, header, arr, ix, dimarr, args.nonzero, lname, &args);
    indexing_types::indexer_release(ix);
    if (report) echo_line("r", classic_dims, hmtowritearray, 12, header, errmes);
}

}  // namespace putheaders
