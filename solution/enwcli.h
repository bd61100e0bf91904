// The model description written as text records on an open formatted unit,
// the block that the Solution Information file holds: "#SETS" (sets with
// their sizes, element status, labels and element names), "#VARIABLES"
// (variables with their sizes, argument sets, closure letters, labels and
// the runs of their exogenous components), "#VCSTAT" and "#VCTP" (closure
// status and change type, 40 letters a record) and "#SUBSETS".
//
//   enwcli("cli", cliun, mmnst, numst, stnam, ssz, stlb, stelst, elad, stelst, mmel, stel, 0, mmtvec, numvc,
//          vcnam, vcnind, vclb, vectle, orex.numcom, dvcstn, vcstn, mmaxli, orex.list, true, vcstat, vctp,
//          ssinav, mmnss, numss, ssltsn, ssbgsn, errmes);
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
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// action (over three characters): "cli" the closure (letters X, N, x and the
// exogenous runs) and element names from stel; "svi" element names from stel
// and the letter "?"; "min" element names read from the direct-access unit
// eltun into stel(1), sizes known where stszst is "f", names known where
// stelst is "K", the letter "?". orexco and orexli: the count vector and flat
// list of the exogenous components of the closure.
void enwcli(std::string_view action, std::int32_t cliun, std::int32_t mmnst, std::int32_t numst,
            std::span<const platform::ftext> stnam, std::span<const std::int32_t> ssz,
            std::span<const platform::ftext> stlb, std::span<const char> stelst, std::span<const std::int32_t> elad,
            std::span<const char> stszst, std::int32_t mmel, std::span<platform::ftext> stel, std::int32_t eltun,
            std::int32_t mmtvec, std::int32_t numvc, std::span<const platform::ftext> vcnam,
            std::span<const std::int32_t> vcnind, std::span<const platform::ftext> vclb,
            std::span<const std::int32_t> vectle, std::span<const std::int32_t> orexco, std::int32_t dvcstn,
            std::span<const std::int32_t> vcstn, std::int32_t mmaxli, std::span<const std::int32_t> orexli,
            bool wrstat, std::span<const char> vcstat, std::span<const char> vctp, bool wrss, std::int32_t mmnss,
            std::int32_t numss, std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
            platform::ftext& errmes);
