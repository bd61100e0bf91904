// CSV text of whole files for each option, compared with golden files that
// were checked by hand; the same file in both flavours gives the same text.
#include "harmodel/harfile.h"

#include <gtest/gtest.h>

#include "telvorn_csv_fixture.h"
#include "support/process.h"

namespace {

// Turns built header-array files into CSV by writing the bytes to disk, reading them back as a
// model and saving that with the options of the case. Each case runs for both flavours against one
// golden file, so a difference between the flavours fails as well as a wrong text.
struct golden_case {
    const char* golden;
    std::string (*file)(bool lahey);
    const char* options;  // letters of the option word
};

std::string convert(const std::string& bytes, const std::string& options)
{
    testsupport::temp_dir dir;
    const std::string in = (dir / "in.har").string();
    const std::string out = (dir / "out.csv").string();
    testsupport::write_file(in, bytes);
    telvorn::PHarData data;
    bool bad = false;
    std::string emes;
    EXPECT_TRUE(telvorn::ReadHarFile(in, data, false, false, bad, emes)) << emes;
    // A failed EXPECT_TRUE does not stop the function, so missing data must end it here before the
    // pointer is used.
    if (!data) return {};
    // A letter's presence switches its option on, so "TDH" means D and H with a tab as separator,
    // and an empty word means a comma and no options.
    auto has = [&](char c) { return options.find(c) != std::string::npos; };
    int n = 0;
    EXPECT_TRUE(data->SaveHARasCSVFile(out, has('D'), has('Z'), has('L'), has('C'), has('H'), has('T') ? '\t' : ',',
                                       n, emes))
        << emes;
    return testsupport::read_file(out);
}

TEST(HarCsvGolden, EachOptionOnEachFileInBothFlavours)
{
    const golden_case cases[] = {
        {"telvorn/features.csv", harfix::features_file, ""},
        {"telvorn/features_d.csv", harfix::features_file, "D"},
        {"telvorn/features_z.csv", harfix::features_file, "Z"},
        {"telvorn/features_t.csv", harfix::features_file, "TDH"},
        {"telvorn/features_l.csv", harfix::features_file, "L"},
        {"telvorn/features_c.csv", harfix::features_file, "CH"},
        {"telvorn/de_v3_d.csv", harfix::de_v3_file, "D"},
    };
    for (const auto& c : cases) {
        for (bool lahey : {false, true}) {
            SCOPED_TRACE(std::string(c.golden) + (lahey ? " Old Lahey" : " New Fujitsu"));
            testsupport::expect_golden(c.golden, convert(c.file(lahey), c.options));
        }
    }
}

}  // namespace
