// telvorn's test hook for failing I/O: the environment variable
// TELVORN_IO_FAULT=OPERATION:FILE:N makes the Nth OPERATION on the file FILE
// fail as the operating system would (a full disk, a read error).
// OPERATION is create, write or close (text outputs) or open or read (record
// files); FILE is matched by its name as given or by its last path part.
// Unset or malformed: nothing fails.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace telvorn {

// Counts the operation on the file; true when it is the one to fail.
bool IOFaultCounted(std::string_view Op, const std::string& FileName);

// Whether a fault is armed: unknown (-1) until the first operation reads the
// variable, then 0 (nothing armed) or 1. Record files ask for every record,
// so the answer "nothing armed" is a test of this flag alone.
extern std::atomic<signed char> IOFaultState;

inline bool IOFaultHere(std::string_view Op, const std::string& FileName)
{
    return IOFaultState.load(std::memory_order_relaxed) != 0 && IOFaultCounted(Op, FileName);
}

}  // namespace telvorn
