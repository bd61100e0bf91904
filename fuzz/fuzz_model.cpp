/*
 * Builds the "sim" model's tables once from the solution fixture and hands out the same constant
 * object on each call. make copies the expected values, then pads each table to the size its count
 * field promises, so the parsers can index up to that size.
 */
#include "fuzz_model.h"

#include <algorithm>
#include <string>

#include "tests/tools/solution_fixture/solution_fixture.h"

namespace fuzz_model {

namespace {

namespace sf = solution_fixture;
using platform::ftext;

std::vector<ftext> texts(const std::vector<std::string>& from, std::size_t len)
{
    std::vector<ftext> out;
    out.reserve(std::max<std::size_t>(from.size(), 1));
    for (const auto& s : from) out.emplace_back(len, s);
    // An empty list still yields one blank entry, so the table is never of length zero.
    if (out.empty()) out.emplace_back(len, "");
    return out;
}

// At least one entry, as the main program sizes its tables.
std::vector<std::int32_t> at_least_one(std::vector<std::int32_t> v)
{
    if (v.empty()) v.push_back(0);
    return v;
}

tables make()
{
    const sf::expected_tables e = sf::expect(sf::named_model("sim"), sf::options{});
    tables t;
    t.nvar = e.nvar;
    t.mmtvec = std::max(1, e.nvar);
    t.var = texts(e.var, 15);
    t.vectle = at_least_one(e.vectle);
    t.vcnind = at_least_one(e.vcnind);
    t.vcstnp = at_least_one(e.vcstnp);
    t.vcstn = at_least_one(e.vcstn);
    // Taken after the padding, so it is the table's real length and at least 1.
    t.dvcstn = static_cast<std::int32_t>(t.vcstn.size());
    t.numst = e.numst;
    // One place more than there are sets: 4 sets give 5, and the last entries are a blank name,
    // zeros and 'u'.
    t.mmnst = e.numst + 1;
    t.stnam = texts(e.stnam, 12);
    t.stnam.resize(static_cast<std::size_t>(t.mmnst), ftext(12));
    t.ssz = e.ssz;
    t.ssz.resize(static_cast<std::size_t>(t.mmnst), 0);
    t.elad = e.elad;
    t.elad.resize(static_cast<std::size_t>(t.mmnst), 0);
    t.stelst.assign(e.stelst.begin(), e.stelst.end());
    t.stelst.resize(static_cast<std::size_t>(t.mmnst), 'u');
    t.numss = std::max(0, e.numss);
    t.mmnss = std::max(1, t.numss);
    t.ssltsn = e.ssltsn;
    t.ssltsn.resize(static_cast<std::size_t>(t.mmnss), 0);
    t.ssbgsn = e.ssbgsn;
    t.ssbgsn.resize(static_cast<std::size_t>(t.mmnss), 0);
    t.stel = texts(e.stel, 12);
    t.mmel = static_cast<std::int32_t>(t.stel.size());
    t.mmaxle = std::max(1, e.maxncp);
    return t;
}

}  // namespace

const tables& sim()
{
    static const tables t = make();
    return t;
}

}  // namespace fuzz_model
