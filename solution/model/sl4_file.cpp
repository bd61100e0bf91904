/*
 * Makes handles that pair a unit with its storage form, taken from the file's marker or from the
 * caller; either way form is two characters long.
 */
#include "solution/model/sl4_file.h"

#include "har/marker_headers.h"
#include "platform/ftext.h"
#include "solution/model/sl4_headers.h"

namespace sl4_file {

handle open(std::int32_t unit)
{
    platform::ftext form(2);
    platform::ftext errmes(80);
    zqflwt("rd", unit, form, errmes);
    sl4_headers::stop_on_error("ZQFLWT", errmes);
    return {unit, std::string(form.full())};
}

handle with_form(std::int32_t unit, std::string_view form)
{
    return {unit, std::string(platform::ftext(2, form).full())};
}

}  // namespace sl4_file
