// Opening the input header-array file: the four outcomes, each with its line
// on standard output, its result and its message.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "program/harutil.h"
#include "support/process.h"
#include "telvorn_csv_fixture.h"

namespace {

using namespace telvorn;

// Standard output of one call.
class cout_capture {
public:
    // Swaps the stream's buffer for that of text_ and keeps the returned one in saved_. Members
    // are built in the order they are declared, so text_ must stay above saved_: its buffer has to
    // exist when it is handed over.
    cout_capture() : saved_(std::cout.rdbuf(text_.rdbuf())) {}
    // Must run before text_ goes, or std::cout would be left writing to a destroyed buffer.
    ~cout_capture() { std::cout.rdbuf(saved_); }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* saved_;
};

std::string har_bytes(bool lahey)
{
    harfix::file_writer w(lahey);
    harfix::write_real(w, harfix::abcd_header());
    return w.out;
}

TEST(OpenInput, TellsEachOutcome)
{
    testsupport::temp_dir dir;
    const std::string fujitsu = har_bytes(false);
    testsupport::write_file(dir / "new.har", fujitsu);
    testsupport::write_file(dir / "old.har", har_bytes(true));
    testsupport::write_file(dir / "text.har", "not a header array file\n");
    // Losing six bytes at the end leaves the start intact, so the file is still recognised as a
    // header array and fails while being read.
    testsupport::write_file(dir / "cut.har", fujitsu.substr(0, fujitsu.size() - 6));
    struct open_case {
        const char* file;
        bool ok;
        std::string lines;  // with the path in place of "<name>"
        bool emes;
    };
    const open_case cases[] = {
        {"missing.har", false, "Input file \"<name>\" does not exist.\n", false},
        {"text.har", false, "Input file \"<name>\" is not a Header Array file.\n", false},
        {"cut.har", false, "Error reading input file \"<name>\". Error message is:\n<emes>\n", true},
        {"new.har", true, "Opened HAR file <name>     flavour: New Fujitsu\n", false},
        {"old.har", true, "Opened HAR file <name>     flavour: Old Lahey\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = (dir / c.file).string();
        PHarData har;
        // A stale message shows whether the outcomes without an error text clear it.
        std::string emes = "left from before";
        bool ok = false;
        std::string out;
        {
            cout_capture capture;
            ok = OpenInputHarFile(har, name, emes);
            out = capture.text();
        }
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(!emes.empty(), c.emes) << emes;
        std::string want = c.lines;
        want.replace(want.find("<name>"), 6, name);
        // The message's wording is not fixed here; the printed line has to repeat whatever came
        // back in emes.
        if (const auto at = want.find("<emes>"); at != std::string::npos) want.replace(at, 6, emes);
        EXPECT_EQ(out, want);
        // The null test comes first because a failed open may leave no object to count headers in.
        EXPECT_EQ(har != nullptr && har->HeadCount() == 1, c.ok);
    }
}

}  // namespace
