// Header descriptions and the classic header readers and writers run as a
// program: the terminal transcripts compared whole with golden files.
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

// The transcript up to the error text of the run's stop.
std::string until_stop(const std::string& out)
{
    const std::string last = " (E-HEADER NOT FOUND)\n";
    const auto at = out.find(last);
    return at == std::string::npos ? out : out.substr(0, at + last.size());
}

TEST(HarmetaE2E, ClassicWritersAndReadersUnderEachEchoSetting)
{
    for (const char* setting : {"on", "local", "off"}) {
        SCOPED_TRACE(setting);
        testsupport::temp_dir dir;
        const auto r = testsupport::run({HARNESS_BIN, "classic", (dir / "out.har").string(), setting}, dir.path());
        EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
        const std::string golden = std::string("harmeta/classic_") + (std::string(setting) == "off" ? "off" : "on") + ".txt";
        testsupport::expect_golden(golden, until_stop(r.out));
    }
}

TEST(HarmetaE2E, DescriptionsOfLabelledHeadersOnFile)
{
    for (const char* file : {"keu_v1", "keu_v3", "unknown_args_rl"}) {
        SCOPED_TRACE(file);
        testsupport::temp_dir dir;
        const std::string input = std::string(TEST_DATA_DIR) + "/labelled/" + file + ".har";
        const auto r = testsupport::run({HARNESS_BIN, "hameta", input, "ABCD"}, dir.path());
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        testsupport::expect_golden(std::string("harmeta/hameta_") + file + ".txt", r.out);
    }
}

}  // namespace
