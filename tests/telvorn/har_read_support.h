// Reading header-array file bytes with telvorn's reader, for the unit tests.
#pragma once

#include <string>

#include "harmodel/harfile.h"
#include "support/process.h"

namespace harread {

struct read_result {
    bool ok = false;
    std::string emes;
    telvorn::PHarData data;
};

// Writes the bytes to a temporary "in.har" and reads it as a whole file.
inline read_result read_bytes(const std::string& bytes)
{
    testsupport::temp_dir dir;
    const std::string path = (dir / "in.har").string();
    testsupport::write_file(path, bytes);
    read_result r;
    bool bad = false;
    r.ok = telvorn::ReadHarFile(path, r.data, false, false, bad, r.emes);
    return r;
}

}  // namespace harread
