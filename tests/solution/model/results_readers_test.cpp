// The readers of a solution file's experiment and results (rdtsl4, rdlsl4,
// rdssl4) over models written in both storage forms: they must give the
// lists, shocks, columns, selection vectors and descriptions that the
// fixture builder derives from the model's description.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "hartext/text_test_util.h"
#include "results_models.h"
#include "support/process.h"
#include "tools/solution_fixture/results_reading.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace sf = solution_fixture;
using results_models::choose;
using results_models::form;
using results_models::individual7;

// sim with n subtotals, each over a different set of the tax components.
sf::model with_subtotals(std::size_t n)
{
    sf::model m = sf::named_model("sim");
    m.subtotals.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        m.subtotals[k].description = "Subtotal number " + std::to_string(k + 1);
        m.subtotals[k].components.assign(m.variables.size(), {});
        // Index 3 alternates between the full list {1, 2, 3} and a single component: k = 1 gives
        // {2}, k = 3 gives {1}, k = 5 gives {3}. With k = 2 the list {4} is added at index 2, so
        // some subtotals span two variables.
        m.subtotals[k].components[3] = k % 2 == 0 ? std::vector<std::int32_t>{1, 2, 3}
                                                   : std::vector<std::int32_t>{static_cast<std::int32_t>(k % 3 + 1)};
        if (k % 3 == 2) m.subtotals[k].components[2] = {4};
    }
    // The results are filled last, once the subtotals are in place, and the seed depends on n, so
    // models with different numbers of subtotals get different seeds.
    sf::fill_results(m, static_cast<std::uint32_t>(100 + n));
    return m;
}

// The second letter of cina, "n", says there are no individual columns, and the cleared subtotals
// leave the cumulative totals as the one kind of solution column to read.
sf::model totals_only()
{
    sf::model m = sf::named_model("sim");
    m.cina = "yn";
    m.subtotals.clear();
    sf::fill_results(m, 5);
    return m;
}


// The levels model with the levels values of its first variable not on file.
sf::model levels_flag_n()
{
    sf::model m = sf::named_model("levels");
    m.variables[0].levels = 'n';
    sf::fill_results(m, 9);
    return m;
}

// Clearing lv61 selects the other layout of the levels results. The subtotals go as well, so the
// case differs from the plain levels model in more than that flag.
sf::model older_levels()
{
    sf::model m = sf::named_model("levels");
    m.lv61 = false;
    m.cina = "bn";
    m.subtotals.clear();
    sf::fill_results(m, 8);
    return m;
}

// One run of the parameterized test: the model and options say what is written, the choice says
// what is read back.
struct results_case {
    std::string name;
    sf::model model;
    sf::options options;
    sf::column_choice choice;
    // Room in allsol beyond what reading the columns needs (-1: the reader's
    // own sizing).
    std::int32_t spare = -1;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const results_case& c, std::ostream* os) { *os << c.name; }



