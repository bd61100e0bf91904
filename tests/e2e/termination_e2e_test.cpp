// The error stop, the end of the run, the error reports and the call-stack
// tracing, run through the library harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::run;
using testsupport::run_result;

// Each word list is a small script that the harness carries out in order: settings first, then the
// stop or end under test.
run_result harness(const std::vector<std::string>& words, const testsupport::temp_dir& dir)
{
    std::vector<std::string> argv{HARNESS_BIN};
    argv.insert(argv.end(), words.begin(), words.end());
    return run(argv, dir.path());
}

// The harness run of an action with a script made of a prefix and steps.
run_result harness_script(std::vector<std::string> words, const std::vector<std::string>& steps)
{
    // The directory goes out of scope on return, so this helper suits tests that look only at the
    // exit code and the output.
    testsupport::temp_dir dir;
    words.insert(words.end(), steps.begin(), steps.end());
    return harness(words, dir);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The kind counts before the text: "internal" gives 4 even with a plain E- text. Otherwise E2
// gives 2, and other error texts give 1, with or without the leading E.
TEST(ErrorStop, ExitCodesByKindAndText)
{
    struct exit_case {
        std::vector<std::string> script;
        int code;
    };
    // After "stop" come the routine, the error text, the kind and two numbers. For the file kinds
    // the second number is the unit, as FilesAreClosedByTheirActions uses it.
    const exit_case cases[] = {
        {{"stop", "READMP", "E-Syntax error(s) in Mapping file", "message", "0", "0"}, 1},
        {{"stop", "READMP", "no leading E", "message", "0", "0"}, 1},
        {{"stop", "X", "E2-Second kind", "message", "0", "0"}, 2},
        {{"stop", "X", "E-Broken", "internal", "0", "0"}, 4},
        {{"stop", "X", "E-Other", "none", "0", "0"}, 1},
        {{"stop", "X", "E-Bad value", "batch_input", "0", "0"}, 0},  // recovery mode: returns
        {{"batch", "stop", "X", "E-Bad value", "batch_input", "0", "0"}, 1},
        {{"stop", "X", "", "deallocate", "1", "0"}, 4},  // not allocated: a second, internal stop
        {{"stop", "X", "", "deallocate", "2", "0"}, 1},
        {{"stop", "X", "", "allocate", "1", "0"}, 1},
        {{"end", ""}, 0},
        {{"end", "W-Only a warning"}, 0},
        {{"end", "E-Failed"}, 1},
        {{"end", "E2Failed"}, 2},
    };
    // Each script runs in a new process, so a batch switch or a warning count cannot reach the
    // next case.
    for (const exit_case& c : cases)
        EXPECT_EQ(harness_script({"termination", "zqwrn", "st", "0"}, c.script).exit_code, c.code)
            << c.script[0] << ' ' << c.script[1];
}

// The error text is expected twice, once plain and once in brackets, and the routine's name is in
// a line of its own.
TEST(ErrorStop, MessageStopReportsAndTraces)
{
    testsupport::temp_dir dir;
    const run_result r = harness(
        {"termination", "zqwrn", "st", "0", "stop", "READMP", "E-Syntax error(s) in Mapping file", "message", "0", "0"},
        dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(has(r.out, "E-Syntax error(s) in Mapping file\n"));
    EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE:READMP)\n"));
    EXPECT_TRUE(has(r.out, "(E-Syntax error(s) in Mapping file)\n"));
    EXPECT_TRUE(has(r.out, "(The program terminated with an error.)"));
}

TEST(ErrorStop, InternalErrorBannerOnce)
{
    testsupport::temp_dir dir;
    const run_result r = harness({"termination", "stop", "X", "E-Broken", "internal", "0", "0"}, dir);
    EXPECT_EQ(r.exit_code, 4);
    const std::string line = "A fatal error has occurred while running this program.";
    ASSERT_TRUE(has(r.out, line));
    // The first and the last place of the line are the same only if it is printed once.
    EXPECT_EQ(r.out.find(line), r.out.rfind(line));
}

TEST(ErrorStop, BatchInputInRecoveryModeReturnsSilently)
{
    testsupport::temp_dir dir;
    // d.dat is registered for deletion as a probe: an ordinary stop would remove it, so its
    // survival shows that no closing took place.
    const run_result r = harness({"termination", "file", "61", "delete", "d.dat", "stop", "ASK", "E-Bad answer",
                                  "batch_input", "0", "0", "stopping"},
                                 dir);
    // Since the stop returns, the script goes on to its last word and the process ends normally.
    EXPECT_EQ(r.exit_code, 0);
    // Nothing written, nothing closed; the stop-in-progress flag is as before.
    EXPECT_EQ(r.out, "error_stop returned\nstop-in-progress=n\n");
    EXPECT_TRUE(fs::exists(dir / "d.dat"));
}

TEST(ErrorStop, BatchInputInBatchModeIsCutToTheWorkingLength)
{
    testsupport::temp_dir dir;
    const run_result r = harness(
        {"termination", "batch", "stop", "ASK", "E-Twenty characters.", "batch_input", "0", "0"}, dir);
    EXPECT_EQ(r.exit_code, 1);
    // The text in brackets is the program's own and not the caller's "E-Twenty characters."; it
    // breaks off after 26 characters, at "non-".
    EXPECT_TRUE(has(r.out, "(E-Unexpected input in non-)\n"));
    // In batch mode the same call has to end the process, so the harness line printed after a
    // return must be missing.
    EXPECT_FALSE(has(r.out, "error_stop returned"));
}

TEST(ErrorStop, FilesAreClosedByTheirActions)
{
    struct files_case {
        std::string kind;
        std::string unit;
        bool werr_kept;
    };
    // Only a write error on the unit of the werr file costs that file. A read error on the same
    // unit, or a write error on unit 63, leaves it.
    const files_case cases[] = {
        {"write", "61", false},  // write error on the werr file's own unit: deleted
        {"write", "63", true},   // on another unit: kept
        {"read", "61", true},
        {"message", "0", true},
    };
    for (const files_case& c : cases) {
        testsupport::temp_dir dir;
        // Three files with three actions are open at the stop, so each case also shows that the
        // delete and keep files do not depend on the kind.
        const run_result r =
            harness({"termination", "file", "61", "werr", "out.sol", "file", "62", "delete", "des.txt", "file", "63",
                     "keep", "kept.txt", "stop", "WRITER", "E-Failed", c.kind, "28", c.unit},
                    dir);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(fs::exists(dir / "out.sol"), c.werr_kept) << c.kind << ' ' << c.unit;
        // The disk-full hint goes with the deletion: it appears in exactly the case where out.sol
        // is removed.
        EXPECT_EQ(has(r.out, " ** There has been a write error. Is the disk full?? **"), !c.werr_kept);
        EXPECT_FALSE(fs::exists(dir / "des.txt"));
        EXPECT_TRUE(fs::exists(dir / "kept.txt"));
    }
}

// A registered file whose close fails inside the error stop (its unit is not in
// the unit table, so closing it stops again) is dropped before it is closed:
// the nested stop reports once and still closes the other files, instead of
// closing the same file and stopping again until the call stack overflows.
TEST(ErrorStop, FailingCloseDuringTheStopEndsOnce)
{
    testsupport::temp_dir dir;
    // Unit 300 is the one whose close fails; des.txt is an ordinary file whose removal proves that
    // the closing went on.
    const run_result r = harness({"termination", "foreign", "300", "odd.txt", "file", "61", "delete", "des.txt",
                                  "stop", "WRITER", "E-Failed", "message", "0", "0"},
                                 dir);
    EXPECT_EQ(r.exit_code, 1);
    const std::string nested = "(E - LUNIT does not exist)";
    const auto first = r.out.find(nested);
    ASSERT_NE(first, std::string::npos) << r.out;
    // Searching from one character past the first match finds a second report, which would mean
    // that the nested stop ran again.
    EXPECT_EQ(r.out.find(nested, first + 1), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "des.txt"));
}

