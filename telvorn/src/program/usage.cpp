/*
 * Prints the usage text and ends the run for bad command lines. UsageError writes its message and
 * calls ShowUsage, which pauses if a debugger is present and then halts with code 1. Halt throws
 * EHalt, so destructors run on the way out and the code reaches the program's entry.
 */
#include "usage.h"

#include <iostream>
#include <string>

#include "runtime/rtl.h"

namespace telvorn {

namespace {

// Plain text with no link to the option parsing: a new option letter needs a line here as well.
const char* const usage_lines[] = {
    "telvorn: writes real arrays from HAR file to CSV text-file database format",
    "  -- one row for each nonzero cell.",
    "  example:",
    "telvorn OLD.HAR NEW.CSV 1BAS 2BAS",
    "  above,",
    "OLD.HAR is the existing input file.",
    "NEW.CSV is the new output file.",
    "1BAS and 2BAS are the headers to be written to NEW.CSV.",
    "  If no headers are specified, all real arrays will be written",
    "You can add options at the end (1 or more upper-case letters preceded by\"/\").",
    "The options are:",
    "/Z  write zero values",
    "/T  use tabs (not commas) as separators",
    "/D  additional descriptive row precedes each header",
    "/L  do not include the initial row of column labels",
    "/C  prefix a column for coefficient name",
    "/H  prefix a column for header name",
    "  example:",
    "telvorn OLD.HAR NEW.CSV /ZT",
    "  writes all real arrays, including zeros, using tab separator",
};

}  // namespace

bool RunningUnderDebugger()
{
    return DebuggerPresent();
}

void PauseConsole(bool Always)
{
    // Without a console there is nothing to wait for, even when Always is true.
    if (!IsConsole || (!Always && !RunningUnderDebugger())) return;
    std::cout << "Press return to close this console window." << std::endl;
    std::string line;
    // The typed text is discarded; at the end of input the call returns at once.
    std::getline(std::cin, line);
}

void ShowUsage()
{
    for (const char* line : usage_lines) std::cout << line << "\n";
    PauseConsole(false);
    Halt(1);
}

void UsageError(const std::string& Msg)
{
    std::cout << "\n" << "Error: " << Msg << "\n" << "\n";
    ShowUsage();
}

}  // namespace telvorn