std::vector<results_case> cases()
{
    std::vector<results_case> out;
    for (const std::string f : {"ha", "4b"}) {
        out.push_back({f + "_totals_only", totals_only(), form(f), choose(false, true)});
        out.push_back({f + "_subtotals2", sf::named_model("sim"), form(f), choose(false, true)});
        // Seven subtotals at one per array, then at three per array: 3 + 3 + 1, so the last array
        // is not full.
        out.push_back({f + "_subtotals7_nsub1_1", with_subtotals(7), form(f), choose(false, true)});
        out.push_back({f + "_subtotals7_nsub1_3", with_subtotals(7), form(f, 3), choose(false, true)});
        out.push_back({f + "_subtotal1_nsub1_3", with_subtotals(1), form(f, 3), choose(false, true)});
        out.push_back({f + "_individual7_nper1", individual7(), form(f), choose(true, true)});
        out.push_back({f + "_individual7_nper3", individual7(), form(f, 1, 3), choose(true, false)});
        out.push_back({f + "_levels_lv61", sf::named_model("levels"), form(f), choose(false, true, true)});
        out.push_back({f + "_levels_lv61_percent", sf::named_model("levels"), form(f), choose(false, true, true, true)});
        out.push_back({f + "_levels_older_form", older_levels(), form(f), choose(false, true, true)});
        out.push_back({f + "_levels_flag_n", levels_flag_n(), form(f), choose(false, true, true)});
        out.push_back({f + "_subsets_individual", sf::named_model("subsets"), form(f), choose(true, true)});
        // Fixed seeds make the random models the same on every run. Individual columns are asked
        // for just when the second letter of cina says the file has them.
        for (const std::uint32_t seed : {3u, 9u, 12u, 21u, 40u}) {
            const sf::model m = sf::random_model(seed);
            out.push_back({f + "_seed" + std::to_string(seed), m, form(f, 2, 2), choose(m.cina[1] == 'y', true)});
        }
    }
    results_case kept{"ha_partial_kept_lists", individual7(), form("ha", 1, 3), choose(true, true)};
    // Part of what individual7 retains: {3, 5} out of {3, 4, 5}, {2} out of {1, 2, 3}, and nothing
    // of the fifth variable's {1, 2}. The reader has to compact the columns as well as copy them.
    kept.choice.kept_innd = {{3, 5}, {}, {2}, {}, {}, {1}};
    kept.choice.kept_cmnd = kept.model.cmnd;
    // Dropping the first component turns a list such as {1, 2} into {2}. Lists of one are left
    // alone so that their variable still keeps something.
    for (auto& comps : kept.choice.kept_cmnd)
        if (comps.size() > 1) comps.erase(comps.begin());
    out.push_back(kept);
    results_case kept4b = kept;
    kept4b.name = "4b_partial_kept_lists";
    kept4b.options = form("4b");
    // Individual columns are narrowed in this form alone, here from {1, 2} to {2} and from {1, 2,
    // 3} to {1, 3}. The "ha" reader refuses a partial choice, as the stop tests check.
    kept4b.choice.kept_inex = {{2}, {}, {4}, {1, 3}, {}, {}};
    out.push_back(kept4b);
    // Arrays of several columns are read straight into allsol when the whole
    // array fits there, else held apart: both ways give the same columns.
    for (const std::string way : {"roomy", "tight", "tight_individual_only"}) {
        results_case several{"ha_partial_kept_nper3_nsub1_3_" + way, individual7(), form("ha", 3, 3),
                             choose(true, way != "tight_individual_only")};
        several.model.cina = way == "tight" ? "sy" : "by";  // "s": the subtotals are the last columns
        // Six subtotals at three per array fill two arrays exactly. The results are filled again
        // below because this replaces the subtotals after individual7 had filled its own.
        several.model.subtotals = with_subtotals(6).subtotals;
        sf::fill_results(several.model, 78);
        several.choice.kept_innd = kept.choice.kept_innd;
        several.choice.kept_cmnd = kept.choice.kept_cmnd;
        // 1000 spare values give an array room to be read in place; 0 leaves exactly what reading
        // the last column whole needs.
        several.spare = way == "roomy" ? 1000 : 0;
        out.push_back(several);
    }
    results_case noprefix{"4b_descriptions_without_prefix", with_subtotals(3), form("4b"), choose(false, true)};
    noprefix.options.description_prefix = false;
    out.push_back(noprefix);
    return out;
}

// Bit patterns, so that 1.0E10 and rounding differences show exactly.
std::vector<std::uint32_t> bits(const std::vector<float>& v)
{
    std::vector<std::uint32_t> out;
    for (const float f : v) {
        // Copying the bytes avoids an aliasing violation. Compared as bits, 0 and -0 differ, while
        // a NaN equals the same NaN.
        std::uint32_t b = 0;
        std::memcpy(&b, &f, sizeof b);
        out.push_back(b);
    }
    return out;
}

void expect_same_list(const sf::component_list& got, const sf::component_list& want, const char* what)
{
    EXPECT_EQ(got.numcom, want.numcom) << what;
    EXPECT_EQ(got.totlis, want.totlis) << what;
    EXPECT_EQ(got.list, want.list) << what;
}

