#include "solution/model/rdvcst.h"

#include <string>

#include "core/zq_callinfo.h"
#include "solution/model/sl4_headers.h"

namespace sl4 = sl4_headers;

void rdvcst(const sl4_file::handle& file, std::int32_t numvc, std::span<char> vcstat, bool& found,
            platform::ftext& errmes)
{
    const zq_callinfo::scope trace("RDVCST");
    errmes.blank();
    // A file without closure status is read as such in either form: the
    // caller then gives every variable the status '?'.
    const sl4::letter_header vcst{"RDVCST", "VCST", "NUMVC,VCSTAT problem", "NUMVC",
                                  "E-NCRead/NRRead problem for VCSTAT"};
    found = sl4::read_variable_letters(vcst, file, numvc, vcstat);
}
