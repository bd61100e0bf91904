// The elements of a solution file's sets: their status ('k' names known, 'u'
// unknown), the position of each set's first name and the names themselves,
// from one header "STEL" or ("4b") one header per set, E001 to E999.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Fills stelst and elad (capacity mmnst named dname) for the numst sets of
// sizes stsz, and stel (12 characters, capacity mmel named dname2) with
// sizestel names; eladfound: elad was read, not computed; avail: the element
// information is complete.
void rdste2(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
            std::string_view dname, std::int32_t& numst, std::span<const std::int32_t> stsz,
            std::span<std::int32_t> elad, bool& eladfound, bool& avail, std::span<char> stelst, std::int32_t mmel,
            std::string_view dname2, std::span<platform::ftext> stel, std::int32_t& sizestel,
            platform::ftext& errmes);
