// Word, character and array utilities: case swap, case-blind search in an
// array of names, the word scanner with special characters and quoted
// groups, adding and removing enclosing double quotes, integer search,
// character replacement and sorting with an order vector.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// final = orig with the case of an ASCII letter swapped.
void chcs1(char orig, char& final_char, platform::ftext& errmes);
// Character i of final_text = chcs1 of character i of orig, for the length of orig.
void chcs(std::string_view orig, platform::ftext& final_text, platform::ftext& errmes);

// Searches array(stpos) to array(stpos + number - 1) (1-based) for name
// without regard to case; a blank name finds the first blank element.
void gicfd(std::string_view name, std::int32_t arrdim, std::span<const platform::ftext> array, std::int32_t stpos,
           std::int32_t number, bool& found, std::int32_t& pos, platform::ftext& errmes);
// The same with 8-byte positions; a blank name is never found; pos is 0 when
// not found.
void gicfdi8(std::string_view name, std::int64_t arrdim, std::span<const platform::ftext> array, std::int64_t stpos,
             std::int64_t number, bool& found, std::int64_t& pos, platform::ftext& errmes);

// The next word of line at or after startp (1-based): a special character of
// spch alone (when isspch), a double-quoted group with its quotes (when
// quotsp), or a run of characters up to a blank, tab or special character.
void zqgnw3(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool quotsp, bool& found,
            std::int32_t& tstart, std::int32_t& tend, platform::ftext& errmes);
// zqgnw3 without quoted groups.
void zqgnw2(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool& found,
            std::int32_t& tstart, std::int32_t& tend, platform::ftext& errmes);
// Words separated by blanks and tabs only.
void zqgnwl(std::string_view line, std::int32_t startp, bool& found, std::int32_t& tstart, std::int32_t& tend,
            platform::ftext& errmes);

// Removes one pair of enclosing double quotes.
void zqomq(platform::ftext& text, platform::ftext& errmes);
// Encloses a text in double quotes unless it already starts and ends with one.
void zqadqn(std::string_view inputstring, platform::ftext& outputstring, platform::ftext& errmes);

// The first iarray(i) == value for i from stpos to stpos + number - 1 (1-based).
void iarfd(std::int32_t value, std::int32_t dim, std::span<const std::int32_t> iarray, std::int32_t stpos,
           std::int32_t number, bool& found, std::int32_t& pos, platform::ftext& errmes);

// Replaces every inchar in the used part of chstring by outchar.
void zqrcst(platform::ftext& chstring, std::string_view inchar, std::string_view outchar, platform::ftext& errmes);

// Sorts list(1..numbertosort) ascending (descending when rankdown); order(k)
// is the position that the value now at k held before.
void zqqsort(std::int32_t numbertosort, bool rankdown, std::span<float> list, std::span<std::int32_t> order);
void zqqsorti8(std::int32_t numbertosort, bool rankdown, std::span<std::int64_t> list, std::span<std::int32_t> order);
