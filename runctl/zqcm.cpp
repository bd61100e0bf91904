/*
 * Holds the stored lines and statements of a Command file as optional arrays and sizes them:
 * zqalcmfl for the lines, zqalcm for the statements, whose start and end positions index one
 * shared character array.
 */
#include "runctl/zqcm.h"

#include "runctl/zq_work_alloc.h"

namespace zqcm {

std::optional<std::vector<platform::ftext>> cmflines;
std::int32_t dimcmflines = 0;
std::int32_t numcmflines = 0;
std::optional<std::vector<std::int32_t>> cmst;
std::optional<std::vector<std::int32_t>> cmen;
std::optional<std::vector<char>> cmch;
std::int32_t mmcm = 0;
std::int32_t mmcmch = 0;
std::int32_t ncm = 0;

void zqalcmfl(std::int32_t nlines, platform::ftext& errmes)
{
    // The old lines are lost here, while numcmflines keeps its value until the caller sets it.
    cmflines.reset();
    dimcmflines = nlines;
    zq_work_alloc::allocate("ZQALCMFL", cmflines, nlines, platform::ftext(512), errmes);
}

void zqalcm(std::string_view action, std::int32_t n1, std::int32_t n2, platform::ftext& errmes)
{
    const std::string_view used = platform::ftext::trim_right(action);
    if (used == "d") {
        zq_work_alloc::free_array("ZQALCM", cmst, errmes);
        zq_work_alloc::free_array("ZQALCM", cmen, errmes);
        zq_work_alloc::free_array("ZQALCM", cmch, errmes);
    } else if (used != "p") {
        termination::error_stop("ZQALCM", "E-Unexpected ACTION", termination::et_internal);
        return;
    }
    // The sizes are recorded before the allocations are tried. ncm keeps its old value, even when
    // "d" has just freed the statements.
    mmcm = n1;
    mmcmch = n2;
    zq_work_alloc::allocate("ZQALCM", cmst, n1, std::int32_t{0}, errmes);
    zq_work_alloc::allocate("ZQALCM", cmen, n1, std::int32_t{0}, errmes);
    zq_work_alloc::allocate("ZQALCM", cmch, n2, ' ', errmes);
}

void reset()
{
    cmflines.reset();
    cmst.reset();
    cmen.reset();
    cmch.reset();
    dimcmflines = numcmflines = mmcm = mmcmch = ncm = 0;
}

}  // namespace zqcm
