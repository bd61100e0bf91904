// An open solution file as its readers take it: the unit and the storage
// form, chosen once when the file is opened.
//
// A solution file is stored in one of two forms: "ha" (headers found through
// the unit's header index) and "4b" (the older sequential form, headers
// found by the sequential search). A reader asks the handle which form it
// reads, in one place at its top, instead of being told at every call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sl4_file {

struct handle {
    std::int32_t unit = 0;
    std::string form;  // two characters: "ha", "4b", or what the file's marker gives

    bool is_ha() const { return form == "ha"; }
    bool is_4b() const { return form == "4b"; }
};

// The handle of an open unit, its form the file's own marker (zqflwt "rd");
// a marker that cannot be read stops the run, as every reader did.
handle open(std::int32_t unit);
// The handle of an open unit whose form the caller knows: the first two
// characters of form, blank-padded.
handle with_form(std::int32_t unit, std::string_view form);

}  // namespace sl4_file
