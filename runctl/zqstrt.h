// The library start-up and its banner. zqstrt is the first library routine a
// program calls (after starting the call-information stack): it puts the
// run-control string, warning counters, unit table, clocks, random generator
// and temporary log into their start state, takes up the library's
// command-line keys (replaying the basic options when they ask for it) and
// prints the banner on the terminal and the temporary log.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/zqbas1_variables.h"
#include "platform/ftext.h"

namespace zqstrt_release {

// Release of the routine library: its integer and its date text (with the
// leading blank).
inline constexpr std::int32_t release_integer = 120000;
inline constexpr std::string_view release_date = " February 2018";

}  // namespace zqstrt_release

// The whole start-up. prognv: the program's version text (70 characters are
// used); force: run the basic-options dialogue even without a log key or
// -sti on the command line; prname: the program's name for the command-line
// parser; prveri: the program version integer.
void zqstrt(std::string_view prognv, bool force, std::string_view prname, std::int32_t prveri,
            platform::ftext& errmes);

// The version text and the library release lines of the banner.
void echprv(std::string_view prognv, platform::ftext& errmes);

// Stores the release integer in slot 14 and returns the release text
// "<MODLARK Release 12.0.000   February 2018>", blank-padded or cut.
void relinf(platform::ftext& releas, platform::ftext& errmes);

// Finds, keeps and prints the current directory and the program's full path.
void zqpncd(platform::ftext& errmes);

// The BLAS line and the thread count of the thread runtime.
void zq_echo_omp_info(platform::ftext& errmes);

// The source-revision line.
void zq_echo_svn_rev();
