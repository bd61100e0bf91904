// The run-control string ZQRCON: 128 characters, one per run flag at a fixed
// position (1-based), and its 50 companion integers zqrcni. Each flag has one
// setter and at most one getter; a getter that finds a character outside its
// flag's set stops the run with a message naming the position (several first
// repair the flag and skip the stop when errmes already holds an error).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// The process-wide records. The library start-up fills them with zqrcon_fill
// and then sets each flag's start value through the setters.
extern platform::ftext ZQRCON;
extern std::array<std::int32_t, 50> zqrcni;

namespace zqrcon {

// Slot of zqrcni, 1-based.
std::int32_t slot(int index);
void set_slot(int index, std::int32_t value);
// Every position "?" and every slot -1: the first step of the start-up.
void zqrcon_fill();
// The state at program load: each used flag holds its start value, every slot
// -1 and the stored file names blank. For tests that start afresh.
void reset();

}  // namespace zqrcon

// ---- setters ----------------------------------------------------------------
void zqslog(bool islog, std::int32_t logun, std::string_view outch, platform::ftext& errmes);

// ---- getters ----------------------------------------------------------------
void zqlog(platform::ftext& logch, std::int32_t& logun, platform::ftext& errmes);
