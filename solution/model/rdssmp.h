// The set types and the subset tables of a solution file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// The subset records a read fills, in the caller's storage: numss records
// ssltsn, ssbgsn, ssios, ssmpst, each of capacity mmnss named dmmnss.
struct subset_records {
    std::int32_t mmnss;
    std::string_view dmmnss;
    std::int32_t& numss;
    std::span<std::int32_t> ssltsn;
    std::span<std::int32_t> ssbgsn;
    std::span<std::int32_t> ssios;
    std::span<std::int32_t> ssmpst;
};

// Fills sttp (capacity mmnst named dmmnst) for numst sets, the subset
// records and the nssmp entries of ssmp (capacity dssmp named ddssmp);
// numss and nssmp are -1 when the file has no subset tables; ssmpav whether
// all was read.
//
// Classic arguments, in their classic order, and what carries each now:
//   lunit                                 file.unit
//   ssmpav                                ssmpav
//   knowreadtype readtype                 file.form (chosen when the handle was made)
//   mmnss dmmnss numss ssltsn ssbgsn
//   ssios ssmpst                          subsets
//   mmnst dmmnst numst sttp               sttp (capacity and name), numst
//   dssmp ddssmp nssmp ssmp               ssmp (capacity and name), nssmp
//   errmes                                errmes
void rdssmp(const sl4_file::handle& file, bool& ssmpav, const subset_records& subsets, std::int32_t numst,
            sized_table<char> sttp, std::int32_t& nssmp, sized_table<std::int32_t> ssmp, platform::ftext& errmes);
