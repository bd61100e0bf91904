/*
 * Text builders get their shared checks and output steps here. The checks on set numbers and
 * element positions go through stop_with, which fills errmes before the run is stopped, and still
 * return false or null. Output splits by unit: for unit 0 the text passes through marker_safe to
 * the message writer, while for other units write_unit_record trims and cleans it and
 * write_checked turns a bad status into a write error.
 */
#include "hartext/text_fields.h"

#include <algorithm>
#include <limits>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_output.h"
#include "platform/units.h"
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
    // What is left of chr from the 1-based pos: a length of 10 with pos 8 leaves 3 characters, and
    // a pos past the end leaves none. The number is built in a text of just that length, so
    // set_sub also overwrites old characters behind the digits.
    const std::size_t room = pos <= chr.len() ? chr.len() - pos + 1 : 0;
    platform::ftext rest(room);
    std::int32_t length = 0;
    const bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                      value <= std::numeric_limits<std::int32_t>::max();
    // The narrowing cast below is reached only with a value that fits in 4 bytes, whatever
    // eight_byte says.
    if (eight_byte || !fits)
        zqpi8tc(value, false, rest, length, errmes);
    else
        zqpitc(static_cast<std::int32_t>(value), rest, length, errmes);
    chr.set_sub(pos, rest.full());
    return length;
}

bool set_number_ok(std::string_view caller, std::int64_t setno, std::int32_t mmnst, std::size_t tables,
                   platform::ftext& errmes)
{
    // The test for at least 1 comes first, so a negative number never reaches the unsigned cast,
    // where it would turn into a huge one.
    if (setno >= 1 && setno <= mmnst && static_cast<std::uint64_t>(setno) <= tables) return true;
    stop_with(caller, "E-Bad SETNO", termination::et_internal, errmes);
    return false;
}

bool element_in_stel(std::int64_t pos, std::int64_t mmel, std::span<const platform::ftext> stel)
{
    return pos >= 1 && pos <= mmel && static_cast<std::uint64_t>(pos) <= stel.size();
}

const platform::ftext* element_at(std::string_view caller, std::int64_t pos, std::int64_t mmel,
                                  std::span<const platform::ftext> stel, platform::ftext& errmes)
{
    if (element_in_stel(pos, mmel, stel))
        return &stel[static_cast<std::size_t>(pos - 1)];
    stop_with(caller, "E-Element position outside STEL", termination::et_internal, errmes);
    return nullptr;
}

std::string trimmed_at_least_one(std::string_view text)
{
    // A text of blanks only gives one blank; an empty text stays empty, since substr(0, 1) of it
    // has nothing to take.
    const std::string_view t = platform::ftext::trim_right(text);
    return std::string(t.empty() ? text.substr(0, 1) : t);
}

std::string marker_safe(std::string_view text)
{
    std::string safe;
    safe.reserve(text.size() + 8);
    for (const char c : text) {
        safe += c;
        // Two more make the writer's marker for one backslash.
        if (c == '\\') safe += "\\\\";
    }
    return safe;
}

void write_verbatim_t(std::string_view line)
{
    if (line.find('\\') == std::string_view::npos) return zq_output::zq_to_out_1("t", 0, m_str::str(line));
    zq_output::zq_to_out_1("t", 0, m_str::str(marker_safe(line)));
}

namespace {

void write_checked(std::string_view caller, std::int32_t unit, std::string_view line, platform::ftext& errmes)
{
    const int ios = platform::units::write_line(unit, line);
    if (ios == platform::units::ios_ok) return;
    errmes = "E-Error in write";
    termination::error_stop(caller, errmes.full(), termination::et_write, ios, unit);
}

}  // namespace

void write_unit_record(std::string_view caller, std::int32_t unit, std::string& line, bool notice,
                       platform::ftext& errmes)
{
    // Trimming works on the caller's string itself, so line comes back changed; a line of blanks
    // goes out as an empty record.
    line.resize(platform::ftext::trim_right(line).size());
    if (line.find('\0') != std::string::npos) {
        if (notice)
            zq_output::zq_to_out_1("t", 0, m_str::str("Found control character NULL in the following line. "
                                                      "Replaced them with \xA4"));
        std::replace(line.begin(), line.end(), '\0', '\xA4');
    }
    write_checked(caller, unit, line, errmes);
}

void write_u(std::string_view caller, std::int32_t unit, std::string_view text, bool leading_empty,
             bool trailing_blank, platform::ftext& errmes)
{
    if (unit == 0) {
        // Joined outside marker_safe, since this one has to act as a marker while the backslashes
        // in text must not.
        const std::string_view marker = "\\\\n";
        std::string message(leading_empty ? marker : "");
        message += marker_safe(text);
        if (trailing_blank) message += marker;
        zq_output::zq_to_out_1("t", 0, m_str::str(message));
        return;
    }
    std::string line;
    if (leading_empty) write_unit_record(caller, unit, line, true, errmes);
    line.assign(text);
    write_unit_record(caller, unit, line, true, errmes);
    if (!trailing_blank) return;
    // Bypasses write_unit_record, whose trimming would turn this one blank into an empty record.
    write_checked(caller, unit, " ", errmes);
}

}  // namespace text_fields
