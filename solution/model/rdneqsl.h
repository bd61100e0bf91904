// The size pass over a solution file's model description: the counts and
// availability flags from which the caller sizes its tables, read before any
// table exists.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// nvar variables with nvarstn argument entries and at most maxncp components
// each; numst sets (stav: read) holding numstel element names (stelav: the
// names or their status are on the file); vcalav: arguments and labels are on
// the file; ssinav: the subset tables are, with numss records and nssmp map
// entries (-1 each when absent). A form other than "ha" or "4b" stops the run.
//
// Classic arguments, in order: eqsun -> file.unit, knowreadtype/readtype ->
// file.form (chosen when the handle was made), the others as they are.
void rdneqsl(const sl4_file::handle& file, std::int32_t& nvar, std::int32_t& nvarstn, std::int32_t& maxncp,
             bool& stav, std::int32_t& numst, std::int32_t& numstel, bool& stelav, bool& vcalav, bool& ssinav,
             std::int32_t& numss, std::int32_t& nssmp, platform::ftext& errmes);
