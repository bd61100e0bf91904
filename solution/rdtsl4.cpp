/*
 * Reads back the setup of an earlier experiment from a solution file: model, verbal description,
 * variables, component lists, shocks and the value U. rdvars supplies nvar and ncp, which the
 * later list reads depend on, so it has to run before them. The two letters from "CINA" then
 * decide which of the lists for cumulative and individual results are read. Lists that are skipped
 * keep the zero counts set at the start.
 */
#include "solution/rdtsl4.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "har/har_classic_get.h"
#include "har/seq_records.h"
#include "solution/bounds.h"
#include "solution/rdvars.h"
#include "solution/rmodel.h"
#include "solution/rptrd.h"
#include "solution/sl4_headers.h"
#include "solution/sl4_records.h"
#include "solution/tyvb.h"

namespace {

constexpr std::string_view name = "RDTSL4";
constexpr std::string_view shock_name = "GetShockInfo";

float read_uvalue(std::int32_t sl4uni, const std::string& form, platform::ftext& errmes)
{
    float uvalue = 0;
    if (form == "4b") {
        platform::ftext prefix(4);
        posfil(sl4uni, "UVAL", prefix, errmes);
        // The record holds four bytes before the value, so the real is taken from offset 4 of the
        // 8 bytes.
        std::array<std::uint8_t, 8> bytes{};
        sl4_records::read_fields(sl4uni, name, bytes);
        uvalue = sl4_records::real_at(bytes, 4);
    } else if (form == "ha") {
        platform::ftext lname(70);
        sl4_headers::expect_column(name, sl4uni, "UVAL", 1);
        getrmc(sl4uni, "UVAL", std::span(&uvalue, 1), 1, 1, 1, 1, lname, errmes);
        sl4_headers::stop_on_error(name, errmes);
    }
    return uvalue;
}

void read_cina(std::int32_t sl4uni, const std::string& form, platform::ftext& cumans, platform::ftext& indivc,
               platform::ftext& errmes)
{
    cumans.blank();
    indivc.blank();
    if (form == "4b") {
        platform::ftext prefix(4);
        posfil(sl4uni, "CINA", prefix, errmes);
        // The two texts follow four leading bytes and take their widths from the caller's
        // variables: with one character each the record is 6 bytes, cumans at offset 4 and indivc
        // at offset 5.
        std::vector<std::uint8_t> bytes(4 + cumans.len() + indivc.len());
        sl4_records::read_fields(sl4uni, name, bytes);
        const char* const chars = reinterpret_cast<const char*>(bytes.data());
        cumans = std::string_view(chars + 4, cumans.len());
        indivc = std::string_view(chars + 4 + cumans.len(), indivc.len());
    } else if (form == "ha") {
        const std::vector<platform::ftext> letters = sl4_records::read_ha_strings(name, sl4uni, "CINA", 2, 1);
        cumans = letters[0].full();
        indivc = letters[1].full();
    }
}

}  // namespace

// Reads the "SHCK" lists first, since the sum of the counts in shockc tells how many shock values
// must follow. The values then go into shock, and totsho is their number.
void getshockinfo(std::int32_t sl4uni, std::string_view readtype, std::int32_t nvar, std::span<const std::int32_t> ncp,
                  std::int32_t mmlist, std::string_view name3, std::int32_t mmshck, std::string_view name4,
                  std::span<std::int32_t> shockc, std::span<std::int32_t> shockl, std::int32_t& tshlis,
                  std::int32_t& totsho, std::span<float> shock, platform::ftext& errmes)
{
    rptrd(sl4_file::with_form(sl4uni, readtype), "SHCK", nvar, ncp, shockc, tshlis, mmlist, name3, shockl, errmes);
    const auto counts = shockc.first(static_cast<std::size_t>(nvar));
    // Adding in 64 bits keeps a large sum from wrapping before it is compared with mmshck; counts
    // 2, 0 and 3 give 5. Once the test passes, the sum fits the int32 casts below.
    const std::int64_t tshock = std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
    if (tshock > mmshck) termination::error_stop_and_end(shock_name, "E-TSHOCK not large enough", termination::et_internal);
    bounds::le(mmshck, bounds::size_of(shock), "E 1 110", errmes);
    const std::string form = sl4_headers::storage_form(sl4uni, true, readtype);
    if (form == "4b") {
        platform::ftext prefix(4);
        // No header is looked up here, so the values are read from where the file stands after the
        // "SHCK" lists; do not move the file in between. The count found is then compared with the
        // sum.
        r1r1bd(sl4uni, mmshck, name4, shock, 1, totsho, sl4_records::blank_prefix, prefix, errmes);
        tsteqi(totsho, static_cast<std::int32_t>(tshock), "E 4 120", errmes);
    } else if (form == "ha") {
        platform::ftext lname(70);
        const auto n = static_cast<std::int32_t>(tshock);
        sl4_headers::expect_column(shock_name, sl4uni, "SHOC", n);
        // std::max keeps this argument at 1 or more even when mmshck is 0; what is read is n
        // values in one column.
        getrmc(sl4uni, "SHOC", shock, std::max(mmshck, 1), 1, n, 1, lname, errmes);
        sl4_headers::stop_on_error(shock_name, errmes);
        totsho = n;
    } else {
        termination::error_stop_and_end(shock_name, "E-Unexpected ReadType: " + std::string(readtype), termination::et_internal);
    }
}

