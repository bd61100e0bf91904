// The meeting point of the main flow and the header-array reader with its
// CSV writer. The main flow checks the command line, deletes an old output
// file and checks that the input is a header-array file; ConvertHarToCsvFile
// does the rest of the run.
#pragma once

#include <string>
#include <vector>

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

// Reads the input file (known to exist and to be a header-array file) and
// writes its chosen real headers to the output, telling the user what
// happens: "Opened HAR file ...", the named-header checks, "Processing
// header ...", and on success "Saved ..." and "Finished OK". A failed read
// and a bad header name end the process through ShowUsage and UsageError
// (telvorn_program.h). Gives the exit code: 0 on success, 1 after a failure
// to create, write or close the output, which it has reported as "Error: "
// and its message.
int ConvertHarToCsvFile(const TConvertParams& AParams);

}  // namespace telvorn
