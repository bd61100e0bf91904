// Set and subset tables: the growing members kralst and kralss, their front
// ends allst and allss, and the post-simulation test of a set.
#include "modelgen/krkxcom1.h"

#include <string>

#include "core/termination.h"
#include "modelgen/alloc_family.h"

using termination::internal_error;

namespace krkxcom1 {

namespace {

using alloc_family::member;
using alloc_family::slot;

slot* const set_table[] = {&stnam_slot, &stszub, &stnamedby, &stszst, &stadd,  &stelst, &stszcn, &stelfn, &stelhd,
                           &sttp,       &stpostsim, &stiscn, &stiecn, &stisin, &stiein, &stistm, &stlb};
slot* const set_front_end[] = {&ssz, &stist, &stelstorig};
slot* const subset_table[] = {&ssltsn, &ssbgsn, &ssenfn, &sstp, &ssenhd, &sspostsim_slot};
// Wraps ssmpst so that it alone gets the extra entry while sharing a list with ssios. The list
// keeps the address of this object, which must therefore live as long as the list.
alloc_family::one_more ssmpst_with_one_more(ssmpst);
slot* const subset_front_end[] = {&ssios, &ssmpst_with_one_more};

constexpr std::int64_t unknown_position = -9653;

}  // namespace

void kralst(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes)
{
    const auto g = alloc_family::grow(member{"KRALST", errmes.full()}, set_table, mmnst, action, desval, minval,
                                      alloc_family::with_early_return);
    // Without a change there are no new entries to mark, and those in use keep their values.
    if (!g.changed) return;
    // Marks only the entries added by this call: growing from 10 to 15 sets 11 to 15 and leaves 1
    // to 10 alone.
    for (std::int32_t i = g.oldval + 1; i <= mmnst; ++i) stnamedby(i) = 'u';
}

void allst(std::string_view action, std::int32_t n1, platform::ftext& errmes)
{
    const std::int32_t n = alloc_family::front_end_size(n1);
    // The size is passed both as the wanted and as the minimum value. The steps below then use
    // mmnst rather than n, so that they follow the capacity the table really has.
    kralst(action, n, n, errmes);
    alloc_family::remake_own(member{"ALLST", errmes.full()}, set_front_end, action, mmnst);
    // Starts at 1, unlike the loop in kralst: all sizes are reset, including those of sets that
    // were there before.
    for (std::int32_t i = 1; i <= mmnst; ++i) ssz(i) = -1;
}

void kralss(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes)
{
    alloc_family::grow(member{"KRALSS", errmes.full()}, subset_table, mmnss, action, desval, minval,
                       alloc_family::with_early_return);
}

void allss(std::string_view action, std::int32_t n1, platform::ftext& errmes)
{
    const std::int32_t n = alloc_family::front_end_size(n1);
    kralss(action, n, n, errmes);
    // ssmpst holds one entry more than the table, left unset.
    alloc_family::remake_own(member{"ALLSS", errmes.full()}, subset_front_end, action, mmnss);
    // Runs to mmnss only, which is why the last entry of ssmpst keeps no defined value. Entries
    // are overwritten from 1 on at each call.
    for (std::int32_t i = 1; i <= mmnss; ++i) ssios(i) = ssmpst(i) = unknown_position;
}

bool stispostsim(std::int32_t setno, platform::ftext& errmes)
{
    // Tests the capacity and the real length of stpostsim before the read, so a table that is not
    // allocated yet also ends here.
    if (setno < 1 || setno > mmnst || setno > stpostsim.size())
        internal_error("STIsPostsim", "E-Set number " + std::to_string(setno) +
                                                       " is outside the set table");
    const char c = stpostsim(setno);
    if (c == 'y') return true;
    if (c == 'n') return false;
    // Reached for any character besides 'y' and 'n'. The text goes into errmes first, so the
    // caller's message and the one reported are the same.
    errmes = "E-Unexpected STPOSTSIM for small set: " + std::string(1, c);
    internal_error("STIsPostsim", errmes.full());
}

}  // namespace krkxcom1