void rdtsl4(std::int32_t sl4uni, std::string_view readtype, platform::ftext& model, std::int32_t& versio,
            platform::ftext& modeli, std::int32_t mmdesc, std::int32_t& numdes, std::span<platform::ftext> desc,
            std::int32_t mmvnme, std::string_view name1, std::int32_t& nvar, std::span<platform::ftext> var,
            std::span<std::int32_t> ncp, std::int32_t mmlvec, std::string_view, std::int32_t mmlist,
            std::string_view name3, std::span<std::int32_t> orexco, std::int32_t& torexl,
            std::span<std::int32_t> orexli, std::span<std::int32_t> orendc, std::int32_t& torend,
            std::span<std::int32_t> orendl, std::span<std::int32_t> shockc, std::int32_t& tshlis,
            std::span<std::int32_t> shockl, std::span<std::int32_t> iexcom, std::int32_t& totiex,
            std::span<std::int32_t> iexlis, std::span<std::int32_t> iendco, std::int32_t& totien,
            std::span<std::int32_t> iendli, std::span<std::int32_t> cendco, std::int32_t& totcen,
            std::span<std::int32_t> cendli, std::int32_t mmshck, std::string_view name4, std::int32_t& totsho,
            std::span<float> shock, platform::ftext& cumans, platform::ftext& indivc, float& uvalue,
            platform::ftext& errmes)
{
    // Some lists may be skipped below, so their counts must not hold old values. The size test
    // comes before the fill, which covers mmvnme entries because nvar is not known yet.
    for (const std::span<std::int32_t> counts : {ncp, orexco, orendc, shockc, iexcom, iendco, cendco}) {
        bounds::le(mmvnme, bounds::size_of(counts), "E 1 110", errmes);
        std::fill_n(counts.begin(), std::max(mmvnme, 0), 0);
    }
    torexl = torend = tshlis = totiex = totien = totcen = totsho = 0;
    const std::string form = sl4_headers::storage_form(sl4uni, true, readtype);
    const sl4_file::handle file = sl4_file::with_form(sl4uni, readtype);

    rmodel(file, model, versio, modeli, errmes);
    tmodel(0, model.full(), versio, modeli.full(), errmes);
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n What follows is a verbal description of the old experiment."));
    tyvb(file, mmdesc, numdes, desc, errmes);

    std::int32_t mmaxle = 0;
    // Text left by the earlier calls would make the test after rdvars stop the run for the wrong
    // reason, so errmes is cleared first.
    errmes.blank();
    rdvars(file, mmvnme, name1, mmaxle, nvar, var, ncp, errmes);
    sl4_headers::stop_on_error(name, errmes);
    // mmaxle is set by rdvars, so the caller's mmlvec can be tested only now, before the lists are
    // read.
    if (mmaxle > mmlvec) termination::error_stop_and_end(name, "E-MMLVEC is too small", termination::et_internal);

    rptrd(file, "OREX", nvar, ncp, orexco, torexl, mmlist, name3, orexli, errmes);
    rptrd(file, "ORND", nvar, ncp, orendc, torend, mmlist, name3, orendl, errmes);

    uvalue = read_uvalue(sl4uni, form, errmes);
    zq_output::zq_to_out_3("t", 0, "\\\\n The value of U used in MA28A was ", m_str::str_from_re(uvalue), ".\\\\n");

    getshockinfo(sl4uni, readtype, nvar, ncp, mmlist, name3, mmshck, name4, shockc, shockl, tshlis, totsho, shock,
                 errmes);

    read_cina(sl4uni, form, cumans, indivc, errmes);
    // 'y', 'b' and 's' bring in the "CMND" lists; with another letter totcen stays 0 and cendco
    // keeps its zeros.
    const char totals = cumans.first();
    if (totals == 'y' || totals == 'b' || totals == 's')
        rptrd(file, "CMND", nvar, ncp, cendco, totcen, mmlist, name3, cendli, errmes);
    // "INEX" and "INND" are read together or not at all: if indivc starts with 'n', totiex and
    // totien both stay 0.
    if (indivc.first() == 'y') {
        rptrd(file, "INEX", nvar, ncp, iexcom, totiex, mmlist, name3, iexlis, errmes);
        rptrd(file, "INND", nvar, ncp, iendco, totien, mmlist, name3, iendli, errmes);
    }
}
