// Reading one whole header of an indexed header-array unit, by name, into an
// array of the caller's: real and integer matrices (into a sub-block that
// starts at a given row and column, or at the top-left corner), vectors from
// a given element on, and character strings from a given element on.
//
// The stored element (i1, i2) lands at the array's element
// (start1 + i1 - 1, start2 + i2 - 1). A header that does not fit in the
// array from the start position is refused; nothing is read or written
// outside the array. A header the unit does not hold stops the run with
// "E-HEADER NOT FOUND". After each header an echo line is written under the
// echo settings "on" and "local", except for names beginning "XX".
//
// The specnr, specnc and specns arguments are accepted and not used.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void getrsc(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t specnr, std::int32_t specnc,
            platform::ftext& lname, platform::ftext& errmes);
void getisc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t specnr, std::int32_t specnc,
            platform::ftext& lname, platform::ftext& errmes);
void getrmc(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t specnr, std::int32_t specnc, platform::ftext& lname,
            platform::ftext& errmes);
void getimc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t specnr, std::int32_t specnc, platform::ftext& lname,
            platform::ftext& errmes);
// nrread and ncread receive the header's first and second dimension (1 when
// it has no second).
void getrvn(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nrread, std::int32_t& ncread, platform::ftext& lname,
            platform::ftext& errmes);
void getivn(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nrread, std::int32_t& ncread, platform::ftext& lname,
            platform::ftext& errmes);
// String k goes into the first characters of element arrst + k - 1; all
// elements of array have the same length. spchl is only shown in the echo.
void getcvc(std::int32_t unit, std::string_view header, std::span<platform::ftext> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t specns, std::int32_t spchl, platform::ftext& lname,
            platform::ftext& errmes);
// As getcvc without an echo; nsread receives the number of strings, chl the
// string length on the file.
void getcvn(std::int32_t unit, std::string_view header, std::span<platform::ftext> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nsread, std::int32_t& chl, platform::ftext& lname,
            platform::ftext& errmes);
