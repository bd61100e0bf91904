// The conversion of a read header-array file into CSV text: the check of the
// headers named on the command line and the writing of every chosen real
// header, with the lines that tell the user what happened.
#pragma once

#include <string>
#include <vector>

#include "harmodel/harfile.h"

namespace telvorn {

// The settings of the option word.
struct TCsvOptions {
    bool WriteDesc = false;   // D: description line
    bool WriteZeros = false;  // Z: rows for zero cells
    bool NoLabRow = false;    // L: no label row
    bool CoeffCol = false;    // C: coefficient-name column
    bool HeadCol = false;     // H: header-name column
    char DelimChar = ',';     // T: TAB
};

// Marks each named header (normalised 4-character names) with User1 = 1.
// With no names, writes that all real headers will be saved. False with the
// text of the usage error when a name is not found or not a real header.
bool MarkNamedHeaders(THarData& HarData, const std::vector<std::string>& HeadNames, std::string& UsageMsg);

// Writes the chosen real headers (all real headers when AnyNames is false,
// else the marked ones) in file order into the new file OutName, then the
// closing lines; frees the model. Returns 0 on success, 1 after a failure,
// which is reported as "Error: " and its message.
int WriteHarDataAsCsv(PHarData& HarData, const std::string& OutName, bool AnyNames, const TCsvOptions& Options);

}  // namespace telvorn
