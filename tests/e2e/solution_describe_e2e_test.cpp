// A solution file's model description and what results it holds, read
// through the library harness as the main program reads it: the cases the
// readers must get right (goldens checked by hand), the Report-file lines,
// every refusal of a corrupt or inconsistent file with its message and exit
// code, and truncated or damaged files that must end with a message, never a
// crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/process.h"
#include "tools/solution_fixture/solution_fixture.h"
#include "tools/solution_fixture/solution_fixture_write.h"

namespace {

namespace sf = solution_fixture;
using testsupport::run_result;
using testsupport::temp_dir;

// The harness runs inside the temporary directory, so the words can name the solution and report
// files without a path.
run_result read_solution(const temp_dir& dir, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{HARNESS_BIN, "solution"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::run(argv, dir.path());
}

// ---- bytes of "4b" headers, for headers written in place of the builder's ----

std::string int32_bytes(std::int32_t v)
{
    std::string out(4, '\0');
    // The bytes go lowest first: 258 becomes 02 01 00 00. The cast to unsigned makes the shift
    // drop the sign, so -1 gives four ff bytes.
    for (int b = 0; b < 4; ++b) out[static_cast<std::size_t>(b)] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * b));
    return out;
}

// A name record and one classic integer array record.
std::string int_header(const std::string& name, const std::vector<std::int32_t>& values)
{
    // A data payload opens with four blanks, then three integers, of which the second is the total
    // count and the third the count in this record. They are equal here because one record holds
    // everything; three values make a payload of 4 + 12 + 12 = 28 bytes.
    std::string payload = "    " + int32_bytes(1) + int32_bytes(static_cast<std::int32_t>(values.size())) +
                          int32_bytes(static_cast<std::int32_t>(values.size()));
    for (const std::int32_t v : values) payload += int32_bytes(v);
    return sf::framed(name) + sf::framed(payload);
}

// Gives only the data record, so the caller puts the framed header name in front. That lets
// several arrays follow one name, as VARS and SSI1 need.
std::string string_array(const std::vector<std::string>& values, std::size_t length)
{
    std::string payload = "    " + int32_bytes(1) + int32_bytes(static_cast<std::int32_t>(values.size())) +
                          int32_bytes(static_cast<std::int32_t>(values.size()));
    // Padding by the full length before cutting makes each value exactly length characters,
    // whether it was shorter or longer. "food" at length 12 is followed by eight blanks; a longer
    // value loses its tail.
    for (const std::string& v : values) payload += (v + std::string(length, ' ')).substr(0, length);
    return sf::framed(payload);
}

// An eight-byte payload of four blanks and one integer, with no name record; STLS takes two of
// these in a row.
std::string count_record(std::int32_t n) { return sf::framed("    " + int32_bytes(n)); }

// The records of one header (its name record and those up to the next
// header) on the file at path, to stand in for the same header elsewhere.
std::string header_bytes(const std::filesystem::path& path, const std::string& name)
{
    std::string out;
    bool in = false;
    for (const std::string& payload : sf::records_of(sf::read_all(path))) {
        // A name record is four characters not starting with a blank, while data payloads start
        // with blanks. Each name record turns copying on or off, so the data after a match is
        // taken until the next name. A four-blank payload, such as an empty CINA, counts as data.
        // If the header is not in the file the result is an empty string.
        if (payload.size() == 4 && payload[0] != ' ') in = payload == name;
        if (in) out += sf::framed(payload);
    }
    return out;
}

// A header of one model, written in the file of another (its own size or
// contents then disagree with the rest of that file).
std::string transplant(const temp_dir& dir, const sf::model& from, const sf::options& o, const std::string& name)
{
    const auto path = dir / "donor.sl4";
    // The donor is written with the same options as the file that receives the header, so the
    // records have the layout of that form and only their contents disagree.
    sf::write_solution(from, o, path);
    const std::string bytes = header_bytes(path, name);
    // The donor must not stay beside the file under test, which shares this directory.
    std::filesystem::remove(path);
    return bytes;
}

sf::options form(const std::string& f)
{
    sf::options o;
    o.form = f;
    return o;
}

