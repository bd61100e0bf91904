/*
 * Creates and releases set records held by unique pointers; allocation returns false when the
 * pointer already owns a record, which stays untouched.
 */
#include "setrec.h"

namespace telvorn {

bool AllocSetRec(PSetRec& P, std::string& Emes)
{
    Emes.clear();
    if (P) {
        Emes = "pointer should be nil [SafeGetMem][AllocSetRec]";
        return false;
    }
    P = std::make_unique<TSetRec>();
    return true;
}

bool FreeSetRec(PSetRec& P, std::string& Emes)
{
    Emes.clear();
    P.reset();
    return true;
}

bool FreeSetRecArr(std::vector<PSetRec>& Arr, int32_t& Count, std::string& Emes)
{
    Emes.clear();
    Arr.clear();
    Count = 0;
    return true;
}

bool FreeZQSetRecArr(TZQSetRecArr& Sets, std::string& Emes)
{
    Emes.clear();
    // The array's size is fixed, so its slots are emptied in place, slot 0 included.
    for (auto& set : Sets) set.reset();
    return true;
}

}  // namespace telvorn
