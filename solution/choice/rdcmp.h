// Reads exactly ntot component numbers typed on one or more input lines into
// comp(skip+1 .. skip+ntot) (the classic dcomp, dname and comp: the table's
// capacity, the name messages give it, and its values). A word
// that is not a number, a repeated number or more numbers than asked for end
// the dialogue with reply "no" after the mistake was explained; the caller
// decides whether to ask again. Lines are read llinew characters wide (at
// most 200, with a warning when more is asked for).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"

// reply (2 characters): "ok" or "no".
void rdcmp(sized_table<std::int32_t> comp, std::int32_t ntot, std::int32_t skip, std::int32_t llinew,
           platform::ftext& reply, platform::ftext& errmes);
