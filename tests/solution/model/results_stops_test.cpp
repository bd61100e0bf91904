// What the results readers refuse, and their small vectors: each bad file or
// call stops the run with its message and exit code before anything is read
// or written outside an array; the percentage change and the levels letters
// give exactly the values they are documented to give.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/zq_close.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "har/marker_headers.h"
#include "hartext/text_test_util.h"
#include "results_models.h"
#include "platform/fp_flags.h"
#include "solution/model/rptrd.h"
#include "solution/model/sl4_records.h"
#include "solution/model/zqpcflv.h"
#include "support/process.h"
#include "tools/solution_fixture/results_reading.h"
#include "tools/solution_fixture/solution_fixture.h"
#include "tools/solution_fixture/solution_fixture_write.h"

namespace {

namespace sf = solution_fixture;
using results_models::choose;
using results_models::form;
using results_models::individual7;
using platform::ftext;

// Each write goes to the same path in the test's own directory, so a second write replaces the
// first file. A test has to finish with one file before it writes the next.
class results_stops : public hartext_tests::fresh_state {
public:
    testsupport::temp_dir dir;
    std::filesystem::path write(const sf::model& m, const sf::options& o)
    {
        const auto path = dir / "case.sl4";
        sf::write_solution(m, o, path);
        return path;
    }
};



// The third subtotal reuses the components of the first, so the base model needs at least one
// subtotal. With three per array they fill one array.
sf::model subtotals3()
{
    sf::model m = sf::named_model("sim");
    m.subtotals.push_back({"Third", m.subtotals[0].components, {}});
    sf::fill_results(m, 33);
    return m;
}

// Rewrites the records of one header of the file (those after its name
// record) through edit.
void patch(const std::filesystem::path& path, const std::string& header,
           const std::function<void(std::vector<std::string>&)>& edit)
{
    // The whole file is taken apart into records and put together again. A header that is not in
    // the file leaves the records as they were and edit is not called; one that occurs twice is
    // edited twice.
    const std::vector<std::string> records = sf::records_of(sf::read_all(path));
    std::string out;
    for (std::size_t k = 0; k < records.size(); ++k) {
        out += sf::framed(records[k]);
        if (records[k] != header) continue;
        std::vector<std::string> own;
        // The next header is recognized by its name record: four bytes that do not start with a
        // blank. A data record of that shape would end the run too early, so header names are told
        // from data by this test alone.
        while (k + 1 < records.size() && !(records[k + 1].size() == 4 && records[k + 1][0] != ' '))
            own.push_back(records[++k]);
        // The records are framed after the edit, from the edited bytes, and the name record has
        // already been written unchanged.
        edit(own);
        for (const std::string& r : own) out += sf::framed(r);
    }
    sf::write_all(path, out);
}

// Sets the int32 that ends `back` bytes before the end of the header's last record.
void set_int_from_end(const std::filesystem::path& path, const std::string& header, std::size_t back,
                      std::int32_t value)
{
    patch(path, header, [&](std::vector<std::string>& own) {
        std::string& last = own.back();
        // A back of 4 reaches the last int32 of the record and 8 the one before it. It must be at
        // least 4 and no more than the record's length, and the header needs a record after its
        // name. memcpy is used because the position may not be aligned.
        std::memcpy(last.data() + last.size() - back, &value, 4);
    });
}

// Sets the int32 at `at` of the header's first record.
void set_int_at(const std::filesystem::path& path, const std::string& header, std::size_t at, std::int32_t value)
{
    // The offset is in bytes from the start of the record, so 4 is its second int32. Four bytes
    // from there must lie within the record.
    patch(path, header, [&](std::vector<std::string>& own) { std::memcpy(own.front().data() + at, &value, 4); });
}


// One bad file or call with the stop it must cause: the text of the message, the routine named in
// it and the exit code.
struct stop_case {
    std::string name;
    // The file is made by a function, when its case runs, because the cases share one path. Files
    // made while the table is built would overwrite one another.
    std::function<std::filesystem::path(results_stops&)> file;
    sf::column_choice choice;
    sf::read_overrides overrides;
    std::string message;
    std::string routine;
    int code;
    // When this is false the reader gets a null model, which is enough for choices without kept
    // lists.
    bool kept_of_individual7 = false;  // the kept lists are over individual7()
};

TEST_F(results_stops, bad_files_and_calls_stop_with_their_messages)
{
    const std::vector<stop_case> cases = {
        {"levels wanted with subtotals only",
         [](results_stops& t) {
             sf::model m = sf::named_model("sim");
             // The first letter "s" stands for subtotals without the cumulative totals, which the
             // levels results requested by the choice cannot do without.
             m.cina = "sn";
             return t.write(m, form("ha"));
         },
         choose(false, true, true), {}, "E-Unexpected CUMANS when GETLEV is true", "RDSSL4", 4},
        {"more shocks than room", [](results_stops& t) { return t.write(sf::named_model("sim"), form("4b")); },
         choose(false, false), {.mmshck = 1}, "E-TSHOCK not large enough", "GetShockInfo", 4},
        {"ha columns per array 0",
         [](results_stops& t) {
             const auto p = t.write(individual7(), form("ha", 1, 3));
             // Overwrites the last int32 but one of INC1. The reader must refuse a count of zero
             // before it uses it to step through the columns.
             set_int_from_end(p, "INC1", 8, 0);
             return p;
         },
         choose(true, false), {}, "E-Count out of range in header \"INC1\"", "RDSSL4", 1},
        {"ha INC1 of another shape",
         [](results_stops& t) {
             const auto p = t.write(individual7(), form("ha", 1, 3));
             const auto records = sf::records_of(sf::read_all(p));
             // Builds a replacement for INC1 from the records of UVAL under the other name. The
             // borrowed records are intact, so it is the shape, 1x1 in place of 3x1, that stops
             // the reader.
             std::string uval;
             for (std::size_t k = 0; k < records.size(); ++k) {
                 if (records[k] != "UVAL") continue;
                 uval = sf::framed("INC1");
                 while (k + 1 < records.size() && !(records[k + 1].size() == 4 && records[k + 1][0] != ' '))
                     uval += sf::framed(records[++k]);
             }
             sf::write_all(p, sf::with_replacements(sf::read_all(p), {{"INC1", uval}}));
             return p;
         },
         choose(true, false), {}, "E-Header \"INC1\" is 1x1, expected 3x1", "RDSSL4", 1},
        {"ha subtotals per array 0",
         [](results_stops& t) {
             const auto p = t.write(subtotals3(), form("ha", 3));
             // Here the count is the last int32 of NS1A, so the distance from the end is 4.
             set_int_from_end(p, "NS1A", 4, 0);
             return p;
         },
         choose(false, true), {}, "E-Count out of range in header \"NS1A\"", "RDSSL4", 1},
        {"ha negative list length",
         [](results_stops& t) {
             const auto p = t.write(subtotals3(), form("ha", 3));
             // A negative length and, in the next case, one of 1000 go to the same place, so both
             // ends of the permitted range are tested.
             set_int_from_end(p, "STNL", 4, -1);
             return p;
         },
         choose(false, true), {}, "E-Count out of range in header \"STNL\"", "RDSSL4", 1},
        {"ha list length past the lists",
         [](results_stops& t) {
             const auto p = t.write(subtotals3(), form("ha", 3));
             set_int_from_end(p, "STNL", 4, 1000);
             return p;
         },
         choose(false, true), {}, "E-Count out of range in header \"STNL\"", "RDSSL4", 1},
        {"4b negative individual count",
         [](results_stops& t) {
             const auto p = t.write(individual7(), form("4b"));
             // Replaces the second int32 of the first INDS record. The limit in the expected
             // message follows from the bytes that remain: 708 / 4 = 177 items.
             set_int_at(p, "INDS", 4, -1);
             return p;
         },
         choose(true, false), {}, "E-Count out of range in header \"INDS\": -1 items, at most 177 in the 708 bytes left of the file", "RDSSL4", 1},
        {"ha individual columns kept partly",
         [](results_stops& t) { return t.write(individual7(), form("ha", 1, 3)); },
         [] {
             sf::column_choice c = choose(true, false);
             // The file retains {1, 2} for the first variable and columns for others too. Asking
             // for {2} alone differs from that, and the "ha" reader stops rather than choosing
             // among the columns.
             c.kept_inex = {{2}, {}, {}, {}, {}, {}};
             return c;
         }(),
         {}, "E-Individual columns kept differ from the file's", "RDSSL4", 4, true},
        {"4b individual column not on file",
         [](results_stops& t) { return t.write(individual7(), form("4b")); },
         [] {
             sf::column_choice c = choose(true, false);
             // Component 5 of the first variable exists, but individual7 has it among the
             // endogenous components (innd) and not in inex, so the search for its column must
             // fail.
             c.kept_inex = {{5}, {}, {}, {}, {}, {}};
             return c;
         }(),
         {}, "E--TYPE: 6", "POSVC", 1, true},
        {"model version not a number",
         [](results_stops& t) {
             const auto p = t.write(sf::named_model("sim"), form("ha"));
             patch(p, "MODL", [](std::vector<std::string>& own) {
                 std::string& last = own.back();
                 // Finds the 60-character field that begins with SIMMODEL and overwrites the first
                 // character after it, where the version number is read. The field must be in the
                 // header's last record.
                 last[last.find(sf::fixed("SIMMODEL", 60)) + 60] = 'x';
             });
             return p;
         },
         choose(false, false), {}, "E-Problem getting model version number", "RMODEL", 4},
        {"levels letters cb", [](results_stops& t) { return t.write(sf::named_model("levels"), form("ha")); },
         choose(false, false), {.levels_letters = "cb"}, "E-Unexpected WHICH when THIS=c: cb", "RDLSL4", 4},
        {"levels letters bc", [](results_stops& t) { return t.write(sf::named_model("levels"), form("4b")); },
         choose(false, false), {.levels_letters = "bc"}, "E-Unexpected WHICH when THIS=c: bc", "RDLSL4", 4},
        {"levels letters bL", [](results_stops& t) { return t.write(sf::named_model("levels"), form("ha")); },
         choose(false, false), {.levels_letters = "bL"}, "E-Unexpected L pos", "RDLSL4", 4},
        {"levels letter q", [](results_stops& t) { return t.write(sf::named_model("levels"), form("4b")); },
         choose(false, false), {.levels_letters = "q"}, "E-Unexpected ch in WHICH", "RDLSL4", 4},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = c.file(*this);
        // Declared outside the lambda so that the pointer passed to the reader stays valid for the
        // whole run.
        const sf::model kept_over = individual7();
        const sf::model* m = c.kept_of_individual7 ? &kept_over : nullptr;
        hartext_tests::expect_stop([&] { sf::read_results(path, c.choice, m, c.overrides); }, c.message, c.routine,
                                   c.code);
    }
}

// The same request as in the table of stops, but this test looks at the explanation printed along
// with the message: which variable and component were sought, and in which unit.
TEST_F(results_stops, posvc_names_what_it_did_not_find)
{
    const auto path = write(individual7(), form("4b"));
    sf::column_choice c = choose(true, false);
    c.kept_inex = {{5}, {}, {}, {}, {}, {}};
    const sf::model m = individual7();
    const auto r = hartext_tests::run([&] { sf::read_results(path, c, &m); });
    EXPECT_NE(r.out.find(" unable to find variable number 1\n  component number 5\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ?? while searching unit number "), std::string::npos) << r.out;
}

// A header name has four characters, here three digits padded with zeros and a letter, which makes
// 999 the highest number that fits. The routine and the message of the stop are supplied by the
// caller.
TEST_F(results_stops, header_numbers_stop_past_999)
{
    EXPECT_EQ(sl4_records::numbered_header(1, 'I', "RDSSL4", "x"), "001I");
    EXPECT_EQ(sl4_records::numbered_header(999, 'S', "RDSSL4", "x"), "999S");
    hartext_tests::expect_stop(
        [] { sl4_records::numbered_header(1001, 'C', "RDSSL4", "E-SubtotalHeaderNumber is out of range"); },
        "E-SubtotalHeaderNumber is out of range", "RDSSL4");
}

TEST_F(results_stops, experiment_answers_and_shocks)
{
    struct answer_case {
        std::string cina;
        bool cmnd, individual;
    };
    // One model has cumulative lists and no individual ones, the other the reverse. A reader that
    // mixed up the two letters of cina would fail in both.
    for (const answer_case& a : {answer_case{"s ", true, false}, answer_case{"ny", false, true}}) {
        SCOPED_TRACE(a.cina);
        sf::model m = individual7();
        m.cina = a.cina;
        // individual7 has cleared its subtotals, so a file that answers "s" needs them put back
        // before the results are filled.
        if (a.cina[0] == 's') m.subtotals = sf::named_model("sim").subtotals;
        sf::fill_results(m, 3);
        for (const std::string f : {"ha", "4b"}) {
            const auto path = write(m, form(f));
            sf::results_read r;
            const auto run = hartext_tests::run([&] { r = sf::read_results(path, choose(false, false)); });
            ASSERT_EQ(run.code, -1) << run.out;
            EXPECT_EQ(r.cina, a.cina);
            const sf::expected_tables t = sf::expect(m, form(f));
            // Where the answer is no, the reader must leave a zero total and a zero count for each
            // of the six variables, not values from another list.
            EXPECT_EQ(r.tables.cmnd.totlis, a.cmnd ? t.cmnd.totlis : 0);
            EXPECT_EQ(r.tables.cmnd.numcom, a.cmnd ? t.cmnd.numcom : std::vector<std::int32_t>(6, 0));
            EXPECT_EQ(r.tables.inex.numcom, a.individual ? t.inex.numcom : std::vector<std::int32_t>(6, 0));
            EXPECT_EQ(r.tables.innd.totlis, a.individual ? t.innd.totlis : 0);
        }
    }
    sf::model none = sf::named_model("sim");
    // Lists and values are cleared together, as one without the other would describe shocks that
    // do not match. The reader must still give six counts, one per variable, with an empty table
    // of values.
    none.shck = {};
    none.shocks.clear();
    for (const std::string f : {"ha", "4b"}) {
        const auto path = write(none, form(f));
        sf::results_read r;
        const auto run = hartext_tests::run([&] { r = sf::read_results(path, choose(false, false)); });
        ASSERT_EQ(run.code, -1) << run.out;
        EXPECT_EQ(r.tables.shck.numcom, std::vector<std::int32_t>(6, 0)) << f;
        EXPECT_EQ(r.tables.tshock, 0) << f;
        EXPECT_TRUE(r.shocks.empty()) << f;
    }
}

TEST_F(results_stops, percentage_change_vectors)
{
    struct pc_case {
        float pre, post, result;
    };
    // The ordinary rule gives 100 * (3 - 2) / 2 = 50 and 100 * (-2 + 4) / -4 = -50. No change from
    // zero is 0, but any other change from zero is 1.0E10. That value also replaces results too
    // large to use: from 1 to 1.0E37 would be about 1.0E39, beyond a float, and from -3.0E38 to
    // 3.0E38 the difference itself is.
    const pc_case cases[] = {{0, 0, 0},       {0, 5, 1.0E10F},   {2, 3, 50},
                             {1.0E-35F, 1, 1.0E10F}, {-4, -2, -50}, {1, 1.0E37F, 1.0E10F},
                             {-3.0E38F, 3.0E38F, 1.0E10F}};
    // Floating-point flags stay raised until they are cleared, so those left by earlier work must
    // go before the check at the end of the test.
    platform::fp::clear_flags();
    for (const pc_case& c : cases) {
        float out = -1;
        ftext errmes(80);
        zqpcflv(c.pre, c.post, out, errmes);
        EXPECT_EQ(out, c.result) << c.pre << " " << c.post;
    }
    EXPECT_EQ(levels_change(-3.0E38F, 3.0E38F), 1.0E10F);
    EXPECT_EQ(levels_change(2.5F, 4.0F), 1.5F);
    // The extreme cases must be dealt with without leaving a flag raised, so overflow has to be
    // noticed before it happens or its flag cleared afterwards.
    EXPECT_FALSE(platform::fp::read_flags().any());
}

// With the letter "c" alone, the first n values are the changes and the next n the post levels,
// where n is the number of levels values on file. The linear and pre-simulation columns do not
// come before them.
TEST_F(results_stops, change_letter_alone_leaves_changes_then_post_levels)
{
    const sf::model m = sf::named_model("levels");
    for (const std::string f : {"ha", "4b"}) {
        const auto path = write(m, form(f));
        sf::results_read r;
        const auto run =
            hartext_tests::run([&] { r = sf::read_results(path, choose(false, false), nullptr, {.levels_letters = "c"}); });
        ASSERT_EQ(run.code, -1) << run.out;
        const std::size_t n = m.pre.size();
        // Guards the reads at n + k below, the last of which is at 2 * n - 1.
        ASSERT_GE(r.lbac.size(), 2 * n);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_EQ(r.lbac[k], m.post[k] - m.pre[k]) << f << k;
            EXPECT_EQ(r.lbac[n + k], m.post[k]) << f << k;
        }
    }
}

