// The label of one component: its element names in parentheses, such as
// "(AGR,USA)" for the component at elements AGR and USA; the element name
// alone for one argument and "1" for a variable without arguments. An element
// of a set whose names are not known (status other than 'k') is written as
// its position, such as "(3,USA)".
//
// The label goes into chr, blank-padded, and its length into lchar; a label
// longer than chr stops the run with "E-CHAR too short". A set number outside
// 1..mmnst stops the run with "E-Bad SETNO", an element position outside the
// element names with "E-Element position outside STEL".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// arg(1..narg): the element positions; argset(1..narg): the set numbers of
// the arguments (darg: their length); stelst, elad: the set tables (capacity
// mmnst), stel the element names (capacity mmel, at most 40 characters each).
// sep goes whole between the elements; addquo puts double quotes round each
// element name.
void zqatc2(std::int32_t narg, std::int32_t darg, std::span<const std::int32_t> arg,
            std::span<const std::int32_t> argset, std::int32_t mmnst, std::span<const char> stelst,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const platform::ftext> stel,
            std::string_view sep, bool addquo, platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes);

// As zqatc2, also for a set of status 'e' (a single element): such an argument
// takes its name from argeltnamarray when useargeltnam is true (the first such
// argument the first name, and so on) and stops the run otherwise. Without
// usesetandeltinfo every element is written as its position.
//
// The set tables, with element positions and addresses of type Pos: mmnst
// sets of status stelst, elad the position in stel of each set's first
// element, mmel element names stel of length lenstringsinstel (at most 40).
template <class Pos>
struct atc3_sets {
    std::int32_t mmnst = 0;
    std::span<const char> stelst;
    std::span<const Pos> elad;
    Pos mmel = 0;
    std::int32_t lenstringsinstel = 0;
    std::span<const platform::ftext> stel;
};

// How the label is written: sep goes whole between the elements, addquo puts
// double quotes round each element name; useargeltnam, argeltnamarray: the
// names of the arguments of single-element sets.
struct atc3_style {
    std::string_view sep;
    bool addquo = false;
    bool useargeltnam = false;
    std::span<const platform::ftext> argeltnamarray;
};

// Classic arguments, in their classic order, and what carries each now:
//   narg argposi4 usesetandeltinfo argset      as they are
//   mmnst stelst eladi4 mmeli4
//   lenstringsinstel stel                      sets
//   sep addquo useargeltnam argeltnamarray     style
//   chr lchar errmes                           as they are
void zqatc3i4(std::int32_t narg, std::span<const std::int32_t> argposi4, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, const atc3_sets<std::int32_t>& sets, const atc3_style& style,
              platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes);

// zqatc3i4 with 8-byte positions (argposi8, eladi8, mmeli8 in sets); argset
// and argeltnamarray have 15 entries.
void zqatc3i8(std::int32_t narg, std::span<const std::int64_t> argposi8, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, const atc3_sets<std::int64_t>& sets, const atc3_style& style,
              platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes);
