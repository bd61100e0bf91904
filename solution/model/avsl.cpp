/*
 * Works out which kinds of results a solution file holds from two letters in header CINA and the
 * presence of LVOK and LV61, then reads the matching counts. avsl picks one table of reading
 * functions by file form and makes its form-dependent reads through it, so the decisions are
 * written once. The order matters: the letters set the flags, the levels headers may cancel sub,
 * and only then are the counts read and reported.
 */
#include "solution/model/avsl.h"

#include <array>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "files/zq_report_lines.h"
#include "har/har_classic_get.h"
#include "har/seq_records.h"
#include "runctl/zqrcon.h"
#include "solution/model/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;
using termination::et_message;

namespace {

constexpr std::string_view routine = "AVSL";

// The two letters of "CINA"; blank when the file gives none.
std::array<char, 2> cina_4b(std::int32_t unit)
{
    std::array<char, 2> letters{' ', ' '};
    if (!sl4::find_4b(unit, "CINA")) {
        zq_output::zq_to_out_1("t", 0, m_str::str(" Cumulative/individual information nor found"));
        sl4::stop(routine, "E -- Error due to invalid Solution file", et_message);
    }
    std::vector<std::uint8_t> rec;
    sl4::read_4b_record(routine, unit, "CINA", rec);
    // The letters follow the first four bytes of the record; a shorter record leaves them blank,
    // which later counts as no.
    for (std::size_t k = 0; k < 2 && 4 + k < rec.size(); ++k) letters[k] = static_cast<char>(rec[4 + k]);
    return letters;
}

std::array<char, 2> cina_ha(std::int32_t unit)
{
    sl4::expect_strings(routine, unit, "CINA", 2);
    std::vector<ftext> cina(2, ftext(1));
    ftext lname(70);
    ftext errmes(80);
    getcvc(unit, "CINA", cina, 2, 1, 2, 1, lname, errmes);
    sl4::stop_on_error(routine, errmes);
    return {cina[0].first(), cina[1].first()};
}

std::int32_t cumulative_count_4b(std::int32_t unit)
{
    ftext prefix(4);
    ftext errmes(80);
    posfil(unit, "CUMS", prefix, errmes);
    return sl4::read_4b_count_record(routine, unit, "CUMS");
}

std::int32_t cumulative_count_ha(std::int32_t unit) { return sl4::ha_items(routine, unit, "CUMS"); }

// The number of subtotals and the count of cumulatively retained components beside it.
std::array<std::int32_t, 2> subtotal_counts_4b(std::int32_t unit)
{
    ftext prefix(4);
    ftext errmes(80);
    posfil(unit, "STLS", prefix, errmes);
    // The two counts come from two reads in a row, so they must stay in this order: the number of
    // subtotals first.
    const std::int32_t nsubto = sl4::read_4b_count_record(routine, unit, "STLS");
    return {nsubto, sl4::read_4b_count_record(routine, unit, "STLS")};
}

std::array<std::int32_t, 2> subtotal_counts_ha(std::int32_t unit)
{
    std::array<std::int32_t, 2> counts{0, 0};
    sl4::expect_column(routine, unit, "STLS", 2);
    ftext lname(70);
    ftext errmes(80);
    getimc(unit, "STLS", counts, 2, 1, 2, 1, lname, errmes);
    sl4::stop_on_error(routine, errmes);
    // The counts size the subtotal tables: checked against the file as the
    // "4b" count records are.
    for (const std::int32_t count : counts) sl4::check_ha_count(routine, unit, "STLS", count);
    return counts;
}

// What avsl reads differently in each form. A form other than "4b" and "ha"
// finds its headers as "ha" does and reads no letters and no counts.
struct form_reads {
    std::array<char, 2> (*cina)(std::int32_t unit);
    bool (*present)(std::int32_t unit, std::string_view header);
    std::int32_t (*cumulative_count)(std::int32_t unit);
    std::array<std::int32_t, 2> (*subtotal_counts)(std::int32_t unit);
};

// The functions stand in the order of the members of form_reads; a new member needs an entry in
// all three tables, or it is null there.
constexpr form_reads four_b{cina_4b, sl4::find_4b, cumulative_count_4b, subtotal_counts_4b};
constexpr form_reads ha{cina_ha, sl4::has_header, cumulative_count_ha, subtotal_counts_ha};
constexpr form_reads other{
    [](std::int32_t) { return std::array<char, 2>{' ', ' '}; },
    sl4::has_header,
    [](std::int32_t) { return std::int32_t{0}; },
    [](std::int32_t) { return std::array<std::int32_t, 2>{0, 0}; },
};

const form_reads& reads_of(const sl4_file::handle& file)
{
    if (file.is_4b()) return four_b;
    return file.is_ha() ? ha : other;
}

std::string yes_no(bool v) { return v ? "yes" : "no"; }

void report(std::int32_t rptun, bool ind, bool cum, bool sub, bool arelev, bool lv61, std::int32_t nsubto,
            std::int32_t nlevelssolutions, std::int32_t totcumretendog)
{
    const std::string lines[] = {
        "Cumulative solutions = " + yes_no(cum),
        "Individual solutions = " + yes_no(ind),
        "Subtotal solutions = " + yes_no(sub),
        "Levels solutions = " + yes_no(arelev),
        "Levels STLV = " + yes_no(lv61),
        "Number subtotals = " + std::to_string(nsubto),
        "Number Levels solutions = " + std::to_string(nlevelssolutions),
        "Total Cum-Ret Endog = " + std::to_string(totcumretendog),
    };
    for (const std::string& line : lines) zq_output::zq_to_out_1("f", rptun, m_str::str(line));
}

}  // namespace

