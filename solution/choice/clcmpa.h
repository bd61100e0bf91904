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

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

// The arguments typed for a variable, as clas returns them: arg(1..narg)
// (capacity MMARG, at most 15) and the element names arge.
struct typed_arguments {
    sized_table<const std::int32_t> arg;
    std::int32_t narg;
    std::span<const platform::ftext> arge;
};

// The variables' names: vcnam(1..numvc) and, with levok, the levels names
// cvclvn(1..numvc).
struct variable_names {
    std::int32_t numvc;
    std::span<const platform::ftext> vcnam;
    bool levok;
    std::span<const platform::ftext> cvclvn;
};

// What clcmpa reports, in the caller's variables: ncmp numbers written,
// argok, and isinc (strictly increasing).
struct clcmpa_outcome {
    std::int32_t& ncmp;
    bool& argok;
    bool& isinc;
};

// vname: the variable as typed, looked up among names; sets.vcnind and
// sets.vcstn: the argument counts and the argument sets of all variables, one
// after another. The numbers go to comps(skcomp+1 .. skcomp+ncmp); the
// capacity of comps is the room after the skip, named in messages.
//
// A variable, argument count, element or set that does not suit is
// explained on the terminal: in recovery mode argok is false, in batch mode
// the run stops as unexpected batch input.
//
// Classic arguments, in their classic order, and what carries each now:
//   vname                                 vname
//   mmarg narg arg arge                   typed (arg's capacity, narg, arg, arge)
//   mmnst numst stnam ssz stelst sttp elad
//                                         sets
//   numvc vcnam                           names.numvc, names.vcnam
//   vcnind dvcstn vcstn mmel stel mmnss
//   numss ssltsn ssbgsn ssios ssmpst dssmp
//   nssmp ssmp                            sets
//   mmcomp dname skcomp comps             comps (capacity, name, values), skcomp
//   ncmp                                  outcome.ncmp
//   levok cvclvn                          names.levok, names.cvclvn
//   argok isinc                           outcome.argok, outcome.isinc
//   errmes                                errmes
void clcmpa(std::string_view vname, const typed_arguments& typed, const choice_support::set_tables& sets,
            const variable_names& names, sized_table<std::int32_t> comps, std::int32_t skcomp,
            const clcmpa_outcome& outcome, platform::ftext& errmes);

// The subset chains of all arguments of a call: the chain of argument indno
// stands in ssmaps(smapsk(indno)+1 .. smapsk(indno+1)) (ssmaps of capacity
// DSMAP), up to nsmap for the last argument.
struct subset_chains {
    std::span<const std::int32_t> smapsk;
    sized_table<const std::int32_t> ssmaps;
    std::int32_t nsmap;
};

// xelt: the position in the required set of position indval of the set
// given for argument indno. A set of type "i" adds the offsets ssios of the
// chain's records, any other follows their maps in ssmp. An argument beyond
// narg gives 1, a negative arg the fixed position xarg(indno).
//
// Classic arguments, in their classic order, and what carries each now:
//   indval indno                          indval, indno
//   mmnst numst ssmpst sttp mmnss numss ssios
//                                         sets
//   mmarg narg arg                        arg (capacity, values), narg
//   xarg                                  xarg
//   dssmp nssmp ssmp                      sets
//   smapsk dsmap nsmap ssmaps             chains
//   xelt errmes                           xelt, errmes
void clcma1(std::int32_t indval, std::int32_t indno, const choice_support::set_tables& sets,
            sized_table<const std::int32_t> arg, std::int32_t narg, std::span<const std::int32_t> xarg,
            const subset_chains& chains, std::int32_t& xelt, platform::ftext& errmes);
