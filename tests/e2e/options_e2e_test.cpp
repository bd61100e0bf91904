// The command line, the temporary and chosen log files and the basic options,
// run through the library harness: the library start-up with a given command
// line, the menu dialogue fed on standard input, and the end of the run. The
// directory of a run and the harness's path are shown as <CWD> and <EXE>.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::run_result;
using testsupport::temp_dir;
using testsupport::write_file;
using words = std::vector<std::string>;

// The search goes on after the inserted text, so a replacement that contains the searched text
// cannot make the loop endless. An empty search text must not be passed, as it would match at each
// place.
void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// Makes text comparable with golden files wherever the tests run. It is applied to the terminal
// output in options_run; log and report files read from disk still hold the real paths and need it
// before a golden comparison.
std::string scrubbed(std::string text, const temp_dir& dir)
{
    replace_all(text, dir.path().string(), "<CWD>");
    replace_all(text, HARNESS_BIN, "<EXE>");
    return text;
}

// settings before "--", then the command line; three threads.
run_result options_run(const temp_dir& dir, const words& settings, const words& command_line = {},
                       const std::string& answers = "")
{
    words argv{HARNESS_BIN, "options"};
    argv.insert(argv.end(), settings.begin(), settings.end());
    argv.push_back("--");
    argv.insert(argv.end(), command_line.begin(), command_line.end());
    // The thread count and an empty ZQDIR are set here so that the caller's environment does not
    // alter the output. Only the standard output is scrubbed; r.err keeps its real paths.
    run_result r = testsupport::run(argv, dir.path(), answers, {{"OMP_NUM_THREADS", "3"}, {"ZQDIR", ""}});
    r.out = scrubbed(r.out, dir);
    return r;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Temporary logs are found by the start of their names, zqx, which covers both zqxx1.log and
// zqx10.log. Only dir itself is searched, not its subdirectories.
bool any_temporary_log(const temp_dir& dir)
{
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("zqx")) return true;
    return false;
}

// A log named on the command line starts with this text, whose first line is a single blank. Logs
// that start with an empty line are compared with a newline followed by substr(2), which drops
// that blank and its newline.
const std::string log_header =
    " \n This MODLARK log file was created at 09:00:00 on 21-DEC-2026 by the program\n"
    "  <RAVLIN   Version 5.60  April 2018>\n"
    " which accesses some of the routines in the MODLARK software release\n"
    "  <MODLARK Release 12.0.000   February 2018>\n";

// ---- the command line ----------------------------------------------------------

struct refusal_case {
    const char* name;
    words settings;
    words command_line;
    const char* error;
};

