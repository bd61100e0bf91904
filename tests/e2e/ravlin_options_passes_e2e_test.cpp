// The passes the dialogue's options reach: SEP's one file per column, SHL's
// levels columns with and without SEP, DES's description file, and the
// refusals of the file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"
#include "ravlin_sol.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace sf = solution_fixture;
using ravlin_e2e::has;

using ravlin_e2e::run_sti;

// The headers after the six that every file begins with.
std::vector<ravlin_sol::header> variables_of(const std::filesystem::path& file)
{
    auto headers = ravlin_sol::read_headers(file);
    return {headers.begin() + 6, headers.end()};
}

// SEP: the cumulative totals in x.sol, subtotal n in x.su<n>, each read back
// and compared with the model's results.
TEST(OptionPasses, SeparateFilesPerColumn)
{
    const sf::model m = sf::named_model("sim");
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(m, ravlin_models::in_form(storage), dir / "in.sl4");
        const auto r = run_sti(dir.path(), "sep\n\nin\n\nn\nnew.map\nx.sol\n");
        ASSERT_EQ(r.exit_code, 0) << r.out;
        EXPECT_TRUE(has(r.out, "(Writing CUMULATIVE TOTALS solution to file 'x.sol'.)")) << r.out;
        EXPECT_TRUE(has(r.out, "(Writing SUBTOTAL solution number 2 to file 'x.su2'.)")) << r.out;
        const std::vector<std::pair<std::string, ravlin_sol::column>> files{
            {"x.sol", {'t', 0}}, {"x.su1", {'s', 1}}, {"x.su2", {'s', 2}}};
        for (const auto& [file, column] : files) {
            SCOPED_TRACE(file);
            const auto got = variables_of(dir / file);
            const auto expected = ravlin_sol::expected_variables(m, {column});
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k].bits, expected[k].h.bits) << got[k].name;
        }
        // The new header mapping file lists each variable once, as for one column.
        testsupport::expect_golden("ravlin_options/new_header_mapping.map", testsupport::read_file(dir / "new.map"));
    }
}

TEST(OptionPasses, LevelsColumns)
{
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model("levels"), ravlin_models::in_form(storage), dir / "in.sl4");
        // SHL alone: the ordinary results and the three levels results, four columns.
        const auto four = run_sti(dir.path(), "shl\n\nin\n\nn\nnew.map\nall.sol\n");
        ASSERT_EQ(four.exit_code, 0) << four.out;
        EXPECT_TRUE(has(four.out, "   p               ! 0001  ! 2x3x4                !      0\n")) << four.out;
        EXPECT_EQ(variables_of(dir / "all.sol")[0].dims, (std::vector<std::int64_t>{2, 3, 4}));
        // With SEP: one file each, the last digit of the suffix numbering them.
        const auto sep = run_sti(dir.path(), "shl\nsep\n\nin\n\nn\nsep.map\nlev.sol\n");
        ASSERT_EQ(sep.exit_code, 0) << sep.out;
        for (const char* file : {"lev.sol", "lev.so2", "lev.so3", "lev.so4"}) {
            EXPECT_TRUE(std::filesystem::exists(dir / file)) << file;
            EXPECT_EQ(variables_of(dir / file)[0].dims, (std::vector<std::int64_t>{2, 3})) << file;
        }
        EXPECT_TRUE(has(sep.out, "(Writing Pre-Simulation LEVELS solution to file 'lev.so2'.)")) << sep.out;
        EXPECT_TRUE(has(sep.out, "(Writing LEVELS Changes solution to file 'lev.so4'.)")) << sep.out;
    }
}

TEST(OptionPasses, RefusedNames)
{
    struct refusal {
        const char* model;
        std::string answers;
        const char* stop;
    };
    const refusal cases[] = {
        {"levels", "shl\nsep\n\nin\n\nn\nnew.map\nx.so2\n", "(E-Last character problem)"},
        {"sim", "sep\n\nin\n\nn\nnew.map\nx.usl\n", "(E-2nd letter of HA file suffix must not be U in SEP/WSI cases)"},
        {"sim", "sep\n\nin\n\nn\nnew.map\nx.so\n", "(E-SEP output name needs a suffix of 3 characters, such as .sol)"},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.stop);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model(c.model), sf::options{}, dir / "in.sl4");
        const auto r = run_sti(dir.path(), c.answers);
        EXPECT_EQ(r.exit_code, 1) << r.out;
        EXPECT_TRUE(has(r.out, c.stop)) << r.out;
        // The new header mapping file goes with the failed run.
        EXPECT_FALSE(std::filesystem::exists(dir / "new.map"));
    }
}

// DES: the description file, a shocked variable listed once per subtotal.
TEST(OptionPasses, DescriptionFile)
{
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model("sim"), ravlin_models::in_form(storage), dir / "in.sl4");
        const auto r = run_sti(dir.path(), "des\nin.des\n\nin\n\nn\nnew.map\n\n");
        ASSERT_EQ(r.exit_code, 0) << r.out;
        EXPECT_TRUE(has(r.out, "(New Description file is 'in.des'.)")) << r.out;
        testsupport::expect_golden("ravlin_options/description.des", testsupport::read_file(dir / "in.des"));
    }
}

}  // namespace
