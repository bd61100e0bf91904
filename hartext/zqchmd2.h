// The size check: compares the sizes found on a file (the first fldim of
// flsz) with the sizes expected (all 15 of rqsz, sizes beyond the found ones
// being 1 for an exact match). perfm tells an exact match; szok also accepts
// shapes that agree once their sizes of 0 and 1 are left out. A mismatch is
// explained in two lines on the terminal; errmes is not changed. An fldim
// outside 0..15 stops the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// dataslicestring: what is being read, named in the message.
void zqchmd2(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz,
             std::string_view dataslicestring, bool& szok, bool& perfm, platform::ftext& errmes);
// zqchmd2 naming the data "data".
void zqchmd(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz, bool& szok,
            bool& perfm, platform::ftext& errmes);

// The same with 8-byte sizes; flsz(fldim+1..15) are first set to 1.
void zqchmd2i8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz,
               std::string_view dataslicestring, bool& szok, bool& perfm, platform::ftext& errmes);
void zqchmdi8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz, bool& szok,
              bool& perfm, platform::ftext& errmes);