sf::set_desc known_set(const std::string& name, std::vector<std::string> elements)
{
    sf::set_desc s;
    s.name = name;
    // The size has to be read before the elements are moved away below.
    s.size = static_cast<std::int32_t>(elements.size());
    s.label = "Set " + name;
    s.status = 'k';
    s.elements = std::move(elements);
    return s;
}

// Leaves status at the default of set_desc and gives no element names, so the set has a size and
// nothing else.
sf::set_desc unknown_set(const std::string& name, std::int32_t size)
{
    sf::set_desc s;
    s.name = name;
    s.size = size;
    s.label = "Set " + name;
    return s;
}

// A model of the given sets with one scalar variable.
sf::model model_of_sets(std::vector<sf::set_desc> sets)
{
    sf::model m;
    m.sets = std::move(sets);
    m.variables = {{"z", {}, "A scalar", 'n', 'p', 'p', 'n'}};
    // Each of these lists has one entry per variable, here one for "z". A caller that changes the
    // variables must change the lists to match, as the no_variables case does.
    m.orex = m.ornd = m.shck = m.cmnd = m.inex = m.innd = sf::members(1);
    m.ornd[0] = {1};
    m.cmnd[0] = {1};
    // Results are filled in last, once the sets, variables and lists they belong to are settled.
    sf::fill_results(m, 5);
    return m;
}

// ---- one case: a file, the harness words, the exit code and the golden ----

struct file_case {
    std::string name;  // also the golden's name
    sf::model model;
    sf::options options;
    // The report word must come last, because the test looks only at the last word to decide
    // whether to compare a report.
    std::vector<std::string> words;  // after the file name
    int exit_code = 0;
    // Headers taken from the file of another model written the same way.
    std::map<std::string, sf::model> donors = {};
};

// Found by googletest through the argument's namespace. It makes a failing case print its name
// instead of a dump of the structure.
void PrintTo(const file_case& c, std::ostream* os) { *os << c.name; }

// ---- sets and elements ----

std::vector<file_case> element_cases()
{
    // With both switches off, the names stand in one header per 'k' set and the file gives no
    // element addresses. The ha variant below turns off only ELAD.
    sf::options eheaders = form("4b");
    eheaders.stel = false;
    eheaders.elad = false;
    std::vector<file_case> out;
    out.push_back({"sets35_4b_eheaders", sf::named_model("sets35"), eheaders, {}, 0});
    sf::options eheaders_ha = form("ha");
    eheaders_ha.elad = false;
    out.push_back({"sets35_ha_elad_computed", sf::named_model("sets35"), eheaders_ha, {}, 0});

    // A 'k' set of size 0 has its own header, which must be there.
    const sf::model empty_k = model_of_sets({known_set("A", {"a1", "a2"}), known_set("NONE", {}), known_set("C", {"c1"})});
    out.push_back({"empty_k_set_4b", empty_k, eheaders, {}, 0});
    sf::options missing = eheaders;
    // The digits are the set's place counted from 1: NONE is the second set, so its header is
    // E002.
    missing.omit = {"E002"};
    out.push_back({"empty_k_set_header_missing_4b", empty_k, missing, {}, 0});

    // Set 1000 of status 'k' cannot have a header of its own.
    std::vector<sf::set_desc> many;
    // The loop makes S1 to S999, which puts S1000 in place 1000, one more than the three digits of
    // an E header name can hold. The earlier sets are unknown, so S1000 is the only one that needs
    // names.
    for (int s = 1; s < 1000; ++s) many.push_back(unknown_set("S" + std::to_string(s), 1));
    many.push_back(known_set("S1000", {"x"}));
    sf::options no_stel = form("4b");
    no_stel.omit = {"STEL"};
    out.push_back({"set_1000_4b", model_of_sets(many), no_stel, {}, 4});

    // STEL shorter than the 'k' sets need.
    sf::options short_stel = form("4b");
    // The header is present and well formed but holds the single name "food", so it is its count
    // that is tested and not its layout.
    short_stel.replace["STEL"] = sf::framed("STEL") + string_array({"food"}, 12);
    out.push_back({"short_stel_4b", sf::named_model("tiny"), short_stel, {}, 4});
    return out;
}

