/*
 * Loads a solution file's set types, the subset records and the list in SSMP into the caller's
 * tables, by one of two routes chosen by the file's form. The entry point first resets the
 * results, then bundles the caller's tables and capacities into one struct that both readers fill.
 * In either route the set types come first, then the subset columns, whose common length is numss,
 * then the SSMP list. Set numbers are checked against numst as soon as they are read.
 */
#include "solution/model/rdssmp.h"

#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "har/har_classic_get.h"
#include "solution/model/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;
using termination::et_message;

namespace {

constexpr std::string_view routine = "RDSSMP";

// The subset tables of one call.
struct subset_tables : subset_records {
    std::int32_t lunit;
    std::int32_t mmnst;
    std::string_view dmmnst;
    std::int32_t numst;
    std::span<char> sttp;
    std::int32_t dssmp;
    std::string_view ddssmp;
    // A reference, so the count a reader stores here lands directly in the caller's variable.
    std::int32_t& nssmp;
    std::span<std::int32_t> ssmp;
};

// Set numbers from the file must name sets of the file.
void check_set_numbers(const subset_tables& t, std::span<const std::int32_t> sets, std::string_view header)
{
    // Needs numss already set by the first column read. With numst 4, the numbers 1 to 4 pass,
    // while 0 or 5 stops the run.
    for (std::int32_t k = 0; k < t.numss; ++k) {
        const std::int32_t s = sets[static_cast<std::size_t>(k)];
        if (s < 1 || s > t.numst)
            sl4::stop(routine, "E-Set number out of range in header \"" + std::string(header) + "\"", et_message);
    }
}

void store_types(const subset_tables& t, std::span<const ftext> types, std::int32_t count)
{
    // The count on file must equal the caller's numst before numst letters are copied out.
    if (count != t.numst) sl4::stop(routine, "numst /= n1", et_message);
    sl4::copy_letters(types, t.numst, t.sttp);
}

bool read_4b(subset_tables& t)
{
    std::vector<ftext> types = sl4::letters(t.mmnst);
    // A header that is not found gives false rather than a stop, and whatever was read before it
    // stays in the caller's tables.
    if (!sl4::find_4b(t.lunit, "STTP")) return false;
    store_types(t, types, sl4::read_4b_strings(t.lunit, t.mmnst, t.dmmnst, types));
    if (!sl4::find_4b(t.lunit, "SSI1")) return false;
    t.numss = sl4::read_4b_ints(t.lunit, t.mmnss, t.dmmnss, t.ssltsn);
    // These three columns follow the first under SSI1 with no new search, so the order of the
    // reads decides which table gets which data.
    for (const auto table : {t.ssbgsn, t.ssios, t.ssmpst})
        if (sl4::read_4b_ints(t.lunit, t.mmnss, t.dmmnss, table) != t.numss)
            sl4::stop(routine, "numss /= n1", et_message);
    check_set_numbers(t, t.ssltsn, "SSI1");
    check_set_numbers(t, t.ssbgsn, "SSI1");
    if (!sl4::find_4b(t.lunit, "SSMP")) return false;
    t.nssmp = sl4::read_4b_ints(t.lunit, t.dssmp, t.ddssmp, t.ssmp);
    return true;
}

void read_ha(subset_tables& t)
{
    std::vector<ftext> types = sl4::letters(t.mmnst);
    store_types(t, types, sl4::read_ha_strings(routine, t.lunit, "STTP", types, t.mmnst, 1, "E-NCRead problem for STTP"));
    // SSLS has to come first: its length becomes numss, which the later column reads are given.
    t.numss = sl4::read_ha_vector(routine, t.lunit, "SSLS", t.ssltsn, t.mmnss, "E-NCRead problem for SSLTSN");
    check_set_numbers(t, t.ssltsn, "SSLS");
    sl4::read_ha_column(routine, t.lunit, "SSBS", t.numss, t.ssbgsn, t.mmnss);
    check_set_numbers(t, t.ssbgsn, "SSBS");
    sl4::read_ha_column(routine, t.lunit, "SSIO", t.numss, t.ssios, t.mmnss);
    sl4::read_ha_column(routine, t.lunit, "SSMS", t.numss, t.ssmpst, t.mmnss);
    t.nssmp = sl4::read_ha_vector(routine, t.lunit, "SSMP", t.ssmp, t.dssmp, "E-NCRead problem for SSMP");
}

}  // namespace

void rdssmp(const sl4_file::handle& file, bool& ssmpav, const subset_records& subsets, std::int32_t numst,
            sized_table<char> sttp, std::int32_t& nssmp, sized_table<std::int32_t> ssmp, ftext& errmes)
{
    const zq_callinfo::scope trace("RDSSMP");
    errmes.blank();
    ssmpav = false;
    // Both counts start at -1, so a 4b file without STTP leaves them there; one lacking only SSMP
    // returns with numss set and nssmp still -1.
    subsets.numss = -1;
    nssmp = -1;
    subset_tables t{subsets,       file.unit,       sttp.capacity(), sttp.name(), numst,
                    sttp.values(), ssmp.capacity(), ssmp.name(),     nssmp,       ssmp.values()};
    if (file.is_4b()) {
        ssmpav = read_4b(t);
        return;
    }
    if (file.is_ha()) read_ha(t);
    ssmpav = true;
}
