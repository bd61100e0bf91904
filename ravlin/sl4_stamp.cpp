#include "ravlin/sl4_stamp.h"

#include <vector>

#include "files/zq_creation.h"
#include "har/seq_records.h"

void read_sl4_stamp(std::int32_t slnuni, std::string_view readtype, std::string_view header, platform::ftext& stamp,
                    platform::ftext& lname, platform::ftext& errmes)
{
    bool found = false;
    if (readtype != "4b") {
        rdtmdt(slnuni, "unformatted", header, found, stamp, lname, errmes);
        return;
    }
    stamp = "??";
    lname = "?";
    platform::ftext prefix(4);
    psfils(slnuni, header, prefix, found, errmes);
    if (!found || errmes.is_error()) return;
    std::vector<platform::ftext> value(1, platform::ftext(stamp.len()));
    std::int32_t total = 0;
    r1c1bd(slnuni, 1, "TMDATE", value, 1, total, "    ", prefix, errmes);
    if (!errmes.is_error()) stamp = value[0].full();
}
