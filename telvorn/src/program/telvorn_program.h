// telvorn's program block and main flow: the units' start-up and close-down
// and the command line (the usage text, usage errors and the console pause
// are usage.h's).
#pragma once

#include <string>
#include <vector>

#include "convert_run.h"
#include "usage.h"

namespace telvorn {

// Runs the whole program (start-up, the conversion, close-down) and returns
// the exit code: 0 after "Finished OK", 1 after any failure.
int RunTelvorn(int argc, char** argv);
// The same with another program block in place of the conversion.
int RunProgram(int argc, char** argv, void (*Block)());

// The units' start-up steps, in their order (winext first, the command-line
// object last), and close-down: the stop steps of the started units in
// reverse order. UnitStepNames lists the units in start-up order.
void UnitsStartup();
void UnitsCloseDown();
std::vector<std::string> UnitStepNames();

// The conversion run, from the process's command-line words.
void ConvertHarToCsv();

// Checks the command line (every check before the input is read) and deletes
// an existing output file. A bad command line ends the process through
// UsageError.
TConvertParams ParseCommandLine();


}  // namespace telvorn
