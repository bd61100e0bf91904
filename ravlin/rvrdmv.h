// Spreadsheet mapping files: the reader of their block lines and the line
// reader that the reader and the conversion loop share.
//
// A block line begins in column 1: one variable or several joined by ":",
// an optional argument list after the first, "%" marks for the %set layout.
// Lines that begin with a blank hold the component numbers of the block line
// above them; the conversion loop reads those itself. "!" starts a comment
// ("!!" is one "!"), a tab counts as a blank, any other control character is
// refused except one Control-Z ending a line, after which only blank lines
// may follow.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

// mode 0 counts the block lines into nmpvar; mode 1 counts again and stores
// line k (comment removed, control characters blanked) in mapvar(k), of
// which mmpvar are available, and its line number in the file in
// mapline(k) where mapline has room (so that a refusal of the line can name
// it). Both rewind the unit first and at the end. Every failure stops the
// run (routine "RVRDMV"). llvar is not used.
void rvrdmv(std::int32_t mapuni, std::span<platform::ftext> mapvar, std::span<std::int32_t> mapline,
            std::int32_t llvar, std::int32_t mmpvar, std::int32_t& nmpvar, std::int32_t mode,
            platform::ftext& errmes);

namespace ss_mapping {

// The longest text of a line before its comment.
inline constexpr std::size_t line_length = 1024;

// Reads the next line of the mapping file on unit into line (line_length
// characters), checks its control characters and removes its comment;
// false at the end of the file. lineno counts the lines read, ctrlz_seen
// tells that an earlier line ended with a Control-Z. A read error, a
// refused control character or a line too long stops the run.
bool read_line(std::int32_t unit, std::int32_t& lineno, bool& ctrlz_seen, platform::ftext& line,
               platform::ftext& errmes);

}  // namespace ss_mapping
