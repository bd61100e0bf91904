/*
 * Pairs a unit with its storage form, either found from the file or given by the caller.
 */
#include "solution/sl4_file.h"

#include "solution/sl4_headers.h"

namespace sl4_file {

handle open(std::int32_t unit) { return {unit, sl4_headers::storage_form(unit, false, "")}; }

handle with_form(std::int32_t unit, std::string_view form)
{
    return {unit, sl4_headers::storage_form(unit, true, form)};
}

}  // namespace sl4_file
