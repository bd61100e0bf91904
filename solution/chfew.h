// The choices "1" and "f" of the variable choice: the user names variables,
// one per line, and every available component of each is chosen. The pick
// is marked in the subset sset and counted in newcom; the big set bset
// marks the available components (oldcom counts them) and colbf holds each
// variable's component offset.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// numcho 1 asks for one name, 0 first asks how many. doneok is false after
// a refused name (recovery mode; batch mode stops), and the caller asks for
// the whole choice again.
void chfew(std::int32_t nvar, std::span<const platform::ftext> var, std::span<const std::int32_t> vectle,
           std::span<const std::int32_t> colbf, std::span<const std::int32_t> oldcom, std::span<std::int32_t> newcom,
           std::int32_t dbset, std::span<char> bset, std::int32_t dsset, std::span<char> sset,
           std::string_view olddes, std::string_view newdes, std::int32_t numcho, bool remord, std::int32_t dvord,
           std::span<std::int32_t> vord, std::int32_t& nvch, std::int32_t llinew, bool& doneok,
           platform::ftext& errmes);
