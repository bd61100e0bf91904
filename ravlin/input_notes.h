// The lines that tell a modeller which of RAVLIN's input files is wrong and
// why, written just before the texts of the failure they explain: the
// solution file (through core/input_file_notes.h, which the readers call at
// their failure points) and the mapping files (called where their lines are
// refused). Each returns the line without the terminal's leading blank, or ""
// when there is nothing to add.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace input_notes {

// The solution file named file could not be read: it is empty, not a
// header-array file (text, or other bytes), damaged or cut short (it ends
// inside a record, or a record's two length words differ), or a header-array
// file without missing_header, the first header of a solution file that the
// reader did not find. "" for a file whose records are sound when no header
// is missing.
std::string solution_file(std::string_view file, std::string_view missing_header);

// The mapping file named file holds a control byte, found, at character
// position of its line: the line when the file is binary (a header-array
// file, or any file with a NUL byte near its start), "" for a text file.
std::string binary_mapping_file(std::string_view file, std::int32_t line, std::int32_t position, char found);

// Where a spreadsheet mapping file's block line comes from.
struct mapping_origin {
    std::string_view file;           // the mapping file ("" when not known)
    std::int32_t line = 0;           // the line's number in it
    std::string_view solution_file;  // the solution file whose variables it names
};

// The block line at origin names name, which is no variable of the solution
// file; "" when the origin is not known.
std::string unknown_variable(const mapping_origin& origin, std::string_view name);

}  // namespace input_notes
