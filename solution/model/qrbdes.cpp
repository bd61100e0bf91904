#include "solution/model/qrbdes.h"

#include <array>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "files/zq_close.h"
#include "har/har_classic_get.h"
#include "har/seq_records.h"
#include "platform/units.h"
#include "solution/lists/bounds.h"
#include "solution/model/sl4_headers.h"
#include "solution/model/sl4_records.h"

namespace {

constexpr std::string_view name = "QRBDES";

// Positions the unit at the first subtotal block of "STLS".
void to_first_block(std::int32_t slnun, std::int32_t nsubto, platform::ftext& errmes)
{
    platform::ftext prefix(4);
    posfil(slnun, "STLS", prefix, errmes);
    tsteqi(sl4_headers::read_4b_count_record(name, slnun, "STLS"), nsubto, "E 4  301", errmes);
    sl4_headers::read_4b_count_record(name, slnun, "STLS");
}

// Reads the description of subtotal k in the given layout and skips the
// block's arrays; false when the record is too short for the first layout.
bool read_description(std::int32_t slnun, std::int32_t k, bool with_prefix, platform::ftext& desc,
                      platform::ftext& errmes)
{
    if (!read_subtotal_head(slnun, name, k, with_prefix, "E 4  303", "E 4  303", "E 4  303", desc, errmes))
        return false;
    platform::ftext prefix(4);
    skarb(slnun, 3, sl4_records::blank_prefix, prefix, errmes);
    return true;
}

// "4b": the descriptions in the subtotal blocks, in the first layout until a
// record is too short for it.
void read_4b(std::int32_t slnun, std::int32_t nsubto, std::span<platform::ftext> sbtdes, platform::ftext& errmes)
{
    to_first_block(slnun, nsubto, errmes);
    bool with_prefix = true;
    for (std::int32_t k = 1; k <= nsubto; ++k) {
        if (read_description(slnun, k, with_prefix, sbtdes[static_cast<std::size_t>(k - 1)], errmes)) continue;
        // The descriptions are stored without the prefix: all over again.
        with_prefix = false;
        zqrew(slnun, errmes);
        sl4_headers::stop_on_error(name, errmes);
        to_first_block(slnun, nsubto, errmes);
        k = 0;
    }
}

// "ha": the strings of "STDS".
void read_ha(std::int32_t slnun, std::int32_t nsubto, std::int32_t mmnsbt, std::span<platform::ftext> sbtdes,
             platform::ftext& errmes)
{
    platform::ftext lname(70);
    sl4_headers::expect_strings(name, slnun, "STDS", nsubto);
    getcvc(slnun, "STDS", sbtdes, mmnsbt, 1, nsubto, 77, lname, errmes);
    sl4_headers::stop_on_error(name, errmes);
}

}  // namespace

bool read_subtotal_head(std::int32_t unit, std::string_view routine, std::int32_t k, bool with_prefix,
                        std::string_view prefix_code, std::string_view zero_code, std::string_view number_code,
                        platform::ftext& desc, platform::ftext& errmes)
{
    platform::ftext prefix(4);
    std::int32_t zero = 0;
    std::int32_t number = 0;
    sl4_records::pair_record(unit, routine, prefix, zero, number);
    tsteqc(prefix.full(), sl4_records::blank_prefix, prefix_code, errmes);
    tsteqi(zero, 0, zero_code, errmes);
    tsteqi(number, k, number_code, errmes);
    const std::size_t skip = with_prefix ? 4 : 0;
    std::vector<std::uint8_t> bytes(skip + desc.len());
    if (with_prefix) {
        if (sl4_records::read_fields_or_short(unit, routine, bytes) != 0) return false;
    } else {
        sl4_records::read_fields(unit, routine, bytes);
    }
    desc = std::string_view(reinterpret_cast<const char*>(bytes.data()) + skip, desc.len());
    return true;
}

void qrbdes(const sl4_file::handle& file, std::int32_t nsubto, std::int32_t mmnsbt, std::span<platform::ftext> sbtdes,
            platform::ftext& errmes)
{
    const zq_callinfo::scope trace(name);
    bounds::room(nsubto, mmnsbt, "MMNSBT", errmes);
    bounds::le(mmnsbt, bounds::size_of(sbtdes), "E 1 110", errmes);
    if (file.is_4b())
        read_4b(file.unit, nsubto, sbtdes, errmes);
    else if (file.is_ha())
        read_ha(file.unit, nsubto, mmnsbt, sbtdes, errmes);
}
