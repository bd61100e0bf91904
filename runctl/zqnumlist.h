// Readers of a list of a known count of numbers (4-byte reals, 8-byte reals
// or 4-byte integers) into chosen elements of an array, from the input
// (terminal or Stored-input file, through zqinc2) or from an open text unit.
//
// Style "zq": items separated by blanks, tabs or commas, each a value or a
// repeat count, "*" and a value ("4*1.5"), over as many lines as needed. A
// bad item, too many values or a line of more than 500 characters is shown
// with a "?" under the place of the error; in recovery mode the list is asked
// for again from the input (a file unit returns doneok false), in batch mode
// the run stops. Style "ft": one free-form read from a file unit.
//
// Value i of the list (from 1) goes to element st + (i - 1) * jump (1-based).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// The worker: exactly one of the three use-flags is true.
void zqinrdia(std::int32_t readun, std::string_view style, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<std::int32_t> intarray, std::int64_t st, std::int64_t number, std::int64_t jump,
              bool& doneok, platform::ftext& errmes);

// Reals of either width; an error text afterwards stops the run.
void zqinrda(std::int32_t readun, std::string_view style, bool usesinglearray, std::int64_t dimsinglearray,
             std::span<float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
             std::span<double> doublearray, std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok,
             platform::ftext& errmes);
// 4-byte reals with 4-byte positions.
void zqinra(std::int32_t readun, std::string_view style, std::int32_t dim, std::span<float> arr, std::int32_t st,
            std::int32_t number, std::int32_t jump, bool& doneok, platform::ftext& errmes);
// Integers.
void zqini3(std::int32_t readun, std::string_view style, std::int64_t dim, std::span<std::int32_t> arr,
            std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok, platform::ftext& errmes);
// Integers with 4-byte positions; an error text afterwards stops the run.
void zqini2(std::int32_t readun, std::string_view style, std::int32_t dim, std::span<std::int32_t> arr,
            std::int32_t st, std::int32_t number, std::int32_t jump, bool& doneok, platform::ftext& errmes);
// Integers from the input in the list syntax.
void zqinia(std::int32_t dim, std::span<std::int32_t> arr, std::int32_t st, std::int32_t number, std::int32_t jump,
            platform::ftext& errmes);

// One item with its repeat count (number); on a refusal mes holds the
// reason and errpos its position in charst.
void zqctmrdi(std::string_view charst, bool needsingle, bool needinteger, bool& isok, std::int64_t& number,
              float& singlevalue, double& doublevalue, std::int32_t& intvalue, platform::ftext& mes,
              std::int32_t& errpos, platform::ftext& errmes);
// One item of a 4-byte real list.
void zqctmr(std::string_view charst, bool& isok, std::int64_t& number, float& value, platform::ftext& mes,
            std::int32_t& errpos, platform::ftext& errmes);
// A signed integer: an optional leading "-" and decimal digits.
void zqctai(std::string_view chstr, bool& isint, std::int32_t& intval, platform::ftext& errmes);
