// RAVLIN reading solution files: files without optional headers, levels
// files, headers that disagree, missing headers, truncated files; each in
// both storage forms where the form allows, with the reader's text and the
// exit code, and no output file left behind after a refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"
#include "tools/solution_fixture/solution_fixture_write.h"

namespace {

namespace sf = solution_fixture;
using ravlin_e2e::has;

sf::options form(const std::string& storage)
{
    sf::options o;
    o.form = storage;
    if (storage == "4b") o.items_per_record = 2;
    return o;
}

// The framed records of one header of a written file: its name record and
// the records up to the next header.
std::string header_records(const sf::model& m, const sf::options& o, const std::string& name)
{
    testsupport::temp_dir dir;
    sf::write_solution(m, o, dir / "other.sl4");
    std::string out;
    bool inside = false;
    for (const std::string& r : sf::records_of(sf::read_all(dir / "other.sl4"))) {
        if (r.size() == 4 && r[0] != ' ') inside = r == name;
        if (inside) out += sf::framed(r);
    }
    return out;
}

testsupport::run_result run_on(const sf::model& m, const sf::options& o, const std::vector<std::string>& words,
                               std::vector<std::string>* files = nullptr)
{
    testsupport::temp_dir dir;
    sf::write_solution(m, o, dir / "in.sl4");
    std::vector<std::string> all{"in.sl4"};
    all.insert(all.end(), words.begin(), words.end());
    auto r = ravlin_e2e::run(dir.path(), all);
    if (files) *files = ravlin_e2e::files_in(dir.path());
    return r;
}

struct reading_case {
    const char* name;
    std::function<sf::model()> model;
    std::function<void(sf::options&, const std::string& storage)> adjust;
    int exit_code;                      // -1: any code but 0
    std::vector<std::string> expected;  // texts of the terminal
    bool ha = true, four_b = true;
};

sf::model sim() { return sf::named_model("sim"); }

// The sim model with one more argument for variable "gdp": its VCNA then
// disagrees with the VCAR of the model.
sf::model sim_more_arguments()
{
    sf::model m = sim();
    m.variables[4].args.push_back(4);
    return m;
}

// Individual columns are the results of single shocks: a file whose
// individually retained exogenous components are not all shocked is refused
// where their shocks are gathered. The subsets model with one of its seven
// retained components shocked has more of them than shocks; the sim model
// with a retained component of the sales tax that is not shocked, and one
// of the exports, none of which is shocked.
sf::model more_retained_than_shocked()
{
    sf::model m = sf::named_model("subsets");
    m.shck = {{}, {}, {9}};
    m.shocks.resize(1);
    return m;
}

sf::model retained_not_shocked(const sf::members& inex)
{
    sf::model m = sim();
    m.cina = "by";
    m.inex = inex;
    m.innd = m.cmnd;
    sf::fill_results(m, 31);
    return m;
}

const reading_case reading_cases[] = {
    {"without_vcst", sim, [](sf::options& o, const std::string&) { o.omit = {"VCST"}; }, 0, {"New Header Array file is"}},
    {"without_vctp", sim, [](sf::options& o, const std::string&) { o.omit = {"VCTP"}; }, 0, {"New Header Array file is"}},
    {"with_levels", [] { return sf::named_model("levels"); }, nullptr, 0,
     {"\n  There are also Levels results on this Solution file.\n"
      "  Select option SHL at the start of RAVLIN to see them.\n"}},
    {"older_levels", [] {
         sf::model m = sf::named_model("levels");
         m.lv61 = false;
         m.cina = "bn";
         sf::fill_results(m, 8);
         return m;
     }, nullptr, 0, {"There are also Levels results on this Solution file.", "New Header Array file is"}},
    {"vcna_disagrees", sim,
     [](sf::options& o, const std::string& storage) {
         o.replace["VCNA"] = header_records(sim_more_arguments(), form(storage), "VCNA");
     },
     4, {"E-NVCSTN2 problem"}, true, false},
    // The sequential reader of the arguments finds the disagreement itself.
    {"vcna_disagrees_4b", sim,
     [](sf::options& o, const std::string& storage) {
         o.replace["VCNA"] = header_records(sim_more_arguments(), form(storage), "VCNA");
     },
     4, {"(ERROR RETURN FROM ROUTINE:RDVCAL)"}, false, true},
    {"sizes_disagree", [] { return sf::named_model("sets35"); },
     [](sf::options& o, const std::string& storage) {
         sf::model other = sf::named_model("sets35");
         other.sets[0].size = 3;
         o.replace["VNCP"] = header_records(other, form(storage), "VNCP");
     },
     // The table check after the subsets refuses it before any output.
     1, {"E-Component count of variable v1 differs from its argument sets"}, true, false},
    {"missing_vars", sim, [](sf::options& o, const std::string&) { o.omit = {"VARS"}; }, 1,
     {"Header \"VARS\" not found.", "(ERROR RETURN FROM ROUTINE:RHMDV2)"}},
    {"missing_vdsc", sim, [](sf::options& o, const std::string&) { o.omit = {"VDSC"}; }, 1,
     {"Header \"VDSC\" not found.", "(ERROR RETURN FROM ROUTINE:RHMDV2)"}},
    {"missing_cums", sim, [](sf::options& o, const std::string&) { o.omit = {"CUMS"}; }, 1,
     {"There is no header 'CUMS' on the file.", "E-HEADER NOT FOUND"}, true, false},
    {"missing_cums_4b", sim, [](sf::options& o, const std::string&) { o.omit = {"CUMS"}; }, 1,
     {"unable to find header 'CUMS'.", "E-Header \"CUMS\" not found"}, false, true},
    {"missing_element_header", sim,
     [](sf::options& o, const std::string&) {
         o.stel = false;
         o.omit = {"E002"};
     },
     4, {"E-TPSTEL problem"}, false, true},
    {"more_retained_than_shocked", more_retained_than_shocked, nullptr, 4,
     {"\n  %% One integer with value 7  should not have been greater than 1.\n",
      "\n (ERROR RETURN FROM ROUTINE:TSTLEI)\n (E--TYPE: 1  POSITION: 123)\n"}},
    {"retained_not_shocked", [] { return retained_not_shocked({{}, {}, {}, {2}, {}, {}}); }, nullptr, 1,
     {"\n (ERROR RETURN FROM ROUTINE:FILLSH)\n (E-N5 not in right part of SHOCKLIST)\n"}},
    {"retained_of_a_variable_without_shocks", [] { return retained_not_shocked({{}, {}, {4}, {}, {}, {}}); }, nullptr,
     1, {"\n (ERROR RETURN FROM ROUTINE:FILLSH)\n (E-N5 not in right part of SHOCKLIST)\n"}},
};

TEST(RavlinReading, FilesAreReadOrRefused)
{
    for (const reading_case& c : reading_cases) {
        for (const std::string storage : {"ha", "4b"}) {
            if ((storage == "ha" && !c.ha) || (storage == "4b" && !c.four_b)) continue;
            SCOPED_TRACE(std::string(c.name) + " " + storage);
            sf::options o = form(storage);
            if (c.adjust) c.adjust(o, storage);
            std::vector<std::string> files;
            const auto r = run_on(c.model(), o, {}, &files);
            if (c.exit_code < 0) EXPECT_NE(r.exit_code, 0) << r.out;
            else EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
            for (const std::string& text : c.expected) EXPECT_TRUE(has(r.out, text)) << text << "\n" << r.out;
            if (c.exit_code != 0) {
                EXPECT_EQ(files, std::vector<std::string>{"in.sl4"});
            }
        }
    }
}

// A file cut at several points is refused with a reader's text, never read
// on or converted.
TEST(RavlinReading, TruncatedFilesAreRefused)
{
    for (const std::string storage : {"ha", "4b"}) {
        testsupport::temp_dir src;
        sf::write_solution(sim(), form(storage), src / "whole.sl4");
        const std::string bytes = sf::read_all(src / "whole.sl4");
        for (const double fraction : {0.1, 0.35, 0.6, 0.85, 0.99}) {
            SCOPED_TRACE(storage + " cut at " + std::to_string(fraction));
            testsupport::temp_dir dir;
            sf::write_all(dir / "in.sl4", bytes.substr(0, static_cast<std::size_t>(bytes.size() * fraction)));
            const auto r = ravlin_e2e::run(dir.path(), {"in"});
            EXPECT_NE(r.exit_code, 0) << r.out;
            EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE:")) << r.out;
            EXPECT_EQ(ravlin_e2e::files_in(dir.path()), std::vector<std::string>{"in.sl4"});
        }
    }
}

struct choice_case {
    const char* name;
    std::function<sf::model()> model;
    std::vector<std::string> words;
    int exit_code;
    std::vector<std::string> expected;
};

sf::model totals_only() { return sf::named_model("tiny"); }

sf::model individual_only()
{
    sf::model m = ravlin_models::individual();
    m.cina = "ny";
    return m;
}

const choice_case choice_cases[] = {
    {"subt_out_of_range", sim, {"-subt=3"}, 1,
     {"\n  From command line, selecting subtotal solution number 3.\n",
      "\n  %% Subtotal number 3 selected is out of range.\n   Number must be between 1 and 2.\n",
      "E-Subtotal number out of range"}},
    {"subt_zero", sim, {"-subt=0"}, 1, {"E-Subtotal number out of range"}},
    {"subt_negative", sim, {"-subt=-1"}, 1, {"Subtotal number -1 selected is out of range.", "E-Subtotal number out of range"}},
    {"subt_without_subtotals", totals_only, {"-subt=1"}, 1,
     {"\n  %% Sorry, there are no subtotals here.\n", "E-No subtotals here"}},
    {"default_totals", sim, {}, 0, {"From command line, selecting cumulative solution.", "Writing ONLY CUMULATIVE TOTALS solution to file"}},
    {"alltsbt_totals", sim, {"-alltsbt"}, 0, {"From command line, selecting all available solutions.", "Writing all solutions to file"}},
    {"subt_1", sim, {"-subt=1"}, 0, {"Writing only subtotal number 1 to file"}},
    {"default_both", ravlin_models::individual, {}, 0, {"From command line, selecting all available solutions."}},
    {"alltsbt_both", ravlin_models::individual, {"-alltsbt"}, 0, {"From command line, selecting all available solutions."}},
    {"default_individual", individual_only, {}, 0, {"From command line, selecting all available solutions."}},
    {"alltsbt_individual", individual_only, {"-alltsbt"}, 0, {"From command line, selecting all available solutions."}},
};

TEST(RavlinReading, ChoicesFromTheCommandLine)
{
    for (const choice_case& c : choice_cases) {
        for (const std::string storage : {"ha", "4b"}) {
            SCOPED_TRACE(std::string(c.name) + " " + storage);
            std::vector<std::string> files;
            const auto r = run_on(c.model(), form(storage), c.words, &files);
            EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
            for (const std::string& text : c.expected) EXPECT_TRUE(has(r.out, text)) << text << "\n" << r.out;
            if (c.exit_code != 0) {
                EXPECT_EQ(files, std::vector<std::string>{"in.sl4"});
            }
        }
    }
}

}  // namespace