TEST_F(results_stops, list_checks_stop_with_rptrd_messages)
{
    struct list_case {
        std::vector<std::int32_t> numcom;
        std::int32_t totlis;
        std::vector<std::int32_t> list;
        std::string message;
    };
    // With 3 and 4 components the cases fail one rule at a time: a count of -1, a count of 4 where
    // 3 is the limit, component 0, component 5 where 4 is the limit, counts that add up to 2 with
    // a total of 1, and a total of 2 when the counts use 1.
    const std::vector<std::int32_t> vectle{3, 4};
    const list_case cases[] = {
        {{-1, 0}, 0, {0}, "E-NUMCOM(I) < 0"},
        {{4, 0}, 0, {0}, "E-VECTLE(I) < NUMCOM(I)"},
        {{1, 0}, 1, {0}, "E-N3 < 1"},
        {{0, 2}, 2, {1, 5}, "E-N1 < N3"},
        {{2, 0}, 1, {1, 2}, "E--TYPE: 4  POSITION: 230"},
        {{1, 0}, 2, {1, 2}, "E-TOTLIS /= NLISTU"},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.message);
        // Messages that begin with "E--" come from the index check TSTLEI, which stops under its
        // own name. The others carry the routine name passed to check_component_list.
        hartext_tests::expect_stop(
            [&] {
                ftext errmes(80);
                check_component_list("RDSSL4", 2, vectle, c.numcom, c.totlis, c.list, errmes);
            },
            c.message, c.message.rfind("E--", 0) == 0 ? "TSTLEI" : "RDSSL4");
    }
    hartext_tests::expect_stop(
        [&] {
            ftext errmes(80);
            std::vector<std::int32_t> numcom(1), list(1);
            std::int32_t totlis = 0;
            // Unit 0 has not been opened here, and the expected message concerns nvar, so the
            // number of variables has to be checked before the file is used.
            rptrd(sl4_file::with_form(0, "ha"), "OREX", 0, vectle, numcom, totlis, 1, "MMLIST", list, errmes);
        },
        "E-NVAR is less than 1", "RPTRD");
}

