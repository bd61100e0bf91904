/*
 * Computes a component number by nested multiplication, starting with the slowest argument and
 * working in zero-based positions until 1 is added at the end. The counts and fastin are checked
 * before any element is read.
 */
#include "solution/lists/zqparg.h"

#include "core/termination.h"

namespace {

std::int32_t stop(std::string_view message, platform::ftext& errmes)
{
    errmes = message;
    termination::error_stop("ZQPARG", errmes.full(), termination::et_internal);
    return 0;
}

}  // namespace

std::int32_t zqparg(std::string_view fastin, std::int32_t mmarg, std::int32_t narg,
                    std::span<const std::int32_t> argsz, std::span<const std::int32_t> args, platform::ftext& errmes)
{
    if (narg > mmarg) return stop("E-MMARG is not large enough", errmes);
    const char f = fastin.empty() ? ' ' : fastin[0];
    if (f != 'f' && f != 'l') return stop("E-Unexpected FASTIN", errmes);
    const std::int32_t most = f == 'f' ? 10 : 7;
    const auto n = static_cast<std::size_t>(narg);
    if (narg < 0 || narg > most || n > argsz.size() || n > args.size()) return stop("E-Not implemented", errmes);
    std::int64_t number = 0;
    if (f == 'f') {
        // Sizes 2, 3 with positions 2, 1 give 0, then 0 * 2 + 1 = 1, so component 2.
        for (std::size_t i = n; i-- > 0;) number = number * argsz[i] + (args[i] - 1);
    } else {
        // The same sizes and positions give 1, then 1 * 3 + 0 = 3, so component 4.
        for (std::size_t i = 0; i < n; ++i) number = number * argsz[i] + (args[i] - 1);
    }
    return static_cast<std::int32_t>(number + 1);
}
