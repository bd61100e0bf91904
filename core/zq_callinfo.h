// The call-information stack of active routines, with optional CPU-time
// tracing per caller-callee pair ("--trace=LEVEL" on the command line).
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace zq_callinfo {

inline constexpr std::int32_t stack_capacity = 1000;
inline constexpr std::size_t stack_name_length = 32;

// Sets up the stack and the timing tables, reading "--trace" words from the
// process's command line. The argument trace is not consulted: only the
// command line switches tracing on.
void init_callinfo(float time_limit, bool trace, std::int32_t mx_dep);
// The same with the command-line arguments given (argv[1..] of the process).
void init_callinfo(float time_limit, bool trace, std::int32_t mx_dep,
                   const std::vector<std::string>& arguments);
// Keeps the process's command-line arguments for init_callinfo.
void set_command_arguments(int argc, const char* const* argv);

// Enters a routine; the address of rname's characters is the identity a
// matching pop must give.
void callinfo_push(std::string_view rname, std::int32_t info_level = 1);
// Leaves a routine; rname must be the same name object as at the push.
void callinfo_pop(std::string_view rname, std::int32_t info_level = 1);
// Leaves a routine while an exception unwinds the stack: never reports or
// stops, only drops the entry (and its timing stamps) when it is on top.
void callinfo_pop_unwinding(std::string_view rname, std::int32_t info_level = 1) noexcept;
// The common leave, as both pops do it: when rname's entry is on top and its
// level is not timed, drops it and gives true; otherwise does nothing.
bool callinfo_pop_on_top(std::string_view rname, std::int32_t info_level) noexcept;

// Lists the stack through the message writer; caller is added as a last line
// when it is not the name on top.
void print_callstack(std::string_view caller);
// Writes the timing table and the call-graph file "test.callgraph".
void print_time_summary();
// Empties the containers of the stack record.
void destroy_callinfo();

// Number of entries on the stack.
std::int32_t depth();
// Whether calls are traced ("--trace"): callers that skip a routine's call
// when its answer is known make the call anyway while tracing, so that the
// trace lists every call.
bool tracing();
// Name stored for entry k (1 = bottom), 32 characters.
std::string_view stack_name(std::int32_t k);

// One row of the timing table for a (callee, caller) pair, times in ms.
struct accum_value {
    std::int32_t calls = 0;
    std::int32_t self = 0;
    std::int32_t inclusive = 0;
    std::int32_t max_self = 0;
};
// Timing of a pair by routine names; false when the pair was never timed.
bool timing_of(std::string_view callee, std::string_view caller, accum_value& value);

// Pushes a routine's name at construction and pops the same object on every
// return path. When the routine is left by an exception (the end of the run
// unwinding), the pop neither checks nor stops. The usual leave (the entry on
// top, no timing) needs neither the check nor the exception count.
class scope {
public:
    explicit scope(std::string_view rname, std::int32_t info_level = 1) : rname_(rname), info_level_(info_level)
    {
        callinfo_push(rname_, info_level_);
    }
    ~scope() noexcept(false)
    {
        if (callinfo_pop_on_top(rname_, info_level_)) return;
        if (std::uncaught_exceptions() > 0)
            callinfo_pop_unwinding(rname_, info_level_);
        else
            callinfo_pop(rname_, info_level_);
    }
    scope(const scope&) = delete;
    scope& operator=(const scope&) = delete;

private:
    std::string_view rname_;
    std::int32_t info_level_;
};

}  // namespace zq_callinfo
