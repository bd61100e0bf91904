// The byte cursor: a pointer into a record buffer with little-endian,
// unaligned reads and writes that move the cursor past what they touched.
// The cursor does not know where the buffer ends: callers check lengths
// (element counts of the record) before they read.
#pragma once

#include <cstdint>
#include <cstring>

#include "runtime/rtl.h"

namespace telvorn {

template <typename TPtr>
inline void PtrAdvance(TPtr*& P, int64_t N)
{
    P += N;
}

template <typename TPtr>
inline TPtr* PtrPlus(TPtr* P, int64_t N)
{
    return P + N;
}

// P - Q; Q above P is an integer overflow.
inline int64_t PtrDiff(const uint8_t* P, const uint8_t* Q)
{
    if (Q > P) throw EIntOverflow();
    return P - Q;
}

inline uint32_t LoadUInt32LE(const uint8_t* P)
{
    return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) |
           (static_cast<uint32_t>(P[2]) << 16) | (static_cast<uint32_t>(P[3]) << 24);
}

inline uint64_t LoadUInt64LE(const uint8_t* P)
{
    return static_cast<uint64_t>(LoadUInt32LE(P)) | (static_cast<uint64_t>(LoadUInt32LE(P + 4)) << 32);
}

inline void StoreUInt32LE(uint8_t* P, uint32_t V)
{
    P[0] = static_cast<uint8_t>(V);
    P[1] = static_cast<uint8_t>(V >> 8);
    P[2] = static_cast<uint8_t>(V >> 16);
    P[3] = static_cast<uint8_t>(V >> 24);
}

inline int32_t ReadInt32Adv(const uint8_t*& P)
{
    const auto v = static_cast<int32_t>(LoadUInt32LE(P));
    P += 4;
    return v;
}

inline int64_t ReadInt64Adv(const uint8_t*& P)
{
    const auto v = static_cast<int64_t>(LoadUInt64LE(P));
    P += 8;
    return v;
}

inline bool ReadBoolAdv(const uint8_t*& P)
{
    return ReadInt32Adv(P) != 0;
}

inline uint8_t ReadByteAdv(const uint8_t*& P)
{
    return *P++;
}

// A real of the same size as the little-endian bits read at P.
template <typename TReal, typename TBits>
inline TReal ReadRealAdv(const uint8_t*& P, TBits bits)
{
    static_assert(sizeof(TReal) == sizeof(TBits));
    P += sizeof(TBits);
    TReal v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline float ReadSingleAdv(const uint8_t*& P)
{
    return ReadRealAdv<float>(P, LoadUInt32LE(P));
}

inline double ReadDoubleAdv(const uint8_t*& P)
{
    return ReadRealAdv<double>(P, LoadUInt64LE(P));
}

inline void WriteInt32Adv(uint8_t*& P, int32_t V)
{
    StoreUInt32LE(P, static_cast<uint32_t>(V));
    P += 4;
}

// True is written as -1, false as 0.
inline void WriteBoolAdv(uint8_t*& P, bool B)
{
    WriteInt32Adv(P, B ? -1 : 0);
}

inline void WriteByteAdv(uint8_t*& P, uint8_t V)
{
    *P++ = V;
}

}  // namespace telvorn
