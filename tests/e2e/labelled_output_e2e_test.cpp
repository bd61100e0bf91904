// The labelled real-array output run as a program: the file it leaves, the
// echo line, and the stop for an element position outside the names.
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

struct labelled_case {
    const char* options;
    const char* golden;  // bytes of the file, under tests/data/labelled
    const char* terminal;
};

TEST(LabelledOutputE2E, FilesAndEchoLines)
{
    // Option r adds the echo line and leaves the file's bytes as they are without it, so both
    // cases share one golden file. With u or a the file itself differs. An empty terminal text
    // means that nothing at all may be printed.
    const labelled_case cases[] = {
        {"", "labelled/keu_v1.har", ""},
        {"r", "labelled/keu_v1.har", " (Written real array, size 2x1x2, header \"ABCD\".)\n"},
        {"u", "labelled/unknown_args_rl.har", ""},
        {"ar", "labelled/keu_v3.har", " (Written real array, size 2x1x2, header \"ABCD\".)\n"},
    };
    for (const auto& c : cases) {
        testsupport::temp_dir dir;
        const auto r = testsupport::run({HARNESS_BIN, "put7re", (dir / "out.har").string(), c.options}, dir.path());
        EXPECT_EQ(r.exit_code, 0) << c.options << r.out << r.err;
        EXPECT_EQ(r.out, c.terminal) << c.options;
        testsupport::expect_golden(c.golden, testsupport::read_file(dir / "out.har"));
    }
}

TEST(LabelledOutputE2E, WrittenClosedReopenedAndReadBack)
{
    testsupport::temp_dir dir;
    // The name is relative so that the messages, which repeat it as given, do not contain the
    // temporary directory. The golden file is the one for output without options, so closing and
    // opening again must not change a byte.
    const auto r = testsupport::run({HARNESS_BIN, "put7re_reopen", "rt.har"}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, " (Opened new header file 'rt.har'.)\n"
                     " (Opened, as header, existing file 'rt.har'.)\n"
                     " \n"
                     "  !  (There is no CREATION information on this file.)\n"
                     "  \n"
                     " values 1 2 3 4\n");
    testsupport::expect_golden("labelled/keu_v1.har", testsupport::read_file(dir / "rt.har"));
}

TEST(LabelledOutputE2E, ElementPositionOutsideTheNamesStops)
{
    testsupport::temp_dir dir;
    // Option b asks for the bad position. The run ends with 4, the code for internal errors, and
    // names the routine that returned the error just before the stop text.
    const auto r = testsupport::run({HARNESS_BIN, "put7re", (dir / "out.har").string(), "b"}, dir.path());
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_NE(r.out.find(" (ERROR RETURN FROM ROUTINE:set_header_setel_info)\n (E-Bad Dim for elements)\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
