// What a header holds before it is read: its data type, dimensions and number
// of data items, from the header model of an indexed header-array unit
// (hahmdv3, hahmd7, hahmd0, hahmd1), from the records at the unit's position
// (rhmd1v2, rhmd1), or either way by the file's form (rhmdv2). The number of
// data items of a character header is its number of strings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "har/ha_info_records.h"
#include "platform/ftext.h"

inline constexpr std::size_t max_query_dims = 15;

// From the "DATA" sub-header of the header in the unit's index: data type,
// number of dimensions, the 15 dimensions (1 beyond numdim), the number of
// data items, the classic basic record and the longest string length. With
// knowtp the type must match exdatatp1 (r and d accept each other).
// findheaderfirst and backspaceatend are accepted and not used.
void hahmdv3(std::int32_t thisunit, std::string_view header, bool findheaderfirst, bool backspaceatend, bool knowtp,
             char exdatatp1, char& founddatatp1, std::int32_t& numdim,
             std::array<std::int64_t, max_query_dims>& dimsz, std::int64_t& totalhere,
             zqbas1_procedures::tphabasicinfo& thishabasicinfo, std::int32_t& lenstrings, platform::ftext& errmes);
// hahmdv3 in 4-byte integers (the low 32 bits); 8-byte reals reported as r.
void hahmd7(std::int32_t thisunit, std::string_view header, bool findheaderfirst, bool backspaceatend, bool knowtp,
            char exdatatp1, char& founddatatp1, std::int32_t& numdim, std::array<std::int32_t, max_query_dims>& dimsz,
            std::int32_t& totalhere, platform::ftext& errmes);
// The number of data items only.
void hahmd0(std::int32_t thisunit, std::string_view thisheader, std::int32_t& ndata, platform::ftext& errmes);
void hahmd1(std::int32_t unit, std::string_view header, std::int32_t& ndata, platform::ftext& errmes);

// The unit stands at an array's first record (a sequential unit, or a stream
// unit read record by record): ndata is the array's total. With noskip the
// unit is left at that record; otherwise after the array's last record.
// isblnk: the records begin with four blanks.
void rhmd1v2(std::int32_t unit, bool isblnk, bool noskip, std::int32_t& ndata, platform::ftext& errmes);
// rhmd1v2 without noskip.
void rhmd1(std::int32_t unit, bool isblnk, std::int32_t& ndata, platform::ftext& errmes);

// readstyle "ha": the header in the unit's index; "4b": the header found by
// searching the unit's records, its array skipped afterwards. Missing: found
// false and ndata -1, or a stop when headermustexist.
void rhmdv2(std::int32_t thisunit, std::string_view readstyle, std::string_view header, bool headermustexist,
            bool& found, std::int32_t& ndata, platform::ftext& errmes);
