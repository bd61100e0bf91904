// The sets of a solution file: names, sizes and labels.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Fills stnam (12 characters), stsz and stlb (80 characters), capacity mmnst
// named dname; numst the number of sets; avail whether the tables were read.
void rdsts(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
           std::string_view dname, bool& avail, std::int32_t& numst, std::span<platform::ftext> stnam,
           std::span<std::int32_t> stsz, std::span<platform::ftext> stlb, platform::ftext& errmes);
