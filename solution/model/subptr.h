// Whether one component list (subcomp, tsublist, sublist) lies within
// another (bigcomp, tbiglist, biglist), over nvar variables of ncomp
// components each, flat lists of capacity mmlist. Pushes "SUBPTR".
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

void subptr(std::int32_t nvar, std::span<const std::int32_t> ncomp, std::int32_t mmlist,
            std::span<const std::int32_t> bigcomp, std::int32_t tbiglist, std::span<const std::int32_t> biglist,
            std::span<const std::int32_t> subcomp, std::int32_t tsublist, std::span<const std::int32_t> sublist,
            bool& issubset, platform::ftext& errmes);
