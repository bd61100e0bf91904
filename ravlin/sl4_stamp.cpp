/*
 * Picks the reading route from the file handle: a "4b" file goes to the local sequential reader,
 * any other to rdtmdt as unformatted. The found flag stays local on both routes, so it never
 * reaches the caller.
 */
#include "ravlin/sl4_stamp.h"

#include <vector>

#include "files/zq_creation.h"
#include "har/seq_records.h"

namespace {

// "4b": the stamp's string after the header, found by the sequential search.
void read_4b_stamp(std::int32_t slnuni, std::string_view header, platform::ftext& stamp, platform::ftext& lname,
                   platform::ftext& errmes)
{
    // Set before the search so that an early return leaves these marks; lname stays "?" here even
    // when the stamp is read.
    stamp = "??";
    lname = "?";
    bool found = false;
    platform::ftext prefix(4);
    psfils(slnuni, header, prefix, found, errmes);
    if (!found || errmes.is_error()) return;
    std::vector<platform::ftext> value(1, platform::ftext(stamp.len()));
    std::int32_t total = 0;
    r1c1bd(slnuni, 1, "TMDATE", value, 1, total, "    ", prefix, errmes);
    if (!errmes.is_error()) stamp = value[0].full();
}

}  // namespace

void read_sl4_stamp(const sl4_file::handle& file, std::string_view header, platform::ftext& stamp,
                    platform::ftext& lname, platform::ftext& errmes)
{
    if (file.is_4b()) {
        read_4b_stamp(file.unit, header, stamp, lname, errmes);
        return;
    }
    bool found = false;
    rdtmdt(file.unit, "unformatted", header, found, stamp, lname, errmes);
}
