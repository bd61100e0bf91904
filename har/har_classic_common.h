// What the classic header readers and writers share: the refusal of a
// missing header, the check that a header fits the caller's array, the
// echo decision, fixed-length texts as one run of characters, and letting go
// of the caller's array once the header has been moved.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace har_classic {

// The header name without trailing blanks.
std::string_view name_of(std::string_view header);

// False, after writing "There is no header ..." and stopping with
// "E-HEADER NOT FOUND", when the unit's index lacks the header.
bool require_header(std::string_view caller, std::int32_t unit, std::string_view header);

// The first n extents of a shape, 1 for dimensions it lacks.
std::vector<std::int32_t> view_extent(const std::vector<std::int32_t>& dims, std::size_t n);

// Whether a block of extent placed at start (1-based) lies inside an array
// of memdims that holds array_size elements (a block with an extent of 0
// lies inside when its start does); when it does not, the run stops with a
// message and false is returned.
bool block_fits(std::string_view caller, std::string_view header, std::span<const std::int32_t> memdims,
                std::span<const std::int32_t> start, std::span<const std::int32_t> extent, std::size_t array_size);

// Whether an echo line is wanted: never for names beginning "XX" (any case)
// when skip_xx, else when the echo setting is "on" or "local".
bool echo_wanted(std::string_view header, bool skip_xx, platform::ftext& errmes);
void echo(const std::string& text);

// The declared length of the elements of a text array (0 when it has none);
// false, after a stop, when the elements differ in length.
bool element_length(std::string_view caller, std::span<const platform::ftext> array, std::size_t& length);
// The texts one after another, each of length characters.
std::vector<char> to_chars(std::span<const platform::ftext> array, std::size_t length);
void from_chars(const std::vector<char>& chars, std::size_t length, std::span<platform::ftext> array);

// The header's "DATA" sub-header no longer refers to the caller's array.
void release_caller_array(std::int32_t unit, std::string_view header);

}  // namespace har_classic
