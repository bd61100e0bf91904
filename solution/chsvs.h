// Chooses all available components of every variable whose arguments are
// exactly the sets arg(1..narg), in order: the form "(REG,COM)" of a
// variable-choice line. narg 0 chooses the variables without arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// The big set bset (counts oldcom, described olddes) and the subset sset
// (counts newcom, described newdes, chosen components set to newval) are as
// for chai1v; vcnind and vcstn (dvcstn entries) hold the argument sets of
// the variables, stnam the set names (capacity mmnst). nfound: the number of
// variables chosen; with remord each is recorded in vord(1..nvch). When there
// is none, the user is told.
void chsvs(std::string_view olddes, std::string_view newdes, std::int32_t nvar, std::span<const platform::ftext> var,
           std::span<const std::int32_t> vectle, std::span<const std::int32_t> colbf, std::int32_t mmnst,
           std::span<const platform::ftext> stnam, std::span<const std::int32_t> oldcom,
           std::span<std::int32_t> newcom, std::int32_t llinew, std::int32_t dbset, std::int32_t skbset,
           std::span<const char> bset, std::int32_t dsset, std::int32_t sksset, std::span<char> sset,
           std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
           std::int32_t mmarg, std::int32_t narg, std::span<const std::int32_t> arg, std::int32_t& nfound, bool remord,
           std::int32_t dvord, std::span<std::int32_t> vord, std::int32_t& nvch, bool chkbig, std::string_view newval,
           platform::ftext& errmes);
