// Option WSI's Solution Information file and the help screens of the option
// menu, replayed from Stored-input files on fixture solution files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace sf = solution_fixture;
using ravlin_e2e::has;

using ravlin_e2e::run_sti;

sf::model individual_only()
{
    sf::model m = ravlin_models::individual();
    m.cina = "ny";
    return m;
}

sf::model sim_with_ncvr()
{
    sf::model m = sf::named_model("sim");
    m.ncvr = {"Variables of the model that are not in the closure", "  p x exp"};
    return m;
}

sf::model sim_stamped()
{
    sf::model m = sf::named_model("sim");
    m.stamp = "11-MAR-2019 14:05:09 (Fixture program)";
    return m;
}

struct sli_case {
    const char* name;
    std::function<sf::model()> model;
    std::string answers;                // after the menu's options: the file, the choice and the names
    std::vector<std::string> outputs;   // the header-array files written beside the .sli
};

void PrintTo(const sli_case& c, std::ostream* os) { *os << c.name; }

// The file is in.sl4; a new header mapping file new.map; every other name
// is the default.
const sli_case sli_cases[] = {
    {"totals", [] { return sf::named_model("sim"); }, "wsi\n\nin\n\nn\nnew.map\n\n\n", {"in.sol", "in.su1", "in.su2"}},
    {"one_subtotal_chosen", [] { return sf::named_model("sim"); }, "wsi\n\nin\nu\n2\nn\nnew.map\n\n\n", {"in.sol"}},
    {"individual_columns", individual_only, "wsi\n\nin\n\nn\nnew.map\n\n\n", {"in.sol"}},
    {"levels_before", [] { return sf::named_model("levels"); }, "lvb\nwsi\n\nin\n\nn\nnew.map\n\n\n", {"in.sol"}},
    {"levels_four_files", [] { return sf::named_model("levels"); }, "shl\nsep\nwsi\n\nin\n\nn\nnew.map\n\n\n",
     {"in.so2", "in.so3", "in.so4", "in.sol"}},
    {"stored_text", sim_with_ncvr, "wsi\n\nin\n\nn\nnew.map\n\n\n", {"in.sol", "in.su1", "in.su2"}},
    {"stamped", sim_stamped, "wsi\n\nin\n\nn\nnew.map\n\n\n", {"in.sol", "in.su1", "in.su2"}},
};

class SolutionInformation : public ::testing::TestWithParam<sli_case> {};

// One golden per case: both storage forms give the same file.
TEST_P(SolutionInformation, GoldenFileInBothForms)
{
    const sli_case& c = GetParam();
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(c.model(), ravlin_models::in_form(storage), dir / "in.sl4");
        const auto r = run_sti(dir.path(), c.answers);
        ASSERT_EQ(r.exit_code, 0) << r.out;
        EXPECT_TRUE(has(r.out, "\n  SOLUTION INFORMATION FILE\n  -------------------------\n \n"
                               "  Input the full name (INCLUDING suffix) of this file.\n"
                               "    Enter a CARRIAGE-RETURN to use the name 'in.sli'.\n \n"
                               " (Opened new print file 'in.sli'.)\n (Solution Information file is 'in.sli'.)\n"))
            << r.out;
        testsupport::expect_golden("ravlin_options/sli/" + std::string(c.name) + ".sli",
                                   testsupport::read_file(dir / "in.sli"));
        std::vector<std::string> files{"a.sti", "in.sl4", "in.sli", "new.map", "run.log"};
        files.insert(files.end(), c.outputs.begin(), c.outputs.end());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(ravlin_e2e::files_in(dir.path()), files);
    }
}

INSTANTIATE_TEST_SUITE_P(Wsi, SolutionInformation, ::testing::ValuesIn(sli_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// WSI with HSS keeps the spreadsheet pass; the second pass writes no .sli.
TEST(SolutionInformationRun, WithTextOptions)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), sf::options{}, dir / "in.sl4");
    const auto ss = run_sti(dir.path(), "ss\n\nwsi\n\nin\n\nn\nnew.map\n\n\n");
    ASSERT_EQ(ss.exit_code, 0) << ss.out;
    EXPECT_TRUE(has(ss.out, "(New Header Array file is 'in.su2'.)")) << ss.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "in.sli"));

    testsupport::temp_dir hss;
    sf::write_solution(sf::named_model("sim"), sf::options{}, hss / "in.sl4");
    testsupport::write_file(hss / "ss.map", "p\n");
    const auto both = run_sti(hss.path(), "hss\n\nwsi\n\nin\n\nn\nnew.map\n\n\ny\nss.map\n\n");
    ASSERT_EQ(both.exit_code, 0) << both.out;
    EXPECT_EQ(both.out.find("SOLUTION INFORMATION FILE"), both.out.rfind("SOLUTION INFORMATION FILE")) << both.out;
    EXPECT_TRUE(has(both.out, "[Have written HA output, now doing SSS output.]")) << both.out;
    EXPECT_TRUE(std::filesystem::exists(hss / "in.sli"));
    EXPECT_TRUE(std::filesystem::exists(hss / "in.csv"));
}

TEST(SolutionInformationRun, NameThatCannotBeCreated)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), sf::options{}, dir / "in.sl4");
    const auto r = run_sti(dir.path(), "wsi\n\nin\n\nn\nnew.map\nno/such/dir/in.sli\n");
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_TRUE(has(r.out, "E-Unable to open an essential file")) << r.out;
    EXPECT_FALSE(has(r.out, "Opened new header file")) << r.out;
    EXPECT_EQ(ravlin_e2e::files_in(dir.path()), (std::vector<std::string>{"a.sti", "in.sl4", "run.log"}));
}

// The help requests of the menu, from the first selection to the end of
// the menu, compared whole.
std::string help_part(const std::string& out)
{
    const std::size_t start = out.find(" Your selection >\n ?");
    const std::size_t end = out.find("  SOLUTION FILE TO CONVERT");
    return start == std::string::npos || end == std::string::npos ? out : out.substr(start, end - start);
}

struct help_case {
    const char* name;
    std::string requests;  // the menu's lines before the empty one that ends it
};

void PrintTo(const help_case& c, std::ostream* os) { *os << c.name; }

const help_case help_cases[] = {
    {"one_option_each", "?vai\n?vaix\n?des vai\n?shl\n?hss\n?pcl\n?sir\n?sic\n?ss\n?sss\n?shk\n?sse\n?ses\n?nel\n?sep\n"},
    {"not_options", "?mor\n?wsi\n?nlv\n?lv4\n?\nVAI\n"},
    {"basic_option", "?bat\n"},
    {"all_screens", "??\n" + std::string(23, '\n')},
    {"all_stopped_after_the_first", "??\nstop\n"},
};

class OptionHelp : public ::testing::TestWithParam<help_case> {};

TEST_P(OptionHelp, GoldenScreens)
{
    const help_case& c = GetParam();
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), sf::options{}, dir / "in.sl4");
    const auto r = run_sti(dir.path(), c.requests + "\nin\n\nn\nnew.map\n\n");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    testsupport::expect_golden("ravlin_options/help/" + std::string(c.name) + ".txt", help_part(r.out));
}

INSTANTIATE_TEST_SUITE_P(Menu, OptionHelp, ::testing::ValuesIn(help_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
