// Set-expression state of the base module: its stacks and per-set arrays,
// their allocation and growth, the operator codes, and the four headers that
// carry the per-set information on header-array files.
#include "modelgen/kxbas1.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "files/har_services.h"
#include "platform/process_end.h"

using termination::internal_error;

namespace kxbas1 {

// These four stacks share the capacity dimsetexpstack, the two element stacks share
// dimsetexpeltstack and the two operator stacks share dimsetexpopstack. Arrays that share a
// capacity must be allocated and grown together, or the one number would no longer be true of each
// of them.
array<std::int32_t> setexpstartstack, setexpsizestack, setexpstposstack, setexpendposstack;
std::int32_t dimsetexpstack = 0, topsetexpstack = 0;
text_array setexpeltstack(12), setexplongeltstack(40);
std::int32_t dimsetexpeltstack = 0, topsetexpeltstack = 0;
array<char> setexpopstack;
array<std::int32_t> setexpopposstack;
std::int32_t dimsetexpopstack = 0, topsetexpopstack = 0;
array<std::int32_t> ntermssetexp, setexparray, numsetsingleton;
text_array setsingletonarray(12);
// The four per-set arrays have a capacity each, because each is allocated and grown by its own
// routine.
std::int32_t dimntermssetexp = 0, dimsetexparray = 0, dimnumsetsingleton = 0, dimsetsingletonarray = 0;

namespace {

using alloc_family::member;
using alloc_family::slot;

// The arrays of a group share one capacity. The first one listed also stands for the whole group
// when grow_group tests whether it is allocated.
slot* const integer_stacks[] = {&setexpstartstack, &setexpsizestack, &setexpstposstack, &setexpendposstack};
slot* const element_stacks[] = {&setexpeltstack, &setexplongeltstack};
slot* const operator_stacks[] = {&setexpopstack, &setexpopposstack};

// Must equal the width given to setsingletonarray above: the texts copied to and from the SSGA
// header are built with this length.
constexpr std::int32_t singleton_length = 12;

// One grow operation: the group must be allocated (else `missing`), newsize
// above the capacity (or not below it, where equal is accepted).
void grow_group(std::string_view caller, alloc_family::group arrays, std::int32_t& capacity, std::int32_t newsize,
                std::string_view missing, bool equal_accepted, platform::ftext& errmes)
{
    // Only the first array is tested. That is enough because a group is allocated by one call and
    // released as a whole in reset_set_expressions.
    if (!arrays[0]->allocated()) internal_error(caller, missing);
    // With a capacity of 100, a newsize of 99 stops the run in either case, while 100 passes only
    // where equal_accepted is true.
    if (newsize < capacity || (newsize == capacity && !equal_accepted))
        internal_error(caller, "E-Expect to be increasing size");
    alloc_family::grow(member{caller, errmes.full()}, arrays, capacity, "d", newsize, newsize,
                       alloc_family::without_fallback);
}

void allocate_one(std::string_view caller, slot& a, std::int32_t& capacity, std::int32_t n, platform::ftext& errmes)
{
    // Wraps the single array as a group of one, so that it goes through the same allocation code
    // as the stacks.
    slot* const arrays[] = {&a};
    alloc_family::allocate_once(member{caller, errmes.full()}, arrays, capacity, n);
}

void grow_one(std::string_view caller, slot& a, std::int32_t& capacity, std::int32_t newsize, std::string_view missing,
              bool equal_accepted, platform::ftext& errmes)
{
    slot* const arrays[] = {&a};
    grow_group(caller, arrays, capacity, newsize, missing, equal_accepted, errmes);
}

// The order is the encoding: the operator at index p has the code -(p + 1), so '(' is -1 and '\\'
// is -7. Moving an entry changes the codes in both directions, and a change in their number also
// needs the range test in kxsetopaschar changed.
constexpr std::array<char, 7> operators = {'(', ')', 'u', 'i', '+', '-', '\\'};

[[noreturn]] void refuse_file(std::string_view message)
{
    // Used for bad file contents, where internal_error serves wrong calls. The end_process call
    // after the error stop makes sure that control does not come back to the caller, which goes on
    // as if the data were good.
    termination::error_stop("KXRDSETEXPINFO", message, termination::et_message);
    platform::end_process(1);
}

// Sum of the first numst counts, which the file gave: none negative, the
// sum within 4 bytes.
std::int32_t checked_total(std::string_view header, const array<std::int32_t>& counts, std::int32_t numst)
{
    // Summed in 8 bytes so that the total cannot wrap before it is tested. Two counts of
    // 2000000000 give 4000000000, which is then refused; in 4 bytes the sum would have overflowed.
    std::int64_t total = 0;
    for (std::int32_t s = 1; s <= numst; ++s) {
        if (counts(s) < 0) refuse_file("E-Header " + std::string(header) + " holds a negative count");
        total += counts(s);
    }
    if (total > INT32_MAX)
        refuse_file("E-The counts of header " + std::string(header) + " add up to more than 2147483647");
    return static_cast<std::int32_t>(total);
}

// The count arrays must hold numst entries.
void check_sets(std::string_view caller, std::int32_t numst, std::string_view header)
{
    // Both count arrays are tested because the same numst indexes each of them. Zero sets are
    // accepted.
    if (numst < 0 || numst > ntermssetexp.size() || numst > numsetsingleton.size())
        internal_error(caller, "E-" + std::to_string(numst) + " sets do not fit the count arrays of " +
                                                std::string(header));
}

std::vector<platform::ftext> singleton_texts(std::int32_t n)
{
    // The result has n entries whatever the size of setsingletonarray; entries past the end of
    // that array keep their initial text. The array counts from 1 and the vector from 0, hence the
    // i - 1 below.
    std::vector<platform::ftext> texts(static_cast<std::size_t>(n), platform::ftext(singleton_length));
    for (std::int32_t i = 1; i <= std::min(n, setsingletonarray.size()); ++i)
        texts[static_cast<std::size_t>(i - 1)] = setsingletonarray(i);
    return texts;
}

}  // namespace

void kxasetexpstack(bool uselowvalues, platform::ftext& errmes)
{
    // With low values each stack starts with room for 2 entries, so a third one already needs a
    // grow call. The top counters are not touched here.
    dimsetexpstack = uselowvalues ? 2 : 100;
    dimsetexpeltstack = uselowvalues ? 2 : 20000;
    dimsetexpopstack = uselowvalues ? 2 : 100;
    const member m{"KXASetExpStack", errmes.full()};
    alloc_family::allocate_group(m, integer_stacks, dimsetexpstack);
    alloc_family::allocate_group(m, element_stacks, dimsetexpeltstack);
    alloc_family::allocate_group(m, operator_stacks, dimsetexpopstack);
}

void kxrasetexpstack(std::int32_t newsize, platform::ftext& errmes)
{
    // The new size must be above the present capacity; asking for the same size again stops the
    // run. The same holds for the element and operator stacks below.
    grow_group("KXRASetExpStack", integer_stacks, dimsetexpstack, newsize, "E-Expect already allocated", false,
               errmes);
}

void kxrasetexpeltstack(std::int32_t newsize, platform::ftext& errmes)
{
    grow_group("KXRASetExpEltStack", element_stacks, dimsetexpeltstack, newsize, "E-Expect already allocated",
               false, errmes);
}

void kxrasetexpopstack(std::int32_t newsize, platform::ftext& errmes)
{
    grow_group("KXRASetExpOpStack", operator_stacks, dimsetexpopstack, newsize, "E-Expect already allocated", false,
               errmes);
}

void kxantermssetexp(std::int32_t dimarray, platform::ftext& errmes)
{
    allocate_one("KXANTermsSetEx", ntermssetexp, dimntermssetexp, dimarray, errmes);
}

void kxanumsetsingleton(std::int32_t dimarray, platform::ftext& errmes)
{
    allocate_one("KXANumSetSingleton", numsetsingleton, dimnumsetsingleton, dimarray, errmes);
}

void kxasetexparray(std::int32_t dimarray, platform::ftext& errmes)
{
    allocate_one("KXASetExpArray", setexparray, dimsetexparray, dimarray, errmes);
}

void kxasetsingletonarray(std::int32_t dimarray, platform::ftext& errmes)
{
    allocate_one("KXASetSingletonArray", setsingletonarray, dimsetsingletonarray, dimarray, errmes);
}

void kxantermnsing(std::int32_t dimarray, platform::ftext& errmes)
{
    // Both arrays hold one entry per set and are indexed by the same set number, so they get the
    // same size.
    kxantermssetexp(dimarray, errmes);
    kxanumsetsingleton(dimarray, errmes);
}

void kxrantermssetexp(std::int32_t newsize, platform::ftext& errmes)
{
    grow_one("KXRANTermsSetExp", ntermssetexp, dimntermssetexp, newsize, "E-Expect NTermsSetExp to be allocated",
             false, errmes);
}

void kxranumsetsingleton(std::int32_t newsize, platform::ftext& errmes)
{
    // Unlike the growth of NTermsSetExp, a newsize equal to the capacity is accepted here.
    grow_one("KXRANumSetSingleton", numsetsingleton, dimnumsetsingleton, newsize,
             "E-Expect NumSetSingleton to be allocated", true, errmes);
}

void kxrasetexparray(std::int32_t newsize, platform::ftext& errmes)
{
    grow_one("KXRASetExpArray", setexparray, dimsetexparray, newsize, "E-Expect SetExpArray to be allocated", false,
             errmes);
}

void kxrasetsingletonarray(std::int32_t newsize, platform::ftext& errmes)
{
    grow_one("KXRASetSingletonArray", setsingletonarray, dimsetsingletonarray, newsize,
             "E-Expect SetSingletonArray to be allocated", true, errmes);
}

void kxrantermnsing(std::int32_t newsize, platform::ftext& errmes)
{
    // The stricter routine goes first: with both arrays at 50, a newsize of 50 stops the run here,
    // although kxranumsetsingleton would have accepted it.
    kxrantermssetexp(newsize, errmes);
    kxranumsetsingleton(newsize, errmes);
}

void kxwrsetexpinfo(std::int32_t numst, std::int32_t outunit, platform::ftext& errmes)
{
    // The headers carry no totals of their own. The length of SXPA is the sum of the NTSE counts
    // and that of SSGA the sum of the NSSG counts, and kxrdsetexpinfo works them out again in the
    // same way.
    check_sets("KXWRSETEXPINFO", numst, "NTSE");
    har_services::putim(outunit, "NTSE", ntermssetexp.values(), dimntermssetexp, 1, numst, 1, "NTermsSetExp",
                        errmes);
    std::int32_t terms = 0;
    inttot(dimntermssetexp, numst, ntermssetexp.values(), terms, errmes);
    // Keeps the write below inside SetExpArray. Counts of 3, 0 and 2 give 5 terms, so entries 1 to
    // 5 are written and at least 5 must exist.
    if (terms < 0 || terms > setexparray.size())
        internal_error("KXWRSETEXPINFO", "E-The terms of the sets do not fit SetExpArray");
    har_services::putim(outunit, "SXPA", setexparray.values(), dimsetexparray, 1, terms, 1, "SetExpArray", errmes);
    har_services::putim(outunit, "NSSG", numsetsingleton.values(), dimnumsetsingleton, 1, numst, 1,
                        "NumSetSingleton", errmes);
    std::int32_t singletons = 0;
    inttot(dimnumsetsingleton, numst, numsetsingleton.values(), singletons, errmes);
    if (singletons < 0 || singletons > setsingletonarray.size())
        internal_error("KXWRSETEXPINFO", "E-The singletons of the sets do not fit SetSingletonArray");
    // The whole array is copied, not just the used singletons, because dimsetsingletonarray is
    // passed as the dimension of texts.
    const auto texts = singleton_texts(setsingletonarray.size());
    har_services::putcv(outunit, "SSGA", texts, dimsetsingletonarray, 1, singletons, singleton_length,
                        "SetSingletonArray", errmes);
}

void kxrdsetexpinfo(std::int32_t numst, std::int32_t readunit, platform::ftext& errmes)
{
    // The two count arrays must already be allocated for numst sets. The other two arrays are
    // allocated in this routine, once their lengths are known from the counts.
    if (numst < 0 || numst > ntermssetexp.size() || numst > numsetsingleton.size())
        refuse_file("E-" + std::to_string(numst) + " sets do not fit the count arrays of header NTSE");
    // A file without NTSE is not an error: each set gets zero terms and zero singletons, and the
    // two data arrays are still allocated, with one entry each, so that later code finds them
    // present.
    if (!har_services::file_has_header(readunit, "NTSE")) {
        for (std::int32_t s = 1; s <= numst; ++s) ntermssetexp(s) = numsetsingleton(s) = 0;
        kxasetexparray(1, errmes);
        kxasetsingletonarray(1, errmes);
        return;
    }
    platform::ftext lname(70);
    har_services::getimc(readunit, "NTSE", ntermssetexp.values(), dimntermssetexp, 1, numst, 1, lname, errmes);
    // The counts come from the file, so they are checked before their sum is used as an allocation
    // size and as the upper bound of the next read.
    const std::int32_t terms = checked_total("NTSE", ntermssetexp, numst);
    // At least one entry is allocated even when there are no terms. The read below then covers the
    // empty range 1 to 0.
    kxasetexparray(std::max(terms, 1), errmes);
    har_services::getimc(readunit, "SXPA", setexparray.values(), dimsetexparray, 1, terms, 1, lname, errmes);
    har_services::getimc(readunit, "NSSG", numsetsingleton.values(), dimnumsetsingleton, 1, numst, 1, lname, errmes);
    const std::int32_t singletons = checked_total("NSSG", numsetsingleton, numst);
    kxasetsingletonarray(std::max(singletons, 1), errmes);
    // getcvc fills these separate texts, not the array itself, so the loop at the end has to copy
    // them back. They are sized by the capacity that kxasetsingletonarray has just set.
    auto texts = singleton_texts(dimsetsingletonarray);
    har_services::getcvc(readunit, "SSGA", texts, dimsetsingletonarray, 1, singletons, singleton_length, lname,
                         errmes);
    for (std::int32_t i = 1; i <= dimsetsingletonarray; ++i)
        setsingletonarray.set(i, texts[static_cast<std::size_t>(i - 1)].full());
}

std::int32_t kxsetopasint(char thisop, platform::ftext&)
{
    const auto at = std::ranges::find(operators, thisop);
    if (at == operators.end()) internal_error("KXSetOpAsInt", std::string("E-Unexpected ThisOp:") + thisop);
    // '+' is at index 4 and gives -5. The codes are all negative, which keeps them apart from
    // integers of zero and above.
    return -static_cast<std::int32_t>(at - operators.begin()) - 1;
}

char kxsetopaschar(std::int32_t thisopint, platform::ftext&)
{
    if (thisopint < -7 || thisopint > -1) internal_error("KXSetOpAsChar", "E-Unexpected ThisOpInt");
    // The inverse of kxsetopasint: -5 gives index 4, which is '+'. The range test above keeps the
    // index within the 7 operators.
    return operators[static_cast<std::size_t>(-thisopint - 1)];
}

bool kxintissetop(std::int32_t thisint, char& intasopchar, platform::ftext& errmes)
{
    if (thisint >= -19 && thisint <= -1) {
        intasopchar = kxsetopaschar(thisint, errmes);
        return true;
    }
    // Zero, positive numbers and numbers below -19 are not operators; the character is then set to
    // a blank, so the caller does not keep an old one.
    intasopchar = ' ';
    return false;
}

void reset_set_expressions()
{
    // Each array declared at the top of the namespace must be listed here. The capacities and tops
    // are zeroed along with the release, since a capacity left over from a released array would
    // mislead the next size check.
    for (slot* a : std::initializer_list<slot*>{&setexpstartstack, &setexpsizestack, &setexpstposstack,
                                                &setexpendposstack, &setexpeltstack, &setexplongeltstack,
                                                &setexpopstack, &setexpopposstack, &ntermssetexp, &setexparray,
                                                &numsetsingleton, &setsingletonarray})
        a->release();
    dimsetexpstack = topsetexpstack = dimsetexpeltstack = topsetexpeltstack = 0;
    dimsetexpopstack = topsetexpopstack = 0;
    dimntermssetexp = dimsetexparray = dimnumsetsingleton = dimsetsingletonarray = 0;
}

}  // namespace kxbas1