// ---- the size pass ----

std::vector<file_case> size_pass_cases()
{
    std::vector<file_case> out;
    sf::options no_vcar = form("4b");
    no_vcar.omit = {"VCAR"};
    out.push_back({"no_vcar_4b", sf::named_model("tiny"), no_vcar, {}, 0});
    // The omitted header carries over from the 4b case, since push_back took a copy. The two forms
    // differ in outcome: without VCAR the 4b file is read with code 0, the ha file is refused with
    // code 1.
    no_vcar.form = "ha";
    out.push_back({"no_vcar_ha", sf::named_model("tiny"), no_vcar, {}, 1});
    sf::options no_subsets = form("4b");
    no_subsets.omit = {"SSI1", "SSMP"};
    out.push_back({"no_subsets_4b", sf::named_model("subsets"), no_subsets, {}, 0});
    sf::options no_map = form("4b");
    no_map.omit = {"SSMP"};
    out.push_back({"subsets_without_map_4b", sf::named_model("subsets"), no_map, {}, 0});
    out.push_back({"subsets_ha", sf::named_model("subsets"), form("ha"), {}, 0});
    out.push_back({"one_variable_ha", model_of_sets({unknown_set("A", 2)}), form("ha"), {}, 0});
    // Starts from the one-variable model, then empties the variables and all six per-variable
    // lists together, so that they still agree. The results are filled again because the first
    // ones were made for "z".
    sf::model no_variables = model_of_sets({unknown_set("A", 2)});
    no_variables.variables.clear();
    no_variables.orex = no_variables.ornd = no_variables.shck = no_variables.cmnd = no_variables.inex =
        no_variables.innd = {};
    sf::fill_results(no_variables, 1);
    for (const std::string f : {"ha", "4b"}) out.push_back({"no_variables_" + f, no_variables, form(f), {}, 0});
    sf::options no_vcst = form("ha");
    no_vcst.omit = {"VCST"};
    out.push_back({"no_vcst_ha", sf::named_model("tiny"), no_vcst, {}, 0});
    // The file itself is sound; the refusal comes from the form word on the command line.
    out.push_back({"unexpected_form", sf::named_model("tiny"), form("4b"), {"form=xy"}, 4});
    out.push_back({"form_asked_4b", sf::named_model("sim"), form("4b"), {"guess"}, 0});
    return out;
}

// ---- what results the file holds (the Report file is compared apart) ----

sf::model with_cina(sf::model m, const std::string& cina)
{
    // The new value is in place before the results are filled, so they are made for it. The model
    // is taken by value, which leaves the caller's one as it was.
    m.cina = cina;
    sf::fill_results(m, 3);
    return m;
}

// The levels model without its lv61 flag and subtotals. The results are refilled by with_cina
// after both changes.
sf::model older_levels(const std::string& cina)
{
    sf::model m = sf::named_model("levels");
    m.lv61 = false;
    m.subtotals.clear();
    return with_cina(m, cina);
}

