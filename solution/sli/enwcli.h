// The model description written as text records on an open formatted unit,
// the block that the Solution Information file holds: "#SETS" (sets with
// their sizes, element status, labels and element names), "#VARIABLES"
// (variables with their sizes, argument sets, closure letters, labels and
// the runs of their exogenous components), "#VCSTAT" and "#VCTP" (closure
// status and change type, 40 letters a record) and "#SUBSETS".
//
//   enwcli("cli", cliun, sets, vars, closure, subsets, errmes);
//
// A set line:      "    1 COM                  3  kCommodities"
//                  (number 1-5, name from 7, size 19-28, status 31, label from 32)
// A variable line: "    1 x                        3     1 xOutput by commodity"
//                  (number 1-5, name from 7, size L+8..L+17, arguments L+19..L+23,
//                   closure letter L+25, label from L+26; L the names' length)
//
// Lines built from names and labels are written as they stand, cut after
// their last non-blank: a backslash is never taken for a marker of the
// message writer, and a NUL byte becomes 0xA4 after a notice on the terminal.
// Every failure stops the run; a table position outside its table (or its
// capacity) is an internal stop before the table is touched.
//
// Classic arguments, in their classic order, and what carries each now:
//   action cliun                          action, cliun
//   mmnst numst stnam ssz stlb stelst
//   elad stszst                           sets (mmnst the capacity of stnam,
//                                         which ssz .. stszst share)
//   mmel stel eltun                       sets.stel (capacity mmel), sets.eltun
//   mmtvec numvc vcnam vcnind vclb vectle vars (mmtvec the capacity of vcnam,
//                                         which vcnind .. vectle share)
//   orexco                                closure.orexco
//   dvcstn vcstn                          vars.vcstn (capacity dvcstn)
//   mmaxli orexli                         closure.orexli (capacity mmaxli)
//   wrstat vcstat vctp                    closure
//   wrss mmnss numss ssltsn ssbgsn        subsets
//   errmes                                errmes
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"

namespace sli_records {

// The model's sets: numst names stnam, set k of size ssz(k) with element
// status stelst(k), size status stszst(k) (read by "min" only) and label
// stlb(k), its element names from stel(elad(k)) on, or read from the
// direct-access unit eltun ("min").
struct sets {
    sized_table<const platform::ftext> stnam;
    std::int32_t numst = 0;
    std::span<const std::int32_t> ssz;
    std::span<const platform::ftext> stlb;
    std::span<const char> stelst;
    std::span<const std::int32_t> elad;
    std::span<const char> stszst;
    sized_table<platform::ftext> stel;
    std::int32_t eltun = 0;
};

// The model's variables: numvc names vcnam, variable v with vectle(v)
// components, label vclb(v) and vcnind(v) arguments, whose set numbers
// follow one another in vcstn.
struct variables {
    sized_table<const platform::ftext> vcnam;
    std::int32_t numvc = 0;
    std::span<const std::int32_t> vcnind;
    std::span<const platform::ftext> vclb;
    std::span<const std::int32_t> vectle;
    sized_table<const std::int32_t> vcstn;
};

// The closure: orexco(v) exogenous components of variable v, their numbers
// variable by variable in orexli; with wrstat, the closure status and change
// type letters (vcstat, vctp) of every variable.
struct closure {
    std::span<const std::int32_t> orexco;
    sized_table<const std::int32_t> orexli;
    bool wrstat = false;
    std::span<const char> vcstat;
    std::span<const char> vctp;
};

// With wrss, the numss subsets: subset i of set ssbgsn(i) is set ssltsn(i).
struct subsets {
    bool wrss = false;
    std::int32_t mmnss = 0;
    std::int32_t numss = 0;
    std::span<const std::int32_t> ssltsn;
    std::span<const std::int32_t> ssbgsn;
};

}  // namespace sli_records

// action (over three characters): "cli" the closure (letters X, N, x and the
// exogenous runs) and element names from stel; "svi" element names from stel
// and the letter "?"; "min" element names read from the direct-access unit
// eltun into stel(1), sizes known where stszst is "f", names known where
// stelst is "K", the letter "?". orexco and orexli: the count vector and flat
// list of the exogenous components of the closure.
void enwcli(std::string_view action, std::int32_t cliun, const sli_records::sets& sets,
            const sli_records::variables& vars, const sli_records::closure& closure,
            const sli_records::subsets& subsets, platform::ftext& errmes);
