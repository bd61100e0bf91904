// Shared by the tests of RAVLIN's phases: a fresh run state, a program that
// has taken its solution file's unit, and the fixture solution file written
// and opened as the command line names it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "files/zq_unit_table.h"
#include "hartext/text_test_util.h"
#include "platform/units.h"
#include "ravlin/ravlin_program.h"
#include "ravlin/zqmain1.h"
#include "support/process.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace ravlin_phase_tests {

namespace sf = solution_fixture;

class phase_test : public hartext_tests::fresh_state {
protected:
    void SetUp() override
    {
        hartext_tests::fresh_state::SetUp();
        zqmain1::errmes.blank();
        zqunit("new", p.slnuni, zqmain1::errmes);
        ASSERT_FALSE(zqmain1::errmes.is_error());
    }
    void TearDown() override
    {
        platform::units::set_console(nullptr, nullptr, nullptr);
        platform::units::close(p.slnuni);
        // A stop leaves its text in the main program's error text, which
        // the tests after this one would take for an error of their own.
        zqmain1::errmes.blank();
        hartext_tests::fresh_state::TearDown();
    }

    // Writes the model in the storage form and opens it as the solution file
    // named on the command line.
    void open(const sf::model& m, const sf::options& o)
    {
        const auto path = dir / "case.sl4";
        sf::write_solution(m, o, path);
        p.cml.alluserinput = true;
        p.slnnam = path.string();
        const auto r = hartext_tests::run([&] { ravlin_program::open_solution_file(p); });
        ASSERT_EQ(r.code, -1) << r.out;
    }

    // Runs f with the lines of answers on standard input: its exit code (-1
    // when it returned) and standard output.
    core_tests::stop_result answering(const std::string& answers, const std::function<void()>& f)
    {
        std::istringstream in(answers);
        platform::units::set_console(&in, nullptr, nullptr);
        const auto r = hartext_tests::run(f);
        platform::units::set_console(nullptr, nullptr, nullptr);
        return r;
    }

    testsupport::temp_dir dir;
    ravlin_program::program p;
};

inline sf::options form(const std::string& f)
{
    sf::options o;
    o.form = f;
    return o;
}

}  // namespace ravlin_phase_tests
