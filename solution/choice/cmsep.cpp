/*
 * Prints a statement, or a window of it, with a "?" under the marked position, followed by the
 * kind of error and where it lies. cmsep brings the position into the statement, window_start
 * chooses what is shown, and both ends of the window are tested before the characters are read.
 * Arguments that do not fit end in stop.
 */
#include "solution/choice/cmsep.h"

#include <cstdlib>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"
#include "solution/lists/table_checks.h"

namespace {

constexpr std::string_view name = "CMSEP";
constexpr std::int64_t window_width = 76;

void stop(std::string_view message, platform::ftext& errmes)
{
    text_fields::stop_with(name, message, termination::et_internal, errmes);
}

// The first position of the window shown for a statement start..end marked
// at position marked.
std::int64_t window_start(std::int64_t start, std::int64_t end, std::int64_t marked)
{
    if (end - start + 1 <= window_width) return start;
    if (end - marked < 39) return end - window_width + 1;
    if (marked - start < 39) return start;
    // The marked character lands in column 38. For a statement 101..300, position 200 gives the
    // window 163..238; position 280 is near the end and gives 225..300, and position 120 gives
    // 101..176.
    return marked - 37;
}

}  // namespace

void cmsep(std::string_view type, std::int32_t mmcm, std::int32_t cmdnum, std::span<const std::int32_t> cmst,
           std::span<const std::int32_t> cmen, std::int32_t mmcmch, std::int32_t cmchps, std::span<const char> cmch,
           platform::ftext& errmes)
{
    const zq_callinfo::scope trace(name);
    const std::string_view kind = platform::ftext::trim_right(type);
    if (kind != "sy" && kind != "sm") return stop("E-Unexpected TYPE", errmes);
    using table_checks::room;
    // The smaller of the two rooms is used, so one test covers both cmst and cmen.
    if (!table_checks::position_in(cmdnum, std::min(room(mmcm, cmst), room(mmcm, cmen)), name, "CMST", errmes))
        return;
    const auto k = static_cast<std::size_t>(cmdnum - 1);
    // The sign of cmst is dropped; only its size is a position.
    const std::int64_t start = std::llabs(cmst[k]);
    const std::int64_t end = cmen[k];
    std::int64_t marked = cmchps;
    // With end 50, positions 51 to 53 mark character 50, and 54 is refused below.
    if (marked > end && marked <= end + 3) marked = end;
    if (marked < start || marked > end) {
        zq_output::zq_to_out_4("t", 0, "\\\\n %% START=", m_str::str_from_int8(start), ", END=",
                               m_str::str_from_int8(end));
        zq_output::zq_to_out_2("t", 0, " but CMCHPS=", m_str::str_from_int(cmchps));
        return stop("E-CMCHPS is out of range", errmes);
    }
    const std::int64_t first = window_start(start, end, marked);
    const std::int64_t last = std::min(end, first + window_width - 1);
    const std::int64_t chars = room(mmcmch, cmch);
    if (!table_checks::position_in(first, chars, name, "CMCH", errmes) ||
        !table_checks::position_in(last, chars, name, "CMCH", errmes))
        return;
    const std::int64_t column = marked - first + 1;
    if (column < 1 || column > window_width) return stop("E-Unexpected LNPOS", errmes);
    const std::string window(cmch.data() + first - 1, static_cast<std::size_t>(last - first + 1));
    // The marker is exactly column characters long, so its last one stands under the marked
    // character.
    std::string marker(static_cast<std::size_t>(column), ' ');
    marker.back() = '?';
    zq_output::zq_to_out_1("t", 0,
                           m_str::str("\\\\n " + std::string(platform::ftext::trim_right(window)) + "\\\\n " + marker));
    // The number counts from the start of the statement, not of the window: position 200 in
    // 101..300 is character 100.
    zq_output::zq_to_out_5("t", 0, std::string(" %% ") + (kind == "sy" ? "Syntax" : "Semantic") +
                                       " error in Command file statement number ",
                           m_str::str_from_int(cmdnum), " near\\\\n      character number ",
                           m_str::str_from_int8(marked - start + 1), ".");
}
