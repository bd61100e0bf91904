// The program's command line: zqcml joins the process arguments into one
// text, zqpcml splits it into words, takes the library's keys (-log, -lon,
// -los and -sti with a file name; -cmf for the programs that read Command
// files; -in= and -out= up to the program's limits) and keeps every other
// word, in order, for the program. A refusal explains itself on the terminal
// and stops the run with its "E-" text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/zqbas1_variables.h"
#include "platform/ftext.h"

namespace zqcmdline {

// The keys the library takes from a command line. trace stands for the
// "--trace=" words, which zqcml leaves out of the line (the call-information
// stack reads them from the process arguments).
enum class library_key { log, lon, sti, cmf, in, out, trace };

// One word of the library's command line, as a program's usage text shows it.
struct library_word {
    std::string_view word;         // lower case; a word ending in '=' holds its value ("-in=FILE")
    std::string_view value;        // what follows the word: "FILE", "LEVEL"
    library_key key;
    bool every_program;            // false: only for programs that allow it (-cmf, -in=, -out=)
    std::string_view description;  // one line
};

// The library's words, in the order a usage text lists them; zqpcml finds its
// keys here.
std::span<const library_word> library_words();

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
