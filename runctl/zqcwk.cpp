/*
 * Keeps the shared work lines and the size last asked for; zqdcw frees the lines without touching
 * dcwork itself, while reset clears both directly.
 */
#include "runctl/zqcwk.h"

#include "runctl/zq_work_alloc.h"

namespace zqcwk {

std::optional<std::vector<platform::ftext>> cwork;
std::int32_t dcwork = 0;

void zqacw(std::int32_t n1, platform::ftext& errmes)
{
    dcwork = n1;
    zq_work_alloc::allocate("ZQACW ", cwork, n1, platform::ftext(1024), errmes);
}

void zqdcw(platform::ftext& errmes) { zq_work_alloc::free_array("ZQDCW ", cwork, errmes); }

void reset()
{
    cwork.reset();
    dcwork = 0;
}

}  // namespace zqcwk
