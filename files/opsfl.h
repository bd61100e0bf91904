// Opening a file by a name that the user types (or that the caller knows):
// an optional default that a carriage return accepts, an optional suffix
// appended unless the name already ends with it, and on a failed open a stop
// (an essential file, or batch mode) or the question whether to try another
// name.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// unit from the unit table; knownm: name is given and no prompt is made;
// status and ftype are the opener's words; appsuf: append suffix; offdef:
// offer defnm (without the suffix when appsuf); dsrecl/acrecl the record
// lengths of the opener; usnam/lusnam the full name opened and its length;
// ftfail: a failure to open is fatal.
void opsfl(std::int32_t unit, bool knownm, std::string_view name, std::string_view status, std::string_view ftype,
           bool appsuf, std::string_view suffix, bool offdef, std::string_view defnm, std::int32_t dsrecl,
           std::int32_t& acrecl, platform::ftext& usnam, std::int32_t& lusnam, bool ftfail, bool& openok,
           platform::ftext& errmes);

// Asks for a name without suffix and appends suffix; fname receives the full name.
void opapps(std::int32_t unit, std::string_view status, std::string_view ftype, std::string_view suffix,
            platform::ftext& fname, bool& openok, platform::ftext& errmes);

// Asks for the full name; fname receives it.
void opfile(std::int32_t unit, std::string_view status, std::string_view ftype, platform::ftext& fname,
            bool& openok, platform::ftext& errmes);
