// Header mapping files end to end: the check pass's listing of errors and
// its control-character reports, and header-array output named and shaped
// by a mapping file, in both storage forms.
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

// sim.sl4 converted (cumulative totals) with -map=m.map holding map_text.
testsupport::run_result convert_with(const testsupport::temp_dir& dir, const std::string& map_text,
                                     const std::string& storage = "ha")
{
    sf::write_solution(sf::named_model("sim"), ravlin_models::in_form(storage), dir / "sim.sl4");
    testsupport::write_file(dir / "m.map", map_text);
    return ravlin_e2e::run(dir.path(), {"sim.sl4", "-map=m.map", "out.sol"});
}

std::string from(const std::string& text, const std::string& start)
{
    const std::size_t at = text.find(start);
    return at == std::string::npos ? "" : text.substr(at);
}

// Every error of a file listed, then one stop.
TEST(HeaderMappingCheck, GoldenListingOfAFaultyFile)
{
    const std::string faulty =
        "! header mapping file with faults\n"
        "ABCDE p\n"
        "abcd x\n"
        "HDR\n"
        "\n"
        "H1 nosuch\n"
        "H2 p 3 3 2\n"
        "H3 p 2 3 0 ! a comment\n"
        "H4 p\t2 3 q\n"
        "H5 x 8 1 1 1 1 1 1 1 1\n"
        "H6 p -1\n"
        "H7 a_name_of_16_chars 2 x 1\n"
        "xxTT p\n"
        "H8 p!!q 0\n"
        "H9 p 12 1 1 1 1 1 1 1 1 1 1\n";
    testsupport::temp_dir dir;
    const auto r = convert_with(dir, faulty);
    EXPECT_EQ(r.exit_code, 1) << r.out;
    testsupport::expect_golden("ravlin_options/mapping_errors.txt",
                               from(r.out, " Header Mapping File has the following syntax errors:"));
    EXPECT_EQ(ravlin_e2e::files_in(dir.path()), (std::vector<std::string>{"m.map", "sim.sl4"}));
}

struct line_case {
    const char* name;
    std::string line;    // the faulty line, second in the file
    std::string report;  // echo, marker and message
};

void PrintTo(const line_case& c, std::ostream* os) { *os << c.name; }

const line_case line_cases[] = {
    {"duplicate_after_cut", "abcd x", "      2 ! abcd x\n         !    ?\n  Duplicate header (after possible truncation to 4)\n"},
    {"header_alone", "HX", "      2 ! HX\n         !  ?\n  No variable name or dimensioning information present\n"},
    {"unknown_variable", "HX px", "      2 ! HX px\n         !     ?\n  Map variable not found  px\n"},
    {"missing_sizes", "HX p 3 3 2", "      2 ! HX p 3 3 2\n         !          ?\n  Sizes of dimensions 3 and above are missing\n"},
    {"zero_size", "HX p 2 3 0", "  Size of dimension 2 must be positive\n"},
    {"letter_size", "HX p 2 a 2", "      2 ! HX p 2 a 2\n         !        ?\n  Size of dimension 1 is invalid\n"},
    {"eight_dimensions", "HX x 8 1 1 1 1 1 1 1 1", "  Sorry, this program cannot process variables with more than 7 dimensions\n"},
    {"minus_one", "HX p -1", "         !       ?\n  Value for number of dimensions is invalid\n"},
    {"long_name_and_bad_size", "HX abcdefghijklmnop 1 z",
     "  Variable name longer than 15 characters\n       2 ! HX abcdefghijklmnop 1 z\n         ! " + std::string(22, ' ') + "?\n"
     "  Size of dimension 1 is invalid\n"},
    {"reserved_name", "xxwt tax", "      2 ! xxwt tax\n         !    ?\n  Header name is used by RAVLIN itself\n"},
    {"tenth_dimension_missing", "HX x 10 1 1 1 1 1 1 1 1 1", "  Sizes of dimensions * and above are missing\n"},
};

class HeaderMappingLines : public ::testing::TestWithParam<line_case> {};

