/*
 * Folds a stream of numbers into runs and packs the runs into lines. zqlstc keeps one open run in
 * the caller's variables and hands it to zqlspr once a number fails to extend it or the list ends;
 * zqlspr appends it to line, printing line first when there is no room. Since line and curend
 * carry the unfinished text between calls, the caller passes the same ones until a call with isnew
 * false closes the list.
 */
#include "solution/lists/zqlstc.h"

#include <algorithm>
#include <string>

#include "core/m_str.h"
#include "core/zq_callinfo.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"

namespace {

std::string digits_of(std::int32_t number, platform::ftext& errmes)
{
    platform::ftext text(12);
    std::int32_t length = 0;
    zqpitc(number, text, length, errmes);
    return std::string(text.sub(1, static_cast<std::size_t>(length)));
}

void print(std::int32_t lunit, std::string_view text)
{
    zq_output::zq_to_out_1("u", lunit, m_str::str(platform::ftext::trim_right(text)));
}

// Starts an empty line.
void clear(platform::ftext& line, std::int32_t& curend)
{
    line.blank();
    curend = 0;
}

}  // namespace

void zqlspr(std::int32_t lunit, platform::ftext& line, std::int32_t actwid, std::int32_t& curend, std::int32_t rngst,
            std::int32_t rngend, bool mustpr, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQLSPR";
    const zq_callinfo::scope trace(name);
    std::string piece = digits_of(rngst, errmes);
    if (rngend > rngst) piece += "-" + digits_of(rngend, errmes);
    const auto length = static_cast<std::int32_t>(piece.size());
    // Room for the piece and, after it, one column for a trailing comma; a
    // line is never longer than its buffer.
    const std::int32_t width = std::min(actwid, static_cast<std::int32_t>(std::min<std::size_t>(line.len(), 100000)));
    const auto at_end = [&](std::string_view text) {
        line.set_sub(static_cast<std::size_t>(curend + 1), text);
        curend += static_cast<std::int32_t>(text.size());
    };
    // At width 20 with " 1-3" in line (curend 4), a piece of 13 characters still fits: it ends in
    // column 19 and leaves column 20 for the comma.
    if (curend + 1 + length < width - 1) {
        at_end(curend == 0 ? " " : ", ");
        at_end(piece);
    } else {
        if (curend > 0) {
            at_end(",");
            print(lunit, line.sub(1, static_cast<std::size_t>(curend)));
            clear(line, curend);
        }
        if (length < width) {
            // A line begun here starts in column 1, without the leading blank that the branch
            // above gives.
            at_end(piece);
        } else {
            // Too long for any line: whole on a line of its own.
            print(lunit, mustpr ? piece : piece + ",");
            clear(line, curend);
        }
    }
    if (mustpr) {
        // curend is 0 here when the piece went out on its own, so no empty line follows it.
        if (curend > 0) print(lunit, line.sub(1, static_cast<std::size_t>(curend)));
        clear(line, curend);
    }
}

void zqlstc(std::int32_t lunit, std::int32_t llwid, platform::ftext& line, bool isnew, std::int32_t new_,
            bool& islast, std::int32_t& last, std::int32_t& rngst, std::int32_t& curend, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQLSTC";
    const zq_callinfo::scope trace(name);
    const std::int32_t actwid =
        std::min(llwid, static_cast<std::int32_t>(std::min<std::size_t>(line.len(), 100000)));
    if (isnew) {
        // A new list needs only islast false: leftovers in line are dropped and the other run
        // variables are set below.
        if (!islast) {
            clear(line, curend);
            islast = true;
        } else if (new_ == last + 1) {
            last = new_;
            return;
        } else {
            zqlspr(lunit, line, actwid, curend, rngst, last, false, errmes);
        }
        rngst = new_;
        last = new_;
        return;
    }
    if (islast) {
        zqlspr(lunit, line, actwid, curend, rngst, last, true, errmes);
        islast = false;
    }
}
