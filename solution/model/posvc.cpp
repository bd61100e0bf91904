/*
 * Reads forward from the current place in a solution file until it meets the record for a given
 * variable and component. Each record examined holds a prefix, then two 4-byte integers. The
 * prefix is checked on each of them, and the search goes on until both integers match or a read
 * fails.
 */
#include "solution/model/posvc.h"

#include <array>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "har/seq_records.h"
#include "platform/units.h"
#include "solution/model/sl4_headers.h"
#include "solution/model/sl4_records.h"

namespace {

constexpr std::string_view name = "POSVC";

[[noreturn]] void not_found(std::int32_t sl4uni, std::int32_t kvar, std::int32_t comp)
{
    using m_str::str_from_int;
    zq_output::zq_to_out_2("t", 0, " ?? while searching unit number ", str_from_int(sl4uni));
    zq_output::zq_to_out_2("t", 0, " unable to find variable number ", str_from_int(kvar));
    zq_output::zq_to_out_2("t", 0, " component number ", str_from_int(comp));
    termination::error_stop_and_end(name, "E--TYPE: 6", termination::et_message);
}

}  // namespace

void posvc(const sl4_file::handle& file, std::int32_t kvar, std::int32_t comp, std::string_view filpb,
           platform::ftext& tfilpb, platform::ftext& errmes)
{
    const std::int32_t sl4uni = file.unit;
    tsteqi(static_cast<std::int32_t>(filpb.size()), static_cast<std::int32_t>(tfilpb.len()), "E 1 110", errmes);
    const std::size_t plen = filpb.size();
    std::array<std::uint8_t, 64> bytes{};
    // The buffer takes a prefix of up to 56 bytes plus the two integers; a longer one ends the run
    // as not found.
    if (plen + 8 > bytes.size()) not_found(sl4uni, kvar, comp);
    const auto fields = std::span(bytes).first(plen + 8);
    for (;;) {
        // A failed read is the only way out of the loop without a match, and not_found does not
        // return.
        if (platform::units::read_record(sl4uni, fields.data(), fields.size()) != 0) not_found(sl4uni, kvar, comp);
        tfilpb = std::string_view(reinterpret_cast<const char*>(bytes.data()), plen);
        tsteqc(tfilpb.full(), filpb, "E 2 120", errmes);
        const std::int32_t var = sl4_records::int_at(fields, plen);
        const std::int32_t component = sl4_records::int_at(fields, plen + 4);
        if (var == kvar && component == comp) return;
        // Component 0 goes without this call, so the very next record is examined.
        if (component != 0) skarb(sl4uni, 1, filpb, tfilpb, errmes);
    }
}
