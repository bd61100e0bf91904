/*
 * Turns a list of component numbers into text lines. The loop in prcmp asks prcmpc for one line at
 * a time; prcmpc cuts the list into runs and hands each to prseqc, which writes a range through
 * prdshc or single numbers through prnumc. They share line and chleft, and isroom false travels
 * back up to end the line. The count of numbers placed then tells prcmp where the next line
 * starts, so a run that did not fit is taken up again there.
 */
#include "solution/lists/prcmp.h"

#include <algorithm>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"

namespace {

constexpr std::int32_t widest_line = 200;

// The decimal digits of a number that must not be negative.
std::string digits_of(std::int32_t number, platform::ftext& errmes)
{
    platform::ftext text(12);
    std::int32_t length = 0;
    zqpitc(number, text, length, errmes);
    return std::string(text.sub(1, static_cast<std::size_t>(length)));
}

// Appends text at the next free column.
void append(platform::ftext& line, std::int32_t width, std::int32_t& chleft, std::string_view text)
{
    // The column follows from what is left: width 20 with chleft 15 means 5 used, so text goes to
    // column 6. Room is not checked here; callers compare with chleft first.
    line.set_sub(static_cast<std::size_t>(width - chleft + 1), text);
    chleft -= static_cast<std::int32_t>(text.size());
}

}  // namespace

void prnumc(std::int32_t number, std::int32_t which, std::int32_t width, std::int32_t& chleft, platform::ftext& line,
            bool& isroom, platform::ftext& errmes)
{
    isroom = false;
    if (which == 1 && chleft < width) {
        // The separator is written before the number is measured, so when the number is then
        // refused the line already ends with its continuation comma.
        if (chleft >= 2)
            append(line, width, chleft, ", ");
        else if (chleft == 1)
            append(line, width, chleft, ",");
        else
            return;
    }
    const std::string text = digits_of(number, errmes);
    // Equality is refused too, which keeps one column for a later comma: with 3 columns left 12
    // fits and 123 does not.
    if (static_cast<std::int32_t>(text.size()) >= chleft) return;
    append(line, width, chleft, text);
    isroom = true;
}

void prdshc(std::int32_t num1, std::int32_t num2, std::int32_t width, std::int32_t& chleft, platform::ftext& line,
            bool& isroom, platform::ftext& errmes)
{
    const bool empty = chleft >= width;
    // Besides the digits, 3 columns go to the dash with its blanks and 1 stays free; a line in use
    // needs 2 more for the separator. For 1 and 3 on an empty line that is 1 + 1 + 4 = 6.
    const auto need = static_cast<std::int32_t>(digits_of(num1, errmes).size() + digits_of(num2, errmes).size()) +
                      (empty ? 4 : 6);
    if (need > chleft) {
        if (!empty && chleft > 0) append(line, width, chleft, ",");
        isroom = false;
        return;
    }
    prnumc(num1, 1, width, chleft, line, isroom, errmes);
    if (isroom) {
        append(line, width, chleft, " - ");
        prnumc(num2, 2, width, chleft, line, isroom, errmes);
    }
    if (!isroom) {
        errmes = "E-Expected room";
        termination::error_stop("PRDSHC", errmes.full(), termination::et_internal);
    }
}

void prseqc(std::span<const std::int32_t> comp, std::int32_t stseq, std::int32_t endseq, std::int32_t width,
            std::int32_t& chleft, platform::ftext& line, std::int32_t& newdn, bool& isroom, platform::ftext& errmes)
{
    tstlei(1, stseq, "E 1 110", errmes);
    tstlei(stseq, endseq, "E 1 120", errmes);
    tstlei(endseq, static_cast<std::int32_t>(comp.size()), "E 1 130", errmes);
    newdn = 0;
    const auto at = [&](std::int32_t k) { return comp[static_cast<std::size_t>(k - 1)]; };
    if (endseq - stseq >= 2) {
        prdshc(at(stseq), at(endseq), width, chleft, line, isroom, errmes);
        if (isroom) newdn = endseq - stseq + 1;
        return;
    }
    // One or two numbers are written singly, so a pair can be split: if only the first fits, newdn
    // is 1 and the second opens the next line.
    for (std::int32_t k = stseq; k <= endseq; ++k) {
        prnumc(at(k), 1, width, chleft, line, isroom, errmes);
        if (!isroom) return;
        ++newdn;
    }
}

void prcmpc(std::int32_t ndim, std::span<const std::int32_t> comp, std::int32_t total, std::int32_t nignor,
            std::int32_t maxwid, platform::ftext& line, std::int32_t& actwid, std::int32_t& ndone,
            platform::ftext& errmes)
{
    tstlei(0, nignor, "E 1 110", errmes);
    tstlei(1, total, "E 1 120", errmes);
    tstlei(nignor, ndim - total, "E 1 130", errmes);
    tstlei(1, maxwid, "E 1 140", errmes);
    tstlei(ndim, static_cast<std::int32_t>(std::min<std::size_t>(comp.size(), INT32_MAX)), "E 1 150", errmes);
    tstlei(maxwid, static_cast<std::int32_t>(std::min<std::size_t>(line.len(), INT32_MAX)), "E 1 160", errmes);
    line.blank();
    std::int32_t chleft = maxwid;
    ndone = 0;
    const std::int32_t last = nignor + total;
    for (std::int32_t start = nignor + 1; start <= last;) {
        std::int32_t end = start;
        // end is 1-based, so comp[end] is the number after it. For 1 2 3 5 the run from 1 stops at
        // end 3, because 5 is not 3 + 1.
        while (end < last && comp[static_cast<std::size_t>(end)] == comp[static_cast<std::size_t>(end - 1)] + 1)
            ++end;
        std::int32_t newdn = 0;
        bool isroom = false;
        prseqc(comp, start, end, maxwid, chleft, line, newdn, isroom, errmes);
        ndone += newdn;
        if (!isroom) break;
        start = end + 1;
    }
    actwid = maxwid - chleft;
}

void prcmp(std::int32_t unit, std::int32_t ndim, std::span<const std::int32_t> comp, std::int32_t total,
           std::int32_t nignor, std::int32_t maxwid, platform::ftext& errmes)
{
    const std::int32_t width = std::min(maxwid, widest_line);
    platform::ftext line(static_cast<std::size_t>(std::max(width, 1)));
    while (total > 0) {
        std::int32_t actwid = 0;
        std::int32_t ndone = 0;
        prcmpc(ndim, comp, total, nignor, width, line, actwid, ndone, errmes);
        // A line without any number would leave nignor and total unchanged, and the loop would
        // never finish.
        if (ndone == 0) {
            errmes = "E-No room to write next part";
            termination::error_stop("PRCMP", errmes.full(), termination::et_message);
            return;
        }
        const std::string_view used = line.sub(1, static_cast<std::size_t>(actwid));
        // Trimming drops the blank of a ", " whose number no longer fitted.
        zq_output::zq_to_out_1("u", unit, m_str::str(" " + std::string(platform::ftext::trim_right(used))));
        nignor += ndone;
        total -= ndone;
    }
}
