// Test support: temporary directories, running a program as a separate
// process, reading files and comparing with golden files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// A fresh directory under the system's temporary directory, removed at the end.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct run_result {
    int exit_code = -1;   // exit code, or 128 + signal number
    std::string out;      // standard output
    std::string err;      // standard error
};

// Runs argv[0] with the arguments, in directory cwd, feeding stdin_text;
// env entries are set (an empty value unsets the variable). A non-zero
// address_space_bytes limits the child's address space (RLIMIT_AS) to that
// many bytes, so that an allocation beyond it fails there.
run_result run(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
               const std::string& stdin_text = "",
               const std::map<std::string, std::string>& env = {},
               std::uint64_t address_space_bytes = 0);

// The environment entries with TEMP set to dir unless they set it, so that
// a program's logs under TEMP stay in the test's directory.
std::map<std::string, std::string> temp_in(const std::filesystem::path& dir,
                                           std::map<std::string, std::string> env = {});

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

// Compares actual with the golden file (path relative to tests/data). With the
// environment variable UPDATE_GOLDENS=1 the golden file is written instead:
// a deliberate command, never automatic.
void expect_golden(const std::string& golden_relative_path, const std::string& actual);

}  // namespace testsupport
