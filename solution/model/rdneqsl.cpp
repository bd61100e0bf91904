/*
 * Measures a solution file's model description in one pass, mostly by asking headers how many
 * items they hold. The file's form picks one of two rows of function pointers and settings, so
 * rdneqsl itself has a single path for both. Two results are not header counts: the largest
 * component count and the number of element names come from reading the tables into temporary
 * vectors, sized by the counts just obtained and dropped on return. Each of those reads therefore
 * has to follow the count it depends on.
 */
#include "solution/model/rdneqsl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "har/header_queries.h"
#include "solution/model/rdsts.h"
#include "solution/model/rdvars.h"
#include "solution/model/sl4_headers.h"
#include "solution/model/zqhmel.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

namespace {

struct header_count {
    bool found = false;
    // Stays -1 when a "4b" header is optional and absent, which sets it apart from a header that
    // holds 0 items.
    std::int32_t count = -1;
};

// A header's number of data items, checked against the file (on "4b" its
// rest) before it sizes anything.
header_count count_ha(std::int32_t unit, std::string_view header, bool must_exist)
{
    header_count h;
    ftext errmes(80);
    rhmdv2(unit, "ha", header, must_exist, h.found, h.count, errmes);
    // The count goes on to size vectors, so it is checked first; an absent header has nothing to
    // check.
    if (h.found) sl4::check_ha_count("RDNEQSL", unit, header, h.count);
    return h;
}

header_count count_4b(std::int32_t unit, std::string_view header, bool must_exist)
{
    header_count h;
    h.found = sl4::find_4b(unit, header);
    if (h.found) {
        h.count = sl4::peek_4b_count("RDNEQSL", unit, header);
        return h;
    }
    if (must_exist) {
        // The look-up itself reports the missing header and stops.
        ftext errmes(80);
        rhmdv2(unit, "4b", header, true, h.found, h.count, errmes);
    }
    return h;
}

// What the size pass reads differently in the two forms.
struct form_reads {
    header_count (*count_of)(std::int32_t unit, std::string_view header, bool must_exist);
    bool (*present)(std::int32_t unit, std::string_view header);
    std::string_view subsets;  // the header of the subset records
    bool arguments_must_exist;  // "VCAR"
};

// An absent "VCAR" is accepted here, leaving nvarstn at -1, whereas the "ha" row requires that
// header.
constexpr form_reads four_b{count_4b, sl4::find_4b, "SSI1", false};
constexpr form_reads ha{count_ha, sl4::has_header, "SSLS", true};

// The reads of the file's form; another form stops the run.
const form_reads& reads_of(const sl4_file::handle& file)
{
    if (file.is_4b()) return four_b;
    if (!file.is_ha()) sl4::stop("RDNEQSL", "E-Unexpected ThisReadType:" + file.form, et_internal);
    return ha;
}

std::int32_t largest_component_count(const sl4_file::handle& file, std::int32_t nvar)
{
    // At least one slot is kept, so with nvar 0 the vectors and the capacity given to rdvars are
    // 1.
    const auto n = static_cast<std::size_t>(std::max(nvar, 1));
    std::vector<ftext> names(n, ftext(15));
    std::vector<std::int32_t> counts(n, 0);
    std::int32_t maxncp = 0;
    std::int32_t nread = 0;
    ftext errmes(80);
    rdvars(file, static_cast<std::int32_t>(n), "MMNVC - local to this routine", maxncp, nread, names, counts,
           errmes);
    return maxncp;
}

// The element names counted through the set tables of the file.
std::int32_t element_names(const sl4_file::handle& file, std::int32_t numst, bool& stelav)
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
    // The set sizes read here are what zqhmel needs next, so the two calls cannot be swapped.
    rdsts(file, capacity, "MMNST - local to this routine", avail, nsets, names, sizes, labels, errmes);
    std::int32_t numstel = 0;
    zqhmel(file, capacity, nsets, sizes, stelav, status, numstel, errmes);
    return numstel;
}

}  // namespace

void rdneqsl(const sl4_file::handle& file, std::int32_t& nvar, std::int32_t& nvarstn, std::int32_t& maxncp,
             bool& stav, std::int32_t& numst, std::int32_t& numstel, bool& stelav, bool& vcalav, bool& ssinav,
             std::int32_t& numss, std::int32_t& nssmp, ftext& errmes)
{
    const zq_callinfo::scope trace("RDNEQSL");
    errmes.blank();
    const form_reads& f = reads_of(file);
    const std::int32_t eqsun = file.unit;
    nvar = f.count_of(eqsun, "VARS", true).count;
    maxncp = largest_component_count(file, nvar);
    const header_count sets = f.count_of(eqsun, "STNM", true);
    stav = sets.found;
    numst = sets.count;
    stelav = f.present(eqsun, "ELST");
    numstel = 0;
    // Without "ELST" the set tables are not read at all and numstel stays 0. The flag goes in by
    // reference because zqhmel receives it too.
    if (stav && stelav) numstel = element_names(file, numst, stelav);
    vcalav = false;
    const header_count args = f.count_of(eqsun, "VCAR", f.arguments_must_exist);
    nvarstn = args.count;
    if (args.found) vcalav = f.present(eqsun, "VCLB");
    const header_count subsets = f.count_of(eqsun, f.subsets, false);
    ssinav = subsets.found;
    numss = subsets.count;
    nssmp = -1;
    // Leaves nssmp at -1, since the map is looked up only when there are subset records.
    if (!ssinav) return;
    const header_count map = f.count_of(eqsun, "SSMP", false);
    // Both headers are needed for ssinav to end true. With 5 subset records and no "SSMP", it
    // turns false while numss remains 5, so callers must test the flag and not numss.
    ssinav = map.found;
    nssmp = map.count;
}
