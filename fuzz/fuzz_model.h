// The model description that the mapping-file targets parse against: the
// tables of the fixture builder's "sim" model (4 sets, a subset, 6
// variables), in the shapes the main program holds them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ftext.h"

namespace fuzz_model {

struct tables {
    std::int32_t nvar = 0, mmtvec = 1, dvcstn = 1;
    std::vector<platform::ftext> var;  // 15 characters
    std::vector<std::int32_t> vectle, vcnind, vcstnp, vcstn;
    std::int32_t mmnst = 1, numst = 0;
    std::vector<platform::ftext> stnam;  // 12
    std::vector<std::int32_t> ssz, elad;
    std::vector<char> stelst;
    std::int32_t mmnss = 1, numss = 0;
    std::vector<std::int32_t> ssltsn, ssbgsn;
    std::int32_t mmel = 1;
    std::vector<platform::ftext> stel;  // 12
    std::int32_t mmaxle = 1;            // the largest variable: the room for component numbers
};

// Made once, on first use.
const tables& sim();

}  // namespace fuzz_model
