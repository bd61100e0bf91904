// The floating-point exception flags (overflow, division by zero, invalid
// operation) that the end of the run reports.
#pragma once

#include <array>

#include "platform/ftext.h"

namespace testit {

// Last reading: overflow, division by zero, invalid operation.
extern std::array<bool, 3> flags;

// Clears the three flags.
void reset_ieee();
// Reads the three flags into `flags`.
void testflag();

}  // namespace testit

// Reads the flags; isprob tells whether any is set, and prbdsc then names
// them ("arithmetic overflow, division by zero, invalid operation"). With
// reset the flags are cleared.
void zqaprb(bool reset, bool& isprob, platform::ftext& prbdsc, platform::ftext& errmes);
