#include "solution/rdvctp.h"

#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "har/har_classic_get.h"
#include "solution/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

void rdvctp(std::int32_t rdunit, bool knowreadtype, std::string_view readtype, std::int32_t numbvc,
            std::span<char> bvctp, bool& found, ftext& errmes)
{
    const zq_callinfo::scope trace("RDVCTP");
    errmes.blank();
    found = false;
    const std::string form = sl4::storage_form(rdunit, knowreadtype, readtype);
    std::vector<ftext> types = sl4::letters(numbvc);
    const auto capacity = static_cast<std::int32_t>(types.size());
    if (form == "4b") {
        found = sl4::find_4b(rdunit, "VCTP");
        if (!found) return;
        if (sl4::peek_4b_count("RDVCTP", rdunit, "VCTP") != numbvc)
            sl4::stop("RDVCTP", "NUMBVC,VCTP problem", et_internal);
        sl4::read_4b_strings(rdunit, capacity, "NUMBVC", types);
    } else if (form == "ha") {
        found = sl4::has_header(rdunit, "VCTP");
        if (!found) return;
        sl4::expect_strings("RDVCTP", rdunit, "VCTP", numbvc);
        ftext lname(70);
        getcvc(rdunit, "VCTP", types, capacity, 1, numbvc, 1, lname, errmes);
        sl4::stop_on_error("RDVCTP", errmes);
    } else {
        return;
    }
    sl4::copy_letters(types, numbvc, bvctp);
}
