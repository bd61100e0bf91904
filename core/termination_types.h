// The list of registered open files, each with the action the error stop
// takes on it ("keep", "delete" or "werr"), and the markers that switch on
// extra error handling in the error stop.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace termination_types {

// One registered file.
struct file_termination {
    std::int32_t unit_nr = 0;
    platform::ftext fname{80};
    platform::ftext file_description{50};
    platform::ftext faction{10};
};

// The registered files in registration order. Operations that take a unit
// act on the first record that carries it.
extern std::list<file_termination> file_terminations;

// Extra error-handling markers; absent until the first marker is added.
extern std::optional<std::vector<std::string>> extra_output;

void add_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction,
                     std::string_view fname);
// Replaces description and action of the unit's record; an unregistered unit
// gets a notice line on standard output.
void set_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction);
void delete_file_handle(std::int32_t unit_nr);
// Diagnostic listing on standard output: unit, description, action.
void print_file_handles();
void destroy_file_termination_type();
// The first record of the unit, or nullptr.
const file_termination* find_file_handle(std::int32_t unit_nr);

void activate_error_handling(std::string_view rname);
// Removes the first marker equal to rname (letter case not counting, same length).
void deactivate_error_handling(std::string_view rname);

// Forgets every record and marker (a fresh start for tests).
void reset();

}  // namespace termination_types
