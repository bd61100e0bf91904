// Component numbers from a variable's argument list: the arguments given
// for a variable (as clas returns them) are checked against the sets that
// the variable requires and turned into its component numbers (first
// argument fastest). A set given in place of a required set must be it or
// a subset of it (krsmis); its element positions are carried into the
// required set through the chain of subset records (clcma1).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// vname: the variable as typed, looked up among vcnam(1..numvc) and, with
// levok, among the levels names cvclvn(1..numvc); vcnind/vcstn: the
// argument counts and the argument sets of all variables, one after
// another. The numbers go to comps(skcomp+1 .. skcomp+ncmp); mmcomp is the
// room after the skip, named dname in messages. isinc: strictly increasing.
//
// A variable, argument count, element or set that does not suit is
// explained on the terminal: in recovery mode argok is false, in batch mode
// the run stops as unexpected batch input.
void clcmpa(std::string_view vname, std::int32_t mmarg, std::int32_t narg, std::span<const std::int32_t> arg,
            std::span<const platform::ftext> arge, std::int32_t mmnst, std::int32_t numst,
            std::span<const platform::ftext> stnam, std::span<const std::int32_t> ssz, std::span<const char> stelst,
            std::span<const char> sttp, std::span<const std::int32_t> elad, std::int32_t numvc,
            std::span<const platform::ftext> vcnam, std::span<const std::int32_t> vcnind, std::int32_t dvcstn,
            std::span<const std::int32_t> vcstn, std::int32_t mmel, std::span<const platform::ftext> stel,
            std::int32_t mmnss, std::int32_t numss, std::span<const std::int32_t> ssltsn,
            std::span<const std::int32_t> ssbgsn, std::span<const std::int32_t> ssios,
            std::span<const std::int32_t> ssmpst, std::int32_t dssmp, std::int32_t nssmp,
            std::span<const std::int32_t> ssmp, std::int32_t mmcomp, std::string_view dname, std::int32_t skcomp,
            std::span<std::int32_t> comps, std::int32_t& ncmp, bool levok, std::span<const platform::ftext> cvclvn,
            bool& argok, bool& isinc, platform::ftext& errmes);

// xelt: the position in the required set of position indval of the set
// given for argument indno. The chain of argument indno stands in
// ssmaps(smapsk(indno)+1 .. smapsk(indno+1)), up to nsmap for the last
// argument. A set of type "i" adds the offsets ssios of the chain's records,
// any other follows their maps in ssmp. An argument beyond narg gives 1, a
// negative arg the fixed position xarg(indno).
void clcma1(std::int32_t indval, std::int32_t indno, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> ssmpst, std::span<const char> sttp, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssios, std::int32_t mmarg, std::int32_t narg,
            std::span<const std::int32_t> arg, std::span<const std::int32_t> xarg, std::int32_t dssmp,
            std::int32_t nssmp, std::span<const std::int32_t> ssmp, std::span<const std::int32_t> smapsk,
            std::int32_t dsmap, std::int32_t nsmap, std::span<const std::int32_t> ssmaps, std::int32_t& xelt,
            platform::ftext& errmes);
