/*
 * Reads the component counts and the flat list of a file's variables, then walks the list to see
 * that the two agree. rptrd picks a reader by storage form; both leave numcom, totlis and list in
 * the same shape, so one check serves both. The check keeps a running offset into the list, which
 * moves only for variables that have some but not all of their components. Bad counts or entries
 * stop the run, while entries out of order only leave a warning in errmes.
 */
#include "solution/model/rptrd.h"

#include <algorithm>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "har/har_classic_get.h"
#include "har/header_queries.h"
#include "har/seq_records.h"
#include "solution/lists/bounds.h"
#include "solution/lists/component_lists.h"
#include "solution/model/sl4_headers.h"
#include "solution/model/sl4_records.h"

namespace {

constexpr std::string_view name = "RPTRD";

// The routine argument lets check_component_list stop under the name of its caller.
void internal(std::string_view message, std::string_view routine = name)
{
    termination::internal_error(routine, message);
}

void check_prefix(const platform::ftext& prefix)
{
    if (prefix.full() != sl4_records::blank_prefix) internal("E-FILPB/TFILPB problem");
}

void read_4b(std::int32_t unit, std::string_view header, std::int32_t nvar, std::span<std::int32_t> numcom,
             std::int32_t& totlis, std::int32_t room, std::string_view name2, std::span<std::int32_t> list,
             platform::ftext& errmes)
{
    platform::ftext prefix(4);
    // The search leaves the unit where the counts begin, and the list follows them, so these reads
    // cannot change places.
    posfil(unit, header, prefix, errmes);
    std::int32_t nvar1 = 0;
    rd1i1b(unit, nvar, numcom, 1, nvar1, sl4_records::blank_prefix, prefix, errmes);
    if (nvar1 != nvar) internal("NVAR1 is not NVAR");
    check_prefix(prefix);
    r1i1bd(unit, room, name2, list, 1, totlis, sl4_records::blank_prefix, prefix, errmes);
    check_prefix(prefix);
}

void read_ha(std::int32_t unit, std::string_view header, std::int32_t nvar, std::span<std::int32_t> numcom,
             std::int32_t& totlis, std::int32_t mmlist, std::int32_t room, std::span<std::int32_t> list,
             platform::ftext& errmes)
{
    platform::ftext lname(70);
    // Tested before getimc, which is told to take nvar rows and one column, so that a header of
    // another size stops with both sizes in the message.
    sl4_headers::expect_column(name, unit, header, nvar);
    getimc(unit, header, numcom, nvar, 1, nvar, 1, lname, errmes);
    sl4_headers::stop_on_error(name, errmes);
    // Header "SHCK" has its list under "SHCL".
    const std::string list_header = std::string(header.substr(0, 3)) + "L";
    std::int32_t ndata = 0;
    hahmd1(unit, list_header, ndata, errmes);
    sl4_headers::stop_on_error(name, errmes);
    // Compared before any entry is read, so a list beyond the caller's capacity stops with this
    // message.
    if (ndata > mmlist) internal("MMLIST is less than TOTLIS");
    std::int32_t ncread = 0;
    getivn(unit, list_header, list, room, 1, totlis, ncread, lname, errmes);
    sl4_headers::stop_on_error(name, errmes);
    if (ncread != 1) internal("E-Expect NCREAD=1");
}

// Here i and j count from 1, n3 is entry j and n4 the one after it. Called for each pair out of
// order, so one list can print several warnings; the run goes on.
void warn_order(std::int32_t i, std::int32_t j, std::int32_t n3, std::int32_t n4, platform::ftext& errmes)
{
    using m_str::str_from_int;
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n %%WARNING IN RPTRD"));
    zq_output::zq_to_out_2("t", 0, " Components in list for variable number  ", str_from_int(i));
    zq_output::zq_to_out_1("t", 0, m_str::str(" are not in strictly increasing order."));
    zq_output::zq_to_out_7("t", 0, " When J= ", str_from_int(j), " N3= ", str_from_int(n3), " and N4= ",
                           str_from_int(n4), "\\\\n");
    termination::zqwrn("in", 1);
    errmes = "W-Components not in increasing order";
}

}  // namespace

