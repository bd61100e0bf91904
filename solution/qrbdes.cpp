/*
 * Fills sbtdes from one character header on "ha", or by walking the subtotal blocks in file order
 * on "4b". In the walk each block is read from where the previous one left the unit, so the counts
 * after "STLS" are passed first and each block is consumed to its end. The layout flag belongs to
 * the whole walk: a record too short for it causes a rewind and a new start at the first subtotal,
 * which overwrites the descriptions already stored.
 */
#include "solution/qrbdes.h"

#include <array>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "files/zq_close.h"
#include "har/har_classic_get.h"
#include "har/seq_records.h"
#include "platform/units.h"
#include "solution/bounds.h"
#include "solution/sl4_records.h"

namespace {

constexpr std::string_view name = "QRBDES";

// Positions the unit at the first subtotal block of "STLS".
void to_first_block(std::int32_t slnun, std::int32_t nsubto, platform::ftext& errmes)
{
    platform::ftext& tfilpb = zqbas1_variables::tfilpb;
    posfil(slnun, "STLS", tfilpb, errmes);
    platform::ftext prefix(4);
    std::int32_t count = 0;
    sl4_records::count_record(slnun, name, prefix, count);
    tsteqi(count, nsubto, "E 4  301", errmes);
    // Read only to move the unit past the second count record; its value is not used here.
    sl4_records::count_record(slnun, name, prefix, count);
}

// Reads the description of subtotal k in the given layout; false when the
// record is too short for the first layout.
bool read_description(std::int32_t slnun, std::int32_t k, bool with_prefix, platform::ftext& desc,
                      platform::ftext& errmes)
{
    platform::ftext prefix(4);
    std::int32_t zero = 0;
    std::int32_t number = 0;
    std::array<std::uint8_t, 12> head{};
    sl4_records::read_fields(slnun, name, head);
    prefix = std::string_view(reinterpret_cast<const char*>(head.data()), 4);
    zero = sl4_records::int_at(head, 4);
    number = sl4_records::int_at(head, 8);
    tsteqc(prefix.full(), sl4_records::blank_prefix, "E 4  303", errmes);
    tsteqi(zero, 0, "E 4  303", errmes);
    tsteqi(number, k, "E 4  303", errmes);
    const std::size_t skip = with_prefix ? 4 : 0;
    // With the prefix a 77-character description asks for 81 bytes, so a record that holds the
    // text alone comes back as short instead of losing its first four characters.
    std::vector<std::uint8_t> bytes(skip + desc.len());
    if (with_prefix) {
        if (sl4_records::read_fields_or_short(slnun, name, bytes) != 0) return false;
    } else {
        sl4_records::read_fields(slnun, name, bytes);
    }
    desc = std::string_view(reinterpret_cast<const char*>(bytes.data()) + skip, desc.len());
    // Passes the three items between this description and the head of the next subtotal, where the
    // next call starts reading.
    skarb(slnun, 3, sl4_records::blank_prefix, zqbas1_variables::tfilpb, errmes);
    return true;
}

}  // namespace

void qrbdes(std::int32_t slnun, std::string_view readtype, std::int32_t nsubto, std::int32_t mmnsbt,
            std::span<platform::ftext> sbtdes, platform::ftext& errmes)
{
    const zq_callinfo::scope trace(name);
    bounds::room(nsubto, mmnsbt, "MMNSBT", errmes);
    bounds::le(mmnsbt, bounds::size_of(sbtdes), "E 1 110", errmes);
    const std::string form = sl4_records::form_of(slnun, true, readtype, errmes);
    if (form == "ha") {
        platform::ftext lname(70);
        sl4_records::check_strings(slnun, "STDS", nsubto, name, errmes);
        getcvc(slnun, "STDS", sbtdes, mmnsbt, 1, nsubto, 77, lname, errmes);
        sl4_records::stop_on_error(name, errmes);
        return;
    }
    if (form != "4b") return;
    to_first_block(slnun, nsubto, errmes);
    bool with_prefix = true;
    for (std::int32_t k = 1; k <= nsubto; ++k) {
        if (read_description(slnun, k, with_prefix, sbtdes[static_cast<std::size_t>(k - 1)], errmes)) continue;
        // The descriptions are stored without the prefix: all over again.
        with_prefix = false;
        zqrew(slnun, errmes);
        sl4_records::stop_on_error(name, errmes);
        to_first_block(slnun, nsubto, errmes);
        // The loop's increment turns this into 1. There is no second restart, because without the
        // prefix read_description has no path that returns false.
        k = 0;
    }
}