// The "Lbac" columns the builder's description gives.
std::vector<float> expected_lbac(const sf::model& m, const sf::expected_tables& t, bool percent)
{
    // A model without levels must give an empty result, so the test also notices columns that
    // should not be there.
    if (!m.levels) return {};
    std::vector<float> out = t.linear;
    out.insert(out.end(), m.pre.begin(), m.pre.end());
    out.insert(out.end(), m.post.begin(), m.post.end());
    // pre and post hold values just for the variables whose levels are on file, so this index
    // moves apart from the variable number. If a variable of 2 components marked 'n' is followed
    // by one of 3 marked 'y', the second one starts at 0 and uses 0 to 2.
    std::size_t at = 0;
    const std::vector<std::int32_t> vectle = sf::vectles(m);
    for (std::size_t v = 0; v < m.variables.size(); ++v) {
        if (m.variables[v].levels != 'y') continue;
        for (std::int32_t c = 0; c < vectle[v]; ++c, ++at) {
            // The percentage applies to variables of change type 'c' alone; the others get the
            // plain difference even when percent is set.
            const bool pc = percent && m.variables[v].change_type == 'c';
            out.push_back(pc ? sf::percent_change(m.pre[at], m.post[at]) : m.post[at] - m.pre[at]);
        }
    }
    return out;
}

class ResultsReaders : public hartext_tests::fresh_state, public testing::WithParamInterface<results_case> {};

// The model is written to a file, the expected tables and columns are derived from its description
// without reading that file, and the reader's results are compared with them.
TEST_P(ResultsReaders, GiveWhatTheModelDescribes)
{
    const results_case& c = GetParam();
    // The streamed text is evaluated just on failure, so front() is not called on an empty list of
    // problems.
    ASSERT_TRUE(sf::problems(c.model).empty()) << sf::problems(c.model).front();
    testsupport::temp_dir dir;
    const auto path = dir / "case.sl4";
    sf::write_solution(c.model, c.options, path);
    const sf::expected_tables t = sf::expect(c.model, c.options);
    const sf::expected_columns e = sf::expect_columns(c.model, c.options, c.choice);
    sf::read_overrides overrides;
    // The last column is read whole before it is compacted.
    const sf::component_list& last = c.choice.totals ? t.cmnd : t.innd;
    // The sum is started as a 64-bit zero so that adding the counts is done in 64 bits.
    const auto whole = std::accumulate(last.numcom.begin(), last.numcom.end(), std::int64_t{0});
    if (c.spare >= 0)
        overrides.mmsol = static_cast<std::int32_t>(std::ssize(e.allsol) - (c.choice.totals ? e.tcndke : e.tindke) +
                                                    whole + c.spare);
    sf::results_read r;
    const auto run = hartext_tests::run([&] { r = sf::read_results(path, c.choice, &c.model, overrides); });
    // Code -1 means that the call returned without a stop. Nothing below is worth comparing
    // otherwise, as r is assigned at the end of the call.
    ASSERT_EQ(run.code, -1) << run.out;

    expect_same_list(r.tables.orex, t.orex, "OREX");
    expect_same_list(r.tables.ornd, t.ornd, "ORND");
    expect_same_list(r.tables.shck, t.shck, "SHCK");
    // The lists are compared just where cina says the file has them: its first letter covers the
    // cumulative columns, its second the individual ones.
    const char first = c.model.cina[0];
    if (first == 'y' || first == 'b' || first == 's') expect_same_list(r.tables.cmnd, t.cmnd, "CMND");
    if (c.model.cina[1] == 'y') {
        expect_same_list(r.tables.inex, t.inex, "INEX");
        expect_same_list(r.tables.innd, t.innd, "INND");
    }
    EXPECT_EQ(bits(r.shocks), bits(c.model.shocks));
    EXPECT_EQ(r.cina, c.model.cina);
    EXPECT_EQ(r.uvalue, c.model.uvalue);
    EXPECT_EQ(r.model_version, c.model.model_version);

    EXPECT_EQ(bits(r.columns.allsol), bits(e.allsol));
    EXPECT_EQ(r.columns.nsubtoread, e.nsubtoread);
    EXPECT_EQ(r.columns.sbtset, e.sbtset);
    EXPECT_EQ(r.columns.sbtdes, e.sbtdes);
    if (e.nsubtoread > 0) expect_same_list(r.columns.last_subtotal, e.last_subtotal, "last subtotal");
    EXPECT_EQ(bits(r.lbac), bits(expected_lbac(c.model, t, c.choice.chrespcifchvar)));
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Models, ResultsReaders, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<results_case>& info) { return info.param.name; });

}  // namespace
