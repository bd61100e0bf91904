/*
 * Collects the sizes a caller needs before it can reserve tables for a solution file, together
 * with flags telling which optional tables are there. The storage form is settled once and handed
 * to each query, since the two forms are searched in different ways. Most sizes are a header's
 * item count; the largest component count and the number of element names need the variable and
 * set tables read into scratch arrays first.
 */
#include "solution/rdneqsl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "har/header_queries.h"
#include "solution/rdsts.h"
#include "solution/rdvars.h"
#include "solution/sl4_headers.h"
#include "solution/zqhmel.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

namespace {

// An optional header that is absent on "4b" keeps these starting values, so its size reaches the
// caller as -1 rather than 0.
struct header_count {
    bool found = false;
    std::int32_t count = -1;
};

// A header's number of data items, checked against the file (on "4b" its
// rest) before it sizes anything.
header_count count_of(std::int32_t unit, const std::string& form, std::string_view header, bool must_exist)
{
    header_count h;
    if (form == "ha") {
        ftext errmes(80);
        rhmdv2(unit, form, header, must_exist, h.found, h.count, errmes);
        if (h.found) sl4::check_ha_count("RDNEQSL", unit, header, h.count);
        return h;
    }
    h.found = sl4::find_4b(unit, header);
    if (h.found) {
        h.count = sl4::peek_4b_count("RDNEQSL", unit, header);
        return h;
    }
    if (must_exist) {
        // The look-up itself reports the missing header and stops.
        ftext errmes(80);
        rhmdv2(unit, form, header, true, h.found, h.count, errmes);
    }
    return h;
}

bool present(std::int32_t unit, const std::string& form, std::string_view header)
{
    return form == "4b" ? sl4::find_4b(unit, header) : sl4::has_header(unit, header);
}

std::int32_t largest_component_count(std::int32_t unit, const std::string& form, std::int32_t nvar)
{
    // One slot at least, so that a count of 0 still gives rdvars a usable capacity. The names and
    // counts read are dropped on return.
    const auto n = static_cast<std::size_t>(std::max(nvar, 1));
    std::vector<ftext> names(n, ftext(15));
    std::vector<std::int32_t> counts(n, 0);
    std::int32_t maxncp = 0;
    std::int32_t nread = 0;
    ftext errmes(80);
    rdvars(unit, true, form, static_cast<std::int32_t>(n), "MMNVC - local to this routine", maxncp, nread, names,
           counts, errmes);
    return maxncp;
}

// The element names counted through the set tables of the file.
std::int32_t element_names(std::int32_t unit, const std::string& form, std::int32_t numst, bool& stelav)
{
    const auto n = static_cast<std::size_t>(std::max(numst, 1));
    const auto capacity = static_cast<std::int32_t>(n);
    std::vector<ftext> names(n, ftext(12));
    std::vector<std::int32_t> sizes(n, 0);
    std::vector<ftext> labels(n, ftext(80));
    std::vector<char> status(n, ' ');
    bool avail = false;
    std::int32_t nsets = 0;
    ftext errmes(80);
    // Has to come before zqhmel, which takes the number of sets and their sizes from here. The
    // capacity is at least 1 even for a file without sets.
    rdsts(unit, true, form, capacity, "MMNST - local to this routine", avail, nsets, names, sizes, labels, errmes);
    std::int32_t numstel = 0;
    zqhmel(unit, form, capacity, nsets, sizes, stelav, status, numstel, errmes);
    return numstel;
}

}  // namespace

void rdneqsl(std::int32_t eqsun, bool knowreadtype, std::string_view readtype, std::int32_t& nvar,
             std::int32_t& nvarstn, std::int32_t& maxncp, bool& stav, std::int32_t& numst, std::int32_t& numstel,
             bool& stelav, bool& vcalav, bool& ssinav, std::int32_t& numss, std::int32_t& nssmp, ftext& errmes)
{
    const zq_callinfo::scope trace("RDNEQSL");
    errmes.blank();
    const std::string form = sl4::storage_form(eqsun, knowreadtype, readtype);
    // Past this point the form is one of two, which lets the helpers treat anything but "4b" as
    // "ha".
    if (form != "4b" && form != "ha") sl4::stop("RDNEQSL", "E-Unexpected ThisReadType:" + form, et_internal);
    nvar = count_of(eqsun, form, "VARS", true).count;
    maxncp = largest_component_count(eqsun, form, nvar);
    const header_count sets = count_of(eqsun, form, "STNM", true);
    stav = sets.found;
    numst = sets.count;
    stelav = present(eqsun, form, "ELST");
    numstel = 0;
    // numstel stays 0 unless both tables are there. stelav goes in by reference, so zqhmel has the
    // last word on it.
    if (stav && stelav) numstel = element_names(eqsun, form, numst, stelav);
    vcalav = false;
    // Required on "ha" only; on "4b" its absence leaves nvarstn at -1 and vcalav false.
    const header_count args = count_of(eqsun, form, "VCAR", form == "ha");
    nvarstn = args.count;
    if (args.found) vcalav = present(eqsun, form, "VCLB");
    const header_count subsets = count_of(eqsun, form, form == "4b" ? "SSI1" : "SSLS", false);
    ssinav = subsets.found;
    numss = subsets.count;
    nssmp = -1;
    if (!ssinav) return;
    const header_count map = count_of(eqsun, form, "SSMP", false);
    // Subsets count as available only with their map as well. Without "SSMP" the flag falls back
    // to false, while numss keeps the count already found.
    ssinav = map.found;
    nssmp = map.count;
}
