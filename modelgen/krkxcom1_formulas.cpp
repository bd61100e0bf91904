// Formula and mapping tables and the mapping-value pool: their allocators and
// the lookup of a mapping by its two sets.
#include "modelgen/krkxcom1.h"

#include <algorithm>
#include <vector>

#include "core/termination.h"
#include "modelgen/alloc_family.h"

using termination::internal_error;

namespace krkxcom1 {

namespace {

using alloc_family::member;
using alloc_family::slot;

slot* const kralfm_arrays[] = {&fmlscs,
                               &fmlscn,
                               &fmncsi,
                               &fmcsip,
                               &fminit,
                               &fmastp,
                               &fmtp,
                               &fmlb,
                               &fmsm,
                               &fmhasras,
                               &fminitwrudv,
                               &fminitwrudvfileno,
                               &fminitwrudvheader,
                               &fminitwrudvlongname,
                               &fmsizelhsmapinfo,
                               &fmhasrandom,
                               &fmloopcontrolloopindex,
                               &fmloopcontrolchecktype,
                               &fmloopcontrolloopigno};
// These eight arrays are all in the list of kralfm as well and share its capacity mmnfm. After
// allfm alone, the others of that list, such as fmlscs or fmlb, have not been allocated by it.
slot* const allfm_arrays[] = {&fmhasras, &fmsizelhsmapinfo,       &fminit,
                              &fmlscn,   &fmtp,                   &fmhasrandom,
                              &fmloopcontrolloopindex, &fmloopcontrolchecktype};
slot* const mapping_table[] = {&mfdomain, &mfcodomain, &mfneededforkxorqr, &mfneededhere, &mfpostsim, &mfvalueschecked};
// mfskippos is kept apart from mapping_table, so kralmf leaves it alone and only kxallmf remakes
// it.
slot* const mapping_front_end[] = {&mfskippos};

}  // namespace

void kralfm(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes)
{
    alloc_family::grow(member{"KRALFM", errmes.full()}, kralfm_arrays, mmnfm, action, desval, minval,
                       alloc_family::plain);
}

void allfm(std::int32_t n1, platform::ftext& errmes)
{
    alloc_family::allocate_once(member{"ALLFM", errmes.full()}, allfm_arrays, mmnfm, n1);
}

void kralmf(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes)
{
    alloc_family::grow(member{"KRALMF", errmes.full()}, mapping_table, mmnmf, action, desval, minval,
                       alloc_family::with_early_return);
}

void kxallmf(std::string_view action, std::int32_t n1, platform::ftext& errmes)
{
    const std::int32_t n = alloc_family::front_end_size(n1);
    // The same n is passed as desired and minimum size, so a smaller table is not accepted. The
    // call must precede the next step, which sizes mfskippos by the mmnmf it leaves.
    kralmf(action, n, n, errmes);
    alloc_family::remake_own(member{"KXALLMF", errmes.full()}, mapping_front_end, action, mmnmf);
    // Every entry is reset, including those of mappings that existed before a growth, so earlier
    // values of mfskippos do not survive this routine.
    std::ranges::fill(mfskippos.values(), -1);
}

void kxallmfval(std::string_view action, std::int32_t n1, platform::ftext& errmes)
{
    const member m{"KXALLMFVAL", errmes.full()};
    // "d" remakes the pool and keeps its contents, "p" starts it empty, and any other action stops
    // the run before anything is changed.
    const bool keep = alloc_family::action_is(action, "d");
    if (!keep && !alloc_family::action_is(action, "p")) alloc_family::stop_unexpected_action(m);
    const std::int32_t length = alloc_family::front_end_size(n1);
    std::vector<std::int32_t> kept;
    if (keep) {
        if (!mfvaluesarray.allocated()) alloc_family::stop_deallocate(m);
        // The pool keeps every entry in use: a shorter one would lose some.
        if (topmfvaluesarray > length)
            internal_error("KXALLMFVAL", "E-New length of the mapping values is below their fill level");
        // The fill level is capped by the real size of the array, so no more is copied than
        // exists. With t at 0 the copy stays empty.
        const std::int32_t t = std::min(topmfvaluesarray, mfvaluesarray.size());
        if (t > 0) {
            // The temporary copy can run out of memory too; catching that here leads to the same
            // allocation stop as a failure of the pool itself.
            try {
                kept.assign(mfvaluesarray.values().begin(), mfvaluesarray.values().begin() + t);
            } catch (const std::bad_alloc&) {
                alloc_family::stop_allocate(m);
            }
        }
        // The old pool is released before the new one is allocated, so at that point only the
        // entries in use are held twice at most, not two full pools.
        mfvaluesarray.release();
    }
    dimmfvaluesarray = length;
    if (!mfvaluesarray.allocate(length)) alloc_family::stop_allocate(m);
    // The fill must come before the copy, or it would wipe the kept entries. Growing from 100 to
    // 200 with a fill level of 40 restores entries 1 to 40 and leaves 41 to 200 at -1.
    std::ranges::fill(mfvaluesarray.values(), -1);
    if (keep)
        std::ranges::copy(kept, mfvaluesarray.values().begin());
    else
        topmfvaluesarray = 0;
}

void findmfnumber(std::int32_t domainsetno, std::int32_t codomainsetno, std::string_view neededfor, bool& found,
                  std::int32_t& mfno, platform::ftext&)
{
    // Both results are set before the search, so every miss returns false and 0. Unlike findsmno,
    // a miss is no error here.
    found = false;
    mfno = 0;
    // The code is one character: neededfor matches it when it is that
    // character followed by blanks only (an empty text counts as a blank).
    const std::string_view wanted = platform::ftext::trim_right(neededfor);
    // "y  " is searched as 'y' and an empty text as a blank, but "ab" cannot equal a one-character
    // entry and returns as not found.
    if (wanted.size() > 1) return;
    const char code = wanted.empty() ? ' ' : wanted[0];
    // The limit is the smallest of nummf and the sizes of the three arrays read in the loop, so a
    // count above the allocated length does not lead past their ends.
    const std::int32_t last = std::min({nummf, mfdomain.size(), mfcodomain.size(), mfneededforkxorqr.size()});
    for (std::int32_t k = 1; k <= last; ++k) {
        if (mfdomain(k) == domainsetno && mfcodomain(k) == codomainsetno && mfneededforkxorqr(k) == code) {
            found = true;
            mfno = k;
            return;
        }
    }
}

}  // namespace krkxcom1
