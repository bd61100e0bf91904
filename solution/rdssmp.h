// The set types and the subset tables of a solution file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Fills sttp (capacity mmnst named dmmnst) for numst sets, the numss subset
// records ssltsn, ssbgsn, ssios, ssmpst (capacity mmnss named dmmnss) and
// the nssmp entries of ssmp (capacity dssmp named ddssmp); numss and nssmp
// are -1 when the file has no subset tables; ssmpav whether all was read.
void rdssmp(std::int32_t lunit, bool& ssmpav, bool knowreadtype, std::string_view readtype, std::int32_t mmnss,
            std::string_view dmmnss, std::int32_t& numss, std::span<std::int32_t> ssltsn,
            std::span<std::int32_t> ssbgsn, std::span<std::int32_t> ssios, std::span<std::int32_t> ssmpst,
            std::int32_t mmnst, std::string_view dmmnst, std::int32_t numst, std::span<char> sttp,
            std::int32_t dssmp, std::string_view ddssmp, std::int32_t& nssmp, std::span<std::int32_t> ssmp,
            platform::ftext& errmes);
