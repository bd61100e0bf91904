/*
 * Adapts a plain pick to cai1v2 by building the set tables that call expects and switching its
 * further choices off.
 */
#include "solution/choice/chai1v.h"

#include <array>

#include "core/zq_callinfo.h"

void chai1v(const choice_support::pick_tables& t, std::string_view vname, const choice_support::pick_marks& marks,
            const pick_numbers& numbers, std::int32_t llinew, pick_result& r, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("CHAI1V");
    // Without set and element information the set tables are one-entry dummies.
    const std::array<std::int32_t, 1> vcstn{0};
    const std::array<char, 1> stelst{' '};
    const std::array<std::int32_t, 1> ssz{0};
    const std::array<std::int32_t, 1> elad{0};
    const std::array<platform::ftext, 1> stel{platform::ftext(12)};
    choice_support::set_tables sets;
    sets.stnam = {{}, 1, "MMNST"};
    sets.vcnind = {t.ncomp, 0, "DVCNIN"};
    sets.vcstn = {vcstn, 1, "DVCSTN"};
    sets.stelst = stelst;
    sets.ssz = ssz;
    sets.elad = elad;
    sets.stel = {stel, 1, "MMEL"};
    // The labels argument holds sets by reference, so sets has to live until cai1v2 returns. With
    // knowseteltinfo false the dummy entries are not used to name a component.
    cai1v2(t, vname, marks, numbers, llinew, {false, t.vnam, false, sets}, {false, 0, 0}, r, errmes);
}
