// File names: the codeword-to-suffix table, joining a directory and a
// relative name, the suite directory, default and changed suffixes, temporary
// names, the notice that names the file behind a unit and the question
// whether to try another name.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/zqbas1_variables.h"
#include "platform/ftext.h"

namespace zq_file_names {

// Empties the suite-directory cache (a fresh start for tests).
void reset();

}  // namespace zq_file_names

// The suffix of a kind of file: ".sl4" for "sln", ".log" for "log", ...;
// lsuf is always 4. An unknown codeword stops the run.
void zqsuf(std::string_view code, platform::ftext& suffix, std::int32_t& lsuf, platform::ftext& errmes);

// Joins directoryname and relativename with the system's separator,
// resolving "." and ".." steps; an absolute relative name stands alone.
void zqflpn(std::string_view directoryname, std::string_view relativename, platform::ftext& fullname,
            platform::ftext& errmes);
// The same under its own trace name.
void zqflfn(std::string_view directoryname, std::string_view relativename, platform::ftext& fullname,
            platform::ftext& errmes);

// The suite directory (env of at least 512 characters) and its length.
void getzqdir(platform::ftext& env, std::int32_t& lenv, platform::ftext& errmes);

// A default name: orflnm with its suffix replaced by nwsuff, when offered.
void zqdfln(std::string_view orflnm, std::string_view nwsuff, bool& offdef, platform::ftext& dfflnm,
            platform::ftext& errmes);
// origfn with its suffix replaced by newsuf, or newsuf added.
void zqcfe(std::string_view origfn, std::string_view newsuf, platform::ftext& newfn, platform::ftext& errmes);
// Start (1-based) of the last occurrence of desch in chstr.
void zqfplc(std::string_view chstr, std::string_view desch, bool& found, std::int32_t& pos, platform::ftext& errmes);
// Removes enclosing double quotes and then the suffix (letter case ignored).
void zqomsf(platform::ftext& str1, std::string_view suffix, platform::ftext& errmes);
// Length of a name without trailing blanks, at least 1.
std::int32_t nlfnam(std::string_view name, std::int32_t maxlen, platform::ftext& errmes);
// A temporary name zqxx1.suffix .. zqx99.suffix that does not exist and is
// not nothis; zqxxx.suffix when all are taken.
void zqtmn2(std::string_view suffix, std::string_view nothis, platform::ftext& fname, platform::ftext& errmes);
void zqtmpn(std::string_view suffix, platform::ftext& fname, platform::ftext& errmes);
// Writes "(" mes " 'name'.)" for the file on filun, to the terminal and log
// (outun 0) or to outun.
void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, platform::ftext& errmes);
// Asks whether to try another file name; batch mode stops the run.
void zqdfnm(bool& tryag, platform::ftext& errmes);
