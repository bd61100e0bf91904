// The stored lines and statements of a Command file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace zqcm {

// Lines of a Command file (texts of 512), absent until allocated.
extern std::optional<std::vector<platform::ftext>> cmflines;
extern std::int32_t dimcmflines;
extern std::int32_t numcmflines;
// Start and end positions in cmch of each stored statement.
extern std::optional<std::vector<std::int32_t>> cmst;
extern std::optional<std::vector<std::int32_t>> cmen;
// The characters of the stored statements.
extern std::optional<std::vector<char>> cmch;
extern std::int32_t mmcm;
extern std::int32_t mmcmch;
extern std::int32_t ncm;

// Frees cmflines when allocated and allocates it with nlines lines.
void zqalcmfl(std::int32_t nlines, platform::ftext& errmes);
// action "d": frees cmst, cmen and cmch first; "p": does not. Then
// allocates cmst and cmen with n1 entries and cmch with n2.
void zqalcm(std::string_view action, std::int32_t n1, std::int32_t n2, platform::ftext& errmes);
// Back to the start state.
void reset();

}  // namespace zqcm