TEST(ErrorStop, IgnoredErrorMarkerReturns)
{
    testsupport::temp_dir dir;
    // The kind is "message", which otherwise ends the run with code 1, so the return is due to the
    // marker alone.
    const run_result r =
        harness({"termination", "marker", "kxgsen1clos", "stop", "X", "E-Bad", "message", "0", "0", "stopping"}, dir);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(has(r.out, "will ignore the above errors and continue to write"));
    // The flag must be off again after the return, as after a batch_input stop in recovery mode.
    EXPECT_TRUE(has(r.out, "error_stop returned\nstop-in-progress=n\n"));
}

TEST(EndOfRun, ArithmeticProblemsMakeACleanRunFail)
{
    testsupport::temp_dir dir;
    // The same script without "overflow" ends with code 0 in ExitCodesByKindAndText, so the
    // arithmetic problem alone turns it into 1.
    run_result r = harness({"termination", "zqwrn", "st", "0", "overflow", "end", ""}, dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(has(r.out, "%% Have encountered the arithmetic problem:"));
    EXPECT_TRUE(has(r.out, "arithmetic overflow\n"));
    EXPECT_TRUE(has(r.out, "(The program terminated with an error.)"));
    // With two problems raised, both are named in one line, separated by a comma.
    r = harness({"termination", "overflow", "invalid", "end", "E2-Own error"}, dir);
    EXPECT_EQ(r.exit_code, 2);  // the run's own error text is kept
    EXPECT_TRUE(has(r.out, "arithmetic overflow, invalid operation\n"));
}

TEST(EndOfRun, FilesToDeleteOnOutcome)
{
    struct outcome_case {
        std::string option;
        std::string errmes;
        bool deleted;
    };
    // dro deletes after a good run and dre after a failed one. A text starting with W- is no
    // failure, so dre keeps the file.
    const outcome_case cases[] = {
        {"dro", "", true}, {"dro", "E-Failed", false}, {"dre", "E-Failed", true}, {"dre", "W-Warned", false}};
    for (const outcome_case& c : cases) {
        testsupport::temp_dir dir;
        const run_result r = harness({"termination", c.option, "71", "outcome.txt", "end", c.errmes}, dir);
        EXPECT_EQ(fs::exists(dir / "outcome.txt"), !c.deleted) << c.option << ' ' << c.errmes;
        const std::string line = c.option == "dro" ? "(Ran ok so deleting specified file)\n"
                                                   : "(Ran with error so deleting specified file)\n";
        // The notice and the deletion are tied together: a file that stays must not be announced
        // as deleted.
        EXPECT_EQ(has(r.out, line), c.deleted) << r.out;
        EXPECT_EQ(has(r.out, "(Specified file is outcome.txt\n"), c.deleted);
    }
}

TEST(EndOfRun, ReportFileStatusLines)
{
    testsupport::temp_dir dir;
    // The file already holds "contents" when the run ends, and the status lines are added below it
    // without replacing it.
    run_result r = harness({"termination", "report", "72", "run.rpt", "end", ""}, dir);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(testsupport::read_file(dir / "run.rpt"),
              "contents\nTotalElapsedSeconds = 0\nFull path name of EXE known = no\nCurrent directory known = no\n"
              "Internal error = no\nStatus = ok\n");
    // The error stop leaves the report file to the end of the run, whatever its registered action.
    r = harness({"termination", "report", "72", "err.rpt", "action", "72", "delete", "stop", "ZQUNIT",
                 "E-Unit table full", "internal", "0", "0"},
                dir);
    EXPECT_EQ(r.exit_code, 4);
    // A failed run adds the Error line at the end, and the "internal" kind turns Internal error to
    // yes; the other lines match the good run.
    EXPECT_EQ(testsupport::read_file(dir / "err.rpt"),
              "contents\nTotalElapsedSeconds = 0\nFull path name of EXE known = no\nCurrent directory known = no\n"
              "Internal error = yes\nStatus = error\nError = E-Unit table full\n");
}

TEST(EndOfRun, LogFileGetsTheClosingLines)
{
    testsupport::temp_dir dir;
    const run_result r = harness({"termination", "zqwrn", "st", "0", "log", "73", "run.log", "l", "end", ""}, dir);
    EXPECT_EQ(r.exit_code, 0);
    // Log only: the closing lines are switched to the terminal as well.
    EXPECT_TRUE(has(r.out, " (The program has completed without error.)\n"));
    const std::string log = testsupport::read_file(dir / "run.log");
    // The log has two blanks before the bracket where the terminal has one, so the two texts
    // cannot share a constant.
    EXPECT_TRUE(has(log, "  (The program has completed without error.)\n"));
    EXPECT_TRUE(has(log, "\n\n This run ended "));
}

TEST(EndOfRun, ServantFiles)
{
    testsupport::temp_dir dir;
    run_result r = harness({"termination", "servant", "done.txt", "stop.txt", "end", ""}, dir);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(testsupport::read_file(dir / "done.txt"), "Finished\n");
    // A run without error gives no stop reason, so the second file must not exist, not even empty.
    EXPECT_FALSE(fs::exists(dir / "stop.txt"));
    // A fatal error with the servant marker writes the stop reason for the master.
    r = harness({"termination", "servant", "done2.txt", "stop2.txt", "marker", "IsSlave", "stop", "X", "E-Broke",
                 "message", "0", "0"},
                dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(testsupport::read_file(dir / "stop2.txt"), "E-Broke\n");
    // The finished file is written after an error too; the stop file is what tells the two
    // outcomes apart.
    EXPECT_EQ(testsupport::read_file(dir / "done2.txt"), "Finished\n");
}

TEST(EndOfRun, WarningSummary)
{
    testsupport::temp_dir dir;
    // The counts 0, 1 and 3 select three wordings: none, singular and plural.
    run_result r = harness({"termination", "zqwrn", "st", "0", "end", ""}, dir);
    EXPECT_TRUE(has(r.out, "(The program has completed without warnings.)"));
    r = harness({"termination", "zqwrn", "st", "0", "zqwrn", "in", "1", "end", ""}, dir);
    EXPECT_TRUE(has(r.out, " (There was 1 general warning.)\n"));
    // The text given to "end" is reported as the last warning without its W- prefix, and the exit
    // code stays 0.
    r = harness({"termination", "zqwrn", "st", "0", "zqwrn", "in", "3", "end", "W-Suffix has been truncated"}, dir);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(has(r.out, " (There were 3 general warnings.)\n"));
    EXPECT_TRUE(has(r.out, " (If you have a LOG file, search for '%%W' to see them.)\n"));
    EXPECT_TRUE(has(r.out, " (The last was:\n"));
    EXPECT_TRUE(has(r.out, "  'Suffix has been truncated')\n"));
}

TEST(EndOfRun, UnknownWarningActionStops)
{
    testsupport::temp_dir dir;
    const run_result r = harness({"termination", "zqwrn", "xx", "1", "end", ""}, dir);
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_TRUE(has(r.out, "Unknown argumnet in ZQWRN for action: xx"));
    // The internal stop inside the warning routine must not print a closing line of the form "(The
    // program ...", which other ends of a run do.
    EXPECT_FALSE(has(r.out, "(The program"));
}

TEST(Reports, ErrorTextsOfTheReportRoutines)
{
    struct report_case {
        std::vector<std::string> script;
        std::string errmes;
    };
    // These routines report and return: they hand an error text back to the caller, and stopping
    // is left to that caller.
    const report_case cases[] = {
        {{"zqaerr", "151"}, "E-Insufficient memory"},
        {{"zqderr", "2"}, "E-Deallocation error"},
        {{"zqeofe", "61"}, "E--END OF FILE DURING READ"},
        {{"zqrerr", "61", "5"}, "E-Read error"},
        {{"zqwerr", "61", "28"}, "E-WRITE ERROR"},
        {{"zqiwer", "3"}, "E-Internal write error"},
    };
    for (const report_case& c : cases) {
        const run_result r = harness_script({"reports"}, c.script);
        EXPECT_EQ(r.exit_code, 0) << c.script[0];
        // The bracket is left open in the search because blanks may follow the text, as the test
        // of the stub below shows.
        EXPECT_TRUE(has(r.out, "errmes=[" + c.errmes)) << c.script[0] << '\n' << r.out;
    }
}

TEST(Reports, StubReturnsItsErrorText)
{
    testsupport::temp_dir dir;
    const run_result r = harness({"reports", "krcnsi"}, dir);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(has(r.out, "Subroutine 'KRCNSI' should not be called in this setting."));
    EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE: ZQNCAL)"));
    EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE: KRCNSI)"));
    // The text has 30 characters and 40 blanks follow, so errmes comes back filled to a fixed
    // width of 70.
    EXPECT_TRUE(has(r.out, "errmes=[E-Routine should not be called" + std::string(40, ' ') + "]\n"));
}

