// SSE and SES output through a spreadsheet mapping file whose lines fix
// dimensions 3 and above to elements: the matrix label at the head of each
// column-heading line and each "! The matrix" comment line name the fixed
// element, as the line above the block does, for one fixed dimension, two
// (dimensions 3 and 4), one fixed beside a running fourth dimension, and the
// three slices of a %set line. Whole outputs against goldens, in both
// storage forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"

namespace {

namespace sf = solution_fixture;
using ravlin_e2e::has;

// w3(A,B,C) and w4(A,B,C,D), the first component of w3 exogenous; c_names
// are the elements of C.
sf::model fixed_model(const std::vector<std::string>& c_names = {"c1", "c2", "c3"})
{
    sf::model m;
    m.sets = {ravlin_models::known("A", {"a1", "a2"}), ravlin_models::known("B", {"b1", "b2", "b3"}),
              ravlin_models::known("C", c_names), ravlin_models::known("D", {"d1", "d2"})};
    m.variables = {{"w3", {1, 2, 3}, "Three sets", 'n', 'p', 'p', 'n'},
                   {"w4", {1, 2, 3, 4}, "Four sets", 'n', 'p', 'p', 'n'}};
    ravlin_models::close_all(m, {{1}, {}});
    m.cina = "yn";
    sf::fill_results(m, 49);
    return m;
}

const char* const fixing_map =
    "w3(A,B,\"c2\")\n"
    "w4(A,B,\"c2\",\"d1\")\n"
    "w4(A,B,\"c2\",D)\n"
    "w3(%A,%B,C)\n";

// The output of option, with the mapping file or without one.
std::string convert(const std::string& option, const std::string& storage, bool mapped = true)
{
    testsupport::temp_dir dir;
    sf::write_solution(fixed_model(), ravlin_models::storage_form(storage), dir / "sim.sl4");
    testsupport::write_file(dir / "w.map", fixing_map);
    std::vector<std::string> words{"sim.sl4", option};
    if (mapped) words.push_back("-map=w.map");
    const auto r = ravlin_e2e::run(dir.path(), words);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return ravlin_e2e::without_creation_time(testsupport::read_file(dir / (mapped ? "sim-w.csv" : "sim.csv")));
}

// Each matrix of the text: its heading line (the quoted matrix label first)
// and its two rows.
std::vector<std::string> matrices(const std::string& text)
{
    std::vector<std::string> found;
    for (std::size_t at = text.find("\n\"w"); at != std::string::npos; at = text.find("\n\"w", at + 1)) {
        std::size_t end = at;
        for (int line = 0; line < 3 && end != std::string::npos; ++line) end = text.find('\n', end + 1);
        found.push_back(text.substr(at, end - at + 1));
    }
    return found;
}

TEST(fixed_elements, matrix_labels_and_comment_lines_name_the_fixed_element)
{
    for (const std::string option : {"-sse", "-ses"}) {
        SCOPED_TRACE(option);
        const std::string ha = convert(option, "ha");
        testsupport::expect_golden("ravlin_text/fixed/" + option.substr(1) + ".out", ha);
        EXPECT_EQ(convert(option, "4b"), ha);
        EXPECT_TRUE(has(ha, "\n\"w3(A:B:\"\"c2\"\")\",b1             ,b2             ,b3             ,\n")) << ha;
        EXPECT_TRUE(has(ha, "\n! The matrix w4(%1:%2:\"c2\":\"d1\")  with %1 in A and %2 in B. ++++++++++++++++++\n"))
            << ha;
        EXPECT_TRUE(has(ha, "\n! The matrix w4(%1:%2:\"c2\":\"d2\")  with %1 in A and %2 in B. ++++++++++++++++++\n"))
            << ha;
        for (const std::string c : {"c1", "c2", "c3"})
            EXPECT_TRUE(has(ha, "\n\"w3(A:B:\"\"" + c + "\"\")\",b1 ")) << c;
        // The values under each label are those the whole variable shows
        // under the same label.
        const std::string whole = convert(option, "ha", false);
        EXPECT_EQ(matrices(ha).size(), 7u);
        for (const std::string& matrix : matrices(ha)) EXPECT_TRUE(has(whole, matrix)) << matrix << whole;
    }
}

// The slices of a %set line over three plain sets are the blocks that lines
// fixing those sets to each combination of their elements give (the first
// plain set running fastest), but for the variable's heading and the line's
// own, which only the first slice has, and the "%" that the slices' part
// lines keep: with element names that the later slices' parse takes from the
// first slice's, and with a name of C (holding ':') for which every slice is
// parsed in full.
TEST(fixed_elements, set_slices_are_the_blocks_of_lines_fixing_their_elements)
{
    const std::vector<std::vector<std::string>> names_of_c = {{"c1", "c2", "c3"}, {"c1", "c:2", "c3"}};
    for (const std::vector<std::string>& c_names : names_of_c) {
        SCOPED_TRACE(c_names[1]);
        std::string fixed_lines;
        for (const std::string d : {"d1", "d2"})
            for (const std::string& c : c_names)
                for (const std::string b : {"b1", "b2", "b3"})
                    fixed_lines += "w4(A,\"" + b + "\",\"" + c + "\",\"" + d + "\")\n";
        const auto ses = [&](const std::string& map) {
            testsupport::temp_dir dir;
            sf::write_solution(fixed_model(c_names), ravlin_models::storage_form("ha"), dir / "sim.sl4");
            testsupport::write_file(dir / "w.map", map);
            const auto r = ravlin_e2e::run(dir.path(), {"sim.sl4", "-ses", "-map=w.map"});
            EXPECT_EQ(r.exit_code, 0) << r.out;
            return ravlin_e2e::without_creation_time(testsupport::read_file(dir / "sim-w.csv"));
        };
        std::string slices = ses("w4(%A,B,C,D)\n");
        EXPECT_TRUE(has(slices, "\n ! The w4(%A:\"b3\":\"" + c_names[1] + "\":\"d2\") part\n")) << slices;
        const std::string line_heading = " !  +++++ Variable w4(%A,B,C,D) +++++\n ! (Showing this as one or more matrices.)\n \n";
        ASSERT_NE(slices.find(line_heading), std::string::npos) << slices;
        slices.erase(slices.find(line_heading), line_heading.size());
        for (std::size_t at = slices.find("The w4(%A"); at != std::string::npos; at = slices.find("The w4(%A", at))
            slices.erase(at + 7, 1);
        std::string blocks = ses(fixed_lines);
        const std::string heading = "\n\n ! Variable w4 #Four sets #\n";
        const std::size_t first = blocks.find(heading);
        ASSERT_NE(first, std::string::npos) << blocks;
        for (std::size_t at = blocks.find(heading, first + 1); at != std::string::npos; at = blocks.find(heading, at))
            blocks.erase(at, heading.size() - 1);
        EXPECT_EQ(slices, blocks);
    }
}

}  // namespace
