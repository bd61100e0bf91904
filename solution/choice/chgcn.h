// The short dialogue that asks how many components of a variable to choose
// and then reads their numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"

// Asks for the number ncmp (1..ncomp0) of components of vname to set desc
// and reads that many numbers into comps(skcomp+1 ..) (the classic mmcomp,
// dname and comps: its capacity, name and values) in lines of llinew
// characters. doneok is false when the
// numbers could not be read, and at once, without a question that no answer
// could meet, when ncomp0 is below 1.
void chgcn(std::string_view vname, std::int32_t ncomp0, std::string_view desc, sized_table<std::int32_t> comps,
           std::int32_t skcomp, std::int32_t llinew, std::int32_t& ncmp, bool& doneok, platform::ftext& errmes);
