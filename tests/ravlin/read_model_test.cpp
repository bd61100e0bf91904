// The reading of a solution file: the model read_model gives from a fixture
// file in either storage form holds the sizes, the model description, the
// experiment and the sets the builder derives from the file's description;
// a damaged file stops the run with its message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "phase_fixture.h"
#include "tools/solution_fixture/description_reading.h"

namespace {

using namespace ravlin_phase_tests;

using solution_fixture::first;
using solution_fixture::first_texts;
using solution_fixture::letters;

// The model's tables can be longer than what they hold, so the counts are cut to nvar and the list
// to its total before they are compared.
sf::component_list list_of(const sl4_model::component_list& l, std::int32_t nvar)
{
    return {first(l.count, nvar), l.total, first(l.list, l.total)};
}

// The model read, as the tables the builder derives: its model description
// in describe's text, then the experiment.
std::string text_of(const sl4_model::model& t)
{
    // Fills the fixture's own table type from the model, so that one describe call words both
    // sides and a failure shows as a difference of texts. The component lists, the shocks and the
    // column count are not set here; experiment_of and the test body compare those.
    sf::expected_tables e;
    e.nvar = t.nvar;
    e.nvarstn = t.nvcstn;
    e.maxncp = t.tmaxle;
    e.stav = t.stav;
    e.numst = t.numst;
    e.numstel = t.tpstel;
    e.stelav = t.stelav;
    e.vcalav = t.vcarav;
    e.ssinav = t.ssinav;
    e.numss = t.numss;
    e.nssmp = t.nssmp;
    e.ind = t.ind0;
    e.cum = t.cum0;
    e.sub = t.sub0;
    e.arelev = t.arelev;
    e.lv61 = t.lv610;
    e.lvhead = t.lvhead0.full();
    e.nsubto = t.nsubtoonfile;
    e.nlevelssolutions = t.nlevelssolutions;
    e.totcumretendog = t.totcumretendog;
    e.var = first_texts(t.var, t.nvar);
    e.vectle = first(t.vectle, t.nvar);
    e.vcnind = first(t.vcnind, t.nvar);
    // This table runs over nvcstn entries, not over the variables as its neighbours do; vcstnp,
    // with one entry per variable, goes with it.
    e.vcstn = first(t.vcstn, t.nvcstn);
    e.vcstnp = first(t.vcstnp, t.nvar);
    e.vclb = first_texts(t.vclb, t.nvar);
    e.vctp = letters(t.vctp, t.nvar);
    e.vcstat = letters(t.vcstat, t.nvar);
    e.stnam = first_texts(t.stnam, t.numst);
    e.ssz = first(t.ssz, t.numst);
    e.stlb = first_texts(t.stlb, t.numst);
    e.stelst = letters(t.stelst, t.numst);
    e.eladfound = t.eladfound;
    e.sizestel = t.sizestel;
    e.elad = first(t.elad, t.numst);
    e.stel = first_texts(t.stel, t.sizestel);
    e.sttp = letters(t.sttp, t.numst);
    // numss can be below zero, and must not reach the cuts below as a length: -1 gives four empty
    // tables here, while e.numss above keeps the -1 for the comparison.
    const std::int32_t ss = std::max(t.numss, 0);
    e.ssltsn = first(t.ssltsn, ss);
    e.ssbgsn = first(t.ssbgsn, ss);
    e.ssios = first(t.ssios, ss);
    e.ssmpst = first(t.ssmpst, ss);
    e.ssmp = first(t.ssmp, t.nssmp);
    return sf::describe(e);
}

// What the reading adds to the model description: the program keeps the
// sets on only with their elements and the arguments, and counts 0 elements
// without them.
sf::expected_tables as_read(sf::expected_tables e)
{
    // With elements but no arguments the sets go off while numstel keeps its count. The parameter
    // is a copy, so the caller's tables stay as the builder gave them.
    e.stav = e.stav && e.stelav && e.vcalav;
    if (!e.stelav) e.numstel = 0;
    return e;
}

// Writes one list as a line: counts 2 and 0 with the total 2 and the components 1 and 3 under the
// name orex give "orex: 2 0 /2: 1 3".
void put(std::ostream& out, const char* name, const sf::component_list& l)
{
    out << name << ':';
    for (const std::int32_t n : l.numcom) out << ' ' << n;
    out << " /" << l.totlis << ':';
    for (const std::int32_t c : l.list) out << ' ' << c;
    out << '\n';
}

// Both the model read and the expected one are worded here, so a difference in the text is a
// difference in the data and not in the layout.
std::string experiment_text(const std::string& model_line, const sf::component_list* const (&lists)[6],
                            std::int32_t tshock, const std::vector<float>& shocks,
                            const std::vector<std::string>& description, const std::vector<std::string>& subtotals)
{
    std::ostringstream out;
    out << model_line << '\n';
    // The names go with the lists by position alone. The arrays in experiment_of and
    // expected_experiment must keep this order, or a list is printed under another's name.
    const char* const names[6] = {"orex", "ornd", "shck", "inex", "innd", "cmnd"};
    for (int k = 0; k < 6; ++k) put(out, names[k], *lists[k]);
    out << "shocks " << tshock << ':';
    for (const float v : shocks) out << ' ' << v;
    out << '\n';
    for (const std::string& d : description) out << "desc " << d << '\n';
    for (const std::string& d : subtotals) out << "subtotal " << d << '\n';
    return out.str();
}

std::string experiment_of(const sl4_model::model& t)
{
    const std::int32_t n = t.nvar;
    const sf::component_list l[6] = {list_of(t.orex, n), list_of(t.ornd, n), list_of(t.shck, n),
                                     list_of(t.inex, n), list_of(t.innd, n), list_of(t.cmnd, n)};
    // These point into l, which has to live until experiment_text returns.
    const sf::component_list* const lists[6] = {&l[0], &l[1], &l[2], &l[3], &l[4], &l[5]};
    std::vector<float> shocks;
    for (std::int32_t k = 0; k < t.tshock; ++k) shocks.push_back(t.shock[static_cast<std::size_t>(k)]);
    // cumans and indivc are joined without a blank because the fixture holds the two as the single
    // text cina.
    const std::string model_line = std::string(t.model.full()) + " " + std::to_string(t.versio) + " " +
                                   std::string(t.modeli.trimmed()) + " " + std::string(t.cumans.full()) + std::string(t.indivc.full());
    return experiment_text(model_line, lists, t.tshock, shocks, first_texts(t.desc, t.numdes),
                           first_texts(t.sbtdes, t.nsubto));
}

std::string expected_experiment(const sf::model& m, const sf::expected_tables& e)
{
    const sf::component_list* const lists[6] = {&e.orex, &e.ornd, &e.shck, &e.inex, &e.innd, &e.cmnd};
    std::vector<std::string> description, subtotals;
    // The model read gives its texts at full length, blanks included, so the expected ones are
    // brought to the same lengths: 79 for a description line, 77 for a subtotal.
    for (const std::string& d : m.description) description.push_back(sf::fixed(d, 79));
    for (const sf::subtotal_desc& s : sf::stls_blocks(m)) subtotals.push_back(sf::fixed(s.description, 77));
    const std::string model_line = sf::fixed(m.model_name, 8) + " " + std::to_string(m.model_version) + " " +
                                   m.model_id + " " + m.cina;
    return experiment_text(model_line, lists, e.tshock, m.shocks, description, subtotals);
}

struct read_case {
    std::string model;
    std::string form;
};

void PrintTo(const read_case& c, std::ostream* os) { *os << c.model << "_" << c.form; }

class read_model_test : public phase_test, public testing::WithParamInterface<read_case> {};

TEST_P(read_model_test, GivesTheTablesOfTheFile)
{
    const read_case& c = GetParam();
    const sf::model m = sf::named_model(c.model);
    const sf::options o = form(c.form);
    open(m, o);
    sl4_model::model t;
    const auto r = hartext_tests::run([&] { t = ravlin_program::read_model(p); });
    // A code of -1 means that read_model returned. After a stop t would still be the empty model,
    // so the test ends here.
    ASSERT_EQ(r.code, -1) << r.out;
    EXPECT_EQ(t.slfilereadtype.full(), c.form);
    const sf::expected_tables e = sf::expect(m, o);
    EXPECT_EQ(text_of(t), sf::describe(as_read(e)));
    EXPECT_EQ(experiment_of(t), expected_experiment(m, e));
    EXPECT_EQ(t.ncol, e.ncol);
    // tiexre is the sum of the inex counts over the variables: counts 2, 0 and 3 would give 5.
    EXPECT_EQ(t.tiexre, std::accumulate(e.inex.numcom.begin(), e.inex.numcom.end(), 0));
    // Each table is sized from the counts it holds: at least one entry.
    EXPECT_EQ(t.mmtvec, std::max(1, e.nvar));
    // This takes stav as the builder gave it, before as_read can turn it off. With sets there is
    // one entry more than their number, so two sets give 3; without them the table keeps a single
    // entry.
    EXPECT_EQ(t.mmnst, e.stav ? e.numst + 1 : 1);
}

INSTANTIATE_TEST_SUITE_P(models, read_model_test,
                         testing::Values(read_case{"tiny", "ha"}, read_case{"tiny", "4b"}, read_case{"sim", "ha"},
                                         read_case{"sim", "4b"}, read_case{"subsets", "ha"},
                                         read_case{"subsets", "4b"}, read_case{"levels", "ha"},
                                         read_case{"levels", "4b"}),
                         [](const testing::TestParamInfo<read_case>& i) { return i.param.model + "_" + i.param.form; });

// A damaged file: each stops the reading with exit code 1, the message and
// the routine that found it, in the storage forms given ("" both).
struct damage_case {
    const char* name;
    std::string forms;
    std::vector<std::string> omit;
    // Written into the second set of the tiny model. The cases that are damaged by a left-out
    // header pass 3, and only the negative size case differs.
    std::int32_t size_of_set_2;
    const char* message;
    const char* routine;
};

class read_model_damaged : public phase_test {};

TEST_F(read_model_damaged, StopsWithTheMessage)
{
    // A missing SHCK has a row for each form, since the two forms find it in different routines
    // and word the message differently.
    const damage_case cases[] = {
        {"no description", "", {"VDSC"}, 3, "E-Header not found", "RHMDV2"},
        {"no variables", "", {"VARS"}, 3, "E-Header not found", "RHMDV2"},
        {"negative set size", "", {}, -2, "E-Argument set 2 of variable p has the negative size -2",
         "CHECK_MODEL_TABLES"},
        {"no shocked components", "ha", {"SHCK"}, 3, "E-HEADER NOT FOUND", "GETISC"},
        {"no shocked components", "4b", {"SHCK"}, 3, "E-Header \"SHCK\" not found", "POSFIL"},
    };
    for (const damage_case& c : cases) {
        for (const std::string f : {"ha", "4b"}) {
            if (!c.forms.empty() && c.forms != f) continue;
            SCOPED_TRACE(std::string(c.name) + " " + f);
            // The model is made anew in each round, so that no damage passes to the next case.
            sf::model m = sf::named_model("tiny");
            m.sets[1].size = c.size_of_set_2;
            sf::options o = form(f);
            o.omit = c.omit;
            open(m, o);
            hartext_tests::expect_stop([&] { ravlin_program::read_model(p); }, c.message, c.routine, 1);
            // The next round opens its file on the same unit and under the same name, and TearDown
            // closes the unit only once, after the last round.
            platform::units::close(p.slnuni);
        }
    }
}

// A table past the table limit ends the run as a failed allocation does,
// before any of it is made.
TEST_F(read_model_damaged, TablePastTheLimitStopsAsAFailedAllocation)
{
    // Sets the limit for this test alone. The destructor lifts it however the test is left;
    // otherwise the later tests in the process would run under it.
    struct limit {
        limit() { ravlin_program::set_table_limit(std::size_t{1} << 20); }
        ~limit() { ravlin_program::set_table_limit(std::numeric_limits<std::size_t>::max()); }
    } const in_place;
    sf::model m = sf::named_model("tiny");
    // The file itself is sound: only the set's size takes a table past the limit of 1048576.
    m.sets[1].size = 1000000;
    open(m, form("ha"));
    const auto r = hartext_tests::run([&] { ravlin_program::read_model(p); });
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("Unable to allocate sufficient memory."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(E-Insufficient memory)"), std::string::npos) << r.out;
    platform::units::close(p.slnuni);
}

}  // namespace