// A list is read into the smaller of its capacity and its room: a room of
// exactly its length is enough, one less is refused, and so is a capacity
// below its length whatever the room.
TEST_F(results_stops, lists_take_their_room_and_capacity)
{
    const sf::model m = sf::named_model("sim");
    const std::vector<std::int32_t> vectle = sf::expect(m, {}).vectle;
    const auto nvar = static_cast<std::int32_t>(vectle.size());
    std::vector<std::int32_t> flat;
    // Just the partial lists count towards the expected one. With 3 components, {1, 3} adds two
    // entries, while an empty list or the full {1, 2, 3} adds none, since the count alone
    // describes it.
    for (std::size_t v = 0; v < m.ornd.size(); ++v)
        if (!m.ornd[v].empty() && static_cast<std::int32_t>(m.ornd[v].size()) < vectle[v])
            flat.insert(flat.end(), m.ornd[v].begin(), m.ornd[v].end());
    const auto length = static_cast<std::int32_t>(flat.size());
    // The test below uses length - 1 as a room and as a capacity, which must still be at least 1.
    ASSERT_GT(length, 1);
    for (const std::string f : {"ha", "4b"}) {
        SCOPED_TRACE(f);
        const auto path = write(m, form(f));
        // mmlist is the capacity told to the reader and room the real size of the list, so the two
        // limits can be tested apart.
        const auto read = [&](std::int32_t mmlist, std::int32_t room) {
            ftext errmes(80);
            std::int32_t unit = 0;
            zqunit("new", unit, errmes);
            bool ok = false;
            opflpn(unit, path.string(), "old", "unformatted", ok, errmes);
            ftext kind(2);
            zqflwt("rd", unit, kind, errmes);
            std::vector<std::int32_t> numcom(vectle.size()), list(static_cast<std::size_t>(room));
            std::int32_t totlis = 0;
            rptrd(sl4_file::with_form(unit, f), "ORND", nvar, vectle, numcom, totlis, mmlist, "MMAXLI", list, errmes);
            clseq(unit, "keep", errmes);
            // EXPECT is needed here, since ASSERT returns without a value and this lambda returns
            // the list.
            EXPECT_EQ(totlis, length);
            return list;
        };
        EXPECT_EQ(read(1000, length), flat);
        // GoogleTest calls SetUp once per test, but this test makes several reads and some of them
        // stop midway. Calling it by hand gives the next read a fresh state.
        hartext_tests::fresh_state::SetUp();
        const auto short_room = hartext_tests::run([&] { read(1000, length - 1); });
        EXPECT_NE(short_room.code, -1);
        EXPECT_NE(short_room.out.find(f == "ha" ? "E-Header does not fit in the array" : "E-Parameter value problem"),
                  std::string::npos) << short_room.out;
        hartext_tests::fresh_state::SetUp();
        // The room is now sufficient and the capacity is one short. The "ha" form has a separate
        // message for this, while "4b" reports the same parameter problem for both limits.
        const auto small = hartext_tests::run([&] { read(length - 1, length); });
        EXPECT_NE(small.code, -1);
        EXPECT_NE(small.out.find(f == "ha" ? "E-MMLIST is less than TOTLIS" : "E-Parameter value problem"),
                  std::string::npos) << small.out;
        hartext_tests::fresh_state::SetUp();
    }
}