std::vector<file_case> results_cases()
{
    std::vector<file_case> out;
    // The loop variable is a std::string so that + can join it to the literal in each case name.
    // Each case runs in both forms with its own golden.
    for (const std::string f : {"ha", "4b"}) {
        out.push_back({"cina_yy_" + f, sf::named_model("subsets"), form(f), {"report=report.txt"}, 0});
        out.push_back({"cina_sn_" + f, with_cina(sf::named_model("sim"), "sn"), form(f), {"report=report.txt"}, 0});
        out.push_back({"levels_older_bn_" + f, older_levels("bn"), form(f), {"report=report.txt"}, 0});
        // Ends with code 4, so only the terminal output is compared; the test reads a report only
        // after code 0.
        out.push_back({"levels_older_by_" + f, older_levels("by"), form(f), {"report=report.txt"}, 4});
        out.push_back({"levels_lv61_" + f, sf::named_model("levels"), form(f), {"report=report.txt"}, 0});
    }
    sf::options lv61_alone = form("4b");
    // The text put in place of UVAL ends with a second name record, LV61, with no data after it.
    // This adds a header to the file without turning on the model's own lv61 switch.
    lv61_alone.replace["UVAL"] = sf::framed("UVAL") + sf::framed("    " + int32_bytes(0x3dcccccd)) + sf::framed("LV61");
    out.push_back({"lv61_without_lvok_4b", sf::named_model("tiny"), lv61_alone, {"report=report.txt"}, 0});
    sf::options tcre_differs = form("4b");
    // The true count is taken from the fixture's own expectation and raised by one, so the case
    // keeps testing a difference of exactly one if the sim model changes.
    const std::int32_t tcre = sf::expect(sf::named_model("sim"), tcre_differs).totcumretendog;
    tcre_differs.replace["STLS"] = sf::framed("STLS") + count_record(0) + count_record(tcre + 1);
    out.push_back({"tcre_differs_4b", sf::named_model("sim"), tcre_differs, {}, 4});
    sf::options no_cina = form("4b");
    no_cina.omit = {"CINA"};
    out.push_back({"no_cina_4b", sf::named_model("tiny"), no_cina, {}, 1});
    sf::options blank_cina = form("4b");
    // Header present, nothing after the four blanks. This is read with code 0, unlike the file
    // above with no CINA at all, which ends with code 1.
    blank_cina.replace["CINA"] = sf::framed("CINA") + sf::framed("    ");
    out.push_back({"blank_cina_4b", sf::named_model("tiny"), blank_cina, {"report=report.txt"}, 0});
    return out;
}

// ---- refusals of inconsistent files ----

// An array record whose first record claims total elements and holds the values given.
std::string claimed_ints(std::int32_t total, const std::vector<std::int32_t>& values)
{
    // The total and the count in this record are separate, so a small record can claim a large
    // array: 100000000 with three values still takes only 28 bytes of payload.
    std::string payload = "    " + int32_bytes(1) + int32_bytes(total) + int32_bytes(static_cast<std::int32_t>(values.size()));
    for (const std::int32_t v : values) payload += int32_bytes(v);
    return sf::framed(payload);
}

std::string int_array(const std::vector<std::int32_t>& values)
{
    return claimed_ints(static_cast<std::int32_t>(values.size()), values);
}

// Has the same sets as tiny, but the first has no named elements. Its ELAD, placed in an unchanged
// tiny, disagrees with a first set that is still 'k'.
sf::model tiny_with_first_set_unknown()
{
    sf::model m = sf::named_model("tiny");
    m.sets[0].status = 'u';
    m.sets[0].elements.clear();
    return m;
}

