// TEMPORARY stand-ins until the routines land.
#include "ravlin/pending_readers.h"

#include "core/termination.h"

namespace {
// Puts the text in the caller's errmes first, so both termination calls report the same words:
// rdssl4 gives "E-rdssl4 is not built yet".
[[noreturn]] void pending(std::string_view name, platform::ftext& errmes)
{
    errmes = "E-" + std::string(name) + " is not built yet";
    termination::error_stop("RAVLIN", errmes.full(), termination::et_message);
    // Has to be the last call and must not come back: the function is marked noreturn, so running
    // off its end would be undefined behaviour.
    termination::zqstop(errmes);
}
}  // namespace

// Parameters stay unnamed because errmes alone is used: no span is read, no output is set and
// control does not go back to the caller. The types must match the header's one for one, or this
// defines a separate overload and callers fail to link.
void rdssl4(std::int32_t, std::string_view, std::string_view, bool, std::int32_t, std::int32_t,
            std::span<const std::int32_t>, std::span<const char>, std::int32_t, std::int32_t,
            std::span<const std::int32_t>, std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>, std::int32_t,
            std::span<const std::int32_t>, std::string_view, std::string_view, std::span<const std::int32_t>,
            std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>, std::int32_t,
            std::span<const std::int32_t>, std::span<const std::int32_t>, std::int32_t, std::span<const std::int32_t>,
            std::int32_t, std::string_view, std::int32_t, std::string_view, std::span<float>, fspan, std::int32_t,
            std::int32_t&, std::int32_t, std::int32_t, std::string_view, std::span<char>, ispan, ispan, std::int32_t&,
            std::int32_t, std::string_view, std::int32_t, std::int32_t, std::int32_t, ispan, ispan, std::int32_t,
            std::int32_t&, bool, std::string_view, std::int32_t, std::span<const char>, platform::ftext& errmes)
{
    pending("rdssl4", errmes);
}
