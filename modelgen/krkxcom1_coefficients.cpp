// Coefficient and variable tables: their allocators, element positions and
// the layout of the variables' work vector.
#include "modelgen/krkxcom1.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "modelgen/alloc_family.h"
#include "modelgen/kxcvsiz.h"

using termination::internal_error;

namespace krkxcom1 {

namespace {

using alloc_family::member;
using alloc_family::slot;

// Each of these lists holds the arrays that one allocator call handles together at one capacity,
// so an array left out of its list is not touched by that call. The three coefficient lists share
// the capacity mmncs and have no array in common.
slot* const krkxalcs_arrays[] = {&csnam,  &csnind,    &csstnp, &cschlen, &cslb, &cstp, &csiufm, &csmpdm,
                                 &csmpcd, &csmptp,    &cspostsim, &csas, &csvrp, &csdif, &csow, &csvpqtype};
slot* const kralcs_arrays[] = {&cslsbn, &cslmdn, &cssm};
// The wrapper stands in the list in place of ucwkst itself, which gives that one array mmncs + 1
// entries while its neighbours get mmncs.
alloc_family::one_more ucwkst_with_one_more(ucwkst);
slot* const allcs_arrays[] = {&cschwkst,
                              &csdim,
                              &ucwkst_with_one_more,
                              &dwkpos,
                              &csmult,
                              &cssmch,
                              &cscalc,
                              &csnud,
                              &csrangecheckedthisstep,
                              &qrsinglevectargetarr,
                              &qrdoublevectargetarr,
                              &qrintvectargetarr,
                              &qrcharvectargetarr,
                              &csisallocated,
                              &cssize,
                              &qrucsinglevectargetarr,
                              &qrucdoublevectargetarr,
                              &csucisallocated};
alloc_family::one_more vcnind_with_one_more(vcnind);
slot* const krkxalvc_arrays[] = {&vcnam, &vcnind_with_one_more, &vctp,   &vcstnp,    &vcstat,  &vclb,
                                 &ncsmvc, &vclev,               &vclevc, &vcvpqtype, &vchasios};
slot* const kralvc_arrays[] = {&vclsbn, &vcbseq, &vcbsor, &vcsm};
// The extra entry is needed by setupvcwkst, which stores the end of the layout at vcwkst(numvc +
// 1).
alloc_family::one_more vcwkst_with_one_more(vcwkst);
slot* const allvc_arrays[] = {&ncp, &vcwkst_with_one_more, &colbf, &vcdim, &vcmult, &vcpgch, &smnd, &vcbseq};

// Position of an element by the position rule, after checking the number
// against the tables and the argument count against its limit.
std::int64_t element_position(std::string_view caller, std::int32_t number, const array<std::int32_t>& nind,
                              const array<std::int64_t>& mult, std::int32_t most_arguments,
                              std::span<const std::int32_t> argarray)
{
    // The number indexes both nind and mult, so the smaller of the two sizes is the limit.
    if (number < 1 || number > std::min(nind.size(), mult.size()))
        internal_error(caller, "E-Number " + std::to_string(number) + " is outside its table");
    const std::int32_t n = nind(number);
    // argarray may be longer than n, in which case the surplus values are ignored; a shorter one
    // is refused before any value is read.
    if (n < 0 || n > most_arguments || n > static_cast<std::int32_t>(argarray.size()))
        internal_error(caller, "E-Number of arguments " + std::to_string(n) + " is not supported");
    // Without arguments there is a single element, and argarray may be empty, so its first value
    // must not be read.
    if (n == 0) return 1;
    // The first argument counts with a step of 1, which is not looked up in mult. For dimensions 3
    // by 4, mult(number, 2) is 3, and arguments (2, 3) give 2 + (3 - 1) * 3 = 8. The caller must
    // pass values within the range of each argument.
    std::int64_t position = argarray[0];
    for (std::int32_t i = 2; i <= n; ++i)
        position += (static_cast<std::int64_t>(argarray[static_cast<std::size_t>(i - 1)]) - 1) * mult(number, i);
    return position;
}

}  // namespace

void krkxalcs(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    // desval is passed as both the desired and the minimum size, so no smaller capacity is
    // acceptable.
    alloc_family::grow(member{"KRKXALCS", errmes.full()}, krkxalcs_arrays, mmncs, action, desval, desval,
                       alloc_family::without_fallback);
}

// The third parameter is unnamed because it has no effect here: the minimum is desval itself, as
// in krkxalcs.
void kralcs(std::string_view action, std::int32_t desval, std::int32_t, platform::ftext& errmes)
{
    // The old capacity must be saved before krkxalcs changes mmncs, because the three arrays of
    // kralcs still have the old length at that point.
    std::int32_t oldval = mmncs;
    krkxalcs(action, desval, errmes);
    // The same growth on the three arrays of its own, from the old capacity
    // to the one krkxalcs has set.
    alloc_family::grow(member{"KRALCS", errmes.full()}, kralcs_arrays, oldval, action, mmncs, mmncs,
                       alloc_family::without_fallback);
}

void allcs(std::int32_t n1, platform::ftext& errmes)
{
    // This call comes first because it sets mmncs, the size at which the group below is allocated.
    krkxalcs("p", n1, errmes);
    alloc_family::allocate_group(member{"ALLCS ", errmes.full()}, allcs_arrays, mmncs);
    // -1 cannot be an element count, so an entry not yet set differs from a true size of 0.
    std::ranges::fill(cssize.values(), -1);
}

void krkxalvc(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    alloc_family::reallocate(member{"KRKXALVC", errmes.full()}, krkxalvc_arrays, mmnvc, action, desval);
}

void kralvc(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    // The first level must be done first: it settles mmnvc, which the second level then takes as
    // its size.
    krkxalvc(action, desval, errmes);
    alloc_family::remake_second_level(member{"KRALVC", errmes.full()}, kralvc_arrays, action, mmnvc);
}

void allvc(std::int32_t n1, platform::ftext& errmes)
{
    // setupvcwkst depends on both steps: vcstat comes from this call, vcwkst from the group
    // allocated after it at the resulting mmnvc.
    krkxalvc("p", n1, errmes);
    alloc_family::allocate_group(member{"ALLVC ", errmes.full()}, allvc_arrays, mmnvc);
}

void csarrpos(std::int32_t thiscsno, std::span<const std::int32_t> argarray, std::int64_t& arrposition,
              platform::ftext&)
{
    arrposition = element_position("CSARRPOS", thiscsno, csnind, csmult, max_arguments, argarray);
}

void vcarrpos(std::int32_t thisvcno, std::span<const std::int32_t> argarray, std::int64_t& arrposition,
              platform::ftext&)
{
    // The limit is 7 although vcmult has 11 columns, so a variable with 8 or more arguments ends
    // in the error stop.
    arrposition = element_position("VCARRPOS", thisvcno, vcnind, vcmult, max_vcarrpos_arguments, argarray);
}

void setupvcwkst(platform::ftext& errmes)
{
    // The comparison with vcwkst uses >= because the entry numvc + 1 is written at the end. Even
    // with numvc 0 the array needs one entry.
    if (numvc < 0 || numvc >= vcwkst.size() || numvc > vcstat.size())
        internal_error("SETUPVCWKST", "E-Number of variables " + std::to_string(numvc) +
                                                       " is outside the variable tables");
    // Positions are 4-byte values: the total, plus 1, must stay within them.
    std::int64_t top = 0;
    for (std::int32_t v = 1; v <= numvc; ++v) {
        const char status = vcstat(v);
        if (status != 'b' && status != 'c' && status != 'B') {
            // Real starts count from 1, so 0 cannot be mistaken for a position. The variable adds
            // nothing to top.
            vcwkst(v) = 0;
            continue;
        }
        std::int64_t size = 0;
        kxcvsizi8("vc", v, size, errmes);
        // With sizes 6 and 4 and a skipped variable between them, the starts are 1, 0 and 7, and
        // the closing entry is 11.
        vcwkst(v) = static_cast<std::int32_t>(top + 1);
        top += size;
        // The test is on top + 1 because that value is stored next, as a start or as the closing
        // entry; the largest total accepted is 2147483646.
        if (top + 1 > INT32_MAX) kxtarsz_refuse("Variable work vector", errmes);
    }
    // One past the last element in use, so the total length is this entry minus 1. It is 1 when no
    // variable was laid out.
    vcwkst(numvc + 1) = static_cast<std::int32_t>(top + 1);
}

}  // namespace krkxcom1
