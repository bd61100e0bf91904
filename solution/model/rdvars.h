// The variables of a solution file: their names and component counts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// Fills var (elements of at least 15 characters) and vectle for the nvar
// variables of the solution file; mmvnme is the capacity of both, name1 its
// name for messages; mmaxle the largest component count (0 without
// variables).
//
// Classic arguments, in order: unit -> file.unit, knowreadtype/readtype ->
// file.form (chosen when the handle was made), the others as they are.
void rdvars(const sl4_file::handle& file, std::int32_t mmvnme, std::string_view name1, std::int32_t& mmaxle,
            std::int32_t& nvar, std::span<platform::ftext> var, std::span<std::int32_t> vectle,
            platform::ftext& errmes);
