// Reading a solution file's model description with the library's readers,
// in the order the main program reads it, into the same tables the builder
// derives from a description, so that the two can be compared whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "solution_fixture.h"

namespace solution_fixture {

// Opens the file as the main program does (opflpn "old" "unformatted"),
// asks its storage form once, and runs rdneqsl, avsl, rdvars, rdvcal,
// rdvctp, rdvcst, rdsts, rdste2, rdssmp and check_model_tables, with the
// form passed on (knowreadtype) or left to each reader to ask the file. A
// reader that stops ends the run as it would in the program. The lists,
// levels and results fields stay as made.
expected_tables read_description(const std::filesystem::path& path, bool knowreadtype = true);

// The readers' tables and flags as text, one "name=value" per line, for the
// harness and for test messages.
std::string describe(const expected_tables& t);

}  // namespace solution_fixture
