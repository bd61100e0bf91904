// Floating-point exception flags and range-checked conversions of reals.
//
//   platform::fp::clear_flags();
//   ... arithmetic ...
//   if (platform::fp::read_flags().overflow) ...
//
// The conversions of reals to integers do what the processor's conversion
// instruction does, without undefined behaviour: a value (after truncation or
// rounding) outside the integer's range, or a NaN, gives the integer's
// smallest value and raises the invalid-operation flag. The narrowing of an
// 8-byte real to a 4-byte one rounds to nearest (ties to even) and gives an
// infinity of the value's sign, with the overflow flag, beyond the range.
#pragma once

#include <cstdint>

namespace platform::fp {

struct flags {
    bool overflow = false;
    bool divide_by_zero = false;
    bool invalid = false;
    bool any() const { return overflow || divide_by_zero || invalid; }
};

flags read_flags();
void clear_flags();

// Toward zero, like a plain conversion.
std::int32_t to_int32(double x);
std::int64_t to_int64(double x);
// To the nearest integer, halves away from zero.
std::int32_t nint32(double x);
std::int64_t nint64(double x);
float to_float(double x);

}  // namespace platform::fp
