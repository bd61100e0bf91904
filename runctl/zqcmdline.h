// The program's command line: zqcml joins the process arguments into one
// text, zqpcml splits it into words, takes the library's keys (-log, -lon,
// -los and -sti with a file name; -cmf for the programs that read Command
// files; -in= and -out= up to the program's limits) and keeps every other
// word, in order, for the program. A refusal explains itself on the terminal
// and stops the run with its "E-" text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ftext.h"

namespace zqbas1_variables {

// The joined command line (its first 1024 characters, then blanks).
extern platform::ftext zqcommandline;
// When true the line is joined and kept but not parsed.
extern bool donozqparsecommandline;

extern bool logcml;             // -log was given
extern bool loncml;             // -lon or -los was given
extern platform::ftext logfil;  // the log file name (512)
extern bool sticml;             // -sti was given
extern platform::ftext stifil;  // the Stored-input file name (512)
extern bool cmfcml;             // -cmf was given
extern platform::ftext cmdfil;  // the Command file name (512)

extern std::array<platform::ftext, 4> pginfiles;  // files given with -in=
extern std::int32_t pgnuminfiles;
extern std::int32_t pgmaxallowedinfiles;
extern std::array<platform::ftext, 3> pgoutfiles;  // files given with -out=
extern std::int32_t pgnumoutfiles;
extern std::int32_t pgmaxallowedoutfiles;

// The other words, letter case as typed, enclosing quotes removed, and the
// length of each without its quotes.
extern std::array<platform::ftext, 20> pgotherwordscommandline;
extern std::array<std::int32_t, 20> lenpgotherwordscmdline;
extern std::int32_t pgnumotherwordscommandline;
// How many other words the program accepts; the program sets it before the
// start-up (RAVLIN: 5).
extern std::int32_t pgmaxotherwordscommandline;

}  // namespace zqbas1_variables

namespace zqcmdline {

// The process arguments (argv[1..]) that zqcml joins; the program's entry
// hands them over before the library start-up.
void set_process_arguments(int argc, const char* const* argv);
void set_process_arguments(const std::vector<std::string>& arguments);

// The state at program load, for tests that start afresh.
void reset();

}  // namespace zqcmdline

// Joins the process arguments into cmdlin (1024 characters): each argument
// after one blank, in double quotes when it holds a blank; "--trace" words
// are left out.
void zqcml(platform::ftext& cmdlin, platform::ftext& errmes);

// Parses the command line for the program kind prname ("QUORAL", "VESKA" and
// "RODUDU" may take -cmf).
void zqpcml(std::string_view prname, platform::ftext& errmes);
