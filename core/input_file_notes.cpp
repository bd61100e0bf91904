#include "core/input_file_notes.h"

#include <map>
#include <utility>

#include "core/m_str.h"
#include "core/zq_output.h"
#include "platform/units.h"

namespace input_file_notes {

namespace {

std::map<std::int32_t, examiner>& watched()
{
    static std::map<std::int32_t, examiner> units;
    return units;
}

}  // namespace

void watch(std::int32_t unit, examiner look) { watched()[unit] = std::move(look); }

void forget(std::int32_t unit) { watched().erase(unit); }

void before_failure(std::int32_t unit, std::string_view missing_header)
{
    const auto it = watched().find(unit);
    if (it == watched().end()) return;
    const examiner look = std::move(it->second);
    watched().erase(it);
    // The name alone: an inquiry would clear the text of the failure that
    // the report after this line shows.
    const std::string name(platform::units::file_name(unit));
    if (name.empty()) return;
    const std::string note = look(name, missing_header);
    if (!note.empty()) zq_output::zq_to_out_1("t", 0, m_str::str(note));
}

void reset() { watched().clear(); }

}  // namespace input_file_notes
