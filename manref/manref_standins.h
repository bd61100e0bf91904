// Services the manual-reference module takes from the file layer, kept
// private here until that layer provides them: each has the name and the
// behaviour the module relies on.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace zqmanref::standin {

// Suite-directory cache: filled by the first getzqdir from ZQDIR, never refreshed.
extern bool envvaluezqdirknown;
extern platform::ftext envvaluezqdirasstring;

// The suite directory from ZQDIR (blank when unset) and its length, at least 1.
void getzqdir(platform::ftext& env, std::int32_t& lenv, platform::ftext& errmes);
// Empties the suite-directory cache.
void reset_suite_dir_cache();

// Joins a directory and a file name with the separator "/" (not doubled);
// a result longer than fullname is refused with an "E-" error text.
void zqflfn(std::string_view directoryname, std::string_view relativename,
            platform::ftext& fullname, platform::ftext& errmes);

// A formatted sequential text file opened for reading, one record per line;
// one carriage return before a line end is dropped.
class text_reader {
public:
    // Opens an existing file; false when it cannot be opened.
    bool open(const std::string& name);
    // Reads the next line into line (cut or blank-padded to its length);
    // returns 0, -1 at the end of the file, or a positive status on a read error.
    std::int32_t read_line(platform::ftext& line);
    void close();

private:
    std::ifstream in_;
};

}  // namespace zqmanref::standin
