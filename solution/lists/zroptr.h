// The empty component list: newcom(1..nvar) = 0 and totnew = 0; the flat
// list is not touched. Does not push its name.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

void zroptr(std::int32_t nvar, std::span<std::int32_t> newcom, std::int32_t& totnew, platform::ftext& errmes);
