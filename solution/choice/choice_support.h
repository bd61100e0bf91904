// What the component pickers share: the tables of the model that the choice
// reads, component lists and the order of choice as single arguments,
// finding a typed variable name and keeping the order in which variables were
// first chosen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/lists/component_lists.h"

namespace choice_support {

// The model's variables: nvar names var, variable v with vectle(v)
// components.
struct variables {
    std::int32_t nvar;
    std::span<const platform::ftext> var;
    std::span<const std::int32_t> vectle;
};

// The model's set and subset tables that the choice reads. stvaav: set names
// and variable arguments are known (stnam, numst, vcnind, vcstn); ssinav:
// subset and element information is known (the rest). Classic arguments:
//   stvaav mmnst numst stnam dvcnin vcnind dvcstn vcstn ssinav ssz stelst
//   sttp elad mmel stel mmnss numss ssltsn ssbgsn ssios ssmpst dssmp nssmp ssmp
// mmnst, dvcnin, dvcstn, mmel and dssmp are the capacities of stnam, vcnind,
// vcstn, stel and ssmp; mmnss that of the four subset-record tables.
struct set_tables {
    bool stvaav = false;
    sized_table<const platform::ftext> stnam;
    std::int32_t numst = 0;
    sized_table<const std::int32_t> vcnind;
    sized_table<const std::int32_t> vcstn;
    bool ssinav = false;
    std::span<const std::int32_t> ssz;
    std::span<const char> stelst;
    std::span<const char> sttp;
    std::span<const std::int32_t> elad;
    sized_table<const platform::ftext> stel;
    std::int32_t mmnss = 0;
    std::int32_t numss = 0;
    std::span<const std::int32_t> ssltsn;
    std::span<const std::int32_t> ssbgsn;
    std::span<const std::int32_t> ssios;
    std::span<const std::int32_t> ssmpst;
    sized_table<const std::int32_t> ssmp;
    std::int32_t nssmp = 0;
};

// A component list as the file holds it (component_lists.h), under the name
// the pickers' callers use.
using component_lists::list_view;

// A component list that a choice builds, in the caller's storage; counts
// holds one entry per variable (capacity the number of variables' room) and
// list is checked against its capacity and name (e.g. "MMAXLI"). With
// shared set, a choice of the whole old list ("a") writes the counts and the
// total but not the entries, and sets *shared: the caller takes the old
// list's entries as the new list's (any other choice clears *shared).
struct list_out {
    sized_table<std::int32_t> counts;
    std::int32_t& total;
    sized_table<std::int32_t> list;
    bool* shared = nullptr;
};

// A selection vector ("y"/"n" per component of all variables) in the
// caller's storage: component i of variable v is entry skip + colbf(v) + i;
// desc describes the selection in messages.
struct selection {
    sized_table<char> set;
    std::int32_t skip;
    std::string_view desc;
};

// The order of choice: with remord, each variable chosen is recorded once in
// vord(1..nvch) (capacity DVORD). Classic arguments: remord dvord vord nvch.
struct choice_order {
    bool remord;
    sized_table<std::int32_t> vord;
    std::int32_t& nvch;
};

// The variables and the two selection vectors of a pick, as chai1v takes
// them: nvar names vnam with ncomp components after colbf components of the
// variables before; the big set (described bsdesc) and the subset (ssdesc).
struct pick_tables {
    std::int32_t nvar;
    std::span<const std::int32_t> ncomp;
    std::span<const platform::ftext> vnam;
    std::span<const std::int32_t> colbf;
    std::string_view bsdesc;
    std::string_view ssdesc;
    std::int32_t dbset;
    std::int32_t skbset;
    std::span<const char> bigset;
    std::int32_t dsset;
    std::int32_t sksset;
    std::span<char> subset;
};

// What a pick marks: which "a" (all available components) or "s" (the
// listed ones); chosen entries of the subset become newval, and tmpval marks
// the entries of this pick while it is made (a value that does not otherwise
// occur in the subset). With chkbig only entries marked bigval in the big set
// may be chosen. bgcomp(v) counts the components of v in the big set,
// sscomp(v) those in the subset (kept up to date).
struct pick_marks {
    std::string_view which;
    std::string_view newval;
    std::string_view tmpval;
    bool chkbig;
    std::string_view bigval;
    std::span<const std::int32_t> bgcomp;
    std::span<std::int32_t> sscomp;
};

// Finds typed among names(1..nvar) without regard to case (pos its
// position). A name longer than the names held is simply not one of them.
bool find_name(std::string_view typed, std::int32_t nvar, std::span<const platform::ftext> names, std::int32_t& pos,
               platform::ftext& errmes);

// With order.remord, appends variable v to vord(1..nvch) unless it is there;
// more variables than the capacity of vord stop the run with "E-DVORD is too
// small" under routine's name. Classic arguments: remord dvord vord nvch, all
// in order.
void remember(std::string_view routine, std::int32_t v, const choice_order& order, platform::ftext& errmes);

}  // namespace choice_support
