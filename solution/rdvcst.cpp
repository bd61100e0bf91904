/*
 * Reads one status letter per variable from the header "VCST", in whichever of the two storage
 * forms the file has. Both branches fill the same list of one-letter strings, which is copied to
 * the caller's characters only after the count has matched numvc. Without the header, or in
 * another form, found stays false and vcstat is left as it was.
 */
#include "solution/rdvcst.h"

#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "har/har_classic_get.h"
#include "solution/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

void rdvcst(std::int32_t rdunit, bool knowreadtype, std::string_view readtype, std::int32_t numvc,
            std::span<char> vcstat, bool& found, ftext& errmes)
{
    const zq_callinfo::scope trace("RDVCST");
    errmes.blank();
    found = false;
    const std::string form = sl4::storage_form(rdunit, knowreadtype, readtype);
    std::vector<ftext> status = sl4::letters(numvc);
    const auto capacity = static_cast<std::int32_t>(status.size());
    if (form == "4b") {
        found = sl4::find_4b(rdunit, "VCST");
        if (!found) return;
        // A count other than numvc stops the run before any letter is read.
        if (sl4::peek_4b_count("RDVCST", rdunit, "VCST") != numvc)
            sl4::stop("RDVCST", "NUMVC,VCSTAT problem", et_internal);
        sl4::read_4b_strings(rdunit, capacity, "NUMVC", status);
    } else if (form == "ha") {
        // A file without closure status is read as such: every status '?'.
        found = sl4::has_header(rdunit, "VCST");
        if (!found) return;
        std::int32_t nsread = 0;
        std::int32_t chl = 0;
        ftext lname(70);
        getcvn(rdunit, "VCST", status, capacity, 1, nsread, chl, lname, errmes);
        sl4::stop_on_error("RDVCST", errmes);
        // In "ha" the count is known only after the read, so it is tested here, together with the
        // string length of 1.
        if (chl != 1 || nsread != numvc) sl4::stop("RDVCST", "E-NCRead/NRRead problem for VCSTAT", et_internal);
    } else {
        return;
    }
    sl4::copy_letters(status, numvc, vcstat);
}
