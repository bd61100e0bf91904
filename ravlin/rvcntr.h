// The offsets of a variable into the closure lists and the value blocks of
// the solutions: the totals over the variables before it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Over the first nvar variables (the loop passes the variable's number less
// one): norgex into the exogenous list, q2usd into the individual value
// block, q2lstu into the kept individual list, cumptr into the cumulative
// value block, ncenkp into the kept cumulative list, absvar the component
// base of the subtotal flags. mmtvec and errmes are not used; it cannot fail.
void rvcntr(std::int32_t& norgex, std::int32_t& q2usd, std::int32_t& q2lstu, std::int32_t& cumptr,
            std::int32_t& ncenkp, std::int32_t& absvar, std::span<const std::int32_t> vectle, std::int32_t nvar,
            std::span<const std::int32_t> orexco, std::string_view itbans, std::span<const std::int32_t> indkpc,
            std::span<const std::int32_t> cndkpc, std::int32_t mmtvec, platform::ftext& errmes);