std::vector<file_case> refusal_cases()
{
    const sf::model tiny = sf::named_model("tiny");
    const sf::model one_set = model_of_sets({unknown_set("A", 2)});
    std::vector<file_case> out;
    // Each call writes tiny in the ha form with one header taken from the donor, so that header is
    // the only thing that disagrees. The expected code is given per case because some refusals end
    // with 1 and others with 4.
    auto ha_with = [&](const std::string& name, const sf::model& donor, const std::string& header, int code) {
        out.push_back({name, tiny, form("ha"), {}, code, {{header, donor}}});
    };
    ha_with("vncp_size_ha", one_set, "VNCP", 1);
    ha_with("vclb_size_ha", one_set, "VCLB", 1);
    ha_with("vctp_size_ha", one_set, "VCTP", 1);
    ha_with("ssz_size_ha", sf::named_model("sets35"), "SSZ ", 1);
    ha_with("stlb_count_ha", one_set, "STLB", 4);
    ha_with("elst_count_ha", one_set, "ELST", 4);
    ha_with("sttp_count_ha", one_set, "STTP", 1);
    ha_with("elad_below_one_ha", tiny_with_first_set_unknown(), "ELAD", 4);
    // The same bad ELAD is tried with names in STEL and with names in one header per set. Each has
    // its own golden.
    for (const bool stel : {true, false}) {
        sf::options o = form("4b");
        o.stel = stel;
        out.push_back({std::string("elad_below_one_4b") + (stel ? "" : "_eheaders"), tiny, o, {}, 4,
                       {{"ELAD", tiny_with_first_set_unknown()}}});
    }
    sf::options elad_short = form("4b");
    elad_short.replace["ELAD"] = int_header("ELAD", {1});
    out.push_back({"elad_size_4b", tiny, elad_short, {}, 1});

    sf::options too_large = form("4b");
    too_large.stel = false;
    // The two large sizes are 2^30 each and together make 2147483648, one more than a signed
    // 32-bit integer can hold, so this tries a sum that would wrap.
    too_large.replace["STSZ"] = int_header("STSZ", {2, 3, 1073741824, 1, 1073741824});
    out.push_back({"element_count_too_large_4b", sf::named_model("sets35"), too_large, {}, 1});
    sf::options beyond_the_file = form("4b");
    beyond_the_file.stel = false;
    // These sizes add to only 100000008, which fits in 32 bits. The refusal therefore cannot come
    // from overflow and has to come from what the file can hold.
    beyond_the_file.replace["STSZ"] = int_header("STSZ", {2, 3, 100000000, 1, 2});
    out.push_back({"element_count_beyond_the_file_4b", sf::named_model("sets35"), beyond_the_file, {}, 1});
    sf::options vcna = form("4b");
    vcna.replace["VCNA"] = int_header("VCNA", {8, 1, 0});
    out.push_back({"argument_count_out_of_range_4b", tiny, vcna, {}, 1});
    sf::options vcar = form("4b");
    vcar.replace["VCAR"] = int_header("VCAR", {1, 9, 1});
    out.push_back({"argument_set_out_of_range_4b", tiny, vcar, {}, 1});
    sf::options vectle = form("4b");
    // The names have their usual width of 15 and only the second count is changed: x claims 3
    // components, where the other VARS cases below give it 2.
    vectle.replace["VARS"] = sf::framed("VARS") + string_array({"p", "x", "u"}, 15) + int_array({6, 3, 1});
    out.push_back({"component_count_differs_4b", tiny, vectle, {}, 1});
    sf::options ssi1 = form("4b");
    // The 9 in the first of the four arrays is the set number under test; the arrays agree in
    // length, so no size check should refuse the file first.
    ssi1.replace["SSI1"] = sf::framed("SSI1") + int_array({9, 3}) + int_array({1, 1}) + int_array({1, 0}) + int_array({1, 3});
    out.push_back({"subset_set_out_of_range_4b", sf::named_model("subsets"), ssi1, {}, 1});
    sf::model bigger = sf::named_model("subsets");
    // The extra set makes 5 a valid big set in the donor. Only SSBS is taken from it, so the
    // number arrives in a file without that set.
    bigger.sets.push_back(unknown_set("X", 1));
    bigger.subsets[0].big = 5;
    out.push_back({"subset_big_set_out_of_range_ha", sf::named_model("subsets"), form("ha"), {}, 1, {{"SSBS", bigger}}});

    sf::options cums = form("4b");
    cums.replace["CUMS"] = sf::framed("CUMS") + count_record(1000000000);
    out.push_back({"cums_count_out_of_range_4b", tiny, cums, {}, 1});
    sf::options stls = form("4b");
    // A negative count, where the CUMS case above tries one that is far too large.
    stls.replace["STLS"] = sf::framed("STLS") + count_record(-1) + count_record(0);
    out.push_back({"stls_count_out_of_range_4b", sf::named_model("sim"), stls, {}, 1});
    sf::options vars_total = form("4b");
    vars_total.replace["VARS"] = sf::framed("VARS") + claimed_ints(100000000, {6, 2, 1});
    out.push_back({"vars_count_out_of_range_4b", tiny, vars_total, {}, 1});
    sf::options vars14 = form("4b");
    // The counts 6, 2, 1 are right here, so the name width of 14 in place of 15 is the only
    // difference.
    vars14.replace["VARS"] = sf::framed("VARS") + string_array({"p", "x", "u"}, 14) + int_array({6, 2, 1});
    out.push_back({"vars_of_14_characters_4b", tiny, vars14, {}, 1});
    return out;
}

// All four lists below run through this one test. Case names double as golden file names, so they
// must differ across the lists and not only within one.
class SolutionDescribe : public ::testing::TestWithParam<file_case> {};

