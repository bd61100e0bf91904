// Equation, update and submatrix tables: their allocators and the lookup of a
// submatrix by its equation and variable.
#include "modelgen/krkxcom1.h"

#include "core/termination.h"
#include "modelgen/alloc_family.h"

using termination::internal_error;

namespace krkxcom1 {

namespace {

using alloc_family::member;
using alloc_family::slot;

// alleq and kraleq share mmneq but not the same arrays: neq, rowbf and eqpgch are only in the
// first list, while eqign, eqsm, eqorig and the eqend... arrays are only in the second. Code that
// runs after one of them cannot count on the arrays of the other.
slot* const alleq_arrays[] = {&eqnind, &eqstnp, &neq, &rowbf, &eqpgch, &eqstat, &eqlb, &eqnam, &eqnsubmat};
slot* const kraleq_arrays[] = {&eqnam,          &eqnind,         &eqstnp,           &eqign,
                               &eqstat,         &eqlb,           &eqsm,             &eqnsubmat,
                               &eqorig,         &eqendename_lno, &eqendename_cno,   &eqendformula_lno,
                               &eqendformula_cno, &eqhomotopycsno};
// A pool is a list of one array, so the allocators for whole tables serve it too.
slot* const eqstn_pool[] = {&eqstn};
slot* const allud_arrays[] = {&udlscn, &udncvi, &udcvip, &udtp};
// Compared with the list of allud, this one adds udastp and udlscs.
slot* const kralud_arrays[] = {&udlscn, &udncvi, &udcvip, &udtp, &udastp, &udlscs};
slot* const udcvi_pool[] = {&udcvi};

}  // namespace

void alleq(std::int32_t n1, platform::ftext& errmes)
{
    alloc_family::allocate_once(member{"ALLEQ", errmes.full()}, alleq_arrays, mmneq, n1);
}

void kraleq(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    alloc_family::reallocate(member{"KRALEQ", errmes.full()}, kraleq_arrays, mmneq, action, desval);
}

void alleqs(std::int32_t n1, platform::ftext& errmes)
{
    // The length goes with deqstn here, whereas kraest works on the same array eqstn with mmestn.
    // The two variables are separate, and neither routine passes the other's.
    alloc_family::allocate_once(member{"ALLEQS", errmes.full()}, eqstn_pool, deqstn, n1);
}

void kraest(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes)
{
    alloc_family::grow(member{"KRAEST", errmes.full()}, eqstn_pool, mmestn, action, desval, minval,
                       alloc_family::plain);
}

void allud(std::int32_t n1, platform::ftext& errmes)
{
    alloc_family::allocate_once(member{"ALLUD", errmes.full()}, allud_arrays, mmnud, n1);
}

void kralud(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    alloc_family::reallocate(member{"KRALUD", errmes.full()}, kralud_arrays, mmnud, action, desval);
}

void alludcvi(std::int32_t n1, platform::ftext& errmes)
{
    alloc_family::allocate_once(member{"ALLUDCVI", errmes.full()}, udcvi_pool, dimudcvi, n1);
}

void kracvu(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes)
{
    // The same pool has two length variables: this routine works with mmncvu, alludcvi with
    // dimudcvi.
    alloc_family::grow(member{"KRACVU", errmes.full()}, udcvi_pool, mmncvu, action, desval, minval,
                       alloc_family::plain);
}

void findsmno(std::int32_t eqno, std::int32_t vcno, std::int32_t& smno, platform::ftext&)
{
    // Only entries that exist are searched, whatever numsm claims.
    const std::int32_t last = numsm < sminfo.size() ? numsm : sminfo.size();
    // A linear search in which the lowest number wins if a pair occurs twice. With numsm at 0 or
    // below, nothing is searched and the lookup ends in the error stop.
    for (std::int32_t k = 1; k <= last; ++k) {
        if (sminfo(k).eqno == eqno && sminfo(k).vcno == vcno) {
            smno = k;
            return;
        }
    }
    // A missing pair is an error, not a result: smno is assigned only on a match, so there is no
    // "not found" value for callers to test.
    internal_error("FindSMNo", "E-Did not find SMNO");
}

}  // namespace krkxcom1
