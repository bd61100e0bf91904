// The subset test: whether one set is another or a subset of it, directly or
// through a chain of subset records (record k: set ssltsn(k) is a subset of
// set ssbgsn(k); a subset of a subset is not recorded).
//
// A chain of level L is the list of L record numbers leading upward from the
// smaller set, no set occurring twice on it. It is written into the caller's
// table ssdecn at positions ssdcsk+1 .. ssdcsk+L (dssdc entries of room in
// all, named dname in messages); a chain that does not fit stops the run.
// With ignorepostsimss, records of post-simulation subsets are not used; in
// this program no subset is one.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// answer: set setno1 is setno2 or a subset of it; level: the length of the
// chain found (0 for the same set). A direct record is preferred; otherwise
// the first chain in depth-first order (records tried in table order) that
// reaches setno2.
void krsmis(std::int32_t setno1, std::int32_t setno2, bool ignorepostsimss, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn, bool& answer,
            std::int32_t& level, std::int32_t dssdc, std::string_view dname, std::int32_t ssdcsk,
            std::span<std::int32_t> ssdecn, platform::ftext& errmes);

// One step of the depth-first enumeration of chains upward from set setno:
// replaces the chain of length curlev (0: none yet) by the next one and
// returns its length in curlev; found false (curlev 0) when there is none.
void krsmns(std::int32_t setno, std::int32_t& curlev, bool ignorepostsimss, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn, std::int32_t dssdc,
            std::string_view dname, std::int32_t ssdcsk, std::span<std::int32_t> ssdecn, bool& found,
            platform::ftext& errmes);

// Whether subset record ssno is a post-simulation subset: always "n" here.
void krsssp(std::int32_t ssno, platform::ftext& psimch, platform::ftext& errmes);
