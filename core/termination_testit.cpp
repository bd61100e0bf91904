/*
 * Turns the sticky floating-point status flags into a yes-or-no answer and a readable list, with
 * `flags` keeping the reading between the two steps.
 */
#include "core/termination_testit.h"

#include <cfenv>
#include <string>

namespace testit {

std::array<bool, 3> flags{};

namespace {

constexpr int watched = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

}  // namespace

void reset_ieee() { std::feclearexcept(watched); }

void testflag()
{
    const int raised = std::fetestexcept(watched);
    flags = {(raised & FE_OVERFLOW) != 0, (raised & FE_DIVBYZERO) != 0, (raised & FE_INVALID) != 0};
}

}  // namespace testit

void zqaprb(bool reset, bool& isprob, platform::ftext& prbdsc, platform::ftext&)
{
    testit::testflag();
    isprob = testit::flags[0] || testit::flags[1] || testit::flags[2];
    if (!isprob) return;
    // Clearing here does not lose the text: the names come from the saved reading, so overflow
    // plus invalid still gives "arithmetic overflow, invalid operation".
    if (reset) testit::reset_ieee();
    static constexpr const char* names[] = {"arithmetic overflow", "division by zero", "invalid operation"};
    std::string text;
    for (std::size_t k = 0; k < 3; ++k) {
        if (!testit::flags[k]) continue;
        if (!text.empty()) text += ", ";
        text += names[k];
    }
    prbdsc.blank();
    prbdsc = text;
}
