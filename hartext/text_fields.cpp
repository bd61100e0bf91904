#include "hartext/text_fields.h"

#include <limits>

#include "core/termination.h"
#include "core/zq_conversion.h"

namespace text_fields {

void stop_with(std::string_view caller, std::string_view message, std::int32_t error_type,
               platform::ftext& errmes)
{
    errmes = message;
    termination::error_stop(caller, message, error_type);
}

std::int32_t put_number(platform::ftext& chr, std::size_t pos, std::int64_t value, bool eight_byte,
                        platform::ftext& errmes)
{
    const std::size_t room = pos <= chr.len() ? chr.len() - pos + 1 : 0;
    platform::ftext rest(room);
    std::int32_t length = 0;
    const bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                      value <= std::numeric_limits<std::int32_t>::max();
    if (eight_byte || !fits)
        zqpi8tc(value, false, rest, length, errmes);
    else
        zqpitc(static_cast<std::int32_t>(value), rest, length, errmes);
    chr.set_sub(pos, rest.full());
    return length;
}

}  // namespace text_fields
