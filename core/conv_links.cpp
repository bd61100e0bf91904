/*
 * Thin adapters that forward to the platform layer and the termination flag and hand back plain
 * values, keeping no state of their own.
 */
#include "core/conv_links.h"

#include <climits>

#include "core/termination_seams.h"

#include "platform/clock.h"
#include "platform/units.h"

namespace conv_links {

bool zqistp() { return termination_seams::zqistp(); }

bool unit_connected(std::int32_t unit, std::string& name)
{
    platform::units::unit_info info;
    const bool opened = platform::units::inquire(unit, info) == platform::units::ios_ok && info.opened;
    // A failed inquiry counts as not connected and clears any earlier name.
    name = opened ? info.name : std::string();
    return opened;
}

civil_time local_now()
{
    const platform::clock::local_time now = platform::clock::now();
    return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

void sleep_seconds(std::int64_t seconds)
{
    // Clamped before the narrowing cast: 3000000000 becomes 2147483647, where a bare cast would
    // turn it negative.
    platform::clock::sleep_seconds(static_cast<int>(seconds > INT32_MAX ? INT32_MAX : seconds));
}

}  // namespace conv_links
