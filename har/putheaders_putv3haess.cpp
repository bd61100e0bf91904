/*
 * Takes one array from the caller and either writes it with its labels as a header or copies the
 * selected part into an output array. The flags in the input and target records settle the two
 * element types and the branch, and the subset tables are cut to their stated sizes before either
 * branch runs. The write branch checks the walk over the array, builds the sub-headers through
 * putheaders_links and writes them. The copy branch picks the routine for the pair of types. Bad
 * sizes go to refuse, conflicting flags to internal_error.
 */
#include "har/putheaders.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "hardata/har_data_copy.h"
#include "hardata/indexing_types.h"
#include "hardata/read_write_error_handler.h"
#include "hartext/rprwhsv3.h"
#include "runctl/zqbasopt.h"

namespace putheaders {

namespace {

using data_container_types::data_array;
using har_data_copy::refuse;

constexpr std::string_view name = "PUTV3HAESS";

// Leading blanks removed, the text padded back to its length; and its
// number of non-blank characters.
std::string adjusted(const std::string& pattern, std::size_t& nonblank)
{
    // All blanks are dropped, so the first flag that is set ends up at index 0, where the caller
    // reads it: "r i " becomes "ri  " with a count of 2.
    std::string out;
    for (const char c : pattern)
        if (c != ' ') out += c;
    nonblank = out.size();
    out.resize(pattern.size(), ' ');
    return out;
}

// The letters are 'r' for 4-byte reals, 'd' for 8-byte reals, 'i' for integers and 'c' for
// characters. With writeha true out_type is the type in the file, otherwise that of the copy
// target.
struct types {
    char in_type = ' ';
    char out_type = ' ';
    bool writeha = false;
};

types determine_in_out_types(const input_data& in, const copy_targets& to)
{
    types t;
    std::size_t n = 0;
    const std::string from = adjusted({in.writefromsingle ? 'r' : ' ', in.writefromdouble ? 'd' : ' ',
                                       in.writefromint ? 'i' : ' ', in.writefromchar ? 'c' : ' '}, n);
    // The count must be exactly 1, so a call without a source flag ends up here as well as one
    // with two.
    if (n != 1)
        termination::internal_error("determine_in_out_types", "Multiple From arguments: " + from);
    t.in_type = from[0];
    const std::string copy = adjusted({to.copytooutarray ? 'r' : ' ', to.copytooutarraydbl ? 'd' : ' ',
                                       to.copytooutintarray ? 'i' : ' ', ' '}, n);
    if (n > 1) termination::internal_error("determine_in_out_types", "Multiple Copy arguments: " + copy);
    // No copy target at all is the request to write to the file.
    t.writeha = n == 0;
    if (!t.writeha) {
        t.out_type = copy[0];
        return t;
    }
    // The file takes the input's type unless 8-byte reals are to be narrowed, either by
    // writeassingle or by the option value 'n'. Integers and characters keep their type in both
    // cases.
    t.out_type = t.in_type;
    if (in.writeassingle && in.writefromdouble) t.out_type = 'r';
    if (t.in_type == 'd' && zqbas1_variables::writehav3char == 'n') t.out_type = 'r';
    return t;
}

// The first n entries of a table, refused when it holds fewer.
template <class T>
std::span<const T> first(std::span<const T> table, std::int64_t n)
{
    // span::first has undefined behaviour for a count beyond the size, hence the test before it. A
    // longer table is accepted and its tail ignored: size 3 with 10 entries gives a view of the
    // first 3.
    if (n < 0 || static_cast<std::uint64_t>(n) > table.size()) refuse(name, "Table size larger than the table");
    return table.first(static_cast<std::size_t>(n));
}

// Serves writable spans and has its own message; a span of const elements goes to the more
// specialised overload above.
template <class T>
std::span<T> first(std::span<T> table, std::int64_t n)
{
    if (n < 0 || static_cast<std::uint64_t>(n) > table.size()) refuse(name, "Array size larger than the array");
    return table.first(static_cast<std::size_t>(n));
}

// The subset tables cut to the sizes given with them.
selection cut_tables(const selection& sel)
{
    // Only the spans are narrowed; the entries stay in the caller's memory. ssmpst and ssios share
    // the single count mmnss.
    selection s = sel;
    s.ssdecn = first(sel.ssdecn, sel.dssdecn);
    s.ssmp = first(sel.ssmp, sel.dssmp);
    s.ssmpst = first(sel.ssmpst, sel.mmnss);
    s.ssios = first(sel.ssios, sel.mmnss);
    return s;
}

data_array input_array(const input_data& in, char in_type)
{
    // in_type comes from determine_in_out_types and is one of four letters, so the default case
    // stands for 'c'.
    switch (in_type) {
    case 'r': return data_array::real4(first(in.singlearr, in.sizesinglearray));
    case 'd': return data_array::real8(first(in.doublearr, in.sizedoublearray));
    case 'i': return data_array::int4(first(in.intarr, in.sizeintarray));
    default: return data_array::chars(first(in.chararr, in.sizechararray));
    }
}

std::size_t array_size(const data_array& a)
{
    // Relies on input_array filling just one of the four spans: the largest size is then the
    // length of the array in use, whatever its type.
    return std::max({a.r.size(), a.d.size(), a.i.size(), a.c.size()});
}

// Prepends the dimension of the characters of one string: extent
// lenstringsinmemory, start 1, count lenstringstowrite, not mapped.
struct string_shape {
    // Owns the widened tables. header_walk holds mere spans into them, so this object must outlive
    // their use.
    std::vector<std::int64_t> dims, starts, counts;
    std::vector<std::int32_t> nssmap;
};

string_shape with_string_dimension(const input_data& in, const selection& sel)
{
    // Example: strings of 12 characters in memory, 8 to write, in an array of 5 from which 3 are
    // taken starting at 2, give dims {12, 5}, starts {1, 2} and counts {8, 3}.
    const auto n = static_cast<std::size_t>(in.numdims);
    string_shape s;
    s.dims = {in.lenstringsinmemory};
    s.starts = {1};
    s.counts = {in.lenstringstowrite};
    s.nssmap = {0};
    s.dims.insert(s.dims.end(), in.dimarray.begin(), in.dimarray.begin() + static_cast<std::ptrdiff_t>(n));
    s.starts.insert(s.starts.end(), sel.stposarray.begin(), sel.stposarray.begin() + static_cast<std::ptrdiff_t>(n));
    s.counts.insert(s.counts.end(), sel.hmtowritearray.begin(),
                    sel.hmtowritearray.begin() + static_cast<std::ptrdiff_t>(n));
    s.nssmap.insert(s.nssmap.end(), sel.nssmap.begin(), sel.nssmap.begin() + static_cast<std::ptrdiff_t>(n));
    return s;
}

indexing_types::indexer_ptr header_walk(const input_data& in, const selection& sel, char in_type, std::size_t size)
{
    const auto n = static_cast<std::size_t>(in.numdims);
    // The tables may be longer than numdims but not shorter, because with_string_dimension copies
    // numdims entries from each without a further test.
    if (in.dimarray.size() < n || sel.stposarray.size() < n || sel.hmtowritearray.size() < n || sel.nssmap.size() < n)
        refuse(name, "Selection tables shorter than NUMDIMS");
    std::int32_t dims = in.numdims;
    std::span<const std::int64_t> extents = in.dimarray;
    selection s = sel;
    // Declared outside the branch because extents and s point into it until check_walk has
    // returned.
    string_shape shape;
    if (in_type == 'c') {
        shape = with_string_dimension(in, sel);
        dims += 1;
        extents = shape.dims;
        s.stposarray = shape.starts;
        s.hmtowritearray = shape.counts;
        s.nssmap = shape.nssmap;
    }
    har_data_copy::checked_walk w = har_data_copy::check_walk(name, dims, s.nssmap, s.ssdecn, s.ssmp, s.ssmpst,
                                                              s.ssios, s.hmtowritearray, extents, s.stposarray);
    // Positions count from 1, so the last one may equal the size: with 10 elements 10 passes and
    // 11 is refused. A negative value turns into a huge one in the cast and is refused too.
    if (static_cast<std::uint64_t>(w.last_position) > size) refuse(name, "Slice outside the array");
    indexing_types::indexer_ptr ix;
    indexing_types::indexer_init(ix, w.dims, w.starts, w.ntodo, &w.maps);
    return ix;
}

std::vector<std::int32_t> as_int32(std::span<const std::int64_t> v)
{
    std::vector<std::int32_t> out;
    for (const std::int64_t x : v) {
        // The set tables are passed on as 4-byte integers. A value such as 2147483648 is refused
        // here because the cast would otherwise change it.
        if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max())
            refuse(name, "Set table entry outside the 4-byte range");
        out.push_back(static_cast<std::int32_t>(x));
    }
    return out;
}

void record_sets(std::int32_t unitnr, std::string_view header, const tphasetandeltinfo& hsei,
                 std::span<const std::int64_t> hmtowritearray)
{
    // n entries are taken from both tables below, so both must hold that many. Zero is allowed and
    // gives empty tables.
    if (hsei.coeffdim < 0 || static_cast<std::size_t>(hsei.coeffdim) > hsei.setnames.size() ||
        static_cast<std::size_t>(hsei.coeffdim) > hmtowritearray.size())
        refuse(name, "Coefficient dimension outside the set record");
    const auto n = static_cast<std::size_t>(hsei.coeffdim);
    putheaders_links::set_coefficient_name(unitnr, header, hsei.csname.full());
    putheaders_links::setel_info info;
    for (std::size_t i = 0; i < n; ++i) info.setnames.emplace_back(hsei.setnames[i].full());
    info.argstatus.assign(hsei.argstatus.begin(), hsei.argstatus.begin() + static_cast<std::ptrdiff_t>(n));
    // elements is a view into whichever vector is chosen, so none must live as long as info is in
    // use. An absent stel gives an empty element buffer.
    const std::vector<char> none;
    const std::vector<char>& stel = hsei.stel ? *hsei.stel : none;
    info.elements = std::string_view(stel.data(), stel.size());
    info.lenelements = hsei.lenstringsinstel;
    info.elemaddr = as_int32(std::span(hsei.argelad).first(n));
    // The dimensions recorded with the sets are the numbers of elements written, not the extents
    // of the array in memory.
    info.arraydims = as_int32(hmtowritearray.first(n));
    info.elementnums = as_int32(std::span(hsei.argelno).first(n));
    putheaders_links::set_sets_and_elements(unitnr, header, info);
}

void write_branch(std::int32_t unitnr, std::string_view header, const types& t, const input_data& in,
                  const selection& sel, bool writse, const tphasetandeltinfo& hsei, std::string_view lname,
                  bool report, platform::ftext& errmes)
{
    // Characters use up one dimension for the positions within a string, which leaves 13 of the 14
    // for the array itself.
    if (in.numdims < 0 || in.numdims > (t.in_type == 'c' ? 13 : 14)) refuse(name, "NUMDIMS out of range");
    const data_array array = input_array(in, t.in_type);
    indexing_types::indexer_ptr ix = header_walk(in, sel, t.in_type, array_size(array));
    // set_data must run before the other setters: it creates the header when it is new, and the
    // later sub-headers become friends of its "DATA".
    putheaders_links::set_data(unitnr, header, t.out_type, array, ix);
    putheaders_links::set_long_name(unitnr, header, lname);
    if (writse) record_sets(unitnr, header, hsei, sel.hmtowritearray);
    putheaders_links::write_header(unitnr, header);
    if (report)
        rprwhsv3("w", std::string(1, t.out_type), 15, sel.hmtowritearray, in.lenstringstowrite, true, header, 78,
                 errmes);
    // "DATA" was set up to walk the array with this indexer, so it is released only after
    // write_header has run.
    indexing_types::indexer_release(ix);
}

// Calls member with the selection, the input array of its type and the output.
template <class In, class Out>
void copy_with(void (*member)(HAR_DATA_COPY_ARGS(In, Out)), const input_data& in, const selection& sel,
               const copy_targets& to, std::span<const In> array, std::int64_t size, std::int64_t start,
               std::span<Out> out)
{
    // The copy routines share one argument list and differ in their element types alone, so this
    // one call serves all seven of them.
    member(in.numdims, to.copystyle, sel.nssmap, sel.ssdecn, sel.ssmp, sel.ssmpst, sel.ssios, sel.hmtowritearray,
           in.dimarray, sel.stposarray, array, to.outarraydims, size, start, out);
}

void copy_branch(const types& t, const input_data& in, const selection& sel, const copy_targets& to)
{
    // Each of the three lambdas ties one output array to its own size and start position, so the
    // choice of the output type cannot mix them up.
    const auto r_out = [&](auto member, auto array) {
        copy_with(member, in, sel, to, array, to.dimoutarray, to.outarraystartpos, to.outarray);
    };
    const auto d_out = [&](auto member, auto array) {
        copy_with(member, in, sel, to, array, to.dimoutarraydbl, to.outarraydblstartpos, to.outarraydbl);
    };
    const auto i_out = [&](auto member, auto array) {
        copy_with(member, in, sel, to, array, to.dimoutintarray, to.outintarraystartpos, to.outintarray);
    };
    // Characters can be written to a file but not copied to an array, so below this line only 'r',
    // 'd' and 'i' are left.
    if (t.in_type == 'c') termination::internal_error("putheaders", "String copy NYI");
    if (t.in_type == 'r') {
        const std::span<const float> a = first(in.singlearr, in.sizesinglearray);
        // Reals convert between the two real sizes but not to integers, whereas integer input may
        // go to all three targets.
        if (t.out_type == 'i') termination::internal_error(name, "no real to int or char");
        if (t.out_type == 'r') r_out(har_data_write_r_r::copy_header_r_r, a);
        else d_out(har_data_write_r_d::copy_header_r_d, a);
    } else if (t.in_type == 'd') {
        const std::span<const double> a = first(in.doublearr, in.sizedoublearray);
        if (t.out_type == 'i') termination::internal_error(name, "no double to int or char");
        if (t.out_type == 'r') r_out(har_data_write_d_r::copy_header_d_r, a);
        else d_out(har_data_write_d_d::copy_header_d_d, a);
    } else {
        const std::span<const std::int32_t> a = first(in.intarr, in.sizeintarray);
        if (t.out_type == 'r') r_out(har_data_write_i_r::copy_header_i_r, a);
        else if (t.out_type == 'd') d_out(har_data_write_i_d::copy_header_i_d, a);
        else i_out(har_data_write_i_i::copy_header_i_i, a);
    }
}

}  // namespace

// The unit, header name, labels and report arguments matter just to the write branch; a copy
// ignores them. The flags are judged before any table is cut, so a conflict among them is reported
// ahead of a bad table size.
void putv3haess(std::int32_t unitnr, std::string_view header, const copy_targets& targets, const input_data& input,
                const selection& sel, bool writse, const tphasetandeltinfo& hsei, std::string_view lname, bool report,
                platform::ftext& errmes)
{
    const zq_callinfo::scope trace(name);
    const types t = determine_in_out_types(input, targets);
    const selection tables = cut_tables(sel);
    if (t.writeha)
        write_branch(unitnr, header, t, input, tables, writse, hsei, lname, report, errmes);
    else
        copy_branch(t, input, tables, targets);
}

}  // namespace putheaders