TEST(CallInfoTrace, EntryAndExitLinesWithInjectedClock)
{
    testsupport::temp_dir dir;
    // Each clock reading is 4 ms later than the one before.
    const run_result r = harness({"callinfo", "init", "--trace=1", "clock-ms", "4", "push", "RAVLIN", "1", "push",
                                  "ZQUNIT", "1", "push", "GICFD ", "3", "pop", "3", "pop", "1", "push", "ZQTDC ", "1",
                                  "push", "A3", "1", "push", "A4", "1", "push", "A5", "1", "push", "A6", "1", "pop",
                                  "1", "pop", "1", "pop", "1", "pop", "1", "pop", "1"},
                                 dir);
    EXPECT_EQ(r.exit_code, 0);
    // A time is total/own. A5 is entered one reading before A6 and left one after it: 3 x 4 = 12
    // ms in all, less 4 ms in A6, gives 0.012/0.008. A6 is timed but not shown, being the sixth
    // level. GICFD has level 3, above --trace=1, and takes no clock reading, so ZQUNIT lasts only
    // 4 ms. RAVLIN is not left, so it has no exit line.
    EXPECT_EQ(r.out,
              " 1 >>>RAVLIN\n"
              " 2 >>>>>>ZQUNIT\n"
              " 2 <<<<<<ZQUNIT Time: 0.004/0.004\n"
              " 2 >>>>>>ZQTDC\n"
              " 3 >>>>>>>>>A3\n"
              " 4 >>>>>>>>>>>>A4\n"
              " 5 >>>>>>>>>>>>>>>A5\n"
              " 5 <<<<<<<<<<<<<<<A5 Time: 0.012/0.008\n"
              " 4 <<<<<<<<<<<<A4 Time: 0.020/0.008\n"
              " 3 <<<<<<<<<A3 Time: 0.028/0.008\n"
              " 2 <<<<<<ZQTDC Time: 0.036/0.008\n");
}

