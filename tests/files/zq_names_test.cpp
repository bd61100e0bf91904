/*
 * Exercises the file name helpers: suffixes by codeword, joining a directory with a relative name,
 * default and changed suffixes, temporary names, the suite directory and the messages about opened
 * files. The system word decides how names are split and joined, so tests that depend on it set it
 * before the call. Helpers that may stop go through run, which returns the printed text and
 * reports the exit code. errmes is shared by the calls of a test, and loops that expect refusals
 * blank it after each row.
 */
#include "files/zq_file_names.h"

#include <gtest/gtest.h>

#include <sstream>

#include "file_test_fixture.h"

namespace {

using files_tests::has;
using platform::ftext;

class FileNames : public files_tests::FileTest {};

TEST_F(FileNames, SuffixOfCodewords)
{
    struct suffix_case {
        std::string_view code;
        std::size_t length;
        std::string_view suffix;
    };
    // The field is filled from the left and cut or padded to its width: for "sln" a width of 2
    // gives ".s" and a width of 20 gives ".sl4" with 16 blanks.
    const suffix_case cases[] = {
        {"sln", 4, ".sl4"},    {"pelkov_print", 4, ".vw5"}, {"qrt", 4, ".qrt"}, {"krl", 4, ".krt"},
        {"log   ", 4, ".log"}, {"sln", 20, ".sl4                "}, {"sln", 2, ".s"},   {"inx", 4, ".inx"},
    };
    for (const suffix_case& c : cases) {
        ftext suffix(c.length);
        std::int32_t lsuf = 0;
        zqsuf(c.code, suffix, lsuf, errmes);
        EXPECT_EQ(suffix.full(), c.suffix) << c.code;
        // lsuf is the length of the suffix itself, so it is 4 even where the field holds only 2
        // characters.
        EXPECT_EQ(lsuf, 4);
        EXPECT_TRUE(errmes.is_blank());
    }
}

TEST_F(FileNames, UnknownCodewordsStop)
{
    // A leading blank or capital letters make a codeword unknown, although trailing blanks, as in
    // "log   ", are accepted above.
    for (std::string_view code : {" log", "SLN", ""}) {
        ftext suffix(4, "keep");
        std::int32_t lsuf = 0;
        int exit_code = 0;
        const std::string out = run([&] { zqsuf(code, suffix, lsuf, errmes); }, exit_code);
        EXPECT_EQ(exit_code, 1) << code;
        EXPECT_TRUE(has(out, " (" + std::string(platform::ftext::trim_right("E-Unknown codeword: " + std::string(code))) + ")"))
            << out;
        // lsuf already has its value when the stop comes, while the suffix field still holds what
        // the caller put there.
        EXPECT_EQ(lsuf, 4);
        EXPECT_EQ(suffix.full(), "keep");
    }
}

struct join_case {
    const char* os;
    std::string dir;
    std::string rel;
    // An empty joined marks a row whose join has to be refused with code 4.
    std::string joined;
};

TEST_F(FileNames, JoinsOnBothSystems)
{
    // A relative name that starts with a backslash keeps only the drive of the directory, so
    // "C:\work" and "\x\y.txt" give "C:\x\y.txt". Each ".." removes one directory and "." removes
    // none: "s1/./s2/../a.txt" comes down to "s1/a.txt". Windows also climbs on "../", yet a slash
    // inside "sub/a.txt" is kept as written. On unix a backslash is no separator, so "..\a.txt" is
    // just a name starting with a dot and is refused.
    const join_case cases[] = {
        {"windows", "C:\\work", "a.txt", "C:\\work\\a.txt"},
        {"windows", "C:\\work\\", "a.txt", "C:\\work\\a.txt"},
        {"windows", "C:\\work", "D:\\x\\y.txt", "D:\\x\\y.txt"},
        {"windows", "C:\\work", "\\x\\y.txt", "C:\\x\\y.txt"},
        {"windows", "C:\\work\\sub", "..\\a.txt", "C:\\work\\a.txt"},
        {"windows", "C:\\work", "s1\\..\\a.txt", "C:\\work\\a.txt"},
        {"windows", "C:\\work", ".\\a.txt", "C:\\work\\a.txt"},
        {"windows", "C:\\work", "../a.txt", "C:\\a.txt"},
        {"windows", "C:\\work", "sub/a.txt", "C:\\work\\sub/a.txt"},
        {"windows", "C:\\work", "", "C:\\work\\"},
        {"unix", "/home/me", "a.txt", "/home/me/a.txt"},
        {"unix", "/home/me/", "a.txt", "/home/me/a.txt"},
        {"unix", "/home/me", "/etc/x", "/etc/x"},
        {"unix", "/home/me/sub", "../a.txt", "/home/me/a.txt"},
        {"unix", "/home/me", "s1/./s2/../a.txt", "/home/me/s1/a.txt"},
        {"unix", "/", "a.txt", "/a.txt"},
        {"unix", "/home/me", "..\\a.txt", ""},
    };
    for (const join_case& c : cases) {
        set_zqwopsys_word(c.os);
        ftext full(512);
        int exit_code = 0;
        run([&] { zqflpn(c.dir, c.rel, full, errmes); }, exit_code);
        if (c.joined.empty()) {
            EXPECT_EQ(exit_code, 4) << c.rel;
            EXPECT_EQ(errmes.str(), "E-Unexpected RelativeName starting with .");
        } else {
            // run leaves -1 in exit_code when the call returns without stopping.
            EXPECT_EQ(exit_code, -1) << c.dir << " + " << c.rel;
            EXPECT_EQ(full.str(), c.joined) << c.dir << " + " << c.rel;
            EXPECT_TRUE(errmes.is_blank()) << c.rel << " " << errmes.str();
        }
        // The text of a refused row would otherwise still be there when the next row checks that
        // errmes is blank.
        errmes.blank();
    }
}

TEST_F(FileNames, RefusedJoins)
{
    struct refused_case {
        const char* os;
        std::string dir;
        std::string rel;
        std::string error;
        int code;
        std::string line;
    };
    // "work" has no backslash at which ".." could cut it, hence the first refusal. In the third
    // row 300 characters, a separator and 300 more make 601, beyond the 512 of the field.
    const refused_case cases[] = {
        {"windows", "work", "..\\a.txt", "E-Expect \\ in DirectoryName here", 4, " Making full path name. Illegal combination:"},
        {"windows", "C:\\work", ".a", "E-Unexpected RelativeName starting with .", 4, " RelativeName=\".a\""},
        {"windows", std::string(300, 'd'), std::string(300, 'r'), "E-Output name too long", 1,
         "Length 601 of output name is larger than the allowed maximum of 512."},
        // The separator is asked for first: the system constants refuse the word.
        {"beos", "/a", "b", "", 4, "E-Unexpected OpSystem:beos"},
    };
    for (const refused_case& c : cases) {
        set_zqwopsys_word(c.os);
        ftext full(512, "previous");
        int exit_code = 0;
        const std::string out = run([&] { zqflpn(c.dir, c.rel, full, errmes); }, exit_code);
        EXPECT_EQ(exit_code, c.code) << c.error;
        EXPECT_EQ(errmes.str(), c.error);
        EXPECT_TRUE(has(out, c.line)) << out;
        errmes.blank();
    }
}

TEST_F(FileNames, DefaultAndChangedSuffixes)
{
    struct default_case {
        std::string name;
        std::string suffix;
        bool offered;
        std::string result;
    };
    // The new suffix may be as long as the old one or shorter, but ".sl4x" with its 5 characters
    // is not offered for ".sl4", nor is a lone dot. The dots in "../x/model" belong to the
    // directory, so that name counts as having no suffix.
    const default_case defaults[] = {
        {"model.sl4", ".sol", true, "model.sol"}, {"model.sl4", ".s", true, "model.s"},
        {"model.sl4", ".sl4x", false, ""},        {"model.sl4", ".", false, ""},
        {"model", ".sol", false, ""},             {"../x/model", ".sol", false, ""},
    };
    for (const default_case& c : defaults) {
        // Starting from the opposite answer proves that the call sets the flag itself.
        bool offdef = !c.offered;
        ftext dfflnm(512);
        zqdfln(c.name, c.suffix, offdef, dfflnm, errmes);
        EXPECT_EQ(offdef, c.offered) << c.name << c.suffix;
        EXPECT_EQ(dfflnm.str(), c.result) << c.name << c.suffix;
    }
    struct change_case {
        std::string name;
        std::string suffix;
        std::string result;
    };
    // A name without a suffix gets the new one appended, and the dot in "my.dir" is not taken for
    // the start of a suffix. The last row passes fields padded to 512 and 508 characters, which
    // fit into 512 only if the blanks after both texts are dropped before joining.
    const change_case changes[] = {
        {"run.sti", ".log", "run.log"},
        {"run", ".log", "run.log"},
        {"C:\\my.dir\\run", ".log", "C:\\my.dir\\run.log"},
        {"../x/run", ".log", "../x/run.log"},
        {std::string(ftext(512, "run.sti").full()), std::string(ftext(508, ".txt").full()), "run.txt"},
    };
    for (const change_case& c : changes) {
        ftext newfn(512);
        zqcfe(c.name, c.suffix, newfn, errmes);
        EXPECT_EQ(newfn.str(), c.result) << c.name;
    }
    // "run.logfile" needs 11 characters, so a field of 6 is refused instead of receiving a cut
    // name.
    ftext small(6);
    int exit_code = 0;
    run([&] { zqcfe("run.sti", ".logfile", small, errmes); }, exit_code);
    EXPECT_EQ(exit_code, 4);
    EXPECT_EQ(errmes.str(), "E-NEWFN not long enough");
}

TEST_F(FileNames, LastOccurrenceLengthAndSuffixRemoval)
{
    bool found = false;
    std::int32_t pos = -1;
    // Positions count from 1 and give the start of the last match: the second dot of "a.b.c" is at
    // 4.
    zqfplc("a.b.c", ".", found, pos, errmes);
    EXPECT_TRUE(found);
    EXPECT_EQ(pos, 4);
    // Matches may overlap: "aa" occurs in "aaa" at 1 and at 2, and the later one is returned.
    zqfplc("aaa", "aa", found, pos, errmes);
    EXPECT_EQ(pos, 2);
    zqfplc("", "a", found, pos, errmes);
    EXPECT_FALSE(found);
    EXPECT_EQ(pos, 0);
    // A name of blanks has length 1, not 0, so callers can take a substring of that length.
    EXPECT_EQ(nlfnam("   ", 0, errmes), 1);
    EXPECT_EQ(nlfnam("ab  ", 0, errmes), 2);
    // The quotes go as well as the suffix, and the suffix is matched without regard to case.
    ftext quoted(20, "\"MODEL.SL4\"");
    zqomsf(quoted, ".sl4", errmes);
    EXPECT_EQ(quoted.str(), "MODEL");
    // A name that is nothing but the suffix is kept, since removing it would leave no name.
    ftext bare(20, ".sl4");
    zqomsf(bare, ".sl4", errmes);
    EXPECT_EQ(bare.str(), ".sl4");
}

TEST_F(FileNames, TemporaryNames)
{
    ftext fname(20);
    zqtmn2(".log", " ", fname, errmes);
    EXPECT_EQ(fname.str(), "zqxx1.log");
    testsupport::write_file(path("zqxx1.log"), "");
    zqtmpn(".log", fname, errmes);
    EXPECT_EQ(fname.str(), "zqxx2.log");
    // The name to avoid is skipped although no such file exists, and it is compared without regard
    // to case or trailing blanks; zqxx1.log is on the disk, so 3 is the next choice.
    zqtmn2(".log", ftext(20, "ZQXX2.LOG").full(), fname, errmes);
    EXPECT_EQ(fname.str(), "zqxx3.log");
    for (int i = 1; i <= 99; ++i) {
        ftext name(20);
        // Numbers of two digits take the place of an x, as in zqxx9 and zqx10, which keeps the
        // stem at 5 characters.
        name = (i < 10 ? "zqxx" : "zqx") + std::to_string(i) + ".log";
        testsupport::write_file(path(name.str()), "");
    }
    // With 1 to 99 all taken, the search ends in a fixed name without a number.
    zqtmpn(".log", fname, errmes);
    EXPECT_EQ(fname.str(), "zqxxx.log");
}

TEST_F(FileNames, SuiteDirectoryIsReadOnce)
{
    ::setenv("ZQDIR", "/opt/suite", 1);
    ftext env(512);
    std::int32_t lenv = 0;
    getzqdir(env, lenv, errmes);
    EXPECT_EQ(env.str(), "/opt/suite");
    EXPECT_EQ(lenv, 10);
    ::setenv("ZQDIR", "/elsewhere", 1);
    // The first call remembered the value, so the changed environment variable has no effect until
    // the reset below forgets it.
    getzqdir(env, lenv, errmes);
    EXPECT_EQ(env.str(), "/opt/suite");
    EXPECT_TRUE(zqbas1_variables::envvaluezqdirknown);
    zq_file_names::reset();
    ::unsetenv("ZQDIR");
    set_zqwopsys_word("windows");
    // With the variable unset, the directory comes from the system word.
    getzqdir(env, lenv, errmes);
    EXPECT_EQ(env.str(), "C:\\ZQ");
    EXPECT_EQ(lenv, 5);
    // The width is checked by itself: the 5 characters of "C:\ZQ" would fit into 100, yet the
    // field is refused.
    ftext short_env(100);
    int exit_code = 0;
    run([&] { getzqdir(short_env, lenv, errmes); }, exit_code);
    EXPECT_EQ(exit_code, 4);
    EXPECT_EQ(errmes.str(), "E-ENV too short");
}

TEST_F(FileNames, NoticeOfTheFileOnAUnit)
{
    // With 66 characters in the name, the notice on one line would take 79 characters for "Opened"
    // and 75 for "Op"; the first is broken before the name and the second is not.
    const std::string name(70 - 4, 'n');
    const std::int32_t unit = new_unit();
    platform::units::open_spec spec{.name = name, .status = platform::units::file_status::replace};
    ASSERT_EQ(platform::units::open(unit, spec), 0);
    std::string out = run([&] { zqiefn(0, unit, "Opened", errmes); });
    EXPECT_EQ(out, " (Opened\n   '" + name + "'.)\n");
    out = run([&] { zqiefn(0, unit, "Op", errmes); });
    EXPECT_EQ(out, " (Op '" + name + "'.)\n");
    platform::units::close(unit);
    out = run([&] { zqiefn(0, unit, "Opened", errmes); });
    EXPECT_TRUE(has(out, "   ** INQUIRE ERROR on unit number     51.")) << out;
    EXPECT_EQ(errmes.str(), "E-INQUIRE ERROR");
}

}  // namespace

