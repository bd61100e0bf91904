// The meeting point of the main flow and the CSV writer. The main flow checks
// the command line, deletes an old output file and reads the input
// (OpenInputHarFile); ConvertHarToCsvFile does the rest of the run.
#pragma once

#include <string>
#include <vector>

#include "harmodel/harfile.h"

namespace telvorn {

// The run's settings, from the command line.
struct TConvertParams {
    std::string InputName;
    std::string OutputName;
    // Header names in command-line order, upper-cased, at most 4 characters
    // each; still to be normalised (NormalizeHeaderName) for lookups and
    // messages. Empty: every real header is written.
    std::vector<std::string> HeadNames;
    bool WriteDesc = false;   // /D
    bool WriteZeros = false;  // /Z
    bool NoLabRow = false;    // /L
    bool CoeffCol = false;    // /C
    bool HeadCol = false;     // /H
    char Sep = ',';           // TAB with /T
};

// Writes the chosen real headers of the file read into HarData to the
// output, telling the user what happens: the named-header checks,
// "Processing header ...", and on success "Saved ..." and "Finished OK". A
// bad header name ends the process through UsageError (usage.h).
// Frees the model. Gives the exit code: 0 on success, 1 after a failure to
// create, write or close the output, which it has reported as "Error: " and
// its message.
int ConvertHarToCsvFile(const TConvertParams& AParams, PHarData& HarData);

}  // namespace telvorn
