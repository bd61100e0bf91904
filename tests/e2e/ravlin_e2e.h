// Running the built ravlin in a fresh directory for the end-to-end tests:
// three threads, no suite directory, and the terminal text with the run's
// directory, the program's path and the elapsed time masked (<CWD>, <EXE>,
// <TIME>), so that whole runs compare with goldens.
#pragma once

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/process.h"

namespace ravlin_e2e {

inline void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty()) return;
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

inline std::string scrubbed(std::string text, const std::filesystem::path& dir)
{
    replace_all(text, RAVLIN_BIN, "<EXE>");
    replace_all(text, dir.string(), "<CWD>");
    static const std::regex elapsed("Total elapsed time is: [^\n]*");
    return std::regex_replace(text, elapsed, "Total elapsed time is: <TIME>");
}

// ravlin with the words, in dir, fed stdin_text.
inline testsupport::run_result run(const std::filesystem::path& dir, const std::vector<std::string>& words,
                                   const std::string& stdin_text = "")
{
    std::vector<std::string> argv{RAVLIN_BIN};
    argv.insert(argv.end(), words.begin(), words.end());
    testsupport::run_result r =
        testsupport::run(argv, dir, stdin_text, {{"OMP_NUM_THREADS", "3"}, {"ZQDIR", ""}});
    r.out = scrubbed(r.out, dir);
    return r;
}

// ravlin in dir answering from the Stored-input file a.sti holding answers, with its log in run.log.
inline testsupport::run_result run_sti(const std::filesystem::path& dir, const std::string& answers)
{
    testsupport::write_file(dir / "a.sti", answers);
    return run(dir, {"-sti", "a.sti", "-log", "run.log"});
}

// A text output without the creation time of its comment head.
inline std::string without_creation_time(const std::string& text)
{
    static const std::regex created("created at [^ ]+ on [^ ]+ by");
    return std::regex_replace(text, created, "created at <TIME> by");
}

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The files in dir, sorted, without the temporary log files "zqx*".
inline std::vector<std::string> files_in(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("zqx")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ravlin_e2e
