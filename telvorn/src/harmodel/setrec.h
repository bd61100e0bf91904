// One set with its elements, owned through a pointer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace telvorn {

struct TSetRec {
    int32_t SetLen = 0;                 // number of elements
    std::string SetName;
    std::string SetDesc;
    bool ElmsKnown = false;
    std::vector<std::string> SetElms;   // element names, from index 1
    bool Used = false;

    void Clear() { *this = TSetRec{}; }
};

using PSetRec = std::unique_ptr<TSetRec>;
// Seven set records, indexed 1..7 (slot 0 unused).
using TZQSetRecArr = std::array<PSetRec, 8>;

// A new cleared record in P, which must be empty.
bool AllocSetRec(PSetRec& P, std::string& Emes);
// Releases the record (an empty pointer is success).
bool FreeSetRec(PSetRec& P, std::string& Emes);
// Releases every record of the array and the array itself; Count becomes 0.
bool FreeSetRecArr(std::vector<PSetRec>& Arr, int32_t& Count, std::string& Emes);
// Releases the seven records.
bool FreeZQSetRecArr(TZQSetRecArr& Sets, std::string& Emes);

}  // namespace telvorn
