/*
 * Reads one letter per variable by describing header VCTP to the letter reader shared by such
 * tables.
 */
#include "solution/model/rdvctp.h"

#include <string>

#include "core/zq_callinfo.h"
#include "solution/model/sl4_headers.h"

namespace sl4 = sl4_headers;

void rdvctp(const sl4_file::handle& file, std::int32_t numbvc, std::span<char> bvctp, bool& found,
            platform::ftext& errmes)
{
    const zq_callinfo::scope trace("RDVCTP");
    errmes.blank();
    // The empty last text makes the "ha" reader test the string count with expect_strings.
    const sl4::letter_header vctp{"RDVCTP", "VCTP", "NUMBVC,VCTP problem", "NUMBVC", ""};
    found = sl4::read_variable_letters(vctp, file, numbvc, bvctp);
}
