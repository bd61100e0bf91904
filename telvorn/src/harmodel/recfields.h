// Checked reading of the fields of one record: every read is tested against
// the record's end, so that a short or corrupt record is refused with a
// message instead of being read past its end.
#pragma once

#include <cstdint>
#include <string>

#include "ptrarith.h"

namespace telvorn {

class TRecFields {
public:
    TRecFields(const uint8_t* P, int64_t N) : FStart(P), FPos(P), FEnd(P + (N > 0 ? N : 0)) {}

    int64_t Size() const { return FEnd - FStart; }
    int64_t Left() const { return FEnd - FPos; }
    const uint8_t* Pos() const { return FPos; }
    bool Failed() const { return FFailed; }
    // The message of a failed read: the record's length and the length its fields need.
    std::string ShortMessage() const
    {
        return "Record too Short " + std::to_string(Size() + 4) + "/" + std::to_string(FNeed + 4);
    }

    bool Skip(int64_t N)
    {
        if (!Has(N)) return false;
        FPos += N;
        return true;
    }
    bool Int32(int32_t& V) { return Take(V, 4, ReadInt32Adv); }
    bool Int64(int64_t& V) { return Take(V, 8, ReadInt64Adv); }
    bool Single(float& V) { return Take(V, 4, ReadSingleAdv); }
    bool Double(double& V) { return Take(V, 8, ReadDoubleAdv); }
    bool Byte(uint8_t& V) { return Take(V, 1, ReadByteAdv); }
    // N bytes taken as one-byte characters.
    bool Bytes(int64_t N, std::string& S)
    {
        if (N < 0 || !Has(N)) return false;
        S.assign(reinterpret_cast<const char*>(FPos), static_cast<std::size_t>(N));
        FPos += N;
        return true;
    }

private:
    // One little-endian value through the byte cursor, when the record holds it.
    template <class T, class TRead>
    bool Take(T& V, int64_t N, TRead Read)
    {
        if (!Has(N)) return false;
        V = Read(FPos);
        return true;
    }
    bool Has(int64_t N)
    {
        if (!FFailed && N >= 0 && N <= Left()) return true;
        if (!FFailed) FNeed = (FPos - FStart) + N;
        FFailed = true;
        return false;
    }
    const uint8_t* FStart;
    const uint8_t* FPos;
    const uint8_t* FEnd;
    bool FFailed = false;
    int64_t FNeed = 0;
};

}  // namespace telvorn
