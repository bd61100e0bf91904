// End-to-end runs of telvorn converting header-array files of both flavours
// to CSV: the output file and the terminal text compared whole with golden
// files checked by hand, the header choice on the command line, read
// failures and corrupt files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "telvorn_csv_fixture.h"

namespace {

using harfix::dim;
using harfix::file_writer;
using harfix::real_header;
using harfix::rec;

// Holds what is left of a run once its directory is out of scope. An empty csv means either no
// output file or an empty one.
struct run_output {
    testsupport::run_result result;
    std::string csv;
};

// Runs telvorn on the file bytes as "in.har" with the further words, in a
// fresh directory; gives the terminal text and the output "out.csv".
run_output run_telvorn(const std::string& bytes, const std::vector<std::string>& words)
{
    testsupport::temp_dir dir;
    testsupport::write_file(dir / "in.har", bytes);
    std::vector<std::string> argv{TELVORN_BIN, "in.har", "out.csv"};
    argv.insert(argv.end(), words.begin(), words.end());
    run_output out;
    out.result = testsupport::run(argv, dir.path(), "", testsupport::temp_in(dir.path()));
    // A run that fails early may have no output file, so its absence is no error here; the tests
    // judge csv themselves.
    if (std::filesystem::exists(dir / "out.csv")) out.csv = testsupport::read_file(dir / "out.csv");
    return out;
}

// One input builder, called once for each flavour, with the option words and the goldens that both
// flavours must match.
struct golden_run {
    const char* csv_golden;
    const char* out_golden;  // terminal text, or nullptr
    std::string (*file)(bool lahey);
    std::vector<std::string> words;
};

// The smallest good input, a single real header; the corrupt files and the output that cannot be
// created start from it too.
std::string abcd_file(bool lahey)
{
    file_writer w(lahey);
    harfix::write_real(w, harfix::abcd_header());
    return w.out;
}

TEST(TelvornCsv, WritesEachOptionInBothFlavours)
{
    // Where the second golden is nullptr, only the exit code and the CSV are checked, because the
    // terminal text is not compared.
    const golden_run runs[] = {
        {"telvorn/abcd_dh.csv", "telvorn/abcd_dh.txt", abcd_file, {"/DH"}},
        {"telvorn/features.csv", "telvorn/features.txt", harfix::features_file, {}},
        {"telvorn/features_d.csv", "telvorn/features_d.txt", harfix::features_file, {"/D"}},
        {"telvorn/features_z.csv", nullptr, harfix::features_file, {"/Z"}},
        {"telvorn/features_t.csv", nullptr, harfix::features_file, {"/tdh"}},
        {"telvorn/features_l.csv", nullptr, harfix::features_file, {"/L"}},
        {"telvorn/features_c.csv", nullptr, harfix::features_file, {"/CH"}},
        {"telvorn/de_v3_d.csv", "telvorn/de_v3_d.txt", harfix::de_v3_file, {"/D"}},
    };
    for (const auto& r : runs) {
        // Both flavours are held to the same CSV golden, so the record framing of the input must
        // leave no trace in the output.
        for (bool lahey : {false, true}) {
            SCOPED_TRACE(std::string(r.csv_golden) + (lahey ? " Old Lahey" : " New Fujitsu"));
            const run_output out = run_telvorn(r.file(lahey), r.words);
            EXPECT_EQ(out.result.exit_code, 0) << out.result.out;
            testsupport::expect_golden(r.csv_golden, out.csv);
            if (r.out_golden == nullptr) continue;
            std::string text = out.result.out;
            const std::string flavour = "flavour: Old Lahey";
            // The text goldens are written for New Fujitsu, so the flavour name is replaced before
            // the comparison.
            if (const auto at = text.find(flavour); at != std::string::npos) text.replace(at, flavour.size(), "flavour: New Fujitsu");
            testsupport::expect_golden(r.out_golden, text);
            // The unchanged text is searched here, since the replacement above would hide a run
            // that reported the wrong flavour.
            EXPECT_NE(out.result.out.find(lahey ? "flavour: Old Lahey" : "flavour: New Fujitsu"), std::string::npos);
        }
    }
}

// Named headers are written in file order, a name given twice once, and an
// 8-byte header may be named.
TEST(TelvornCsv, WritesTheNamedHeadersInFileOrder)
{
    // v3re and V3RE are one name in two spellings, which tests the duplicate rule and the
    // upper-casing of names together.
    const run_output out = run_telvorn(harfix::de_v3_file(false), {"v3re", "DFUL", "V3RE", "DL1", "/D"});
    EXPECT_EQ(out.result.exit_code, 0) << out.result.out;
    testsupport::expect_golden("telvorn/named.csv", out.csv);
    testsupport::expect_golden("telvorn/named.txt", out.result.out);
}

TEST(TelvornCsv, RefusesANamedHeaderThatIsMissingOrNotReal)
{
    struct refusal {
        const char* name;
        const char* message;
    };
    const refusal cases[] = {
        {"NONE", "\nError: Cannot locate header \"NONE\".\n\n"},
        {"strs", "\nError: Header \"STRS\" does not contain real numbers.\n\n"},
        {"INTS", "\nError: Header \"INTS\" does not contain real numbers.\n\n"},
        {"XXCD", "\nError: Cannot locate header \"XXCD\".\n\n"},
    };
    for (const auto& c : cases) {
        // ZERO stands first so that the refusal has to come from the second name, and the message
        // must carry that one.
        const run_output out = run_telvorn(harfix::features_file(false), {"ZERO", c.name});
        EXPECT_EQ(out.result.exit_code, 1) << c.name;
        EXPECT_NE(out.result.out.find(c.message), std::string::npos) << out.result.out;
        EXPECT_NE(out.result.out.find("telvorn: writes real arrays"), std::string::npos);
    }
}

// A real header with no cells writes its description and label rows only.
TEST(TelvornCsv, WritesAHeaderWithoutCells)
{
    real_header empty = harfix::abcd_header();
    empty.name = "NONE";
    // The sizes 2 and 0 multiply to 0 cells, so values is empty, and the second dimension has no
    // element names either.
    empty.dims = {{2, "COM", {"c1", "c2"}, 'k'}, {0, "REG", {}, 'k'}};
    empty.values = {};
    file_writer w(false);
    harfix::write_real(w, empty);
    // An ordinary header follows, so the golden also shows that the run goes on correctly after
    // the one without cells.
    harfix::write_real(w, harfix::abcd_header());
    const run_output out = run_telvorn(w.out, {"/D"});
    EXPECT_EQ(out.result.exit_code, 0) << out.result.out;
    testsupport::expect_golden("telvorn/no_cells.csv", out.csv);
}

rec name_rec(const std::string& n)
{
    return rec().text(n, 4);
}

TEST(TelvornCsv, ReportsAFailureWhileReading)
{
    file_writer w(false);
    harfix::write_real(w, harfix::abcd_header());
    w.record(name_rec("BAD"));
    // The leading 7 counts the sizes after it. The second size is -1, so the file fails at this
    // description, after one good header.
    w.record(harfix::desc_record("RE", "FULL", "bad", {7, 2, -1, 1, 1, 1, 1, 1}));
    const run_output out = run_telvorn(w.out, {"/D"});
    EXPECT_EQ(out.result.exit_code, 1);
    testsupport::expect_golden("telvorn/read_failure.txt", out.result.out);
    // Nothing of the good first header may be in the output: a read failure leaves no partial CSV,
    // unlike the write failure tested further down.
    EXPECT_TRUE(out.csv.empty());
}

// Corrupt files of each kind end with the reading error and exit code 1.
TEST(TelvornCsv, RefusesCorruptFiles)
{
    const std::string good = abcd_file(false);
    std::string disagreeing = good;
    // Lengths are stored low byte first, so this is the high byte of the word; a 1 there stands
    // for 16777216, far from the opening length.
    disagreeing[disagreeing.size() - 1] = 1;  // the closing length word of the last record
    std::string lahey_trailer = abcd_file(true);
    // Flipping a bit changes the byte whatever it held, so the test need not know the trailer's
    // value.
    lahey_trailer[lahey_trailer.size() - 1] ^= 0x04;
    file_writer huge(false);
    huge.record(name_rec("HUGE"));
    // Two sizes of 2000000000 give 4e18, which still fits in 64 bits; the third brings the product
    // to 8e27, which does not.
    huge.record(harfix::desc_record("RE", "FULL", "huge", {7, 2000000000, 2000000000, 2000000000, 1, 1, 1, 1}));
    huge.record(rec().blank4().i32(0).i32(0).i32(0).text("", 12).i32(0).i32(0));
    file_writer strings(true);
    strings.record(name_rec("STRS"));
    strings.record(harfix::desc_record("1C", "FULL", "strings", {2, 3, 8}));
    // The description declares 3 strings of 8 characters, while this record announces 5 and
    // carries 5 x 8 = 40 bytes of text.
    strings.record(rec().blank4().i32(1).i32(3).i32(5).text("", 40));
    struct corrupt {
        const char* what;
        std::string bytes;
        const char* text;
    };
    // The cut of 9 bytes takes the four-byte closing length word and five bytes before it, so the
    // file ends inside the data.
    const corrupt cases[] = {
        {"cut in the data", good.substr(0, good.size() - 9), "Unexpected end-of-file"},
        {"disagreeing length words", disagreeing, "Bad RecLenCheck value"},
        {"bad Lahey trailer", lahey_trailer, "Bad RecLenCheck value"},
        {"huge dimensions", huge.out, "Number of elements exceeds 64 bits"},
        {"more strings than the block holds", strings.out, "Too many strings in 1C record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const run_output out = run_telvorn(c.bytes, {});
        EXPECT_EQ(out.result.exit_code, 1) << out.result.out;
        EXPECT_NE(out.result.out.find("Error reading input file \"in.har\". Error message is:\n"), std::string::npos)
            << out.result.out;
        // The common heading is the same for each case, so only this text shows that the intended
        // check caught the file.
        EXPECT_NE(out.result.out.find(c.text), std::string::npos) << out.result.out;
        EXPECT_EQ(out.result.err, "");
    }
}

}  // namespace

namespace {

TEST(TelvornCsv, ReportsAFailureWhileWriting)
{
    // An output file that cannot be created.
    testsupport::temp_dir dir;
    testsupport::write_file(dir / "in.har", abcd_file(false));
    // The parent directories do not exist, so creating the file fails with the system's own
    // message, which has to be the last line printed.
    const auto create =
        testsupport::run({TELVORN_BIN, "in.har", "no/such/dir/out.csv"}, dir.path(), "", testsupport::temp_in(dir.path()));
    EXPECT_EQ(create.exit_code, 1);
    EXPECT_TRUE(create.out.ends_with("Error: Cannot create file no/such/dir/out.csv[TxtCreate]\n"
                                     "No such file or directory\n"))
        << create.out;
    EXPECT_EQ(create.err, "");
    // Lists what the failed run left behind. ZQDebugInfo is exempt because TEMP points into this
    // directory and the debug log goes there.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename() != "in.har" && entry.path().filename() != "ZQDebugInfo")
            left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{}) << "only the input and the debug log stay";

    // A single-element argument whose dimension has more than one index:
    // the headers before it stay in the output.
    real_header odd = harfix::abcd_header();
    odd.name = "ODD";
    // ONE has size 3 but a single element name. Reading accepts that, and the fault appears only
    // when the header is written.
    odd.dims = {{2, "COM", {"c1", "c2"}, 'k'}, {3, "ONE", {"only"}, 'e'}};
    file_writer w(false);
    harfix::write_real(w, harfix::abcd_header());
    harfix::write_real(w, odd);
    const run_output out = run_telvorn(w.out, {"/D"});
    EXPECT_EQ(out.result.exit_code, 1);
    EXPECT_NE(out.result.out.find("Processing header ODD \nError: Dimension 2 has 1 element names for size 3 at "
                                  "header ODD  [WriteHeadAsCSV]\n"),
              std::string::npos)
        << out.result.out;
    // ABCD comes before ODD in the file and was already written, so it is expected here even
    // though the run failed.
    testsupport::expect_golden("telvorn/write_failure.csv", out.csv);
}

}  // namespace
