// The argument text of a variable: the names of its argument sets in
// parentheses, such as "(REG,COM)" for a variable over sets REG and COM; empty
// for a variable without arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// The text of the narg arguments whose set numbers are agsetn(start) ..
// agsetn(start+narg-1) (dim: the length of agsetn); stnam holds the set names
// (capacity mmnst). The first character of sep (a blank when sep is empty)
// separates the names. The text goes into chr, blank-padded, and its length
// into lchar. A text longer than chr, a set number outside 1..mmnst or a
// position outside agsetn stops the run.
void zqagst(std::int32_t narg, std::int32_t dim, std::span<const std::int32_t> agsetn, std::int32_t start,
            std::int32_t mmnst, std::span<const platform::ftext> stnam, std::string_view sep, platform::ftext& chr,
            std::int32_t& lchar, platform::ftext& errmes);
