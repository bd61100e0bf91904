// Opening telvorn's input header-array file, telling the user what happened.
#pragma once

#include <string>

#include "harmodel/harfile.h"

namespace telvorn {

// Reads the whole file into HarData and writes one of the lines: "Input file
// "<name>" does not exist.", "Input file "<name>" is not a Header Array
// file.", "Error reading input file "<name>". Error message is:" followed by
// the message on its own line, or on success "Opened HAR file <name>
// flavour: <Old Lahey|New Fujitsu>". True when the file was read; Emes is
// cleared first and holds the reader's message after a failed read.
bool OpenInputHarFile(PHarData& HarData, const std::string& FileName, std::string& Emes);

}  // namespace telvorn
