// The variables of a solution file: their names and component counts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Fills var (elements of at least 15 characters) and vectle for the nvar
// variables of the file on unit, in the storage form that knowreadtype and
// readtype give; mmvnme is the capacity of both, name1 its name for
// messages; mmaxle the largest component count (0 without variables).
void rdvars(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::int32_t mmvnme,
            std::string_view name1, std::int32_t& mmaxle, std::int32_t& nvar, std::span<platform::ftext> var,
            std::span<std::int32_t> vectle, platform::ftext& errmes);
