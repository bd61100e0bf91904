/*
 * Reads the experiment a solution file describes into the model, showing the model's identity,
 * description and U on the way. Counts and totals are zeroed first, so a list that is not read is
 * seen as empty. The variables must be read before the component lists, because each list is read
 * with the number of variables and their component counts. The shock list comes before the shock
 * values, whose number it gives, and the two letters of "CINA" come before the lists they switch
 * on.
 */
#include "solution/model/rdtsl4.h"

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
#include "solution/lists/bounds.h"
#include "solution/model/rdvars.h"
#include "solution/model/rmodel.h"
#include "solution/model/rptrd.h"
#include "solution/model/sl4_headers.h"
#include "solution/model/sl4_records.h"
#include "solution/model/tyvb.h"

namespace {

constexpr std::string_view name = "RDTSL4";
constexpr std::string_view shock_name = "GetShockInfo";

using list = sl4_model::component_list;

float read_4b_uvalue(std::int32_t unit, platform::ftext& errmes)
{
    platform::ftext prefix(4);
    posfil(unit, "UVAL", prefix, errmes);
    // The record is four bytes of prefix followed by the four bytes of the real, hence the offset
    // 4 below.
    std::array<std::uint8_t, 8> bytes{};
    sl4_records::read_fields(unit, name, bytes);
    return sl4_records::real_at(bytes, 4);
}

float read_ha_uvalue(std::int32_t unit, platform::ftext& errmes)
{
    float uvalue = 0;
    platform::ftext lname(70);
    // The header is checked for a single entry before getrmc reads into the one float.
    sl4_headers::expect_column(name, unit, "UVAL", 1);
    getrmc(unit, "UVAL", std::span(&uvalue, 1), 1, 1, 1, 1, lname, errmes);
    sl4_headers::stop_on_error(name, errmes);
    return uvalue;
}

void read_4b_cina(std::int32_t unit, platform::ftext& cumans, platform::ftext& indivc, platform::ftext& errmes)
{
    platform::ftext prefix(4);
    posfil(unit, "CINA", prefix, errmes);
    // The lengths of the two texts set the size of the record: with one character each it is 6
    // bytes, the letters at offsets 4 and 5 after the prefix.
    std::vector<std::uint8_t> bytes(4 + cumans.len() + indivc.len());
    sl4_records::read_fields(unit, name, bytes);
    const char* const chars = reinterpret_cast<const char*>(bytes.data());
    cumans = std::string_view(chars + 4, cumans.len());
    indivc = std::string_view(chars + 4 + cumans.len(), indivc.len());
}

void read_ha_cina(std::int32_t unit, platform::ftext& cumans, platform::ftext& indivc, platform::ftext&)
{
    // The two letters are stored as two strings of length 1, the first for cumans and the second
    // for indivc.
    const std::vector<platform::ftext> letters = sl4_records::read_ha_strings(name, unit, "CINA", 2, 1);
    cumans = letters[0].full();
    indivc = letters[1].full();
}

// What differs between the storage forms: where U and CINA's letters are.
struct form_readers {
    float (*uvalue)(std::int32_t unit, platform::ftext& errmes);
    void (*cina)(std::int32_t unit, platform::ftext& cumans, platform::ftext& indivc, platform::ftext& errmes);
};

constexpr form_readers four_b_readers{read_4b_uvalue, read_4b_cina};
constexpr form_readers ha_readers{read_ha_uvalue, read_ha_cina};

// The shock values after the "SHCK" arrays ("4b") or in "SHOC" ("ha"),
// into room entries of the shock table.
void read_4b_shocks(std::int32_t unit, sl4_model::model& m, std::int32_t room, std::int32_t tshock,
                    platform::ftext& errmes)
{
    platform::ftext prefix(4);
    // There is no search for a header here: the values are read from where the "SHCK" arrays end,
    // so nothing may move the file between read_list and this call.
    r1r1bd(unit, room, "MMAXSH", m.shock, 1, m.tshock, sl4_records::blank_prefix, prefix, errmes);
    // The number of values read must equal the sum of the shocked components.
    tsteqi(m.tshock, tshock, "E 4 120", errmes);
}

void read_ha_shocks(std::int32_t unit, sl4_model::model& m, std::int32_t room, std::int32_t tshock,
                    platform::ftext& errmes)
{
    platform::ftext lname(70);
    sl4_headers::expect_column(shock_name, unit, "SHOC", tshock);
    // The capacity passed is at least 1, even when the shock table is empty and room is 0.
    getrmc(unit, "SHOC", m.shock, std::max(room, 1), 1, tshock, 1, lname, errmes);
    sl4_headers::stop_on_error(shock_name, errmes);
    m.tshock = tshock;
}

// One of the lists of retained components, read by rptrd.
void read_list(const sl4_file::handle& file, std::string_view header, sl4_model::model& m, list& l,
               platform::ftext& errmes)
{
    // Uses m.nvar and m.vectle, so rdvars must have filled them first.
    rptrd(file, header, m.nvar, m.vectle, l.count, l.total, m.mmaxli, "MMAXLI", l.list, errmes);
}

}  // namespace