TEST_P(SolutionDescribe, ReadsAsTheGoldenSays)
{
    const file_case& c = GetParam();
    temp_dir dir;
    sf::options o = c.options;
    // Donors are written with the case's own options and not with o, so a header already
    // transplanted does not find its way into the next donor file.
    for (const auto& [header, donor] : c.donors) o.replace[header] = transplant(dir, donor, c.options, header);
    sf::write_solution(c.model, o, dir / "model.sl4");
    std::vector<std::string> args{"model.sl4"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const run_result r = read_solution(dir, args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    // Only standard output is held to the golden; standard error is shown when the exit code is
    // wrong.
    testsupport::expect_golden("solution/" + c.name + ".txt", r.out);
    const bool report = !c.words.empty() && c.words.back() == "report=report.txt";
    if (report && c.exit_code == 0) testsupport::expect_golden("solution/" + c.name + ".report.txt", testsupport::read_file(dir / "report.txt"));
}

// Googletest accepts only letters, digits and underscores in these names, so case names must keep
// to them.
auto case_name = [](const ::testing::TestParamInfo<file_case>& info) { return info.param.name; };

INSTANTIATE_TEST_SUITE_P(Elements, SolutionDescribe, ::testing::ValuesIn(element_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(SizePass, SolutionDescribe, ::testing::ValuesIn(size_pass_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Results, SolutionDescribe, ::testing::ValuesIn(results_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Refusals, SolutionDescribe, ::testing::ValuesIn(refusal_cases()), case_name);

TEST(SolutionDescribeE2E, VariableNamesOf14CharactersAreRefused)
{
    temp_dir dir;
    // The file is made by the harness itself, with a single header VARS holding "fourteen_chars",
    // which is 8 + 1 + 5 = 14 characters long.
    const run_result made = testsupport::run({HARNESS_BIN, "har4b", "open|names.sl4|new|header", "marker|ha",
                                              "putcv|VARS|fourteen_chars", "close|keep|ha"},
                                             dir.path());
    // Stops the test here, since reading a file that was never made would fail for an unrelated
    // reason.
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    const run_result r = read_solution(dir, {"names.sl4"});
    EXPECT_EQ(r.exit_code, 4) << r.out << r.err;
    testsupport::expect_golden("solution/vars_of_14_characters_ha.txt", r.out);
}

// Damaged "ha" files of a few kilobytes whose subset map SSMP claims
// 2080374784 entries, or whose element names STEL claim over a billion:
// refused by the size pass, before a table is made.
TEST(SolutionDescribeE2E, ACountTheFileCannotHoldIsRefused)
{
    for (const std::string name : {"ssmp_count_beyond_the_file_ha", "stel_count_beyond_the_file_ha"}) {
        SCOPED_TRACE(name);
        temp_dir dir;
        // Copied under the name the other cases use, so the stored file stays untouched and
        // anything the harness writes goes to the temporary directory.
        std::filesystem::copy_file(std::string(TEST_DATA_DIR) + "/solution/" + name + ".sl4", dir / "model.sl4");
        const run_result r = read_solution(dir, {"model.sl4"});
        EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
        testsupport::expect_golden("solution/" + name + ".txt", r.out);
    }
}

TEST(SolutionDescribeE2E, WithTheReportOffNothingIsWrittenBesideTheTerminal)
{
    temp_dir dir;
    sf::write_solution(sf::named_model("subsets"), form("4b"), dir / "model.sl4");
    const run_result r = read_solution(dir, {"model.sl4"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.find("Cumulative solutions"), std::string::npos) << r.out;
    std::vector<std::string> files;
    // The order of a directory listing is unspecified, which does not matter while exactly one
    // name is expected. Any extra file makes the comparison fail.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"model.sl4"});
}

// ---- damaged files ----

// Where a file's records start and end.
std::vector<std::size_t> record_starts(const std::string& bytes)
{
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    for (const std::string& payload : sf::records_of(bytes)) {
        starts.push_back(at);
        // Each payload stands between two four-byte length words, hence the 8: a name record of 4
        // bytes at 0 puts the next record at 12.
        at += payload.size() + 8;
    }
    // The end of the file is added as a last entry, so record k always spans starts[k] to starts[k
    // + 1]. An empty file gives just {0}.
    starts.push_back(at);
    return starts;
}

struct damage {
    std::string form;
    bool truncate = true;  // else bytes flipped
};

void PrintTo(const damage& d, std::ostream* os) { *os << d.form << (d.truncate ? "_truncated" : "_flipped"); }

// The damaged copies of a file: cut at and around every record boundary, or
// with a byte changed in each record's length words and in the counts and
// data of its payload.
std::vector<std::string> damaged(const std::string& bytes, bool truncate)
{
    std::vector<std::string> out;
    const std::vector<std::size_t> starts = record_starts(bytes);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const std::size_t at = starts[k];
        const std::size_t end = starts[k + 1];
        if (truncate) {
            // The cuts fall at the record's start, inside its leading length word, midway, and one
            // byte before its end. A record from 12 to 40 gives lengths 12, 14, 26 and 39; the
            // first record also gives an empty file.
            for (const std::size_t cut : {at, at + 2, (at + end) / 2, end - 1})
                if (cut < bytes.size()) out.push_back(bytes.substr(0, cut));
            continue;
        }
        // The top byte of the leading length word (a negative length), and
        // bytes of the counts and data.
        for (const auto& [pos, mask] : {std::pair<std::size_t, unsigned char>{at + 3, 0x80}, {at + 4, 0xff},
                                        {at + 8, 0xff}, {at + 12, 0xff}, {at + 16, 0xff}, {end - 5, 0xff}}) {
            // Positions from end - 4 on are in the trailing length word or past the record, so
            // short records skip them. For a name record from 0 to 12, bytes 3, 4 and 7 are
            // changed and 8, 12 and 16 are dropped.
            if (pos + 4 >= end && pos != end - 5) continue;
            std::string copy = bytes;
            // Exclusive-or with a nonzero mask always changes the byte, so no copy equals the good
            // file. Working in unsigned char avoids sign extension.
            copy[pos] = static_cast<char>(static_cast<unsigned char>(copy[pos]) ^ mask);
            out.push_back(copy);
        }
    }
    return out;
}

class DamagedSolutionFile : public ::testing::TestWithParam<damage> {};

TEST_P(DamagedSolutionFile, EndsWithAMessageNeverACrash)
{
    temp_dir dir;
    sf::write_solution(sf::named_model("subsets"), form(GetParam().form), dir / "good.sl4");
    const std::vector<std::string> copies = damaged(sf::read_all(dir / "good.sl4"), GetParam().truncate);
    // All copies run in one test with expectations that do not stop it, so one failure still lets
    // the rest be tried. The copy number in the message tells which damage to reproduce.
    for (std::size_t k = 0; k < copies.size(); ++k) {
        testsupport::write_file(dir / "bad.sl4", copies[k]);
        const run_result r = read_solution(dir, {"bad.sl4", "report=report.txt"});
        const std::string what = "copy " + std::to_string(k) + "\n" + r.out + r.err;
        // Code 0 is allowed because some changes, such as one in a data value, leave a readable
        // file. Any other code, including one from a crash, fails.
        EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 1 || r.exit_code == 4) << what;
        EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << what;
        // The undefined-behaviour sanitizer can report this and let the program carry on, so the
        // exit code alone would not show it.
        EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << what;
        // A refusal must be explained on standard output; a nonzero code without the message is a
        // failure too.
        if (r.exit_code != 0) {
            EXPECT_NE(r.out.find("(ERROR RETURN FROM ROUTINE:"), std::string::npos) << what;
        }
        // Each copy starts without the report of the one before. Removing a file that was not
        // written is no error.
        std::filesystem::remove(dir / "report.txt");
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, DamagedSolutionFile,
                         ::testing::Values(damage{"ha", true}, damage{"ha", false}, damage{"4b", true},
                                           damage{"4b", false}),
                         [](const ::testing::TestParamInfo<damage>& info) {
                             // The same text as PrintTo gives, so the test name and the printed
                             // parameter agree.
                             return info.param.form + (info.param.truncate ? "_truncated" : "_flipped");
                         });

}  // namespace
