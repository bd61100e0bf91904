// Selection vector to component list (the vector as in ssltc.h, dchlst long,
// component 1 of variable 1 at schlst). For each variable with components:
// all its entries equal give the count ncomp(v) (all ch1) or 0 and no
// flat-list entry; otherwise each component j marked ch1 counts and is
// appended to slist(slskip + 1 ..), whose capacity dslist is named dslnam in
// messages (slist may be shorter: entries past the smaller of the two stop
// the run); tslist receives the flat list's length.
//
// scomp(scskip + v) (dscomp long) must already hold each variable's count:
// a different count stops the run with "E-Count mismatch" (internal error).
// scomp is never changed. Nothing is read or written outside the arrays.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void ssctl(char ch1, std::int32_t dchlst, std::int32_t schlst, std::span<const char> chlst, std::int32_t nvar,
           std::span<const std::int32_t> ncomp, std::int32_t dscomp, std::int32_t scskip,
           std::span<const std::int32_t> scomp, std::int32_t dslist, std::string_view dslnam, std::int32_t slskip,
           std::span<std::int32_t> slist, std::int32_t& tslist, platform::ftext& errmes);
