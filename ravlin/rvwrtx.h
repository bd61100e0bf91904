// The block writer of spreadsheet output with a spreadsheet mapping file and
// of shock statements: the components of a block (one variable, or several
// variables of the same shape) in rows, the chosen solution columns in
// columns, each row labelled and split over several lines when it is longer
// than the line limit; for SHK one statement "Shock name n = value ;" per
// non-zero component instead.
//
// arr is rdim x cdim, column-major; the block starts at row rowst and column
// colst. With one variable row i is rowst + comp(i) - 1, with several it is
// rowst + i - 1. Row labels are label fields of hartext/sheet_fields.h: one
// that holds the separator "," or tab, a double quote, CR or LF is written in
// double quotes with each double quote doubled, and nothing stands outside
// its quotes but the separator after it.
//
// Every failure stops the run (routine "RVWRTX"); a failed write is a write
// error on unit.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"

void rvwrtx(std::int32_t unit, std::string_view name, std::int32_t maxlen, std::span<const std::int32_t> comp,
            std::int32_t ncomp, std::span<const float> arr, std::int32_t rdim, std::int32_t cdim, std::int32_t rowst,
            std::int32_t colst, std::int32_t nrow, std::int32_t ncol, std::int32_t mcprow, char datsep, bool sscno,
            std::int32_t mmvcln, std::int32_t nvcln, std::span<const std::int32_t> vcnoln, std::int32_t acdim,
            std::span<const std::int32_t> vcstan, std::int32_t mmnst, std::span<const char> stelst,
            std::span<const std::int32_t> ssz, std::span<const std::int32_t> elad, std::int32_t mmel,
            std::span<const platform::ftext> stel, std::int32_t mmtvec, std::span<const platform::ftext> var,
            bool sss, bool shk, platform::ftext& errmes);

namespace rvwrtx_text {

// The value texts of the block writer: 1PG15.8E2, and 1PG16.9E2 for shocks.
std::string value_15(float value);
void append_15(std::string& out, float value);
std::string value_16(float value);

}  // namespace rvwrtx_text
