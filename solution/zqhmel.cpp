/*
 * Finds how many element names a solution file holds, so that callers can size their table before
 * reading any name. The count stored with "STEL" is preferred. Only when that header is absent are
 * the status letters of "ELST" read and combined with the set sizes given by the caller. A total
 * obtained that way is then held against the size of the file.
 */
#include "solution/zqhmel.h"

#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "har/har_classic_get.h"
#include "platform/units.h"
#include "solution/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

namespace {

constexpr std::int64_t element_name_length = 12;

bool present(std::int32_t unit, std::string_view form, std::string_view header)
{
    return form == "4b" ? sl4::find_4b(unit, header) : sl4::has_header(unit, header);
}

// The element status of every set, from "ELST".
void read_status(std::int32_t rduni, std::string_view form, std::int32_t mmnst, std::int32_t numst,
                 std::span<char> stelst)
{
    std::vector<ftext> status = sl4::letters(mmnst);
    std::int32_t count = 0;
    // No header name is passed here: the strings are read from where the search for "ELST" left
    // the unit, so that search must come directly before.
    if (form == "4b") {
        count = sl4::read_4b_strings(rduni, mmnst, "MMNST", status);
    } else {
        count = sl4::read_ha_strings("ZQHMEL", rduni, "ELST", status, mmnst, 0, "");
    }
    // The letters are matched to sets by position, so their number must equal numst exactly.
    if (count != numst) sl4::stop("ZQHMEL", "E-NUMST problem", et_internal);
    sl4::copy_letters(status, numst, stelst);
}

}  // namespace

void zqhmel(std::int32_t rduni, std::string_view thisreadtype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> ssz, bool& stelav, std::span<char> stelst, std::int32_t& sizestel,
            ftext& errmes)
{
    const zq_callinfo::scope trace("ZQHMEL");
    errmes.blank();
    // Cut or blank-padded to two characters; whatever is not "4b" then takes the "ha" branches.
    const std::string form(ftext(2, thisreadtype).full());
    sizestel = 0;
    stelav = present(rduni, form, "STEL");
    if (stelav) {
        sizestel = form == "4b" ? sl4::peek_4b_count("ZQHMEL", rduni, "STEL") : sl4::ha_items("ZQHMEL", rduni, "STEL");
        if (form != "4b") sl4::check_ha_count("ZQHMEL", rduni, "STEL", sizestel);
        return;
    }
    stelav = present(rduni, form, "ELST");
    // With neither header present, stelav is false and sizestel stays 0.
    if (!stelav) return;
    read_status(rduni, form, mmnst, numst, stelst);
    sizestel = sl4::fit_int32("ZQHMEL", sl4::known_elements(numst, ssz, stelst));
    // Every element name takes 12 bytes on file: set sizes that claim more
    // names than the whole file could hold are refused here, before the
    // callers make tables for them.
    platform::units::unit_info info;
    // The product is formed in 64 bits because 12 times a count above 178956970 overflows 32 bits.
    // Without a known file size the check is passed over.
    if (platform::units::inquire(rduni, info) == 0 && info.size >= 0 &&
        std::int64_t{sizestel} * element_name_length > info.size)
        sl4::stop("ZQHMEL", "E-The set sizes claim more element names than the file holds", termination::et_message);
}