void getshockinfo(const sl4_file::handle& file, sl4_model::model& m, platform::ftext& errmes)
{
    using reader = void (*)(std::int32_t, sl4_model::model&, std::int32_t, std::int32_t, platform::ftext&);
    const reader shocks = file.is_4b() ? read_4b_shocks : file.is_ha() ? read_ha_shocks : nullptr;
    read_list(file, "SHCK", m, m.shck, errmes);
    // The count vector has room for mmtvec variables; the sum takes just the nvar in use. Counts
    // 2, 0, 3 give 5 shocks.
    const auto counts = std::span<const std::int32_t>(m.shck.count).first(static_cast<std::size_t>(m.nvar));
    // Summed in 64 bits, so the comparison with mmaxsh is made on the true total and the later
    // cast to 32 bits loses nothing.
    const std::int64_t tshock = std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
    if (tshock > m.mmaxsh) termination::error_stop_and_end(shock_name, "E-TSHOCK not large enough", termination::et_internal);
    // The table may be held in less room than the capacity (sized from the
    // values the file holds): the values are read into the smaller of the two.
    const auto room = static_cast<std::int32_t>(std::min<std::int64_t>(m.mmaxsh, bounds::size_of(m.shock)));
    if (shocks == nullptr)
        termination::error_stop_and_end(shock_name, "E-Unexpected ReadType: " + file.form, termination::et_internal);
    shocks(file.unit, m, room, static_cast<std::int32_t>(tshock), errmes);
}

void rdtsl4(const sl4_file::handle& file, sl4_model::model& m, platform::ftext& errmes)
{
    // Other forms are refused before the model is changed.
    if (!file.is_4b() && !file.is_ha())
        termination::error_stop_and_end(name, "E-Unexpected ReadType: " + file.form, termination::et_internal);
    const form_readers& f = file.is_4b() ? four_b_readers : ha_readers;
    const std::int32_t unit = file.unit;
    for (list* l : {&m.orex, &m.ornd, &m.shck, &m.inex, &m.innd, &m.cmnd}) l->total = 0;
    for (std::vector<std::int32_t>* counts : {&m.vectle, &m.orex.count, &m.ornd.count, &m.shck.count, &m.inex.count,
                                              &m.innd.count, &m.cmnd.count}) {
        // The fill below writes mmtvec entries, so each vector's size is checked against it first.
        bounds::le(m.mmtvec, bounds::size_of(*counts), "E 1 110", errmes);
        // A negative capacity becomes a fill of no entries.
        std::fill_n(counts->begin(), std::max(m.mmtvec, 0), 0);
    }
    m.tshock = 0;

    rmodel(file, m.model, m.versio, m.modeli, errmes);
    tmodel(0, m.model.full(), m.versio, m.modeli.full(), errmes);
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n What follows is a verbal description of the old experiment."));
    tyvb(file, m.mmaxnu, m.numdes, m.desc, errmes);

    std::int32_t mmaxle = 0;
    errmes.blank();
    rdvars(file, m.mmtvec, "MMTVEC", mmaxle, m.nvar, m.var, m.vectle, errmes);
    sl4_headers::stop_on_error(name, errmes);
    // rdvars reports the largest component count of one variable, which must fit the model's own
    // limit before the lists are read.
    if (mmaxle > m.mmaxle) termination::error_stop_and_end(name, "E-MMLVEC is too small", termination::et_internal);

    read_list(file, "OREX", m, m.orex, errmes);
    read_list(file, "ORND", m, m.ornd, errmes);

    m.uvalue = f.uvalue(unit, errmes);
    zq_output::zq_to_out_3("t", 0, "\\\\n The value of U used in MA28A was ", m_str::str_from_re(m.uvalue), ".\\\\n");

    getshockinfo(file, m, errmes);

    m.cumans.blank();
    m.indivc.blank();
    f.cina(unit, m.cumans, m.indivc, errmes);
    const char totals = m.cumans.first();
    // The first letter decides on the list "CMND"; with another letter its counts and total keep
    // the zeros set at the start.
    if (totals == 'y' || totals == 'b' || totals == 's') read_list(file, "CMND", m, m.cmnd, errmes);
    // The second letter governs both lists together.
    if (m.indivc.first() == 'y') {
        read_list(file, "INEX", m, m.inex, errmes);
        read_list(file, "INND", m, m.innd, errmes);
    }
}
