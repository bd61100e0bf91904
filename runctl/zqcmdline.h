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

#include "core/zqbas1_variables.h"
#include "platform/ftext.h"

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
