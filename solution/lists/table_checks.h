// Checks of positions computed from the caller's tables before they are used:
// a position outside a table is an internal stop that names the table, never
// a read or write outside it. The room of a table is the smaller of its
// declared capacity and the length of the array actually passed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

namespace table_checks {

template <class T>
std::int64_t room(std::int64_t capacity, std::span<T> table)
{
    const auto length = static_cast<std::int64_t>(table.size());
    return capacity < length ? capacity : length;
}

// True when 1 <= position <= room; else the run stops (internal error) with
// "E-Position outside <table>" under routine's name and false is returned.
bool position_in(std::int64_t position, std::int64_t room, std::string_view routine, std::string_view table,
                 platform::ftext& errmes);

// The same with the stop's message given.
bool position_ok(std::int64_t position, std::int64_t room, std::string_view routine, std::string_view message,
                 platform::ftext& errmes);

// A consistency check reported as a message: when n1 > n2 the run stops
// (et_message) with the decoded assertion code (dcdev) under routine's name
// and false is returned.
bool within_code(std::int64_t n1, std::int64_t n2, std::string_view routine, std::string_view code,
                 platform::ftext& errmes);

}  // namespace table_checks
