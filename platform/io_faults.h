// A test hook of the units: makes the Nth open, read, write or close on a
// unit (or the Nth allocation of a unit's buffer) fail with a given status,
// so that tests reach the failure paths of every file without special files
// or size limits.
//
//   io_faults::fault f;  f.file = "out.sol";  f.nth = 3;   // a write, ENOSPC
//   io_faults::arm(f);
//   ...                         // the third write on out.sol gives ENOSPC
//   f.count = 0;  io_faults::arm(f);
//   ...                         // the third and every later one do
//   io_faults::disarm();
//
// Programs run by end-to-end tests take the same fault from the environment
// variable MODLARK_IO_FAULT, read once at the first transfer:
//   MODLARK_IO_FAULT=OPERATION:TARGET:N:STATUS[:COUNT]
// OPERATION open, read, write, close or alloc; TARGET a unit number, "*" for
// any unit, or a file name (the unit's file has that name, or ends in
// "/" and that name); N counts from 1; STATUS the status given instead;
// COUNT how many matching operations fail from the Nth on (default 1), or
// "*" for the Nth and every later one: a fault that outlasts the retries of
// the openers and closers. A malformed value arms nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::io_faults {

enum class operation { open, read, write, close, allocate };

struct fault {
    operation op = operation::write;
    int unit = -1;              // -1: any unit (or the unit of file)
    std::string file;           // not empty: only the unit connected to this file
    std::int64_t nth = 1;       // the nth matching operation is the first to fail
    std::int64_t count = 1;     // how many fail from the nth on; 0: every later one
    int status = 28;            // the status it gives (28: no space left on the device)
};

// Arms one fault (replacing any armed one) and starts its count.
void arm(const fault& f);
void disarm();

// The fault that a MODLARK_IO_FAULT value describes.
std::optional<fault> parse(std::string_view text);

namespace detail {
// False once the environment has been read while no fault is armed: every
// operation then passes, and the units' calls skip the check (a call per
// byte transfer of every unit otherwise).
extern bool may_fail;
int check_armed(operation op, int unit, std::string_view file_name);
}  // namespace detail

// Called by the units before each operation: the status to fail it with, or 0.
inline int check(operation op, int unit, std::string_view file_name)
{
    return detail::may_fail ? detail::check_armed(op, unit, file_name) : 0;
}

// False when check passes every operation with no count kept: the units may
// then leave out the checks of a batch of operations.
inline bool may_fail() { return detail::may_fail; }

}  // namespace platform::io_faults
