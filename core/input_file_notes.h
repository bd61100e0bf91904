// The line that names a wrong input file and what is wrong with it, in the
// words of the file's user, written just before the texts of the failure it
// explains ("The file "t.sl4" is not a header-array file: ...").
//
// Only the program knows what a file should be. It watches the unit of such
// a file with a function that looks at the file when reading it fails; the
// readers below the program call before_failure wherever a read of a unit
// fails, a file ends inside a record or a header that the file must hold is
// missing, just before they write their own texts. The note is looked for
// once per watch, at the first failure: the texts that follow it belong to
// the same stop.
//
//   input_file_notes::watch(unit, [](std::string_view file, std::string_view missing) {
//       return what_is_wrong(file, missing);   // "" when the file looks sound
//   });
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace input_file_notes {

// The note on the file named file_name, or "" when its examiner finds
// nothing to say; missing_header is the header the reader looked for and did
// not find ("" for a failed read).
using examiner = std::function<std::string(std::string_view file_name, std::string_view missing_header)>;

// Watches the unit (a watch of the same unit is replaced).
void watch(std::int32_t unit, examiner look);
void forget(std::int32_t unit);

// A failure on the unit is about to be reported: when the unit is watched and
// open, its examiner's note is written as one terminal line (through the
// message writer, as the failure's texts are) and the watch ends.
void before_failure(std::int32_t unit, std::string_view missing_header = {});

// No unit watched (for tests).
void reset();

}  // namespace input_file_notes
