/*
 * Maintains two global collections, the registered files and the error-handling markers. File
 * records are found by a linear search on the unit number, and add_file_handle appends without
 * looking for an existing record, so a unit can appear more than once. Markers sit in an optional
 * vector that the first activation creates.
 */
#include "core/termination_types.h"

#include "core/freeform_line.h"
#include "core/termination_text.h"

#include <algorithm>

namespace termination_types {

std::list<file_termination> file_terminations;
std::optional<std::vector<std::string>> extra_output;

namespace {

std::list<file_termination>::iterator first_of(std::int32_t unit_nr)
{
    return std::find_if(file_terminations.begin(), file_terminations.end(),
                        [&](const file_termination& record) { return record.unit_nr == unit_nr; });
}

}  // namespace

void add_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction,
                     std::string_view fname)
{
    file_termination record;
    record.unit_nr = unit_nr;
    record.file_description = description;
    record.faction = faction;
    record.fname = fname;
    file_terminations.push_back(std::move(record));
}

void set_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction)
{
    const auto found = first_of(unit_nr);
    if (found == file_terminations.end()) {
        freeform::line()
            .text(" Unit Number ")
            .number(unit_nr)
            .text(" with description ")
            .text(description)
            .text(" not in list")
            .write();
        return;
    }
    found->file_description = description;
    found->faction = faction;
}

void delete_file_handle(std::int32_t unit_nr)
{
    const auto found = first_of(unit_nr);
    // With duplicates, only the earlier record goes: after adding unit 12 twice, one delete leaves
    // the second record to be found.
    if (found != file_terminations.end()) file_terminations.erase(found);
}

void print_file_handles()
{
    for (const file_termination& record : file_terminations)
        freeform::line()
            .number(record.unit_nr)
            .text(record.file_description.full())
            .text(" ")
            .text(record.faction.full())
            .write();
}

// Leaves the markers in place, unlike reset().
void destroy_file_termination_type() { file_terminations.clear(); }

const file_termination* find_file_handle(std::int32_t unit_nr)
{
    const auto found = first_of(unit_nr);
    // The pointer refers into the list itself. Adding or erasing other records does not invalidate
    // it, but erasing this one leaves it dangling.
    return found == file_terminations.end() ? nullptr : &*found;
}

void activate_error_handling(std::string_view rname)
{
    if (!extra_output) extra_output.emplace().reserve(10);
    extra_output->emplace_back(rname);
}

void deactivate_error_handling(std::string_view rname)
{
    if (!extra_output) return;
    auto& markers = *extra_output;
    const auto found = std::find_if(markers.begin(), markers.end(),
                                    [&](const std::string& marker) { return termination_text::equals_case_blind(marker, rname); });
    // Removing the last marker leaves an empty vector that is still present; reset() is what makes
    // it absent again.
    if (found != markers.end()) markers.erase(found);
}

void reset()
{
    file_terminations.clear();
    extra_output.reset();
}

}  // namespace termination_types