namespace {

TEST_F(FileNames, JoinedNameLongerThanItsFieldIsRefused)
{
    set_zqwopsys_word("unix");
    // The limit is the width of the caller's field, here 10, against the 14 characters of
    // "/home/me/a.txt". The old content is cleared before the stop.
    ftext full(10, "previous");
    int exit_code = 0;
    const std::string out = run([&] { zqflpn("/home/me", "a.txt", full, errmes); }, exit_code);
    EXPECT_EQ(exit_code, 1);
    EXPECT_TRUE(has(out, "Length 14 of output name is larger than the allowed maximum of 10.")) << out;
    EXPECT_TRUE(full.is_blank());
}

TEST_F(FileNames, AnotherFileName)
{
    struct answer_case {
        std::string answer;
        bool tryag;
    };
    // A bare Enter counts as yes, the capital in the [Y/n] prompt.
    for (const answer_case& c : {answer_case{"n\n", false}, answer_case{"\n", true}, answer_case{"Y\n", true}}) {
        std::istringstream in(c.answer);
        platform::units::set_console(&in, nullptr, nullptr);
        bool tryag = !c.tryag;
        const std::string out = run([&] { zqdfnm(tryag, errmes); });
        platform::units::set_console(nullptr, nullptr, nullptr);
        EXPECT_EQ(tryag, c.tryag) << c.answer;
        EXPECT_TRUE(has(out, " Do you wish to enter a different file name?    [Y/n]")) << out;
        EXPECT_EQ(has(out, "(Not attempting again to open the file.)"), !c.tryag) << out;
    }
    // After this call, an error text already in errmes makes zqdfnm stop with code 1 before it
    // asks anything.
    zqsrec(false, errmes);
    errmes = "E-could not open";
    bool tryag = true;
    int exit_code = 0;
    const std::string out = run([&] { zqdfnm(tryag, errmes); }, exit_code);
    EXPECT_EQ(exit_code, 1);
    EXPECT_FALSE(has(out, "Do you wish")) << out;
}

}  // namespace
