// The set and element details of a labelled real header as read from its
// set and element record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace telvorn {

// The arrays are indexed 1..7 (slot 0 unused); a set record of more
// arguments keeps its first 7 here.
struct TREDetails {
    int32_t AcDim = 0;                   // number of arguments
    std::array<std::string, 8> StName;   // set name of each argument
    std::array<char, 8> RDelst{};        // "k" known, "e" one element, "u" unknown
    bool stknow = false;
    int32_t neltrd = 0;                  // element names stored (one per "e" argument)
    std::string csname;                  // coefficient name
    bool AcDmKn = false;                 // set information known
    std::array<std::string, 8> eltnam;   // element names of the "e" arguments
    std::array<int32_t, 8> ElNo{};       // element position of each argument

    // Made afresh in place (no second record made and destroyed for it).
    void Clear()
    {
        std::destroy_at(this);
        std::construct_at(this);
    }
};

// Details of n arguments whose sets are unknown.
void SetUnknownREDetails(int32_t n, TREDetails& Details);

}  // namespace telvorn
