// The sets of a solution file: names, sizes and labels.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// Fills stnam (12 characters), stsz and stlb (80 characters), capacity mmnst
// named dname; numst the number of sets; avail whether the tables were read.
//
// Classic arguments, in order: lunit -> file.unit, knowreadtype/readtype ->
// file.form (chosen when the handle was made), the others as they are.
void rdsts(const sl4_file::handle& file, std::int32_t mmnst, std::string_view dname, bool& avail,
           std::int32_t& numst, std::span<platform::ftext> stnam, std::span<std::int32_t> stsz,
           std::span<platform::ftext> stlb, platform::ftext& errmes);
