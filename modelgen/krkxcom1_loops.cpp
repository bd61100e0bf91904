// Loop-index group tables, the pool csrig, and two lookups over the loop
// records: the loop that encloses a group, and whether a name is the index
// of an open loop.
#include "modelgen/krkxcom1.h"

#include <algorithm>
#include <string>

#include "core/zq_checks.h"
#include "modelgen/alloc_family.h"

namespace krkxcom1 {

namespace {

using alloc_family::member;
using alloc_family::slot;

// Shares the capacity mmnig with kralig_arrays, but doig and igdone stand only in this list.
// Growth through kralig therefore does not touch these two.
slot* const allig_arrays[] = {&ncsrig, &igtp, &doig, &igpostsim, &iglno, &igcno, &igkrn, &igdone};
slot* const kralig_arrays[] = {&igtp,   &iglno,  &igsc,   &igec,     &igpostsim, &igkrn,     &igcno,    &ncsrig,
                               &igsyer, &igsmer, &igiskw, &igendlno, &igendcno,  &igslineqn, &igelineqn};
slot* const csrig_pool[] = {&csrig};

// Names are compared at this width, so two names that differ only from the 13th character on count
// as equal.
constexpr std::size_t index_name_length = 12;

// The first 12 characters of a name, padded with blanks.
std::string index_name(std::string_view name)
{
    std::string s(name.substr(0, std::min(name.size(), index_name_length)));
    // Pads a short name to the full width: "i" becomes "i" and 11 blanks, the form in which both
    // sides of a comparison arrive.
    s.resize(index_name_length, ' ');
    return s;
}

}  // namespace

void allig(std::int32_t n1, platform::ftext& errmes)
{
    alloc_family::allocate_once(member{"ALLIG", errmes.full()}, allig_arrays, mmnig, n1);
    // Only igdone gets a start value, and only once its new storage exists.
    std::ranges::fill(igdone.values(), 0);
}

void kralig(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes)
{
    alloc_family::grow(member{"KRALIG", errmes.full()}, kralig_arrays, mmnig, action, desval, minval,
                       alloc_family::plain);
}

void allrig(std::int32_t n1, platform::ftext& errmes)
{
    // csrig has a capacity of its own, dcsrig, independent of the group count mmnig.
    alloc_family::allocate_once(member{"ALLRIG", errmes.full()}, csrig_pool, dcsrig, n1);
}

void kracrg(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes)
{
    alloc_family::grow(member{"KRACRG", errmes.full()}, csrig_pool, dcsrig, action, desval, minval,
                       alloc_family::plain);
}

// Returns the start group of the first recorded loop that strictly encloses igno, or igno itself
// when there is none. With loops 2 to 9 and 4 to 7, group 5 gives 2, the outer loop, while groups
// 2 and 9 give themselves because the ends do not count as inside.
std::int32_t enclosing_loop_start_igno(std::int32_t igno)
{
    // Bounded by the array as well as by the count; a negative count means no records.
    const std::int32_t last = std::clamp(numloopig, 0, static_cast<std::int32_t>(loopigarray.size()));
    for (std::int32_t k = 0; k < last; ++k) {
        const tploopig& r = loopigarray[static_cast<std::size_t>(k)];
        if (r.beginendtype != 'b') continue;
        // Relies on the begin records standing in ascending order of igno: once one starts after
        // igno, no later one can enclose it.
        if (r.igno > igno) return igno;
        if (r.igno < igno && igno < r.matchingigno) return r.igno;
    }
    return igno;
}

void indexisloopindex2(std::string_view thisindexname, std::int32_t mmnin, std::span<const platform::ftext> innam,
                       bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber,
                       std::int32_t& loopnumber, platform::ftext& errmes)
{
    // Set before the search, so a name that is not found leaves false and three times -1.
    isloopindex = false;
    indexnumber = setnumber = loopnumber = -1;
    const std::string wanted = index_name(thisindexname);
    const std::int32_t names = std::min(mmnin, static_cast<std::int32_t>(innam.size()));
    const std::int32_t last = std::clamp(toploopigstack, 0, static_cast<std::int32_t>(loopigstack.size()));
    // Searches from the bottom of the stack, so if two open loops use the same index name, the one
    // at the lower position is reported. Positions count from 1.
    for (std::int32_t i = 1; i <= last; ++i) {
        const tploopig& r = loopigstack[static_cast<std::size_t>(i - 1)];
        const std::int32_t k = r.indexnumber;
        // r.indexnumber counts from 1 into innam. A number outside the names passed in is skipped
        // before it can be used as a subscript; with mmnin at 0 or below, every record is skipped.
        if (k < 1 || k > names) continue;
        bool equal = false;
        iccheq(wanted, index_name(innam[static_cast<std::size_t>(k - 1)].full()), equal, errmes);
        if (!equal) continue;
        isloopindex = true;
        indexnumber = k;
        setnumber = r.setnumber;
        loopnumber = i;
        return;
    }
}

void indexisloopindex(std::string_view thisindexname, std::int32_t mmnin, std::span<const platform::ftext> innam,
                      bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber, platform::ftext& errmes)
{
    // Takes the stack position, which this shorter form does not hand back to its caller.
    std::int32_t loopnumber = 0;
    indexisloopindex2(thisindexname, mmnin, innam, isloopindex, indexnumber, setnumber, loopnumber, errmes);
}

}  // namespace krkxcom1
