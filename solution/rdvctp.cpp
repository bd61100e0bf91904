/*
 * Reads one letter per variable from the header "VCTP" into bvctp, by handing a description of the
 * header to the shared letter reader, whose return value becomes found.
 */
#include "solution/rdvctp.h"

#include <string>

#include "core/zq_callinfo.h"
#include "solution/sl4_headers.h"

namespace sl4 = sl4_headers;

void rdvctp(std::int32_t rdunit, bool knowreadtype, std::string_view readtype, std::int32_t numbvc,
            std::span<char> bvctp, bool& found, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("RDVCTP");
    errmes.blank();
    const sl4::letter_header vctp{"RDVCTP", "VCTP", "NUMBVC,VCTP problem", "NUMBVC", ""};
    found = sl4::read_variable_letters(vctp, rdunit, sl4::storage_form(rdunit, knowreadtype, readtype), numbvc,
                                       bvctp);
}
