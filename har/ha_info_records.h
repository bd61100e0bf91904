// The two fixed-size records in which the older routines describe a header:
// tphabasicinfo (name, type, storage, dimensions, long name) and
// tphasetandeltinfo (the coefficient and, per argument, its set, its status
// and its element labels), with their initialisation, copy, text form, size
// tests and dumps. The per-unit header-array flag of the same module
// (setzqishafile, getzqishafile) stands with the unit table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "files/zq_unit_table.h"
#include "platform/ftext.h"

namespace zqbas1_procedures {

// The largest number of arguments (dimensions) the records hold.
inline constexpr std::int32_t max_ha_args = 15;

template <std::size_t... I>
std::array<platform::ftext, sizeof...(I)> blank_texts_of(std::size_t length, std::index_sequence<I...>)
{
    return {{((void)I, platform::ftext(length))...}};
}

// N blank texts of the given length.
template <std::size_t N>
std::array<platform::ftext, N> blank_texts(std::size_t length)
{
    return blank_texts_of(length, std::make_index_sequence<N>{});
}

struct tphabasicinfo {
    platform::ftext header{40};
    platform::ftext datatype{2};
    platform::ftext stmeth{4};
    std::int32_t numdims = 0;
    std::array<std::int64_t, max_ha_args> sizearrayi8{};
    std::int64_t totalarraysizei8 = 0;
    platform::ftext longname{1024};
    std::int32_t stringlength = 0;
    std::int32_t haversioninteger = 0;
    bool knownumsetandelt = false;
    std::int32_t maxlenseteltname = 0;
    std::int64_t numseteltherei8 = 0;
};

// A new record holds the initial values that inithasetandeltinfo sets.
struct tphasetandeltinfo {
    bool coeffdimknown = false;
    std::int32_t coeffdim = -1;
    platform::ftext csname{40};
    bool setinfoknown = false;
    std::array<platform::ftext, max_ha_args> setnames = blank_texts<max_ha_args>(40);
    std::array<char, max_ha_args> argstatus = filled_status();
    std::array<std::int64_t, max_ha_args> argelad{};
    std::int32_t numsetargwitheltshere = -1;
    std::array<std::int64_t, max_ha_args> argelno{};
    std::int32_t numargwhichareelements = -1;
    std::array<platform::ftext, max_ha_args> argeltnames = blank_texts<max_ha_args>(40);
    // The element names end to end, lenstringsinstel characters each;
    // absent while not allocated.
    std::optional<std::vector<char>> stel;
    std::int64_t totalsizestel = 0;
    std::int64_t numstringsinstel = -1;
    std::int32_t lenstringsinstel = -1;
    platform::ftext coeffplusargsasstring{128};

    static std::array<char, max_ha_args> filled_status()
    {
        std::array<char, max_ha_args> a;
        a.fill(' ');
        return a;
    }
};

// Every field but stel to its initial value; totalsizestel the size of stel
// as allocated (0 when it is not).
void inithasetandeltinfo(tphasetandeltinfo& thishasetandeltinfo, platform::ftext& errmes);

// Copies the record; the element list only when copystel.
void copyhasetandeltinfo(const tphasetandeltinfo& oldhasetandeltinfo, bool copystel,
                         tphasetandeltinfo& newhasetandeltinfo, platform::ftext& errmes);

// The coefficient with its arguments, c1(SETA,SETB), into the caller's text
// (cut at its length); blank unless both the argument count and the sets are
// known.
void workoutcoeffplusargsasstring(const tphasetandeltinfo& thishasetandeltinfo,
                                  platform::ftext& coeffplusargsasstring, platform::ftext& errmes);

// Whether a dimension or the total size exceeds the largest 4-byte integer.
bool hasizebiggerthani4(const tphabasicinfo& thishabasicinfo, platform::ftext& errmes);
// Whether the element list has more characters than the largest 4-byte integer.
bool haeltsizebiggerthani4(const tphasetandeltinfo& thishasetandeltinfo, platform::ftext& errmes);

// Print the record, and the element list, to the terminal and the log.
void dumphaseteltinfo(std::string_view startmessage, const tphasetandeltinfo& thishasetandeltinfo,
                      platform::ftext& errmes);
void dumphaseteltinfostel(std::int64_t numstrings, std::int32_t lenstrings, std::span<const char> stel,
                          platform::ftext& errmes);

}  // namespace zqbas1_procedures
