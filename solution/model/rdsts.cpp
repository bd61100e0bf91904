/*
 * Reads the names, sizes and labels of a solution file's sets into the caller's arrays. The
 * storage form selects one of two readers. The number of sets comes from the names, and the sizes
 * and labels are then held to it.
 */
#include "solution/model/rdsts.h"

#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "har/har_classic_get.h"
#include "solution/model/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

namespace {

bool read_4b(std::int32_t lunit, std::int32_t mmnst, std::string_view dname, std::int32_t& numst,
             std::span<ftext> stnam, std::span<std::int32_t> stsz, std::span<ftext> stlb)
{
    // A missing header gives false, but what was read before it stays: numst and stnam may be
    // filled although the tables are reported as not available.
    if (!sl4::find_4b(lunit, "STNM")) return false;
    numst = sl4::read_4b_strings(lunit, mmnst, dname, stnam);
    if (!sl4::find_4b(lunit, "STSZ")) return false;
    // Sizes and names are parallel arrays under one index, so a different count stops the run.
    if (sl4::read_4b_ints(lunit, mmnst, dname, stsz) != numst) sl4::stop("RDSTS", "N1 /= NUMST", et_internal);
    if (!sl4::find_4b(lunit, "STLB")) return false;
    if (sl4::read_4b_strings(lunit, mmnst, dname, stlb) != numst) sl4::stop("RDSTS", "N1 /= NUMST", et_internal);
    return true;
}

void read_ha(std::int32_t lunit, std::int32_t mmnst, std::int32_t& numst, std::span<ftext> stnam,
             std::span<std::int32_t> stsz, std::span<ftext> stlb)
{
    numst = sl4::read_ha_strings("RDSTS", lunit, "STNM", stnam, mmnst, 12, "E-NCRead/LLST problem");
    // The sizes have another header name in this form, padded with a blank to four characters.
    sl4::read_ha_column("RDSTS", lunit, "SSZ ", numst, stsz, mmnst);
    if (sl4::read_ha_strings("RDSTS", lunit, "STLB", stlb, mmnst, 80, "E-NCRead/LLABEL problem") != numst)
        sl4::stop("RDSTS", "N1 /= NUMST", et_internal);
}

}  // namespace

void rdsts(const sl4_file::handle& file, std::int32_t mmnst, std::string_view dname, bool& avail,
           std::int32_t& numst, std::span<ftext> stnam, std::span<std::int32_t> stsz, std::span<ftext> stlb,
           ftext& errmes)
{
    const zq_callinfo::scope trace("RDSTS");
    errmes.blank();
    avail = false;
    if (file.is_4b()) {
        avail = read_4b(file.unit, mmnst, dname, numst, stnam, stsz, stlb);
        return;
    }
    if (file.is_ha()) read_ha(file.unit, mmnst, numst, stnam, stsz, stlb);
    avail = true;
}