TEST(CallInfoTrace, MalformedTraceWordAndMismatch)
{
    testsupport::temp_dir dir;
    // --trace without a level is refused before any tracing starts: stdout stays empty, and the
    // reason goes to stderr.
    run_result r = harness({"callinfo", "init", "--trace"}, dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "STOP cmd has to be --trace=info_level\n");
    // The diagnosis and the call stack go to stdout and the STOP line to stderr, so the two
    // streams are checked apart.
    r = harness({"callinfo", "init-none", "push", "RAVLIN", "1", "push", "READMP", "1", "pop-copy", "1"}, dir);
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_TRUE(has(r.out, "ERROR:Something went wrong with the callinfo counting:"));
    EXPECT_TRUE(has(r.out, "CALLSTACK INFORMATION:"));
    EXPECT_EQ(r.err, "STOP Fatal Error in callinfo_pop\n");
}

}  // namespace

namespace {

// Whole terminal output of a run, compared with a golden file checked by hand.
struct golden_case {
    // The name without directory and extension; the loop builds "termination/" + golden + ".txt"
    // from it.
    std::string golden;
    std::vector<std::string> words;
    int code;
};

TEST(TerminationGoldens, WholeTerminalText)
{
    const std::string pad20 = "E-Twenty characters.";
    // Some cases work as pairs: overflow_end gives 1, but the same overflow after "nonfatal" is
    // counted as a warning and gives 0. The kxgseqb1_sing marker lets the stop return, so "after"
    // is echoed, while with krcnmc the run still ends with 1.
    const golden_case cases[] = {
        {"message_stop",
         {"termination", "zqwrn", "st", "0", "stop", "READMP", "E-Syntax error(s) in Mapping file", "message", "0",
          "0"},
         1},
        {"message_without_e", {"termination", "stop", "RDX", " E-lead blank", "message", "0", "0"}, 1},
        {"internal_stop", {"termination", "zqwrn", "st", "0", "stop", "ZQUNIT", "E-Unit table full", "internal", "0",
                           "0"},
         4},
        {"batch_input_batch", {"termination", "batch", "stop", "ASK", pad20, "batch_input", "0", "0"}, 1},
        {"werr_write_stop",
         {"termination", "zqwrn", "st", "0", "file", "61", "werr", "out.sol", "stop", "PUTCV", "E-x", "write", "28",
          "61"},
         1},
        {"clean_end", {"termination", "zqwrn", "st", "0", "end", ""}, 0},
        {"one_warning", {"termination", "zqwrn", "st", "0", "zqwrn", "in", "1", "end", ""}, 0},
        {"three_warnings_last",
         {"termination", "zqwrn", "st", "0", "zqwrn", "in", "3", "end", "W-Suffix has been truncated"}, 0},
        {"overflow_end", {"termination", "zqwrn", "st", "0", "overflow", "end", ""}, 1},
        {"problems_as_warnings", {"termination", "zqwrn", "st", "0", "nonfatal", "3", "overflow", "end", ""}, 0},
        {"many_counted_problems", {"termination", "zqwrn", "st", "0", "nonfatal", "21", "end", ""}, 0},
        {"error_returns",
         {"reports", "peret", "CLSEQ", "peret", std::string(49, 'N'), "peretm", "ZQREC",
          "E-UNEXPECTED VALUE OF ZQRCON(1:1)", "peretm", "ZQREC", std::string(76, 'm'), "peretm", "ZQREC", "   "},
         0},
        {"io_reports",
         {"reports", "zqwerr", "61", "28", "zqrerr", "62", "5", "zqeofe", "63", "zqiwer", "3", "zqaerr", "5014",
          "zqderr", "2", "zqrpwe"},
         0},
        {"not_allocated", {"reports", "zqderr", "1"}, 4},
        {"stub_krcnsi", {"reports", "krcnsi"}, 0},
        {"marker_singular_lhs",
         {"termination", "marker", "kxgseqb1_sing", "stop", "SOLVE", "E-Singular LHS matrix", "message", "0", "0",
          "echo", "after"},
         0},
        {"marker_condensation",
         {"termination", "marker", "krcnmc", "stop", "CONDNS", "E-Condensing failed", "message", "0", "0"}, 1},
        {"callinfo_mismatch",
         {"callinfo", "init-none", "push", "RAVLIN", "1", "push", "READMP", "1", "pop-copy", "1"},
         4},
    };
    // Only stdout is compared with the golden. What a case writes to stderr, such as the STOP line
    // of callinfo_mismatch, is checked in MalformedTraceWordAndMismatch.
    for (const golden_case& c : cases) {
        testsupport::temp_dir dir;
        const run_result r = harness(c.words, dir);
        EXPECT_EQ(r.exit_code, c.code) << c.golden;
        testsupport::expect_golden("termination/" + c.golden + ".txt", r.out);
    }
}

TEST(TerminationGoldens, TimeSummaryAndCallGraph)
{
    testsupport::temp_dir dir;
    // ZQUNIT is entered twice, once with ZQBNF1 inside and once alone, so the summary has to add
    // up two calls. ZQBNF1 has level 2 and therefore needs --trace=2.
    const run_result r =
        harness({"callinfo", "init", "--trace=2", "clock-ms", "5", "push", "RAVLIN", "1", "push", "ZQUNIT", "1",
                 "push", "ZQBNF1", "2", "pop", "2", "pop", "1", "push", "ZQUNIT", "1", "pop", "1", "summary"},
                dir);
    EXPECT_EQ(r.exit_code, 0);
    testsupport::expect_golden("termination/time_summary.txt", r.out);
    // The summary also writes test.callgraph to the working directory; the injected clock keeps
    // the times in both texts the same from run to run.
    testsupport::expect_golden("termination/time_summary.callgraph", testsupport::read_file(dir / "test.callgraph"));
}

TEST(TerminationGoldens, TimeSummaryWithoutTimeRaisesNoArithmeticProblem)
{
    testsupport::temp_dir dir;
    // With a clock step of 0 the total time is 0, so a share of the total computed without care
    // would be 0/0. "end" follows because it reports arithmetic problems and would then give exit
    // code 1.
    const run_result r = harness({"callinfo", "init", "--trace=1", "clock-ms", "0", "push", "RAVLIN", "1", "push",
                                  "ZQUNIT", "1", "pop", "1", "summary", "end", ""},
                                 dir);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(has(r.out, " ZQUNIT                         |           1|       0.000|       0.000|       0.000|       0.000\n"));
    // RAVLIN is still open at the summary, so its count is 0, while ZQUNIT, which was left once,
    // has 1.
    EXPECT_TRUE(has(r.out, " RAVLIN                         |           0|       0.000|"));
    EXPECT_FALSE(has(r.out, "arithmetic problem"));
}

TEST(TerminationGoldens, EmptyTimingTableWritesNothing)
{
    testsupport::temp_dir dir;
    // init-none sets up no tracing, so the entry of RAVLIN leaves the table empty, and the summary
    // must then not even create its file.
    const run_result r = harness({"callinfo", "init-none", "push", "RAVLIN", "1", "summary"}, dir);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir / "test.callgraph"));
}

}  // namespace
