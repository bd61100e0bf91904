// Reading a solution file's model description with the library's readers,
// in the order the main program reads it, into the same tables the builder
// derives from a description, so that the two can be compared whole.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ftext.h"

#include "solution_fixture.h"

namespace solution_fixture {

// Opens the file as the main program does (opflpn "old" "unformatted"),
// asks its storage form once, and runs rdneqsl, avsl, rdvars, rdvcal,
// rdvctp, rdvcst, rdsts, rdste2, rdssmp and check_model_tables, with the
// form passed on (knowreadtype) or left to each reader to ask the file. A
// reader that stops ends the run as it would in the program. The lists,
// levels and results fields stay as made.
// readtype, when not empty, is passed to the readers instead of the form
// the file reports; flags, when given, receive the readers' own flags.
struct reader_flags {
    bool vcal_avail = false;      // rdvcal avail
    bool vctp_found = false;      // rdvctp found
    bool vcst_found = false;      // rdvcst found
    bool sets_avail = false;      // rdsts avail
    bool elements_avail = false;  // rdste2 avail
    bool ssmp_avail = false;      // rdssmp ssmpav
};
expected_tables read_description(const std::filesystem::path& path, bool knowreadtype = true,
                                 const std::string& readtype = "", reader_flags* flags = nullptr);

// The first n entries of a table the readers filled (none when n is below 0,
// all when it is past the table), as the builder's tables hold them: texts
// as strings, one-letter flags as one string.
std::vector<std::string> first_texts(const std::vector<platform::ftext>& from, std::int32_t n);
template <class T, class A>
std::vector<T> first(const std::vector<T, A>& from, std::int32_t n)
{
    return std::vector<T>(from.begin(), from.begin() + std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(from.size())));
}
std::string letters(const std::vector<char>& from, std::int32_t n);

// The readers' tables and flags as text, one "name=value" per line, for the
// harness and for test messages.
std::string describe(const expected_tables& t);
std::string describe(const reader_flags& f);

}  // namespace solution_fixture