void avsl(const sl4_file::handle& file, bool& ind, bool& cum, bool& sub, bool& arelev, bool& lv61, ftext& lvhead,
          std::int32_t& nsubto, std::int32_t& nlevelssolutions, std::int32_t& totcumretendog, ftext& errmes)
{
    const zq_callinfo::scope trace("AVSL");
    errmes.blank();
    const std::int32_t sl4uni = file.unit;
    bool isrpt = false;
    std::int32_t rptun = 0;
    zqrpt(isrpt, rptun, errmes);
    if (isrpt) zqfnrp("Solution file", sl4uni, errmes);
    const form_reads& f = reads_of(file);
    const std::array<char, 2> cina = f.cina(sl4uni);
    // The second letter stands for ind alone. The first covers two flags: 'y' sets cum, 's' sets
    // sub and 'b' sets both; a blank or another letter leaves them false.
    ind = cina[1] == 'y';
    cum = cina[0] == 'y' || cina[0] == 'b';
    sub = cina[0] == 'b' || cina[0] == 's';
    arelev = f.present(sl4uni, "LVOK");
    // LV61 is looked for only when LVOK is there, so lv61 true implies arelev true.
    lv61 = arelev && f.present(sl4uni, "LV61");
    lvhead = lv61 ? "STLV" : "STLS";
    nlevelssolutions = arelev ? 3 : 0;
    // Such a file must have 'b' as its first letter and anything but 'y' as its second; a form
    // that gives blank letters stops here as well.
    if (arelev && !lv61) {
        // The three "subtotals" of such a file are its levels results.
        if (!(cum && sub && !ind)) sl4::stop(routine, "E-Unexpected CUM,SUB,IND in ARELEV case", et_internal);
        // With sub false no subtotal counts are read and nsubto stays 0; the three results are
        // told by nlevelssolutions instead.
        sub = false;
    }
    totcumretendog = cum ? f.cumulative_count(sl4uni) : 0;
    nsubto = 0;
    if (sub) {
        const std::array<std::int32_t, 2> counts = f.subtotal_counts(sl4uni);
        nsubto = counts[0];
        // When cum and sub both hold, the retained count has been read twice and the values must
        // agree; without cum the earlier value is just the 0 set above and is not compared.
        if (cum && counts[1] != totcumretendog) sl4::stop(routine, "E-TotCumRetEndog2 problem", et_internal);
        totcumretendog = counts[1];
    }
    if (isrpt) report(rptun, ind, cum, sub, arelev, lv61, nsubto, nlevelssolutions, totcumretendog);
}