TEST_F(results_stops, lists_out_of_order_warn_and_are_used)
{
    sf::model m = sf::named_model("sim");
    // The components are in descending order. The reader must warn and keep them as {3, 1};
    // sorting them would part the components from the order of their shock values.
    m.shck[3] = {3, 1};
    for (const std::string f : {"ha", "4b"}) {
        const auto path = write(m, form(f));
        sf::results_read r;
        const auto run = hartext_tests::run([&] { r = sf::read_results(path, choose(false, false)); });
        ASSERT_EQ(run.code, -1) << run.out;
        EXPECT_EQ(r.tables.shck.list, (std::vector<std::int32_t>{3, 1}));
        const auto from = run.out.find(" %%WARNING IN RPTRD");
        ASSERT_NE(from, std::string::npos) << run.out;
        // The search starts at the warning, so an earlier "N4= " in the output cannot be taken for
        // its end.
        const auto to = run.out.find("N4= ", from);
        ASSERT_NE(to, std::string::npos) << run.out;
        // The text compared starts two characters before the warning and runs through the newline
        // of the "N4= " line. With the warning at 50 and that newline at 120, it starts at 48 and
        // has 120 + 1 - 48 = 73 characters. Both forms must match the same golden file.
        testsupport::expect_golden("solution_results/rptrd_warning.txt",
                                   run.out.substr(from - 2, run.out.find('\n', to) + 1 - (from - 2)));
    }
}

}  // namespace
