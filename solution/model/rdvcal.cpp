/*
 * Reads three related tables: an argument count for each entry, one flat list with the arguments
 * of all entries, and a label for each entry. The storage form selects the reader. In both, the
 * counts are read and checked first, since they say how the flat list is divided and how many
 * labels there must be.
 */
#include "solution/model/rdvcal.h"

#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "har/har_classic_get.h"
#include "solution/model/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;
using termination::et_message;

namespace {

// Argument counts outside 0 to 7 would drive every later walk over vcstn.
void check_argument_counts(std::int32_t numvc, std::span<const std::int32_t> vcnind)
{
    for (std::int32_t k = 0; k < numvc; ++k) {
        const std::int32_t n = vcnind[static_cast<std::size_t>(k)];
        if (n < 0 || n > 7) sl4::stop("RDVCAL", "E-Argument count out of range in header \"VCNA\"", et_message);
    }
}

// Counts 2, 0, 3 mean 5 entries in the flat list. The total is 64-bit, so it is compared with the
// number read without overflow.
std::int64_t argument_entries(std::int32_t numvc, std::span<const std::int32_t> vcnind)
{
    std::int64_t total = 0;
    for (std::int32_t k = 0; k < numvc; ++k) total += vcnind[static_cast<std::size_t>(k)];
    return total;
}

bool read_4b(std::int32_t lunit, std::int32_t mmnvc, std::string_view dname1, std::int32_t& numvc,
             std::span<std::int32_t> vcnind, std::int32_t dvcstn, std::string_view dname2,
             std::span<std::int32_t> vcstn, std::span<ftext> vclb)
{
    // A missing header returns false and leaves the tables read before it filled, though reported
    // as not available.
    if (!sl4::find_4b(lunit, "VCNA")) return false;
    numvc = sl4::read_4b_ints(lunit, mmnvc, dname1, vcnind);
    // Must come before the total is taken, so that a negative count cannot cancel a positive one
    // and still match.
    check_argument_counts(numvc, vcnind);
    if (!sl4::find_4b(lunit, "VCAR")) return false;
    const std::int32_t nargs = sl4::read_4b_ints(lunit, dvcstn, dname2, vcstn);
    if (argument_entries(numvc, vcnind) != nargs) sl4::stop("RDVCAL", "N1 /= N2", et_internal);
    if (!sl4::find_4b(lunit, "VCLB")) return false;
    if (sl4::read_4b_strings(lunit, mmnvc, dname1, vclb) != numvc) sl4::stop("RDVCAL", "N1 /= NUMVC", et_internal);
    return true;
}

void read_ha(std::int32_t lunit, std::int32_t mmnvc, std::int32_t& numvc, std::span<std::int32_t> vcnind,
             std::int32_t dvcstn, std::span<std::int32_t> vcstn, std::span<ftext> vclb)
{
    numvc = sl4::read_ha_vector("RDVCAL", lunit, "VCNA", vcnind, mmnvc, "E-NCRead problem for VCNIND");
    check_argument_counts(numvc, vcnind);
    sl4::read_ha_vector("RDVCAL", lunit, "VCAR", vcstn, dvcstn, "E-NCRead problem for VCSTN");
    // The number of labels on file is checked against numvc before getcvc is asked for that many,
    // of 80 characters each.
    sl4::expect_strings("RDVCAL", lunit, "VCLB", numvc);
    ftext lname(70);
    ftext errmes(80);
    getcvc(lunit, "VCLB", vclb, mmnvc, 1, numvc, 80, lname, errmes);
    // errmes is local to this reader, so a failed read has to stop the run here; the caller's text
    // would not show it.
    sl4::stop_on_error("RDVCAL", errmes);
}

}  // namespace

void rdvcal(const sl4_file::handle& file, std::int32_t mmnvc, std::string_view dname1, std::int32_t& numvc,
            bool& avail, std::span<std::int32_t> vcnind, std::int32_t dvcstn, std::string_view dname2,
            std::span<std::int32_t> vcstn, std::span<ftext> vclb, ftext& errmes)
{
    const zq_callinfo::scope trace("RDVCAL");
    errmes.blank();
    avail = false;
    if (file.is_4b()) {
        avail = read_4b(file.unit, mmnvc, dname1, numvc, vcnind, dvcstn, dname2, vcstn, vclb);
        return;
    }
    if (file.is_ha()) read_ha(file.unit, mmnvc, numvc, vcnind, dvcstn, vcstn, vclb);
    avail = true;
}
