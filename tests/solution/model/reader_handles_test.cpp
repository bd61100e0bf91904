// The big solution readers take the open file as a handle whose storage form
// each reader looks at once: a handle opened on a file of either form reads
// the same values, a form the readers do not know is refused before anything
// is read, and a table's capacity is checked under the name it travels with.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/zq_close.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "hartext/text_test_util.h"
#include "solution/model/rdlsl4.h"
#include "solution/model/rdssl4.h"
#include "solution/model/rdste2.h"
#include "solution/model/rdtsl4.h"
#include "solution/model/sl4_file.h"
#include "solution/model/sl4_model.h"
#include "support/process.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace sf = solution_fixture;
using platform::ftext;

class reader_handles : public hartext_tests::fresh_state {
public:
    testsupport::temp_dir dir;
    ftext errmes{80};

    // The unit of the model written in form, open to read.
    std::int32_t open(const sf::model& m, const std::string& form)
    {
        const auto path = dir / ("case_" + form + ".sl4");
        sf::options o;
        o.form = form;
        sf::write_solution(m, o, path);
        std::int32_t unit = 0;
        zqunit("new", unit, errmes);
        bool ok = false;
        opflpn(unit, path.string(), "old", "unformatted", ok, errmes);
        EXPECT_TRUE(ok) << path;
        return unit;
    }
};

// The cumulative totals of either form: counted alone, read into a table
// from a position, and refused naming the table when they do not fit.
TEST_F(reader_handles, CumulativeTotalsReadAlikeFromEitherFormThroughTheHandle)
{
    const sf::model m = sf::named_model("sim");
    ASSERT_FALSE(m.cums.empty());
    const auto n = static_cast<std::int32_t>(m.cums.size());
    for (const std::string form : {"ha", "4b"}) {
        SCOPED_TRACE(form);
        const std::int32_t unit = open(m, form);
        const sl4_file::handle file = sl4_file::open(unit);
        EXPECT_EQ(file.form, form);

        std::int32_t counted = -1;
        getcumresults(file, false, {}, 1, counted, errmes);
        EXPECT_EQ(counted, n);

        std::vector<float> room(static_cast<std::size_t>(n) + 1, -1.0F);
        std::int32_t read = -1;
        getcumresults(file, true, {room, n + 1, "ROOM"}, 2, read, errmes);
        EXPECT_EQ(read, n);
        EXPECT_EQ(room[0], -1.0F);
        EXPECT_EQ(std::vector<float>(room.begin() + 1, room.end()), m.cums);

        const auto short_run = hartext_tests::run([&] { getcumresults(file, true, {room, n, "ROOM"}, 2, read, errmes); });
        EXPECT_EQ(short_run.code, 4);
        EXPECT_NE(short_run.out.find("Parameter problem with 'ROOM'"), std::string::npos) << short_run.out;
        // The stop has closed the file.
    }
}

// The shocks of either form read into a table that holds just them, far
// below its capacity (a table sized from the values on file): the values
// are read into the smaller of the two, the capacity still bounds them.
TEST_F(reader_handles, ShocksAreReadIntoATableSmallerThanTheirCapacity)
{
    const sf::model written = sf::named_model("sim");
    ASSERT_FALSE(written.shocks.empty());
    const sf::expected_tables e = sf::expect(written, {});
    for (const std::string form : {"ha", "4b"}) {
        SCOPED_TRACE(form);
        const sl4_file::handle file = sl4_file::open(open(written, form));
        sl4_model::model m;
        m.nvar = e.nvar;
        m.vectle = e.vectle;
        m.shck.count.assign(static_cast<std::size_t>(e.nvar), 0);
        m.mmaxli = e.ncol;
        m.shck.list.assign(static_cast<std::size_t>(e.ncol), 0);
        m.mmaxsh = 100000;
        m.shock.assign(written.shocks.size(), -1.0F);
        getshockinfo(file, m, errmes);
        EXPECT_EQ(m.tshock, static_cast<std::int32_t>(written.shocks.size()));
        EXPECT_EQ(std::vector<float>(m.shock.begin(), m.shock.end()), written.shocks);
        clseq(file.unit, "keep", errmes);
    }
}

// A model as the readers take it before any call: one variable's room in
// every table that a reader checks before it looks at the form.
sl4_model::model empty_model()
{
    sl4_model::model t;
    t.sbtcom.assign(1, 0);
    t.sbtlis.assign(1, 0);
    t.allsol.assign(1, 0.0F);
    t.endkee.assign(1, 0);
    t.work.assign(1, 0);
    return t;
}

struct unknown_form_case {
    const char* routine;
    std::function<void(const sl4_file::handle&, sl4_model::model&, ftext&)> call;
};

// A handle with a form the readers do not know stops each reader that reads
// values, under its own name (the stop closes the file); rdste2 gives
// incomplete element information.
TEST_F(reader_handles, AFormTheReadersDoNotKnowIsRefusedBeforeReading)
{
    const sf::model written = sf::named_model("sim");
    std::vector<float> one(1);
    const std::vector<unknown_form_case> cases{
        {"RDSSL4", [](const auto& f, auto& m, auto& e) { rdssl4(f, {"a", "b", false, false}, m, e); }},
        {"RDLSL4", [&](const auto& f, auto& m, auto& e) { rdlsl4(f, {"v", false}, m, {one, 1, 1}, e); }},
        {"RDTSL4", [](const auto& f, auto& m, auto& e) { rdtsl4(f, m, e); }},
        {"GetCumResults", [&](const auto& f, auto&, auto& e) {
             std::int32_t n = 0;
             getcumresults(f, true, {one, 1, "MMSOL"}, 1, n, e);
         }},
    };
    for (const unknown_form_case& c : cases) {
        SCOPED_TRACE(c.routine);
        const sl4_file::handle file = sl4_file::with_form(open(written, "ha"), "xx");
        EXPECT_EQ(file.form, "xx");
        sl4_model::model m = empty_model();
        hartext_tests::expect_stop([&] { c.call(file, m, errmes); }, "E-Unexpected ReadType: xx", c.routine);
    }
    const std::int32_t unit = open(written, "ha");
    const sl4_file::handle file = sl4_file::with_form(unit, "xx");
    sl4_model::model m = empty_model();
    m.stelav = true;
    m.eladfound = true;
    m.sizestel = 5;
    rdste2(file, m, errmes);
    EXPECT_FALSE(m.stelav);
    EXPECT_FALSE(m.eladfound);
    EXPECT_EQ(m.sizestel, 0);
    EXPECT_TRUE(errmes.is_blank());
    clseq(unit, "keep", errmes);
}

}  // namespace
