#include "solution/model/zqhmel.h"

#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "har/har_classic_get.h"
#include "platform/units.h"
#include "solution/model/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

namespace {

constexpr std::int64_t element_name_length = 12;

// What zqhmel reads differently in the two forms.
struct form_reads {
    // Whether the header is on the file ("4b": the unit then stands after it).
    bool (*present)(std::int32_t unit, std::string_view header);
    // The number of names under "STEL", checked against the file.
    std::int32_t (*names)(std::int32_t unit);
    // The status letters under "ELST" into status (capacity mmnst); returns their number.
    std::int32_t (*status)(std::int32_t unit, std::int32_t mmnst, std::span<ftext> status);
};

constexpr form_reads four_b{
    sl4::find_4b,
    [](std::int32_t unit) { return sl4::peek_4b_count("ZQHMEL", unit, "STEL"); },
    [](std::int32_t unit, std::int32_t mmnst, std::span<ftext> status) {
        return sl4::read_4b_strings(unit, mmnst, "MMNST", status);
    },
};

constexpr form_reads ha{
    sl4::has_header,
    [](std::int32_t unit) {
        const std::int32_t n = sl4::ha_items("ZQHMEL", unit, "STEL");
        sl4::check_ha_count("ZQHMEL", unit, "STEL", n);
        return n;
    },
    [](std::int32_t unit, std::int32_t mmnst, std::span<ftext> status) {
        return sl4::read_ha_strings("ZQHMEL", unit, "ELST", status, mmnst, 0, "");
    },
};

// The element status of every set, from "ELST".
void read_status(const form_reads& f, std::int32_t rduni, std::int32_t mmnst, std::int32_t numst,
                 std::span<char> stelst)
{
    std::vector<ftext> status = sl4::letters(mmnst);
    if (f.status(rduni, mmnst, status) != numst) sl4::stop("ZQHMEL", "E-NUMST problem", et_internal);
    sl4::copy_letters(status, numst, stelst);
}

}  // namespace

void zqhmel(const sl4_file::handle& file, std::int32_t mmnst, std::int32_t numst, std::span<const std::int32_t> ssz,
            bool& stelav, std::span<char> stelst, std::int32_t& sizestel, ftext& errmes)
{
    const zq_callinfo::scope trace("ZQHMEL");
    errmes.blank();
    const form_reads& f = file.is_4b() ? four_b : ha;
    const std::int32_t rduni = file.unit;
    sizestel = 0;
    stelav = f.present(rduni, "STEL");
    if (stelav) {
        sizestel = f.names(rduni);
        return;
    }
    stelav = f.present(rduni, "ELST");
    if (!stelav) return;
    read_status(f, rduni, mmnst, numst, stelst);
    sizestel = sl4::fit_int32("ZQHMEL", sl4::known_elements(numst, ssz, stelst));
    // Every element name takes 12 bytes on file: set sizes that claim more
    // names than the whole file could hold are refused here, before the
    // callers make tables for them.
    platform::units::unit_info info;
    if (platform::units::inquire(rduni, info) == 0 && info.size >= 0 &&
        std::int64_t{sizestel} * element_name_length > info.size)
        sl4::stop("ZQHMEL", "E-The set sizes claim more element names than the file holds", termination::et_message);
}