TEST_P(HeaderMappingLines, ReportedAndStopped)
{
    const line_case& c = GetParam();
    testsupport::temp_dir dir;
    const auto r = convert_with(dir, "ABCD p\n" + c.line + "\n");
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_TRUE(has(r.out, c.report)) << c.report << "\n---\n" << r.out;
    EXPECT_TRUE(has(r.out, "(E-Syntax error(s) in Mapping file)")) << r.out;
    EXPECT_FALSE(has(r.out, "Opened new header file")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Check, HeaderMappingLines, ::testing::ValuesIn(line_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Comments, "!!", blank lines, tabs and an entry past column 210 pass; the
// headers and dimensions are those of the file, unlisted variables are not
// written, and the undefined column shows 0.
TEST(HeaderMappingOutput, NamesAndDimensionsTaken)
{
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        // A record is read whole: a word past column 210 is seen (here a
        // header alone).
        const auto r = convert_with(dir, "ABCD p\n" + std::string(220, ' ') + "x\n", storage);
        EXPECT_EQ(r.exit_code, 1) << r.out;
        EXPECT_TRUE(has(r.out, "  No variable name or dimensioning information present\n")) << r.out;
        testsupport::temp_dir good;
        const auto ok = convert_with(good, "! comment line\n\n   \nPRCE p 2 3 2 ! prices\nQ!!X\tx\n" +
                                               std::string(220, ' ') + "\nTAXR tax 1 " + std::string(200, ' ') + "3\n",
                                     storage);
        ASSERT_EQ(ok.exit_code, 0) << ok.out;
        EXPECT_TRUE(has(ok.out, "   p               ! PRCE  ! 3x2                  !      0\n"
                                "   x               ! Q!X   ! 3x2x2                !      0\n"
                                "   tax             ! TAXR  ! 3                    !      0\n (New Header Array file"))
            << ok.out;
        const auto headers = ravlin_sol::read_headers(good / "out.sol");
        std::vector<std::string> names;
        for (const auto& h : headers) names.push_back(h.name);
        EXPECT_EQ(names, (std::vector<std::string>{"XXWT", "XXCR", "XXCD", "XXCP", "XXTD", "XXTT", "PRCE", "Q!X", "TAXR"}));
    }
}

struct control_case {
    const char* name;
    std::string map;
    int exit_code;
    std::string report;
};

void PrintTo(const control_case& c, std::ostream* os) { *os << c.name; }

const std::string ctrlz_tail =
    ".\n    Please remove this character and try again.\n  \n"
    "  [Having such a character before the end of the file will  confuse some compilers and editors.]\n";

const control_case control_cases[] = {
    {"ctrlz_ends_last_line", "A1 p\nA2 x\x1a\n\n  \n", 0, "   x               ! A2    ! 3x2x2"},
    {"ctrlz_before_text", "A1 p\x1a x\n", 1,
     "  %% Found a Control-Z character in the Mapping file\n    at character position 5 of line number 1" + ctrlz_tail},
    {"ctrlz_then_line", "A1 p\nA2 x\x1a\nA3 exp\n", 1,
     "  %% Found a Control-Z character in the Mapping file\n    at character position 5 of line number 2" + ctrlz_tail},
    {"form_feed", "A1 p\nA2\x0c x\n", 1,
     "  %% Found a Control Character in the Mapping file\n    at character position 3 of line number 2.\n"
     "    Please remove this character and try again.\n  \n    [The offending character has ICHAR value 12.]\n"},
    {"form_feed_in_comment", "! note\x0c\nA1 p\n", 1, "    at character position 7 of line number 1.\n"},
};

class HeaderMappingControl : public ::testing::TestWithParam<control_case> {};

TEST_P(HeaderMappingControl, Reported)
{
    const control_case& c = GetParam();
    testsupport::temp_dir dir;
    const auto r = convert_with(dir, c.map);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
    EXPECT_TRUE(has(r.out, c.report)) << c.report << "\n---\n" << r.out;
    if (c.exit_code != 0) {
        EXPECT_TRUE(has(r.out, "(E-Control character in Mapping file)")) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Check, HeaderMappingControl, ::testing::ValuesIn(control_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderMappingOutput, Inconsistencies)
{
    struct incon_case {
        const char* map;
        std::string explanation;
        const char* stop;
    };
    const incon_case cases[] = {
        {"P1 p 3 3 2 1\n",
         "\n FATAL ERROR: Mapping file and Solution file \n  show different number of dimensions for variable  'p'.\n",
         "(E-Mapping and solution incon.1.)"},
        {"P1 p 2 3 3\n",
         "\n FATAL ERROR: Mapping file and Solution file \n  show a different dimension size for dimension 2 \n"
         "   for variable 'p'.\n",
         "(E-Mapping and solution incon.2.)"},
    };
    for (const incon_case& c : cases) {
        SCOPED_TRACE(c.stop);
        testsupport::temp_dir dir;
        const auto r = convert_with(dir, c.map);
        EXPECT_EQ(r.exit_code, 1) << r.out;
        EXPECT_TRUE(has(r.out, c.explanation)) << r.out;
        EXPECT_TRUE(has(r.out, c.stop)) << r.out;
    }
}

TEST(HeaderMappingOutput, OpenFailures)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), sf::options{}, dir / "sim.sl4");
    const auto r = ravlin_e2e::run(dir.path(), {"sim.sl4", "-map=none.map"});
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_TRUE(has(r.out, "  %% UNABLE TO OPEN FILE 'none.map'.\n")) << r.out;
    EXPECT_TRUE(has(r.out, "(E-Could not open Mapping file)")) << r.out;
    EXPECT_EQ(ravlin_e2e::files_in(dir.path()), (std::vector<std::string>{"sim.sl4"}));

    // A new mapping file in a directory that does not exist.
    testsupport::write_file(dir / "a.sti", "\nsim\n\nn\nno/such/dir/new.map\n");
    const auto batch = ravlin_e2e::run(dir.path(), {"-sti", "a.sti"});
    EXPECT_EQ(batch.exit_code, 1) << batch.out;
    EXPECT_FALSE(has(batch.out, "Opened new header file")) << batch.out;
    const auto piped = ravlin_e2e::run(dir.path(), {}, "\nsim\n\nn\nno/such/dir/new.map\nn\n");
    EXPECT_EQ(piped.exit_code, 1) << piped.out;
    EXPECT_TRUE(has(piped.out, "(E-Unable to open map file)")) << piped.out;
}

// A new header mapping file written by one run gives the next the same
// headers and values; under SEP the file is read again for every file.
TEST(HeaderMappingOutput, NewFileRoundTripAndSep)
{
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model("sim"), ravlin_models::in_form(storage), dir / "sim.sl4");
        testsupport::write_file(dir / "a.sti", "\nsim\nc\nn\nnew.map\nfirst.sol\n");
        ASSERT_EQ(ravlin_e2e::run(dir.path(), {"-sti", "a.sti"}).exit_code, 0);
        testsupport::expect_golden("ravlin_options/new_header_mapping.map", testsupport::read_file(dir / "new.map"));
        const auto r = ravlin_e2e::run(dir.path(), {"sim.sl4", "-map=new.map", "second.sol"});
        ASSERT_EQ(r.exit_code, 0) << r.out;
        EXPECT_EQ(ravlin_sol::read_headers(dir / "first.sol").size(), 12u);
        auto first = ravlin_sol::read_headers(dir / "first.sol");
        auto second = ravlin_sol::read_headers(dir / "second.sol");
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t k = 6; k < first.size(); ++k) EXPECT_EQ(first[k], second[k]) << ravlin_sol::describe(second[k]);

        testsupport::write_file(dir / "m.map", "TAXR tax\nPRCE p\n");
        testsupport::write_file(dir / "s.sti", "sep\n\nsim\n\ny\nm.map\nsep.sol\n");
        const auto sep = ravlin_e2e::run(dir.path(), {"-sti", "s.sti"});
        ASSERT_EQ(sep.exit_code, 0) << sep.out;
        const sf::model m = sf::named_model("sim");
        const std::vector<std::vector<ravlin_sol::column>> columns{{{'t', 0}}, {{'s', 1}}, {{'s', 2}}};
        const char* files[] = {"sep.sol", "sep.su1", "sep.su2"};
        for (std::size_t f = 0; f < 3; ++f) {
            SCOPED_TRACE(files[f]);
            const auto got = ravlin_sol::read_headers(dir / files[f]);
            const auto expected = ravlin_sol::expected_variables(m, columns[f]);
            ASSERT_EQ(got.size(), 8u);
            EXPECT_EQ(got[6].name, "PRCE");
            EXPECT_EQ(got[6].bits, expected[0].h.bits);
            EXPECT_EQ(got[7].name, "TAXR");
            EXPECT_EQ(got[7].bits, expected[3].h.bits);
        }
    }
}

}  // namespace
