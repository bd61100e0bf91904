/*
 * Runs a program as a child process for tests and handles the files around it: scratch
 * directories, whole-file reads and writes, golden comparisons. The central path forks, joins the
 * child's three standard streams to pipes, then serves all of them from one poll loop, so neither
 * side blocks on a full pipe while the other waits. The collected output and exit code come back
 * in one result, which a test can hand to the golden comparison.
 */
#include "support/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TEST_DATA_DIR
#define TEST_DATA_DIR "tests/data"
#endif

namespace testsupport {

temp_dir::temp_dir()
{
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string,
    // and it holds the real name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "mltest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

temp_dir::~temp_dir()
{
    // The error_code overload reports failure without throwing filesystem_error, which would end
    // the program if it left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {

// Does one read per call, up to 64 KiB, and leaves repetition to the poll loop. Zero bytes means
// end of file and clears open; EINTR and EAGAIN leave it set, so the loop tries again.
void drain(int fd, std::string& into, bool& open)
{
    char buf[65536];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) into.append(buf, static_cast<std::size_t>(n));
    else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) open = false;
}

}  // namespace

run_result run(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
               const std::string& stdin_text, const std::map<std::string, std::string>& env,
               std::uint64_t address_space_bytes)
{
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // The child must drop its copy of the stdin write end too, or it would never see end of
        // file on its own input.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        // Setup failures leave through _exit with their own codes: 126 for the directory, 125 for
        // the limit, 127 for exec. A relative argv[0] is resolved after this change of directory,
        // and execv does not search PATH.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        if (address_space_bytes > 0) {
            const rlimit limit{address_space_bytes, address_space_bytes};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
        }
        for (const auto& [key, value] : env) {
            if (value.empty()) unsetenv(key.c_str());
            else setenv(key.c_str(), value.c_str(), 1);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(in_pipe[0]);
    // While the parent held these write ends, reads would never report end of file and the loop
    // would not finish.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // Writing to a child that has closed its input then fails with EPIPE instead of killing the
    // test program.
    signal(SIGPIPE, SIG_IGN);
    fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);

    run_result result;
    std::size_t written = 0;
    bool in_open = true, out_open = true, err_open = true;
    if (stdin_text.empty()) { close(in_pipe[1]); in_open = false; }
    // Ends when both outputs reach end of file, even if some input is still unwritten; that pipe
    // end is closed after the loop.
    while (out_open || err_open) {
        pollfd fds[3];
        int n = 0;
        if (out_open) fds[n++] = {out_pipe[0], POLLIN, 0};
        if (err_open) fds[n++] = {err_pipe[0], POLLIN, 0};
        if (in_open) fds[n++] = {in_pipe[1], POLLOUT, 0};
        if (poll(fds, n, -1) < 0) { if (errno == EINTR) continue; break; }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == out_pipe[0]) drain(out_pipe[0], result.out, out_open);
            else if (fds[i].fd == err_pipe[0]) drain(err_pipe[0], result.err, err_open);
            else {
                const ssize_t w = ::write(in_pipe[1], stdin_text.data() + written, stdin_text.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                // A real write error counts as all input sent, so the next line closes the pipe.
                if (w < 0 && errno != EAGAIN && errno != EINTR) written = stdin_text.size();
                if (written >= stdin_text.size()) { close(in_pipe[1]); in_open = false; }
            }
        }
    }
    if (in_open) close(in_pipe[1]);
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child killed by signal 9 gives 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::map<std::string, std::string> temp_in(const std::filesystem::path& dir, std::map<std::string, std::string> env)
{
    // An existing TEMP entry stays, even an empty one, which run takes as a request to unset the
    // variable.
    env.try_emplace("TEMP", dir.string());
    return env;
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void expect_golden(const std::string& golden_relative_path, const std::string& actual)
{
    const std::filesystem::path golden = std::filesystem::path(TEST_DATA_DIR) / golden_relative_path;
    const char* update = std::getenv("UPDATE_GOLDENS");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        write_file(golden, actual);
        return;
    }
    // ASSERT_TRUE returns from this function only; the calling test goes on.
    ASSERT_TRUE(std::filesystem::exists(golden)) << "missing golden file " << golden;
    EXPECT_EQ(read_file(golden), actual) << "differs from golden file " << golden;
}

}  // namespace testsupport
