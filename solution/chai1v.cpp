/*
 * Forwards a plain pick to cai1v2 with the further choices turned off: the name is matched against
 * vnam alone, a refused component is described by its number, and no Command-file position is
 * given. Results come back through the caller's own references.
 */
#include "solution/chai1v.h"

#include <array>

#include "core/zq_callinfo.h"

void chai1v(std::int32_t nvar, std::span<const std::int32_t> ncomp, std::span<const platform::ftext> vnam,
            std::span<const std::int32_t> colbf, std::string_view bsdesc, std::string_view ssdesc, std::int32_t dbset,
            std::int32_t skbset, std::span<const char> bigset, std::int32_t dsset, std::int32_t sksset,
            std::span<char> subset, std::string_view vname, std::string_view which, std::string_view newval,
            std::string_view tmpval, std::int32_t& vnum, std::int32_t mmcomp, std::int32_t skcomp,
            std::int32_t number, std::span<const std::int32_t> comps, bool chkbig, std::string_view bigval,
            std::span<const std::int32_t> bgcomp, std::span<std::int32_t> sscomp, std::int32_t llinew,
            std::int32_t& nadd, std::int32_t& notnew, bool& doneok, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("CHAI1V");
    // Without set and element information the set tables are one-entry dummies.
    const std::array<std::int32_t, 1> vcstn{0};
    const std::array<char, 1> stelst{' '};
    const std::array<std::int32_t, 1> ssz{0};
    const std::array<std::int32_t, 1> elad{0};
    const std::array<platform::ftext, 1> stel{platform::ftext(12)};
    // The long argument list is positional: vnam and ncomp fill the places of cvclvn and vcnind,
    // and the 1s are the sizes of the one-entry tables above. The flags must stay false while
    // those tables are dummies.
    cai1v2(nvar, ncomp, vnam, colbf, bsdesc, ssdesc, dbset, skbset, bigset, dsset, sksset, subset, vname, which, newval,
           tmpval, vnum, mmcomp, skcomp, number, comps, chkbig, bigval, bgcomp, sscomp, llinew, nadd, notnew, false,
           vnam, ncomp, 1, vcstn, false, 1, stelst, ssz, elad, 1, stel, false, 0, 0, doneok, errmes);
}
