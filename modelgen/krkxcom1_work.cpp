// Work arrays of the simulation program: the value vector of one coefficient,
// the work string and the 8-byte copy of the set addresses.
#include "modelgen/krkxcom1.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/termination.h"
#include "modelgen/alloc_family.h"
#include "modelgen/kxbas1.h"
#include "modelgen/kxcvsiz.h"
#include "platform/fp_flags.h"
#include "platform/process_end.h"

using termination::internal_error;

namespace krkxcom1 {

namespace {

constexpr std::string_view all1qrvec_name = "ALL1QRVec";

// Ends the process with status 1 even if error_stop comes back, so the callers need no code for a
// failed allocation or release.
[[noreturn]] void stop_vector(std::int32_t error_type, std::int32_t status, platform::ftext& errmes)
{
    termination::error_stop(all1qrvec_name, errmes.full(), error_type, status);
    platform::end_process(1);
}

// The holder of coefficient c's value vector that its type selects; null
// for "s" and any other type.
alloc_family::slot* selected_vector(std::int32_t c)
{
    switch (cstp(c)) {
    // The two vectors have different types, so one is cast to the base slot to give the
    // conditional a common type. usedoublec must not change while a vector is held: the release
    // would then pick the other one.
    case 'r': return kxbas1::usedoublec ? static_cast<alloc_family::slot*>(&qrdoublevectargetarr(c).vector)
                                        : &qrsinglevectargetarr(c).vector;
    case 'i': return &qrintvectargetarr(c).vector;
    case 's': return &qrcharvectargetarr(c).vector;
    default: return nullptr;
    }
}

// Every element of the real or integer vector of c set to incfrl.
void fill_vector(std::int32_t c)
{
    // One single-precision value serves all types: it is converted to a 32-bit integer for 'i' and
    // widened for 8-byte reals. Type 's' is not filled.
    const float value = kxincf::incfrl;
    if (cstp(c) == 'i') {
        std::ranges::fill(qrintvectargetarr(c).vector.values(), platform::fp::to_int32(value));
    } else if (cstp(c) == 'r') {
        if (kxbas1::usedoublec)
            std::ranges::fill(qrdoublevectargetarr(c).vector.values(), static_cast<double>(value));
        else
            std::ranges::fill(qrsinglevectargetarr(c).vector.values(), value);
    }
}

void release_vector(std::int32_t c, platform::ftext& errmes)
{
    // Releasing a coefficient that holds nothing is allowed and does nothing.
    if (!csisallocated(c)) return;
    alloc_family::slot* vector = selected_vector(c);
    // Status -1 means that the type has no vector, 1 that the release failed, and 0 that it
    // worked.
    const std::int32_t status = vector == nullptr ? -1 : vector->release() ? 0 : 1;
    if (status != 0) stop_vector(termination::et_deallocate, status, errmes);
    // Cleared only after a successful release; create_vector and all1qrvec decide by this flag.
    csisallocated(c) = 0;
}

// csdim and csmult of c from its argument sets: columns beyond the last
// argument get 1 and the last argument's multiplier.
void lay_out_arguments(std::int32_t c, const std::vector<std::int32_t>& sizes)
{
    const auto n = static_cast<std::int32_t>(sizes.size());
    for (std::int32_t i = 1; i <= n; ++i) {
        csdim(c, i) = sizes[static_cast<std::size_t>(i - 1)];
        // The multiplier is the product of the sizes before this argument. Sizes 3, 4, 5 give 1,
        // 3, 12, and the columns after them repeat 12; with no arguments every column gets 1.
        csmult(c, i) = i == 1 ? 1 : csmult(c, i - 1) * csdim(c, i - 1);
    }
    for (std::int32_t i = n + 1; i <= max_arguments; ++i) {
        csdim(c, i) = 1;
        csmult(c, i) = n == 0 ? 1 : csmult(c, n);
    }
}

void create_vector(std::int32_t c, bool doinit, platform::ftext& errmes)
{
    // An existing vector is left entirely as it is: its size, argument layout and contents stay,
    // even when doinit is true.
    if (csisallocated(c)) return;
    std::int64_t thissize = 0;
    kxcvsizi8("cs", c, thissize, errmes);
    const char type = cstp(c);
    // Stops on unknown types first, so selected_vector cannot return null below.
    if (type != 'r' && type != 'i' && type != 's') stop_vector(termination::et_allocate, -1, errmes);
    // For type 's' nothing is allocated and neither csisallocated nor cssize is set; only the
    // argument layout is written.
    if (type != 's') {
        alloc_family::slot* vector = selected_vector(c);
        // The size is computed in 64 bits but allocated in 32. The limit of 2147483647 is tested
        // first, so the cast never sees a larger value.
        if (thissize > INT32_MAX || !vector->allocate(static_cast<std::int32_t>(thissize)))
            stop_vector(termination::et_allocate, 5014, errmes);
        if (doinit && kxincf::incflg) fill_vector(c);
        csisallocated(c) = 1;
        cssize(c) = thissize;
    }
    lay_out_arguments(c, argument_set_sizes(all1qrvec_name, "cs", c));
}

}  // namespace

void all1qrvec(std::string_view action, bool doalloc, bool doinit, std::int32_t thiscsno, platform::ftext& errmes)
{
    const std::int32_t c = thiscsno;
    // c is used as an index into all three arrays, so the shortest one sets the limit.
    if (c < 1 || c > std::min({cstp.size(), csisallocated.size(), csdim.size()}))
        internal_error(all1qrvec_name,
                                    "E-Coefficient number " + std::to_string(c) + " is outside the coefficient table");
    // The release clears the flag, so "d" needs doalloc as well: without it the check further down
    // stops the program.
    if (alloc_family::action_is(action, "d"))
        release_vector(c, errmes);
    else if (!alloc_family::action_is(action, "p"))
        internal_error(all1qrvec_name, "E-Unexpected ACTION: " + std::string(action));
    if (doalloc) {
        create_vector(c, doinit, errmes);
        return;
    }
    if (!csisallocated(c)) internal_error(all1qrvec_name, "E-Expect ThisCSNO to be allocated");
    // Refills a vector that is already allocated. Without incflg its contents stay, whatever
    // doinit says.
    if (doinit && kxincf::incflg) fill_vector(c);
}

void incsizeqrstrwork(std::int32_t newsize, platform::ftext& errmes)
{
    const alloc_family::member m{"IncSizeQRStrWork", errmes.full()};
    // The string must exist already; this routine resizes it and does not create the first one.
    if (!qrstrwork.allocated()) alloc_family::stop_deallocate(m);
    // The string keeps every character in use: a shorter one would lose some.
    if (newsize < topqrstrwork)
        internal_error("IncSizeQRStrWork", "E-New size of the work string is below its fill level");
    // Saves the characters in use before the old storage goes. With a fill level of 30 and a new
    // size of 50, 30 characters are copied back and the other 20 get no value here.
    const auto kept = qrstrwork.front_copy(topqrstrwork);
    if (!kept) alloc_family::stop_allocate(m);
    // Released before the new allocation, so the two full strings are not held at once; only the
    // saved front is held meanwhile.
    qrstrwork.release();
    if (!qrstrwork.allocate(newsize)) alloc_family::stop_allocate(m);
    dimqrstrwork = newsize;
    qrstrwork.restore_front(*kept, topqrstrwork);
}

void setupeladi8(platform::ftext& errmes)
{
    // The result is ignored, so the first call, with nothing allocated, goes through as well.
    eladi8.release();
    if (!eladi8.allocate(mmnst)) alloc_family::stop_allocate({"SetupELADI8", errmes.full()});
    // Entries beyond numst up to mmnst are allocated but get no address here.
    const std::int32_t last = std::min({numst, mmnst, stadd.size()});
    for (std::int32_t s = 1; s <= last; ++s) eladi8(s) = stadd(s);
}

void dealleladi8(platform::ftext&) { eladi8.release(); }

}  // namespace krkxcom1
