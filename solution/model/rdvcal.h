// The arguments of a solution file's variables: their counts, their set
// numbers and the variables' labels.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// Fills vcnind (capacity mmnvc, named dname1), vcstn (capacity dvcstn,
// named dname2) and vclb (80 characters, capacity mmnvc); numvc the number
// of variables read; avail whether the three tables were read.
//
// Classic arguments, in order: lunit -> file.unit, knowreadtype/readtype ->
// file.form (chosen when the handle was made), the others as they are.
void rdvcal(const sl4_file::handle& file, std::int32_t mmnvc, std::string_view dname1, std::int32_t& numvc,
            bool& avail, std::span<std::int32_t> vcnind, std::int32_t dvcstn, std::string_view dname2,
            std::span<std::int32_t> vcstn, std::span<platform::ftext> vclb, platform::ftext& errmes);