// Steps over the flat list as the counts say, checking every entry.
void check_component_list(std::string_view routine, std::int32_t nvar, std::span<const std::int32_t> vectle,
                          std::span<const std::int32_t> numcom, std::int32_t totlis,
                          std::span<const std::int32_t> list, platform::ftext& errmes)
{
    bounds::le(nvar, std::min(bounds::size_of(vectle), bounds::size_of(numcom)), "E 1 110", errmes);
    bounds::le(totlis, bounds::size_of(list), "E 1 120", errmes);
    // Counts within their variables' sizes, as on any sound file, pass in
    // one pass without a branch per variable; else the first fault stops.
    int faults = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(nvar); ++i)
        faults |= (numcom[i] < 0 ? 1 : 0) | (vectle[i] < numcom[i] ? 1 : 0);
    for (std::size_t i = 0; faults != 0 && i < static_cast<std::size_t>(nvar); ++i) {
        if (numcom[i] < 0) internal(" NUMCOM(I) < 0", routine);
        if (vectle[i] < numcom[i]) internal("  VECTLE(I) < NUMCOM(I)", routine);
    }
    // Kept in 64 bits so that used + n cannot overflow before it is compared with totlis.
    std::int64_t used = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(nvar); ++i) {
        const std::int32_t n = numcom[i];
        // No components and all components both need no entries. With vectle 5, 4, 3 and numcom 2,
        // 4, 1 the list holds two entries for variable 1, none for variable 2 and one for variable
        // 3, so used ends at 3.
        if (n == 0 || n == vectle[i]) continue;
        // Must come before subspan, whose range has to lie inside the list; totlis was held to the
        // list's size above.
        bounds::le(used + n, totlis, "E 4 230", errmes);
        const auto entries = list.subspan(static_cast<std::size_t>(used), static_cast<std::size_t>(n));
        used += n;
        // Entries in order and in range, as on any sound file, pass in one
        // quick pass; the others are looked at one by one.
        if (component_lists::increasing_within(entries.data(), entries.size(), vectle[i])) continue;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            if (entries[j] < 1) internal(" N3 < 1", routine);
            if (entries[j] > vectle[i]) internal(" N1 < N3", routine);
            // Equal neighbours warn too, as 2, 2 is not strictly increasing. The last entry has no
            // successor to compare.
            if (j + 1 < entries.size() && entries[j] >= entries[j + 1])
                warn_order(static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(j + 1), entries[j],
                           entries[j + 1], errmes);
        }
    }
    // Entries left over mean that counts and list disagree, as when totlis is 4 and the counts use
    // 3.
    if (used != totlis) internal(" TOTLIS /= NLISTU", routine);
}

void rptrd(const sl4_file::handle& file, std::string_view header, std::int32_t nvar,
           std::span<const std::int32_t> vectle, std::span<std::int32_t> numcom, std::int32_t& totlis,
           std::int32_t mmlist, std::string_view name2, std::span<std::int32_t> list, platform::ftext& errmes)
{
    const zq_callinfo::scope trace(name);
    if (nvar < 1) internal("NVAR is less than 1");
    bounds::le(nvar, std::min(bounds::size_of(vectle), bounds::size_of(numcom)), "E 1 110", errmes);
    // The list may be held in less room than its capacity (sized from the
    // file): it is read into the smaller of the two, and more entries than
    // the capacity are refused as before.
    const auto room = static_cast<std::int32_t>(std::min<std::int64_t>(mmlist, bounds::size_of(list)));
    totlis = 0;
    if (file.is_4b())
        read_4b(file.unit, header, nvar, numcom, totlis, room, name2, list, errmes);
    else if (file.is_ha())
        read_ha(file.unit, header, nvar, numcom, totlis, mmlist, room, list, errmes);
    else
        internal("E-Unexpected ReadType:" + file.form);
    // The "ha" reader has already compared the size with mmlist; for "4b" the comparison is made
    // here.
    if (mmlist < totlis) internal("MMLIST is less than TOTLIS");
    // Text left by the readers is dropped, so what the caller finds in errmes comes from the
    // check.
    errmes.blank();
    check_component_list(name, nvar, vectle, numcom, totlis, list, errmes);
}
