/*
 * Loads the set tables of a solution file: names, sizes and labels in parallel arrays. The names
 * come first because their number becomes numst, which the other two tables must match or the run
 * stops. Both storage forms keep this order, but a missing header in a "4b" file makes rdsts
 * report the tables as unavailable instead of stopping.
 */
#include "solution/rdsts.h"

#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "har/har_classic_get.h"
#include "solution/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

namespace {

bool read_4b(std::int32_t lunit, std::int32_t mmnst, std::string_view dname, std::int32_t& numst,
             std::span<ftext> stnam, std::span<std::int32_t> stsz, std::span<ftext> stlb)
{
    if (!sl4::find_4b(lunit, "STNM")) return false;
    numst = sl4::read_4b_strings(lunit, mmnst, dname, stnam);
    // From here on numst and stnam are already filled, so a false return leaves them changed; the
    // caller must go by avail, not by numst.
    if (!sl4::find_4b(lunit, "STSZ")) return false;
    if (sl4::read_4b_ints(lunit, mmnst, dname, stsz) != numst) sl4::stop("RDSTS", "N1 /= NUMST", et_internal);
    if (!sl4::find_4b(lunit, "STLB")) return false;
    if (sl4::read_4b_strings(lunit, mmnst, dname, stlb) != numst) sl4::stop("RDSTS", "N1 /= NUMST", et_internal);
    return true;
}

// A character header of strings that must be length long; returns their number.
std::int32_t read_ha_strings(std::int32_t lunit, std::string_view header, std::span<ftext> arr, std::int32_t mmnst,
                             std::int32_t length, std::string_view length_problem)
{
    std::int32_t nsread = 0;
    std::int32_t chl = 0;
    ftext lname(70);
    ftext errmes(80);
    getcvn(lunit, header, arr, mmnst, 1, nsread, chl, lname, errmes);
    // The error text is tested first because nsread and chl mean something only after a successful
    // read. The string length must then match exactly: 12 for names, 80 for labels.
    sl4::stop_on_error("RDSTS", errmes);
    if (chl != length) sl4::stop("RDSTS", length_problem, et_internal);
    return nsread;
}

void read_ha(std::int32_t lunit, std::int32_t mmnst, std::int32_t& numst, std::span<ftext> stnam,
             std::span<std::int32_t> stsz, std::span<ftext> stlb)
{
    numst = read_ha_strings(lunit, "STNM", stnam, mmnst, 12, "E-NCRead/LLST problem");
    // The sizes are under "SSZ " here, with a blank to fill four characters, not under "STSZ" as
    // in the "4b" form.
    sl4::read_ha_column("RDSTS", lunit, "SSZ ", numst, stsz, mmnst);
    sl4::expect_strings("RDSTS", lunit, "STLB", numst);
    if (read_ha_strings(lunit, "STLB", stlb, mmnst, 80, "E-NCRead/LLABEL problem") != numst)
        sl4::stop("RDSTS", "N1 /= NUMST", et_internal);
}

}  // namespace

void rdsts(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
           std::string_view dname, bool& avail, std::int32_t& numst, std::span<ftext> stnam,
           std::span<std::int32_t> stsz, std::span<ftext> stlb, ftext& errmes)
{
    const zq_callinfo::scope trace("RDSTS");
    errmes.blank();
    avail = false;
    const std::string form = sl4::storage_form(lunit, knowreadtype, readtype);
    if (form == "4b") {
        avail = read_4b(lunit, mmnst, dname, numst, stnam, stsz, stlb);
        return;
    }
    if (form == "ha") read_ha(lunit, mmnst, numst, stnam, stsz, stlb);
    avail = true;
}
