// The choice of solutions: on the command line and in the dialogue, the
// choice made from fixture files of models with subtotals and individual
// columns, the kept lists it fills, the columns then read, and the stops of
// a choice that cannot be met.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "phase_fixture.h"

namespace {

using namespace ravlin_phase_tests;
namespace rp = ravlin_program;

// The values of the solution columns read.
std::vector<float> allsol_of(const sl4_model::model& t, std::size_t n)
{
    std::vector<float> out;
    for (std::size_t k = 0; k < n && k < t.allsol.size(); ++k) out.push_back(t.allsol[k]);
    return out;
}

struct batch_case {
    const char* name;
    const char* model;
    bool alltotsubt = false;
    std::int32_t subtotal = 0;  // -subt= when > 0
    // The choice made, then the mode once the columns are read.
    char itbans, mode;
    std::int32_t subtnumber, tiexke;
    char mode_read;
    const char* said;
};

void PrintTo(const batch_case& c, std::ostream* os) { *os << c.name; }

class choose_batch : public phase_test, public testing::WithParamInterface<std::tuple<batch_case, std::string>> {};

TEST_P(choose_batch, PicksTheColumnsOfTheCommandLine)
{
    const auto& [c, f] = GetParam();
    const sf::model m = sf::named_model(c.model);
    const sf::options o = form(f);
    open(m, o);
    p.cml.alltotsubt = c.alltotsubt;
    p.cml.subtset = c.subtotal > 0;
    p.cml.subtnumber = c.subtotal;
    sl4_model::model t;
    rp::choice ch;
    const auto r = hartext_tests::run([&] {
        t = rp::read_model(p);
        ch = rp::choose_solutions(p, t);
    });
    ASSERT_EQ(r.code, -1) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    EXPECT_EQ(ch.itbans.first(), c.itbans);
    EXPECT_EQ(ch.mode.first(), c.mode);
    EXPECT_EQ(ch.subtnumber, c.subtnumber);
    EXPECT_EQ(t.tiexke, c.tiexke);
    const sf::expected_tables e = sf::expect(m, o);
    // Every list is kept whole.
    EXPECT_EQ(t.tcndke, e.tcre);
    EXPECT_EQ(t.tindke, c.tiexke > 0 ? e.tire : 0);
    // A list kept whole is held once: the kept cumulative list is the file's.
    EXPECT_TRUE(t.cndkp.list.empty());
    EXPECT_EQ(&sl4_model::kept_list(t.cndkp, t.cmnd), &t.cmnd.list);
    const auto read = hartext_tests::run([&] { rp::read_chosen_columns(p, t, ch); });
    ASSERT_EQ(read.code, -1) << read.out;
    // The keep flags live only while the columns are read.
    EXPECT_TRUE(t.endkee.empty());
    EXPECT_EQ(ch.mode.first(), c.mode_read);
    sf::column_choice cc;
    cc.individual = c.itbans != 't';
    cc.totals = c.itbans != 'i';
    const sf::expected_columns columns = sf::expect_columns(m, o, cc);
    ASSERT_FALSE(columns.allsol.empty());
    EXPECT_EQ(t.nsubtoread, columns.nsubtoread);
    EXPECT_EQ(allsol_of(t, columns.allsol.size()), columns.allsol);
}

const batch_case batch_cases[] = {
    {"totals_cumulative", "sim", false, 0, 't', 'c', 0, 0, 'c', "From command line, selecting cumulative solution."},
    {"totals_all", "sim", true, 0, 't', 'a', 0, 0, 'a', "From command line, selecting all available solutions."},
    {"one_subtotal", "sim", false, 2, 't', 't', 2, 0, 'u', "selecting subtotal solution number 2."},
    {"individual_and_totals", "subsets", false, 0, 'b', 'a', 0, 7, 'a',
     "From command line, selecting all available solutions."},
};

INSTANTIATE_TEST_SUITE_P(cases, choose_batch, testing::Combine(testing::ValuesIn(batch_cases), testing::Values("ha", "4b")),
                         [](const auto& i) { return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param); });

// A choice on the command line that the file cannot meet stops the run with
// its message, before any column is read.
class choose_stops : public phase_test {};

TEST_F(choose_stops, ChoiceThatTheFileCannotMeetStops)
{
    struct stop_case {
        const char* model;
        std::int32_t subtotal;
        const char* said;
        const char* message;
    };
    const stop_case cases[] = {
        {"sim", 3, "Subtotal number 3 selected is out of range.", "E-Subtotal number out of range"},
        {"sim", -1, "Subtotal number -1 selected is out of range.", "E-Subtotal number out of range"},
        {"tiny", 1, "Sorry, there are no subtotals here.", "E-No subtotals here"},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.message + std::string(" ") + c.model);
        open(sf::named_model(c.model), form("ha"));
        p.cml.subtset = true;
        p.cml.subtnumber = c.subtotal;
        const auto r = hartext_tests::run([&] {
            sl4_model::model t = rp::read_model(p);
            rp::choose_solutions(p, t);
        });
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string("(") + c.message + ")"), std::string::npos) << r.out;
        platform::units::close(p.slnuni);
    }
}

// The dialogue: the menu of the file's case, the answer (a blank takes the
// default), the subtotal asked for by number, and the exit.
class choose_dialogue : public phase_test {};

TEST_F(choose_dialogue, TakesTheAnswers)
{
    struct dialogue_case {
        const char* model;
        const char* answers;
        const char* said;
        char mode;
        std::int32_t subtnumber;
    };
    const dialogue_case cases[] = {
        {"sim", "\n", " all the Totals solutions available  . . . . . . . . . . . . .[T] (the default)", 't', 0},
        {"sim", "c\n", " The single column consisting of the Cumulative totals . . . .[c]", 'c', 0},
        {"sim", "u\n2\n", "You have chosen subtotal number 2.", 't', 2},
        {"subsets", "\n", " All solutions on the Solution file  . . . . . . . . . . . . .[A] (the default)", 'a', 0},
    };
    for (const dialogue_case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.answers);
        open(sf::named_model(c.model), form("4b"));
        p.cml.alluserinput = false;
        sl4_model::model t;
        rp::choice ch;
        const auto r = answering(c.answers, [&] {
            t = rp::read_model(p);
            ch = rp::choose_solutions(p, t);
        });
        ASSERT_EQ(r.code, -1) << r.out;
        EXPECT_NE(r.out.find(" Which solutions from this Solution file do you want :"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        EXPECT_EQ(ch.mode.first(), c.mode);
        EXPECT_EQ(ch.subtnumber, c.subtnumber);
        platform::units::close(p.slnuni);
    }
    open(sf::named_model("sim"), form("ha"));
    p.cml.alluserinput = false;
    const auto r = answering("e\n", [&] {
        sl4_model::model t = rp::read_model(p);
        rp::choose_solutions(p, t);
    });
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("(E-User terminated run)"), std::string::npos) << r.out;
}

}  // namespace
