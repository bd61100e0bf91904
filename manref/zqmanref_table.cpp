// The module's state, the loader of the built-in table and the printable date.
#include "manref/zqmanref.h"

#include <array>
#include <string>

#include "core/termination.h"
#include "core/zq_conversion.h"
#include "files/zq_file_names.h"
#include "platform/process_end.h"

namespace zqmanref {

// Three parallel columns: entry k has its id, section number and title at index k - 1, and the
// first nmanref entries are in use.
id_column manref_id;
sectionno_column manref_sectionno;
text_column manref_text;
std::int32_t nmanref = 0;
std::int32_t manref_creation_date = 0;
platform::ftext mr_cd_pstring(mm_mr_cd_pstring);
std::int32_t len_mr_cd_pstring = 0;

// The same layout for the local manual file. These values count once havehtmmanrefs is true; a
// faulty file can leave them partly filled.
id_column htm_manref_id;
sectionno_column htm_manref_sectionno;
text_column htm_manref_text;
std::int32_t htm_nmanref = 0;
std::int32_t htm_manref_creation_date = 0;
std::int32_t htm_manref_id_fwidth = 0;
std::int32_t htm_manref_sectionno_fwidth = 0;
std::int32_t htm_manref_text_fwidth = 0;
platform::ftext htm_mr_cd_pstring(mm_mr_cd_pstring);
std::int32_t len_htm_mr_cd_pstring = 0;
platform::ftext fullnamezqhtmmanfile(512);
std::int32_t lenfullnamezqhtm = 0;

bool use_zqmanref = true;
bool zqmanref_writetopicid = true;
// Set by load_once and cleared by reset(); it keeps the tables from being loaded again at every
// lookup.
bool zqrefinitialised = false;
bool havehtmmanrefs = false;

namespace {

// The functions that fill the built-in columns. The loader calls them through this variable, so a
// replacement can supply another table.
table_source source = builtin_source();

constexpr std::array<std::string_view, 12> month_names = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Month number 1 to 12 from the two month digits, or 0.
int month_of(std::string_view digits)
{
    // Tests the characters before doing arithmetic with them. "13" passes this test and is turned
    // down by the range test below, as is "00".
    if (digits.size() != 2 || digits[0] < '0' || digits[0] > '1' || digits[1] < '0' ||
        digits[1] > '9') {
        return 0;
    }
    const int month = (digits[0] - '0') * 10 + (digits[1] - '0');
    return month >= 1 && month <= 12 ? month : 0;
}

// "E-Bad ...: " followed by the value's digits, stopping the loader.
[[noreturn]] void refuse(std::string_view text, std::int32_t value, std::string_view tail,
                         platform::ftext& errmes)
{
    platform::ftext digits(80);
    std::int32_t length = 0;
    zqpitc(value, digits, length, errmes);
    detail::stop("ZQIZQMANREFS", std::string(text) + std::string(digits.trimmed()) + std::string(tail),
                 termination::et_internal);
}

// Looks at the last entry in use as a sign that the source wrote the column up to its end. The
// index needs nmanref of at least 1, which the loader checks beforehand.
template <std::size_t N>
void check_written(const std::array<field<N>, mmnmanref>& column, std::string_view name,
                   platform::ftext& errmes)
{
    if (column[nmanref - 1].first() == '\0') {
        refuse("E-" + std::string(name) + "(", nmanref, ") is NULL", errmes);
    }
}

}  // namespace

namespace detail {

// Reports the error and then ends the process with code 4. Callers rely on it not returning: after
// a failed check they go straight on to use the value.
void stop(std::string_view caller, std::string_view message, std::int32_t error_type,
          std::int32_t iostatus, std::int32_t unit_nr)
{
    termination::error_stop(caller, message, error_type, iostatus, unit_nr);
    platform::end_process(4);
}

// Returns an empty text for a date that can be printed, otherwise the message. 20110425 has month
// digits "04" and passes; 20111301 fails on month 13. The day digits are not examined.
std::string_view date_fault(std::int32_t dateint)
{
    const std::string digits = std::to_string(dateint);
    if (dateint < 0 || digits.size() != 8) return "E-DateInt must be exactly 8 digits";
    if (month_of(std::string_view(digits).substr(4, 2)) == 0) {
        return "E-Month identifier must be one of 01,...,12";
    }
    return {};
}

}  // namespace detail

table_source builtin_source()
{
    return {getnhelpid, gethelpdate, setmanref_id, setmanref_sectionno, setmanref_text};
}

// Takes effect at the next load, so it has to come before the first lookup, and after a reset(),
// which puts the built-in source back.
void set_table_source(const table_source& replacement) { source = replacement; }

void zqmrcdps(std::int32_t dateint, platform::ftext& pstring, std::int32_t& lenpstring,
              platform::ftext& errmes)
{
    pstring.blank();
    platform::ftext work(10);
    std::int32_t length = 0;
    zqpitc(dateint, work, length, errmes);
    const std::string_view fault = detail::date_fault(dateint);
    // Must come before the digits are cut up, as a shorter number would have no characters at the
    // positions used below.
    if (!fault.empty()) detail::stop("ZQMRCDPS", fault, termination::et_internal);
    const std::string_view digits = work.trimmed();
    // Turns 20110425 into "25 April 2011". The day keeps its leading zero, so 20110405 becomes "05
    // April 2011".
    pstring = std::string(digits.substr(6, 2)) + " " +
              std::string(month_names[month_of(digits.substr(4, 2)) - 1]) + " " +
              std::string(digits.substr(0, 4));
    lenpstring = static_cast<std::int32_t>(std::max<std::size_t>(pstring.len_trim(), 1));
}

// Loads the built-in table first, where a fault ends the run, and then the local manual file,
// whose absence or faulty id block merely leaves havehtmmanrefs false.
void zqimanrefs(platform::ftext& errmes)
{
    // The count comes first because the calls that fill the columns and the checks after them
    // depend on it.
    source.count(nmanref);
    if (nmanref < 1 || nmanref > mmnmanref) refuse("E-Bad NManRef value: ", nmanref, "", errmes);
    source.date(manref_creation_date);
    // The upper limit is 21110101, a hundred years after the lower one.
    if (manref_creation_date < 20110101 || manref_creation_date > 20110101 + 1000000) {
        refuse("E-Bad ManRef_Creation_Date value: ", manref_creation_date, "", errmes);
    }
    source.ids(manref_id, nmanref);
    check_written(manref_id, "ManRef_ID", errmes);
    source.sectionnos(manref_sectionno, nmanref);
    check_written(manref_sectionno, "ManRef_SectionNo", errmes);
    source.texts(manref_text, nmanref);
    check_written(manref_text, "ManRef_Text", errmes);
    zqmrcdps(manref_creation_date, mr_cd_pstring, len_mr_cd_pstring, errmes);

    havehtmmanrefs = false;
    bool readok = false;
    zqreadhtmmanrefs(readok, errmes);
    if (readok) {
        havehtmmanrefs = true;
        // The header reader has already put this date through date_fault, so the conversion does
        // not stop on it.
        zqmrcdps(htm_manref_creation_date, htm_mr_cd_pstring, len_htm_mr_cd_pstring, errmes);
    }
}

// Brings back the state before the first load, including both switches, the table source and the
// state of zq_file_names.
void reset()
{
    for (auto* column : {&manref_id, &htm_manref_id}) {
        for (auto& cell : *column) cell.clear();
    }
    for (auto* column : {&manref_sectionno, &htm_manref_sectionno}) {
        for (auto& cell : *column) cell.clear();
    }
    for (auto* column : {&manref_text, &htm_manref_text}) {
        for (auto& cell : *column) cell.clear();
    }
    nmanref = manref_creation_date = len_mr_cd_pstring = 0;
    htm_nmanref = htm_manref_creation_date = len_htm_mr_cd_pstring = 0;
    htm_manref_id_fwidth = htm_manref_sectionno_fwidth = htm_manref_text_fwidth = 0;
    lenfullnamezqhtm = 0;
    mr_cd_pstring.blank();
    htm_mr_cd_pstring.blank();
    fullnamezqhtmmanfile.blank();
    use_zqmanref = zqmanref_writetopicid = true;
    zqrefinitialised = havehtmmanrefs = false;
    source = builtin_source();
    zq_file_names::reset();
}

}  // namespace zqmanref
