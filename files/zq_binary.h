// The two record layouts of unformatted files (Fujitsu: a 4-byte length
// before and after each record; Lahey: a marker byte 0xFD, then per record a
// length field of 1 to 4 bytes, the data and the field reversed), queries and
// copies between them, the conversion of a foreign-layout file into a
// temporary copy, and the report of an I/O status code.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/zqbas1_variables.h"
#include "platform/ftext.h"
#include "platform/units.h"

namespace zq_binary {

// The converted copy that zqlahcvb made last, still open on the handle that
// created and wrote it, until the opener takes it over.
extern platform::units::held_file converted_copy;

// The converted copy, when it is the one of that name (else nothing held).
platform::units::held_file take_converted_copy(std::string_view name);

// zqtclf's copy (silent) into a new temporary file: created exclusively, a
// name that exists being refused rather than replaced. After a clean copy the
// file comes back in copy, still open on the handle that wrote it; otherwise
// it is gone and copy holds nothing.
void copy_to_temporary(std::string_view rdfltp, std::string_view rdflnm, std::string_view wrfltp,
                       std::string_view tmpnam, platform::units::held_file& copy, bool& doneok, bool& result,
                       platform::ftext& errmes);

// Empties the TEMP cache and the stored message, and closes a converted copy
// that nobody took (a fresh start for tests).
void reset();

}  // namespace zq_binary

// Layout words: "laq"/"fuq" query, "lah"/"fuj" read or write; a blank wrfltp
// writes nothing. doneok is always true on return; result is the query's
// answer, or true for a copy that reached the end of the input cleanly.
void zqtclf(std::string_view rdfltp, std::string_view rdflnm, std::string_view wrfltp, std::string_view wrflnm,
            bool silent, bool& doneok, bool& result, platform::ftext& errmes);
// Reads one leading Lahey length field: its value and the count n of its
// further bytes; eof at the end of the file.
void get_rl(std::int32_t rdun, bool silent, std::int32_t& rlen, std::int32_t& rl_size, bool& eof,
            platform::ftext& errmes);
// Writes one Lahey length field of value rlen: action "s" leading, "e" trailing.
void wr_lse(std::int32_t wrun, std::string_view action, std::int32_t rlen, std::int32_t& nextra,
            platform::ftext& errmes);
// Sets omess to 22 when the file has the Lahey layout (and testing is on).
void zqlahtbf(std::string_view filnam, std::int32_t& omess, platform::ftext& errmes);
// Converts a foreign-layout file when run control asks for it.
void zqcvbf(std::string_view filnam, bool& isconv, platform::ftext& convnm, platform::ftext& errmes);
// Converts a foreign-layout file into a temporary copy whose name is convnm.
void zqlahcvb(std::string_view filnam, bool echcon, bool& isconv, platform::ftext& convnm, platform::ftext& errmes);
// A new, free temporary name under TEMP (else the current directory).
void zqlahtmn(std::string_view suffix, platform::ftext& tmpnam, platform::ftext& errmes);
// Prints the message that belongs to an I/O status code.
void zqtios(std::int32_t iostat);
