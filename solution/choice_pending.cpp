// Stand-ins for the pickers of the variable choice until the routines they
// call are in the tree: each stops the run as an internal error.
#include "solution/chfew.h"
#include "solution/chsome.h"
#include "solution/chssl.h"

#include "core/termination.h"

namespace {

// Common end of the four routines below. The message is put in errmes first because error_stop
// takes its text from there, together with the name of the routine that was called.
void pending(std::string_view routine, platform::ftext& errmes)
{
    errmes = "E-Routine not built yet";
    termination::error_stop(routine, errmes.full(), termination::et_internal);
}

}  // namespace

// The parameters are unnamed because none but doneok and errmes is used: the selection vectors,
// the order list and its counter stay as the caller passed them.
void chfew(std::int32_t, std::span<const platform::ftext>, std::span<const std::int32_t>, std::span<const std::int32_t>,
           std::span<const std::int32_t>, std::span<std::int32_t>, std::int32_t, std::span<char>, std::int32_t,
           std::span<char>, std::string_view, std::string_view, std::int32_t, bool, std::int32_t,
           std::span<std::int32_t>, std::int32_t&, std::int32_t, bool& doneok, platform::ftext& errmes)
{
    // Set before the stop, so the result already reads as not done when pending is entered.
    doneok = false;
    pending("CHFEW", errmes);
}

// Behaves like chfew: nothing is asked, no component is marked in the subset and no count is
// changed.
void chsome(std::string_view, std::string_view, std::int32_t, std::span<const platform::ftext>,
            std::span<const std::int32_t>, std::span<const std::int32_t>, std::span<const std::int32_t>, std::int32_t,
            std::int32_t, std::span<const std::int32_t>, std::int32_t, std::span<char>, std::int32_t, std::span<char>,
            std::int32_t, std::span<std::int32_t>, std::int32_t, std::string_view, std::int32_t,
            std::span<std::int32_t>, bool& doneok, platform::ftext& errmes)
{
    // The flag has to be written ahead of pending, which knows only the routine name and errmes.
    doneok = false;
    pending("CHSOME", errmes);
}

// Reports through quit, as it has no doneok. The counts and lists it takes by reference or span
// are not written, so they hold whatever the caller had in them.
void chssl(std::int32_t, std::span<const std::int32_t>, std::span<const platform::ftext>, std::span<const std::int32_t>,
           std::int32_t, std::span<const std::int32_t>, std::int32_t, std::int32_t, std::span<char>, std::string_view,
           std::string_view, bool& quit, std::int32_t&, std::span<std::int32_t>, std::int32_t, std::string_view,
           std::span<std::int32_t>, std::int32_t&, std::int32_t, std::int32_t, std::span<char>, std::int32_t, bool,
           std::int32_t, std::int32_t, std::span<const platform::ftext>, std::int32_t, std::span<const std::int32_t>,
           std::int32_t, std::span<const std::int32_t>, bool, std::int32_t, std::span<std::int32_t>, std::int32_t&,
           bool, std::span<const std::int32_t>, std::span<const char>, std::span<const char>,
           std::span<const std::int32_t>, std::int32_t, std::span<const platform::ftext>, std::int32_t, std::int32_t,
           std::span<const std::int32_t>, std::span<const std::int32_t>, std::span<const std::int32_t>,
           std::span<const std::int32_t>, std::int32_t, std::int32_t, std::span<const std::int32_t>,
           platform::ftext& errmes)
{
    // Here true is the value that means no finished pick, the reverse of doneok in the two
    // routines above.
    quit = true;
    pending("CHSSL", errmes);
}

// Has no result flag, so errmes and the stop are its only effects.
void chhlp(std::string_view, std::int32_t, std::string_view, std::string_view, std::int32_t,
           std::span<const platform::ftext>, platform::ftext& errmes)
{
    pending("CHHLP", errmes);
}
