#include "solution/lists/table_checks.h"

#include <string>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "hartext/text_fields.h"

namespace table_checks {

bool position_ok(std::int64_t position, std::int64_t room, std::string_view routine, std::string_view message,
                 platform::ftext& errmes)
{
    if (position >= 1 && position <= room) return true;
    text_fields::stop_with(routine, message, termination::et_internal, errmes);
    return false;
}

bool position_in(std::int64_t position, std::int64_t room, std::string_view routine, std::string_view table,
                 platform::ftext& errmes)
{
    // The message is built only for a position outside: the check runs once
    // per entry of the tables it guards.
    if (position >= 1 && position <= room) return true;
    return position_ok(position, room, routine, "E-Position outside " + std::string(table), errmes);
}

bool within_code(std::int64_t n1, std::int64_t n2, std::string_view routine, std::string_view code,
                 platform::ftext& errmes)
{
    if (n1 <= n2) return true;
    dcdev(code, errmes);
    termination::error_stop(routine, errmes.full(), termination::et_message);
    return false;
}

}  // namespace table_checks