TEST(CommandLine, RefusalsExplainAndStopWithTheirText)
{
    // Keys are compared without regard to case, so -los and -LOS are a repeat. Order matters too:
    // %sti needs the -sti key before it. Up to five other words are allowed unless max says
    // otherwise, so the sixth is refused, and max=0 refuses the first. The -cmf key is refused
    // unless kind=QUORAL is set, and even then it cannot stand beside -sti.
    const refusal_case cases[] = {
        {"repeated_sti", {}, {"-sti", "a", "-sti", "b"}, "E-Repeated key on command line"},
        {"repeated_los", {}, {"-los", "a", "-LOS", "b"}, "E-Repeated key on command line"},
        {"log_and_lon", {}, {"-log", "a", "-lon", "b"}, "E-log and lon both on command line"},
        {"need_sti", {}, {"-log", "%sti", "-sti", "x.sti"}, "E-Need \"-sti\" first"},
        {"missing_name", {}, {"-sti"}, "E-File name missing on command line"},
        {"in_refused", {}, {"-in=x.har"}, "E-No -in=<filename> allowed on the Command line here"},
        {"out_refused", {}, {"-OUT=x.har"}, "E-No -out=<filename> allowed on the Command line here"},
        {"sixth_word", {}, {"a", "b", "c", "d", "e", "f"}, "E-Too many extra words on the Command line"},
        {"no_words", {"max=0"}, {"a.sl4"}, "E-No extra words allowed on the Command line"},
        {"cmf_here", {}, {"-cmf", "x.cmf"}, "E-\"-cmf\" not allowed here on command line"},
        {"sti_and_cmf", {"kind=QUORAL"}, {"-cmf", "x.cmf", "-sti", "x.sti"}, "E-sti and cmf both on command line"},
        {"value_quote", {}, {"-map=\"x.map"}, "E-Did not find matching \" after -map=\"x.map"},
        {"lone_quote", {}, {"a.sl4", "\"b.sl4", "-sti", "x.sti"}, "E-No matching quote on command line"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const run_result r = options_run(dir, c.settings, c.command_line);
        EXPECT_EQ(r.exit_code, 1);
        // The pattern starts with a newline and one blank and ends with a newline, so the reason
        // must fill a line of its own and not just occur within the explanation.
        EXPECT_TRUE(has(r.out, std::string("\n ") + c.error + "\n")) << r.out;
        testsupport::expect_golden(std::string("options/refuse_") + c.name + ".txt", r.out);
    }
}

struct accepted_case {
    const char* name;
    words settings;
    words command_line;
};

// The state that the parser and the replay of its keys leave.
TEST(CommandLine, KeysAndWordsAccepted)
{
    const accepted_case cases[] = {
        // Keys in any letter case; -sti sets batch mode; "%sti" and "#sti"
        // name the log after the Stored-input file.
        {"log_upper", {}, {"-LOG", "run.log"}},
        {"sti_percent", {}, {"-sti", "x.sti", "-log", "%sti"}},
        {"sti_hash", {}, {"-sti", "dir/x.sti", "-lon", "#STI.txt"}},
        // Other words keep their order and case; a blank inside stays one
        // word; an empty argument is one blank; "--trace" words are left out.
        {"other_words", {}, {"-sss", "--trace=0", "my file.sl4", "-Map=X.map", ""}},
        // A quoted value with a blank that reaches the parser in two pieces.
        {"quoted_value", {}, {"-map=\"my", "file.map\"", "out.csv"}},
        {"cmf_accepted", {"kind=QUORAL"}, {"-cmf", "x.cmf"}},
    };
    for (const accepted_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        fs::create_directory(dir / "dir");
        // The Stored-input files named by -sti have to exist, but they can be empty: without the
        // "force" setting these runs ask for no menu answers, so nothing is read from them.
        write_file(dir / "x.sti", "");
        write_file(dir / "dir/x.sti", "");
        const run_result r = options_run(dir, c.settings, c.command_line);
        EXPECT_EQ(r.exit_code, 0) << r.out;
        testsupport::expect_golden(std::string("options/accept_") + c.name + ".txt", r.out);
    }
}

TEST(CommandLine, StoredInputNamesTheLogFile)
{
    temp_dir dir;
    write_file(dir / "x.sti", "");
    // %sti takes the name of the Stored-input file with its suffix replaced, so x.sti gives x.log.
    // The key comes after -sti, as the parser requires.
    const run_result r = options_run(dir, {}, {"-sti", "x.sti", "-log", "%sti"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(fs::exists(dir / "x.log"));
    EXPECT_TRUE(read_file(dir / "x.log").starts_with(log_header));
    EXPECT_FALSE(any_temporary_log(dir));
}

// ---- log files -------------------------------------------------------------------

TEST(LogFiles, SilentLogHoldsEverythingAndTheTerminalNothingAfterStartUp)
{
    temp_dir dir;
    const run_result r = options_run(dir, {}, {"-los", "run.log"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    const std::string log = scrubbed(read_file(dir / "run.log"), dir);
    // The command line is reported as being processed before the log has been chosen, yet that
    // line must follow the header directly. What was written earlier therefore has to be carried
    // over into the chosen log.
    EXPECT_TRUE(log.starts_with(log_header + " \n \n  (Processing command line options.)\n")) << log;
    EXPECT_TRUE(has(log, "  Current directory is: <CWD>\n"));
    EXPECT_TRUE(has(log, " Sending output just to a log file\n"));
    EXPECT_TRUE(has(log, "silent=s log=l"));
    EXPECT_FALSE(has(log, "$$$XYXYXY$$$"));
    EXPECT_FALSE(any_temporary_log(dir));
    testsupport::expect_golden("options/silent_log.txt", log);
}

TEST(LogFiles, TemporaryLogSkipsTakenNamesAndIsKeptWithKlg)
{
    temp_dir dir;
    // The first temporary name is taken by a file that is not the program's own. The run must
    // leave it untouched and go on to the next number, zqxx2.log. The answer klg keeps that log
    // after the run, and the empty line ends the menu.
    write_file(dir / "zqxx1.log", "someone else's\n");
    const run_result r = options_run(dir, {"force"}, {}, "klg\n\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(read_file(dir / "zqxx1.log"), "someone else's\n");
    const std::string kept = read_file(dir / "zqxx2.log");
    EXPECT_TRUE(kept.starts_with("\n" + log_header.substr(2))) << kept;
    EXPECT_TRUE(has(kept, " Keeping temporary log file\n"));
    EXPECT_TRUE(has(kept, "This run ended at 09:00:00 on 21-DEC-2026"));
}

TEST(LogFiles, TemporaryLogDeletedWithoutLogOrKlg)
{
    temp_dir dir;
    // The single empty line leaves the menu with nothing chosen. No log was asked for and klg was
    // not given, so the temporary log has to be gone at the end.
    const run_result r = options_run(dir, {"force"}, {}, "\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(has(r.out, " state: run=r prompts=f sti=n sif=n silent=n log=n report=n\n"));
    EXPECT_FALSE(any_temporary_log(dir));
}

TEST(LogFiles, NoFreeTemporaryLogName)
{
    temp_dir dir;
    // The number is filled up with an x to two characters, so 7 gives zqxx7.log and 42 gives
    // zqx42.log. This takes all 99 numbered names. The file zqxxx.log, made next, must not be
    // overwritten either when the numbers run out.
    for (int i = 1; i <= 99; ++i) write_file(dir / ((i < 10 ? "zqxx" : "zqx") + std::to_string(i) + ".log"), "");
    write_file(dir / "zqxxx.log", "kept\n");
    const run_result r = options_run(dir, {}, {});
    EXPECT_EQ(r.exit_code, 1);
    // Every name taken: the folder is named with the reason of the last try.
    EXPECT_TRUE(r.out.starts_with(" (Cannot create a temporary log file in the current directory '<CWD>': File exists.)\n"
                                  " E-Unable to open temporary log file\n"))
        << r.out;
    EXPECT_EQ(read_file(dir / "zqxxx.log"), "kept\n");
}

// The log channel asked for: when STI follows a log chosen at the terminal,
// and when LOG is chosen while the answers come from a Stored-input file (the
// answer is read from that file).
TEST(LogFiles, BothOrLogOnlyQuestion)
{
    const std::string question = "  Do you want output to go both to the terminal and the log file   [B]  or just to "
                                 "the log file  [L]?  ([B] is the default)\n";
    temp_dir dir;
    write_file(dir / "run.sti", "\n");
    // STI comes after a log has been chosen, so the question is asked before the file name and l
    // answers it. From then on output goes to the log alone, which is why the message about taking
    // inputs is missing on the terminal and present in live.log. The empty line in run.sti ends
    // the menu.
    const run_result at_terminal = options_run(dir, {"force"}, {}, "log\nlive.log\nsti\nl\nrun.sti\n");
    EXPECT_EQ(at_terminal.exit_code, 0);
    EXPECT_TRUE(has(at_terminal.out, question));
    EXPECT_FALSE(has(at_terminal.out, "Taking inputs from a Stored-input file"));
    const std::string live = read_file(dir / "live.log");
    EXPECT_TRUE(has(live, question + " l\n"));
    EXPECT_TRUE(has(live, " Taking inputs from a Stored-input file\n"));
    EXPECT_TRUE(has(live, "sti=u sif=n silent=n log=l"));

    // Here the answers already come from a file when LOG is chosen, so the question comes first
    // and the log's name second: l, then run.log. The terminal still shows the question, as it is
    // asked before the output is redirected.
    write_file(dir / "run2.sti", "log\nl\nrun.log\n\n");
    const run_result stored = options_run(dir, {"force"}, {"-sti", "run2.sti"});
    EXPECT_EQ(stored.exit_code, 0);
    EXPECT_TRUE(has(stored.out, question));
    EXPECT_TRUE(has(read_file(dir / "run.log"), " Sending output just to a log file\n"));
}

// -los with a log file that cannot be opened: the temporary log is deleted
// all the same and the output returns to the terminal.
TEST(LogFiles, SilentLogThatCannotBeOpened)
{
    temp_dir dir;
    const run_result r = options_run(dir, {}, {"-los", "missing/run.log"});
    EXPECT_EQ(r.exit_code, 0);
    // The state keeps silent=s beside log=n: the request for silence is remembered, but without a
    // log the output has to be visible. The failure does not end the run, and the missing folder
    // is not created.
    EXPECT_TRUE(has(r.out, " state: run=r prompts=f sti=n sif=n silent=s log=n report=n\n"));
    EXPECT_FALSE(any_temporary_log(dir));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A log chosen after the temporary log has been finished gets a header of
// its own and the output from then on.
TEST(LogFiles, LogChosenLaterBeginsWithItsHeader)
{
    temp_dir dir;
    // The first answer, an empty line, ends the menu, and the temporary log is finished with it.
    // The switch then asks for the log's name and reads the second line.
    const run_result r = options_run(dir, {"force", "switch=+log"}, {}, "\nlate.log\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(has(r.out, " switch +log: Sending output to a log file (and the terminal)\n"));
    const std::string log = read_file(dir / "late.log");
    // The switch's message must follow the header directly, which shows that nothing from before
    // the choice gets into this log.
    EXPECT_TRUE(log.starts_with("\n" + log_header.substr(2) + " \n  switch +log:")) << log;
    EXPECT_TRUE(has(log, " (The program has completed without error.)\n"));
}

// ---- the basic options -------------------------------------------------------------

TEST(BasicOptions, MenuSelectionsHelpAndDeselections)
{
    temp_dir dir;
    // Some options ask a question of their own and take the next line: the a after sh2 is such an
    // answer, and the empty line after sh3 accepts the default instead of ending the menu. The
    // final empty line ends it.
    const std::string answers = "/\n?bat\n?xyz\n?\nrpt\n??\nx\nBatch\n-bat\n- bat\nrh2\nrh3\nsh2\na\n-sh2\n"
                                "sh3\n\n-whs\nesh\n-log\nklg\n-klg\nxyz\n\n";
    const run_result r = options_run(dir, {"force"}, {}, answers);
    EXPECT_EQ(r.exit_code, 0);
    testsupport::expect_golden("options/menu.txt", r.out);
}

// The answers recorded under SIF replay, as a Stored-input file, to the
// same options.
TEST(BasicOptions, RecordingReplaysToTheSameRun)
{
    temp_dir dir;
    const run_result recorded = options_run(dir, {"force"}, {}, "sif\nrec.sti\nbpr\nsh2\na\nsif\n\n");
    EXPECT_EQ(recorded.exit_code, 0);
    EXPECT_TRUE(has(recorded.out, " Already storing inputs on a file\n"));
    const std::string recording = read_file(dir / "rec.sti");
    // The recording opens with a bat line that nobody typed, so that a replay runs in batch mode
    // as the recorded run did. The first SIF and its file name are not in it, as the file was not
    // open yet, but the refused second SIF is. In a replay no recording is open, so that line
    // would not be a repeat there.
    EXPECT_EQ(recording, "bat  !  This runs the program in \"batch\" mode\nbpr\nsh2\na\nsif\n\n");
    // The refused second SIF is left out of the replay.
    write_file(dir / "rec.sti", "bat  !  This runs the program in \"batch\" mode\nbpr\nsh2\na\n\n");
    const run_result replayed = options_run(dir, {"force"}, {"-sti", "rec.sti"});
    EXPECT_EQ(replayed.exit_code, 0);
    const std::string options = " state: writehav2char=a writehav3char=y";
    // Both runs must end in batch mode with the same option values. They differ just in where the
    // answers came from and went to: sif=y when recording, sti=u when replaying.
    EXPECT_TRUE(has(recorded.out, " state: run=n prompts=b sti=n sif=y"));
    EXPECT_TRUE(has(replayed.out, " state: run=n prompts=b sti=u sif=n"));
    EXPECT_TRUE(has(recorded.out, options));
    EXPECT_TRUE(has(replayed.out, options));
    testsupport::expect_golden("options/replay.txt", replayed.out);
}

TEST(BasicOptions, AddingToAStoredInputFileEndsTheRecording)
{
    temp_dir dir;
    write_file(dir / "old.sti", "bpr\n");
    // The old file is read first and supplies bpr; when it ends, klg and the empty line are read
    // from the terminal and added to it. The recording begun with SIF is given up and its file
    // removed, so the answers are not stored twice. The asi line and the file name are not added.
    const run_result r = options_run(dir, {"force"}, {}, "sif\nrec.sti\nasi\nold.sti\nklg\n\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(fs::exists(dir / "rec.sti"));
    EXPECT_TRUE(has(r.out, " Adding to incomplete Stored-input file\n"));
    EXPECT_EQ(read_file(dir / "old.sti"), "bpr\nklg\n\n");
}

TEST(BasicOptions, ReportFileLines)
{
    temp_dir dir;
    // The second rpt is refused because a report file is open. It asks for no name, so the empty
    // line after it ends the menu.
    const run_result r = options_run(dir, {"force"}, {}, "rpt\nreport.txt\nrpt\n\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(has(r.out, " Is already a report file open\n"));
    testsupport::expect_golden("options/report.txt", scrubbed(read_file(dir / "report.txt"), dir));
}

TEST(BasicOptions, ReportFileNamesTheStoredInputAndLogFiles)
{
    temp_dir dir;
    write_file(dir / "run.sti", "rpt\nreport.txt\n\n");
    const run_result r = options_run(dir, {"force"}, {"-sti", "run.sti", "-log", "%sti"});
    EXPECT_EQ(r.exit_code, 0);
    const std::string report = read_file(dir / "report.txt");
    // The text spans the line break so that the Stored-input line has to come straight after the
    // release line. The log's name was formed from %sti, and the report must show the result,
    // run.log.
    EXPECT_TRUE(has(report, "\nRelease = 12.0.000   February 2018>\nSTI file = run.sti\n")) << report;
    EXPECT_TRUE(has(report, "\nLog file = run.log\n")) << report;
}

TEST(BasicOptions, FileDeletedOnOutcome)
{
    struct outcome_case {
        const char* code;
        const char* end;
        bool deleted;
    };
    // DRO deletes the file if the run succeeds, DRE if it fails, and in the other two pairings the
    // file must survive. The setting end=E-Failed makes the run end in error with exit code 1; an
    // empty end leaves it to finish normally with 0.
    const outcome_case cases[] = {
        {"dro", "", true}, {"dro", "end=E-Failed", false}, {"dre", "end=E-Failed", true}, {"dre", "", false}};
    for (const outcome_case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.end);
        temp_dir dir;
        write_file(dir / "victim.txt", "x\n");
        words settings{"force"};
        if (*c.end != '\0') settings.push_back(c.end);
        const std::string code(c.code);
        // The code is given twice. The second time it is refused as already chosen, without asking
        // for a file, so the next empty line ends the menu.
        const run_result r = options_run(dir, settings, {}, code + "\nvictim.txt\n" + code + "\n\n");
        EXPECT_EQ(r.exit_code, *c.end == '\0' ? 0 : 1);
        std::string upper = code;
        // This arithmetic is right for small letters only, which both codes consist of: dro
        // becomes DRO, the form that the message uses.
        for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
        EXPECT_TRUE(has(r.out, " " + upper + " already chosen\n"));
        EXPECT_EQ(fs::exists(dir / "victim.txt"), !c.deleted);
    }
}

TEST(BasicOptions, FilesThatCannotBeOpened)
{
    temp_dir dir;
    // Each option is given a name that cannot be opened, then n to decline another try. The folder
    // no does not exist, so even files that would be newly made fail. Afterwards the state must be
    // as if nothing had been chosen.
    const run_result r = options_run(dir, {"force"}, {},
                                     "dro\nmissing.txt\nn\nsti\nmissing.sti\nn\nsif\nno/rec.sti\nn\nrpt\nno/r.txt\nn\n"
                                     "log\nno/run.log\nn\n\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(has(r.out, " (Could not open file to delete)\n"));
    EXPECT_TRUE(has(r.out, " (Not taking inputs from a Stored-input file)\n"));
    EXPECT_TRUE(has(r.out, " (Not storing inputs on a file)\n"));
    EXPECT_TRUE(has(r.out, " (Not writing a report file)\n"));
    EXPECT_TRUE(has(r.out, " (Not sending output to a log file)\n"));
    EXPECT_TRUE(has(r.out, " state: run=r prompts=f sti=n sif=n silent=n log=n report=n\n"));
    // Only the temporary log's unit (51) was kept.
    EXPECT_TRUE(has(r.out, " state: next unit=52\n")) << r.out;
}

// The switch routine as a program's own option pass calls it.
TEST(BasicOptions, SwitchRoutineAnswers)
{
    struct switch_case {
        words settings;
        words command_line;
        std::string answers;
        int exit_code;
        const char* expected;
    };
    // The sign in front turns an option on or off, and any other character is a caller's error
    // with code 4. In the second case -dro passes although nothing was chosen, and just -sh3 is
    // invalid, as that option is set by its question: an empty line means y, and N is accepted as
    // n.
    const switch_case cases[] = {
        {{"switch=-log"}, {"-log", "run.log"}, "", 0,
         " switch -log: Cannot turn off since -LOG or -LON was on command line\n"},
        {{"switch=-dro", "switch=-sh3"}, {}, "", 0, " switch -sh3: Invalid option\n"},
        {{"switch=+whs", "switch=-whs"}, {}, "", 0, "writesparseha=F"},
        {{"switch=+esh"}, {}, "", 0, "echosparseheaderreadswrites=T"},
        {{"switch=+sh3"}, {}, "\n", 0, " switch +sh3: Set WriteHAV3Char=y\n"},
        {{"switch=+sh3"}, {}, "N\n", 0, " switch +sh3: Set WriteHAV3Char=n\n"},
        {{"switch=*bat"}, {}, "", 4, " (E-Unexpcted ONOFF)\n"},
    };
    for (const switch_case& c : cases) {
        SCOPED_TRACE(c.expected);
        temp_dir dir;
        const run_result r = options_run(dir, c.settings, c.command_line, c.answers);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_TRUE(has(r.out, c.expected)) << r.out;
    }
}

// A refused selection in batch mode ends the run.
TEST(BasicOptions, InvalidOptionInBatchStops)
{
    temp_dir dir;
    write_file(dir / "run.sti", "nonsense\n");
    // Taking answers from a Stored-input file sets batch mode, which is what makes the unknown
    // word fatal. At the terminal the menu reports an invalid option and goes on to the next
    // answer.
    const run_result r = options_run(dir, {"force"}, {"-sti", "run.sti"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(has(r.out, "\n  Invalid option\n")) << r.out;
    EXPECT_TRUE(has(r.out, "E-Unexpected input in non-recovery mode")) << r.out;
}

}  // namespace
