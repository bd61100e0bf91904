/*
 * Builds one terminal line through chained calls and writes it out; a flag set by numbers and
 * cleared by texts tells when a text needs a separating blank.
 */
#include "core/freeform_line.h"

#include "platform/units.h"

namespace freeform {

line& line::text(std::string_view t)
{
    if (after_number_) text_ += ' ';
    text_ += t;
    after_number_ = false;
    return *this;
}

line& line::justified(std::string digits, std::size_t width)
{
    // Size 1 is just the initial blank, so a number that opens the line gets no second one.
    if (text_.size() > 1) text_ += ' ';
    if (digits.size() < width) text_.append(width - digits.size(), ' ');
    text_ += digits;
    after_number_ = true;
    return *this;
}

line& line::number(std::int32_t n) { return justified(std::to_string(n), 11); }
line& line::number8(std::int64_t n) { return justified(std::to_string(n), 20); }

void line::write() const
{
    platform::units::write_line(platform::units::stdout_unit, text_);
}

}  // namespace freeform
