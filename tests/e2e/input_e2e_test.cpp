// The line reader, the Stored-input modes, the number lists, the prompts and
// the file prompt, run through the library harness with piped standard input
// and Stored-input files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

using testsupport::read_file;
using testsupport::run_result;
using testsupport::temp_dir;
using testsupport::write_file;

// Each step becomes one argument after "input", and the harness takes them in order within one
// process, so a len or batch step affects those after it. File names in steps are relative to dir,
// where the test writes its files first. Without stdin_text the standard input is empty, so a step
// that reads the terminal meets the end of input at once.
run_result input_run(const temp_dir& dir, const std::vector<std::string>& steps, const std::string& stdin_text = "")
{
    std::vector<std::string> argv{HARNESS_BIN, "input"};
    argv.insert(argv.end(), steps.begin(), steps.end());
    return testsupport::run(argv, dir.path(), stdin_text);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- the line reader -------------------------------------------------------

TEST(LineReader, CommentsBlanksAndTabs)
{
    temp_dir dir;
    // These are ten lines for nine reads. A line that starts with a single "!" is no answer and is
    // passed over, so each of the other nine must serve one read, the empty line and the one with
    // blanks before its comment included. The last answer is longer than the 12 characters that
    // len sets.
    const std::string answers =
        "abc!!def\nabc!!\nabc!\n!!abc\n! only a comment\n\n   ! three blanks\n\tx\ty\ncaf\xe9\n"
        "a much longer answer than the text\n";
    const run_result r = input_run(dir, {"len:12", "prompt:Your answer >", "inc2:9"}, answers);
    EXPECT_EQ(r.exit_code, 0);
    testsupport::expect_golden("input/comments.txt", r.out);
}

TEST(LineReader, ControlCharactersRefused)
{
    struct control_case {
        std::string answers;
        const char* golden;
    };
    // The second text is written as two literals because a hex escape takes as many hex digits as
    // follow: c and d would otherwise become part of the escape instead of being the letters after
    // Control-Z.
    const control_case cases[] = {
        {"ab\acd\n", "input/control_code7.txt"},
        {"ab\x1a" "cd\n", "input/control_ctrlz_inside.txt"},
    };
    for (const control_case& c : cases) {
        temp_dir dir;
        const run_result r = input_run(dir, {"inc2:1"}, c.answers);
        EXPECT_EQ(r.exit_code, 1) << c.golden;
        testsupport::expect_golden(c.golden, r.out);
    }
}

TEST(LineReader, ControlZEndingTheStoredInput)
{
    temp_dir dir;
    write_file(dir / "last.sti", "x\nabc\x1a\n");
    // The first file's Control-Z is the last character of its last line, so it counts as an end
    // mark and is dropped: the second answer is just abc. Both lines are echoed with one leading
    // blank, and the answer is padded to 20 characters, the width used when no len step is given.
    run_result r = input_run(dir, {"sti:u:last.sti", "inc2:2"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, " x\n=> [x                   ]\n abc\n=> [abc                 ]\n");

    // A blank line after it is accepted; a non-blank line is refused with
    // the Control-Z's own line and column.
    write_file(dir / "more.sti", "abc\x1a\n\nnext\n");
    r = input_run(dir, {"sti:u:more.sti", "inc2:3"});
    EXPECT_EQ(r.exit_code, 1);
    testsupport::expect_golden("input/control_ctrlz_before_end.txt", r.out);
}

TEST(LineReader, FiveHundredCharactersAcceptedNotMore)
{
    temp_dir dir;
    // The line is 509 characters long, but the limit counts what stands before the comment, here
    // exactly 500. The answer is then padded with 100 blanks to the 600 set by len. One character
    // more, without a comment, is refused in the next run.
    run_result r = input_run(dir, {"len:600", "inc2:1"}, std::string(500, 'a') + "! comment\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(has(r.out, "=> [" + std::string(500, 'a') + std::string(100, ' ') + "]\n"));

    r = input_run(dir, {"len:600", "inc2:1"}, std::string(501, 'b') + "\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(has(r.out, "\n  %% Problem reading input from terminal (or STI file).\n"
                           "   Maximum number of characters accepted is 500 but\n"
                           "    input line has at least 501 non-comment characters.\n"));
    EXPECT_TRUE(has(r.out, "(E-Terminal input too long)"));
}

TEST(LineReader, TextUnitRecords)
{
    temp_dir dir;
    // A record read from a text file has a limit of its own and is cut, not refused: of 600
    // characters 512 are kept, and 88 blanks fill the text up to 600.
    write_file(dir / "long.txt", std::string(600, 'z') + "\n");
    run_result r = input_run(dir, {"len:600", "text:long.txt", "incf:1"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "=> [" + std::string(512, 'z') + std::string(88, ' ') + "]\n");  // no echo from a file

    // An empty file fails at the first read. Outside batch mode the caller gets doneok=F and the
    // run goes on to end with 0; after a batch step the same failure stops the run with 1.
    write_file(dir / "empty.txt", "");
    r = input_run(dir, {"text:empty.txt", "incf:1"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, " \n  Error reading from file.\n=> [                    ] doneok=F\n");

    r = input_run(dir, {"batch", "text:empty.txt", "incf:1"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(has(r.out, "(E-Unexpected input in non-recovery mode)"));
}

TEST(LineReader, EndOfTerminalInputStops)
{
    temp_dir dir;
    // No standard input is given, so the first read finds the end. Unlike the end of a text file,
    // this cannot be handed back to the caller: the run stops even without a batch step.
    const run_result r = input_run(dir, {"inc2:1"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(has(r.out, "\n   **STOP since end of file reached during\n"
                           "     a read statement from default input unit *.\n"));
    EXPECT_TRUE(has(r.out, "(E--END OF FILE DURING READ)"));
}

// ---- Stored input and recording ----------------------------------------------

TEST(StoredInput, AddModeSwitchesToTerminalAndAppends)
{
    temp_dir dir;
    write_file(dir / "run.sti", "first\n! a comment line\nsecond\n");
    // The file answers Q1 and Q2, its comment line being passed over, and then runs out. Q3 and Q4
    // are read from the terminal, and those lines are added to the file as typed, comment
    // included, so that it holds all four answers afterwards.
    const run_result r = input_run(dir,
                                   {"log:run.log:l", "sti:a:run.sti", "prompt:Q1 >", "inc2:1", "prompt:Q2 >", "inc2:1",
                                    "prompt:Q3 >", "inc2:1", "prompt:Q4 >", "inc2:1"},
                                   "third ! typed\nfourth\n");
    EXPECT_EQ(r.exit_code, 0);
    testsupport::expect_golden("input/add_mode_terminal.txt", r.out);
    testsupport::expect_golden("input/add_mode_log.txt", read_file(dir / "run.log"));
    EXPECT_EQ(read_file(dir / "run.sti"), "first\n! a comment line\nsecond\nthird ! typed\nfourth\n");
}

TEST(StoredInput, EndOfUseModeFileStops)
{
    temp_dir dir;
    write_file(dir / "short.sti", "only\n");
    // One line serves two reads. Use mode does not go over to the terminal as add mode does.
    // Standard input is empty here too, so it is the golden transcript, not the exit code, that
    // shows which end stopped the run.
    const run_result r = input_run(dir, {"sti:u:short.sti", "inc2:2"});
    EXPECT_EQ(r.exit_code, 1);
    testsupport::expect_golden("input/use_mode_end.txt", r.out);
}

TEST(StoredInput, RecordingTakesEveryLine)
{
    temp_dir dir;
    // Lines are recorded before comments are cut and "!!" is reduced to "!", so a replay passes
    // through the reader in the same way. The second read skips the comment line and yields
    // abc!def, 7 characters and 13 blanks, while the recording still has all three lines whole.
    const run_result r = input_run(dir, {"sif:rec.sti", "inc2:2"}, "one\n! skipped\nabc!!def ! cut\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(read_file(dir / "rec.sti"), "one\n! skipped\nabc!!def ! cut\n");
    EXPECT_TRUE(has(r.out, "=> [abc!def             ]"));
}

// ---- number lists ------------------------------------------------------------

TEST(NumberLists, AcceptedAnswers)
{
    struct list_case {
        std::string kind;  // the harness step with its positions
        std::string answers;
        std::string values;
    };
    // A step gives the count first and the array's dimension last, with start and jump between. In
    // ints:3:2:2:6 the numbers go to positions 2, 4 and 6 and the others stay 0. A repeat such as
    // 3*7 stands for three sevens, and 0*5 adds nothing. A list may run over several lines, with
    // blank ones between. A count of 0 must succeed without reading, since its standard input is
    // empty.
    const list_case cases[] = {
        {"ints:3:1:1:3", "1 2 3\n", "=> 1 2 3"},
        {"ints:3:1:1:3", "1, 2, 3,\n", "=> 1 2 3"},
        {"ints:3:1:1:3", "1,2,3\n", "=> 1 2 3"},
        {"ints:3:1:1:3", "3*7\n", "=> 7 7 7"},
        {"ints:3:1:1:3", "1 2\n\n3\n", "=> 1 2 3"},
        {"ints:3:1:1:3", "0*5 1\t2 3\n", "=> 1 2 3"},
        {"ints:3:1:1:3", "-5 0 2147483647\n", "=> -5 0 2147483647"},
        {"ints:3:2:2:6", "1 2 3\n", "=> 0 1 0 2 0 3"},
        {"ints:0:1:1:1", "", "=> 0"},
        {"reals:3:1:1:3", "1.5 2*2.5\n", "=> 1.5 2.5 2.5"},
        {"doubles:2:1:1:2", "0.125, 1e3\n", "=> 0.125 1000"},
    };
    for (const list_case& c : cases) {
        temp_dir dir;
        const run_result r = input_run(dir, {c.kind}, c.answers);
        EXPECT_EQ(r.exit_code, 0) << c.answers;
        EXPECT_TRUE(has(r.out, "doneok=T\n" + c.values + "\n")) << c.answers << r.out;
    }
}

TEST(NumberLists, RefusedAnswersAskedAgain)
{
    temp_dir dir;
    // A refused line makes the list start again from its first number. The last three lines here,
    // one number each, complete the first list. The second list wants one number, so "9 9" is too
    // many and 8 is taken. A repeat is counted in full: 2*1 5*0 makes seven numbers where three
    // are wanted.
    const std::string answers = "1 2 3 4 5 6 7\n2*1 5*0\n,1 2 3\n1,,2\n*4\n4*\nx*4\n4*x\n+5\n2.5\n1 2 3 4,\n1\n2\n3\n";
    const run_result r = input_run(dir, {"ints:3:1:1:3", "ints:1:1:1:1"}, answers + "9 9\n8\n");
    EXPECT_EQ(r.exit_code, 0);
    testsupport::expect_golden("input/numbers_refused.txt", r.out);
}

// Repeat counts whose sum passes the largest count are too many all the same.
TEST(NumberLists, RepeatCountsPastAnyCountAreTooMany)
{
    temp_dir dir;
    // The two counts add up to 12 * 10^18, more than a signed 64-bit integer holds. The sum has to
    // stay at the largest value, about 9.22 * 10^18, which the message shows; a sum that wrapped
    // round to a negative number would look like too few.
    const run_result r = input_run(dir, {"ints:3:1:1:3"}, "6000000000000000000*1 6000000000000000000*1\n1 2 3\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(has(r.out, "  Expecting 3 numbers but found (at least) 9,223,372,036,854,775,807.\n")) << r.out;
    EXPECT_TRUE(has(r.out, "doneok=T\n=> 1 2 3\n")) << r.out;
}

// Real lists whose lines are read in one pass, or handed to the item reader
// part-way (repeat counts, D exponents, bad items, too many values): the
// same values and the same refusals either way.
TEST(NumberLists, RealLinesReadWholeOrItemByItem)
{
    struct real_case {
        std::string kind;
        std::string answers;
        // Holds one part if the answers are accepted at once, or two if the first line is refused:
        // the refusal, then the values of the second line. The file run below tells refused cases
        // by this size, so keep to one or two parts in that order.
        std::vector<std::string> parts;
    };
    // An exponent may lack its letter: -2.5-1 is -2.5 times 10 to the -1, or -0.25. The "?" of a
    // refusal stands below the item at fault in the line printed with two leading blanks. For the
    // surplus 4.5, whose last character is the 15th of the answer, 16 blanks come before it.
    const real_case cases[] = {
        {"reals:3:1:1:3", "1.5 -2.5e1, .5\n", {"doneok=T\n=> 1.5 -25 0.5\n"}},
        {"reals:3:1:1:3", "1.5\t2.5 ,\n3.5,\n", {"doneok=T\n=> 1.5 2.5 3.5\n"}},
        {"reals:3:1:1:3", "1.5 2 ! two\n3\n", {"doneok=T\n=> 1.5 2 3\n"}},
        {"reals:3:1:1:3", "1.5 2*2.5\n", {"doneok=T\n=> 1.5 2.5 2.5\n"}},
        {"reals:3:1:1:3", "1.5d0 -2.5-1 +.5\n", {"doneok=T\n=> 1.5 -0.25 0.5\n"}},
        {"doubles:2:1:1:2", "0.1 1d-3\n", {"doneok=T\n=> 0.1 0.001\n"}},
        {"reals:3:1:1:3", "1.5 2.5 3.5 4.5\n1 2 3\n",
         {"  1.5 2.5 3.5 4.5\n                ?\n  Expecting 3 numbers but found (at least) 4.\n",
          "doneok=T\n=> 1 2 3\n"}},
        {"reals:3:1:1:3", "1.5 x 3\n1 2 3\n",
         {"  1.5 x 3\n      ?\n  Expecting one or more single precision real numbers.\n", "doneok=T\n=> 1 2 3\n"}},
        {"reals:3:1:1:3", "1.5,,2\n1 2 3\n",
         {"  1.5,,2\n      ?\n  Expecting one or more single precision real numbers.\n", "doneok=T\n=> 1 2 3\n"}},
        {"reals:3:1:1:3", "1.5 2.5e 3\n1 2 3\n",
         {"  1.5 2.5e 3\n      ?\n  Expecting one or more single precision real numbers.\n", "doneok=T\n=> 1 2 3\n"}},
    };
    for (const real_case& c : cases) {
        temp_dir dir;
        const run_result r = input_run(dir, {c.kind}, c.answers);
        EXPECT_EQ(r.exit_code, 0) << c.answers;
        for (const std::string& part : c.parts) EXPECT_TRUE(has(r.out, part)) << c.answers << r.out;
        // The same lines from a text file: the values, or the refusal with doneok false.
        write_file(dir / "list.txt", c.answers);
        const std::string file_kind = c.kind + ":zq";
        // A file cannot be asked again, so a bad first line ends the step with doneok=F although a
        // good line follows it. The run itself still ends with 0.
        const run_result f = input_run(dir, {"text:list.txt", file_kind});
        EXPECT_EQ(f.exit_code, 0) << c.answers;
        const bool refused = c.parts.size() > 1;
        EXPECT_TRUE(has(f.out, refused ? "doneok=F\n" : c.parts[0])) << c.answers << f.out;
    }
}

TEST(NumberLists, ThousandsBatchAndDimension)
{
    struct run_case {
        std::vector<std::string> steps;
        std::string answers;
        int code;
        std::vector<std::string> parts;
    };
    // Exit code 1 marks bad input, 4 a request that is wrong in itself. Three numbers from
    // position 2 with jump 2 need position 2 + 2*2 = 6, past the dimension 5, and two numbers from
    // 1 need position 2 of 1. The "Expecting" message groups digits in thousands, while the
    // request to repeat the input does not.
    const run_case cases[] = {
        {{"ints:1000:1:1:1000"}, "1001*0\n1000*1\n", 0,
         {"  1001*0\n       ?\n  Expecting 1,000 numbers but found (at least) 1,001.\n",
          "  Please input the 1000 numbers again.\n"}},
        {{"batch", "reals:3:1:1:3"}, "1 2 x\n1 2 3\n", 1,
         {"  Expecting one or more single precision real numbers.\n", "(E-Unexpected input in non-recovery mode)"}},
        {{"reals:3:2:2:5"}, "1 2 3\n", 4, {" ST=2, NUMBER=3\n DimSingleArray=5, JUMP=2\n", "(E-DimSingleArray problem)"}},
        {{"doubles:2:1:1:1"}, "", 4, {" DimDoubleArray=1, JUMP=1\n", "(E-DimDoubleArray problem)"}},
        {{"ints:-1:1:1:1"}, "", 4, {"(E-ST/NUMBER/JUMP problem)"}},
        {{"ints:1:1:1:1:ft:0"}, "", 4, {"(E-Bad terminal STYLE)"}},
    };
    for (const run_case& c : cases) {
        temp_dir dir;
        const run_result r = input_run(dir, c.steps, c.answers);
        EXPECT_EQ(r.exit_code, c.code) << c.steps.back();
        for (const std::string& part : c.parts) EXPECT_TRUE(has(r.out, part)) << c.steps.back() << r.out;
        // A run that stops must do so without first asking for the numbers again.
        if (c.code != 0) {
            EXPECT_FALSE(has(r.out, "Please input")) << c.steps.back();
        }
    }
}

TEST(NumberLists, FromTextFiles)
{
    temp_dir dir;
    write_file(dir / "free.txt", "1 2\n3,4\n");
    write_file(dir / "short.txt", "1 2\n");
    write_file(dir / "bad.txt", "1 x 3\n");
    // This line has 504 digits, a blank and a 2, 506 characters in all. In the next file 89 blanks
    // push the bad item to columns 90 to 93, so the refusal has to show a fault far to the right.
    // Failures here are told by the transcripts, as all these runs end with 0.
    write_file(dir / "long.txt", std::string(504, '1') + " 2\n");
    write_file(dir / "wide.txt", std::string(89, ' ') + "bad9 " + std::string(5, '7') + "\n");
    write_file(dir / "zq.txt", "! a comment\n1\t2\n3\n");
    struct file_case {
        std::vector<std::string> steps;
        const char* golden;
    };
    const file_case cases[] = {
        {{"text:free.txt", "ints:4:1:1:4:ft"}, "input/file_ft.txt"},
        {{"text:short.txt", "doubles:3:1:1:3:ft"}, "input/file_ft_end.txt"},
        {{"text:bad.txt", "ints:3:1:1:3:ft"}, "input/file_ft_bad.txt"},
        {{"text:long.txt", "reals:2:1:1:2:zq"}, "input/file_long_line.txt"},
        {{"text:wide.txt", "ints:2:1:1:2:zq"}, "input/file_wide_line.txt"},
        {{"text:zq.txt", "ints:3:1:1:3:zq"}, "input/file_zq.txt"},
    };
    for (const file_case& c : cases) {
        const run_result r = input_run(dir, c.steps);
        EXPECT_EQ(r.exit_code, 0) << c.golden;
        testsupport::expect_golden(c.golden, r.out);
    }
}

// ---- prompts -----------------------------------------------------------------

TEST(Prompts, RecoveryAsksAgain)
{
    temp_dir dir;
    // The numbers 0 and 11 lie outside 1 to 10, so 5 is the first one taken, and the range 4 to 4
    // leaves a single valid number. The choice set " yn" contains a blank, which makes an empty
    // line a valid answer there.
    const run_result r = input_run(
        dir, {"bet:1:10", "bet:4:4", "ansck:yn", "ansck:abc", "ansck:abcdefghijklmnopqrstu", "ansck: yn", "innt", "incs"},
        "0\n11\n5\n3\n4\nx\nYes\nB\n?\nu\n\n-12\n!x\n  text ! comment\n");
    EXPECT_EQ(r.exit_code, 0);
    testsupport::expect_golden("input/prompts_recovery.txt", r.out);
}

TEST(Prompts, BatchStops)
{
    struct batch_case {
        std::string step;
        std::string answers;
        std::string message;
    };
    // The first case has a valid 5 after the refused 11, which must not save the run: in batch
    // mode the first refusal is final. An empty line is refused for yn, since that set has no
    // blank.
    const batch_case cases[] = {
        {"bet:1:10", "11\n5\n", "(E-INVALID INPUT IN NON-RECOVERY MODE)"},
        {"ansck:yn", "\n", "(E-Unexpected choice in batch)"},
        {"innt", "x\n", "(E-Unexpected input in non-recovery mode)"},
    };
    for (const batch_case& c : cases) {
        temp_dir dir;
        const run_result r = input_run(dir, {"batch", c.step}, c.answers);
        EXPECT_EQ(r.exit_code, 1) << c.step;
        EXPECT_TRUE(has(r.out, c.message)) << c.step << r.out;
        EXPECT_FALSE(has(r.out, "again")) << c.step;
    }
    temp_dir dir;
    const run_result r = input_run(dir, {"batch", "bet:5:4"}, "5\n");
    EXPECT_EQ(r.exit_code, 4);  // low > high is an internal error
    EXPECT_TRUE(has(r.out, "(E--TYPE: 1  POSITION: 110)"));
}

// ---- the file prompt -----------------------------------------------------------

TEST(FilePrompt, SuffixDefaultAndRetry)
{
    temp_dir dir;
    write_file(dir / "model.sl4", "");
    write_file(dir / "MODEL.SL4", "");
    write_file(dir / "other.sol", "");
    // This name is ten characters long, six and the suffix, which is just what fits the steps
    // below whose last field is 10. The pair in small and capital letters are two files where the
    // file system tells case apart.
    write_file(dir / "abcdef.sol", "");
    const run_result r = input_run(dir,
                                   {"opapps:old:formatted:.sl4:40", "opapps:old:formatted:.sl4:40",
                                    "opsfl:n::old:formatted:y:.sol:y:results:n:40",
                                    "opsfl:n::old:formatted:y:.sol:n::n:10", "opfile:old:formatted:40",
                                    "opsfl:y:model:old:formatted:y:.sl4:n::n:40",
                                    "opsfl:n::old:formatted:y:.sol:n::n:10"},
                                   "model\nMODEL.SL4\n\ny\nother\nabcdefghijkl\n bad\ny\nmissing\nn\n"
                                   "abcdefghij.SOL\n");
    EXPECT_EQ(r.exit_code, 0);
    testsupport::expect_golden("input/file_prompt.txt", r.out);
}

TEST(FilePrompt, FailuresThatStop)
{
    struct stop_case {
        std::vector<std::string> steps;
        std::string answers;
        int code;
        std::string message;
    };
    // The opsfl field before the length says whether the file is essential: with y a missing file
    // stops the run, in batch mode or not, and with n the run below gets openok=F back. A given or
    // default name of 11 characters plus 4 of suffix exceeds the limit of 10 before any file is
    // looked for, and that counts as the caller's error, code 4.
    const stop_case cases[] = {
        {{"batch", "opfile:old:formatted:40"}, "missing\n", 1, "(E-Unexpected input in non-recovery mode)"},
        {{"opsfl:n::old:formatted:n::n::y:40"}, "missing\n", 1, "(E-Unable to open an essential file)"},
        {{"batch", "opsfl:y:missing:old:formatted:n::n::y:40"}, "", 1, "(E-Unable to open an essential file)"},
        {{"opsfl:y:abcdefghijk:old:formatted:y:.sol:n::n:10"}, "", 4, "(E-NAME plus SUFFIX too long)"},
        {{"opsfl:n::old:formatted:y:.sol:y:abcdefghijk:n:10"}, "", 4, "DEFNM plus SUFFIX too long)"},
    };
    for (const stop_case& c : cases) {
        temp_dir dir;
        const run_result r = input_run(dir, c.steps, c.answers);
        EXPECT_EQ(r.exit_code, c.code) << c.message;
        EXPECT_TRUE(has(r.out, c.message)) << c.message << r.out;
    }
    temp_dir dir;
    const run_result r = input_run(dir, {"opsfl:y:missing:old:formatted:n::n::n:40"});
    EXPECT_EQ(r.exit_code, 0);  // a known name that fails returns without asking
    EXPECT_TRUE(has(r.out, "=> openok=F"));
    EXPECT_FALSE(has(r.out, "different file name"));
}

// ---- small helpers -----------------------------------------------------------

TEST(InputHelpers, EndseqAndZqtoac)
{
    temp_dir dir;
    write_file(dir / "lines.txt", "one\ntwo\n");
    write_file(dir / "empty.txt", "");
    // An unformatted record has its length in four bytes before and after the data: 4 + 3 + 4 = 11
    // bytes. The size is passed explicitly because the zero bytes would otherwise end the string
    // early. The record added below follows the same layout with 4 + 8 + 4 = 16 bytes, while a
    // header file gets its X without any framing.
    const std::string record("\x03\0\0\0abc\x03\0\0\0", 11);
    write_file(dir / "records.bin", record);
    write_file(dir / "stream.bin", "12345");
    write_file(dir / "empty.bin", "");
    run_result r = input_run(dir, {"append:lines.txt:formatted", "append:empty.txt:formatted",
                                   "append:records.bin:unformatted", "append:stream.bin:header",
                                   "append:empty.bin:header"});
    EXPECT_EQ(r.out, "endok=T\nendok=T\nendok=T\nendok=T\nendok=T\n");
    EXPECT_EQ(read_file(dir / "lines.txt"), "one\ntwo\nappended\n");
    EXPECT_EQ(read_file(dir / "empty.txt"), "appended\n");
    EXPECT_EQ(read_file(dir / "records.bin"), record + std::string("\x08\0\0\0appended\x08\0\0\0", 16));
    EXPECT_EQ(read_file(dir / "stream.bin"), "12345X");
    EXPECT_EQ(read_file(dir / "empty.bin"), "X");

    r = input_run(dir, {"append:lines.txt:text"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(has(r.out, "(E-UNEXPECTED FILE TYPE)"));

    r = input_run(dir, {"toac:2:2:3", "toac:1:0:3"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "  line 2\n  line 3\n");
    r = input_run(dir, {"toac:2:3:3"});
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_TRUE(has(r.out, "(E--TYPE: 1  POSITION: 130)"));
}

}  // namespace
