/*
 * Drives a run from the command line to the exit code. RunProgram stores the words, starts the
 * units from a table, runs the block and closes the units down again. The block, ConvertHarToCsv,
 * parses the words into TConvertParams, opens the input and hands both to the conversion. Usage
 * errors leave through EHalt, which RunProgram turns into the exit code.
 */
#include "telvorn_program.h"

#include <iostream>
#include <new>

#include "CmdLineParams.h"
#include "runtime/CommonFunc.h"
#include "runtime/fastpos.h"
#include "runtime/general.h"
#include "harmodel/harfile.h"
#include "harutil.h"
#include "harmodel/lheyfile.h"
#include "runtime/rtl.h"
#include "runtime/winext.h"
#include "runtime/zqauditlog.h"
#include "runtime/zqdebuginfo.h"
#include "runtime/zqSysUtils.h"
#include "runtime/zqUtil.h"

namespace telvorn {

namespace {

// The 30th header word is accepted and the 31st is refused.
constexpr int max_heads = 30;


std::string quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

void apply_option_letter(TConvertParams& p, char letter)
{
    switch (letter) {
    case 'D': p.WriteDesc = true; break;
    case 'Z': p.WriteZeros = true; break;
    case 'T': p.Sep = '\t'; break;
    case 'L': p.NoLabRow = true; break;
    case 'C': p.CoeffCol = true; break;
    case 'H': p.HeadCol = true; break;
    // UsageError does not return, so one unknown letter ends the run even when valid letters came
    // before it.
    default: UsageError(std::string("Unrecognized option: ") + letter);
    }
}

// An existing output file is deleted before anything else is read; the
// input itself is never deleted under another name.
void delete_existing_output(const TConvertParams& p)
{
    if (!SafeFileExists(p.OutputName, true)) return;
    // This test has to come before RemoveFile: two different spellings may lead to one file, and
    // deleting the output would then delete the input.
    if (SameExistingFile(p.InputName, p.OutputName))
        UsageError("Output file " + p.OutputName + " is the same file as input file " + p.InputName);
    if (!RemoveFile(p.OutputName)) UsageError("Cannot delete existing file " + p.OutputName);
    std::cout << "Deleted existing file " << p.OutputName << "\n";
}

// The option word is the upper-cased last word when it begins with "/";
// gives the index of the last header word.
int take_option_word(TConvertParams& p, int word_count)
{
    // With only two words both are file names, so an output path that begins with "/" is not
    // mistaken for options.
    if (word_count <= 2) return word_count;
    const std::string last = UpperCaseLoc(ParamStr(word_count), false);
    if (last.empty() || last[0] != '/') return word_count;
    for (char letter : last.substr(1)) apply_option_letter(p, letter);
    // For OLD.HAR NEW.CSV /ZT the count is 3 and the result 2, so the header loop, which starts at
    // word 3, does not run.
    return word_count - 1;
}

void take_header_names(TConvertParams& p, int last_index)
{
    for (int i = 3; i <= last_index; ++i) {
        const std::string word = UpperCaseLoc(ParamStr(i), false);
        if (static_cast<int>(p.HeadNames.size()) + 1 > max_heads)
            UsageError("Too many headers on command line - max is " + std::to_string(max_heads));
        // The real option word was already cut off by last_index, so a "/" here means options
        // placed before another word.
        if (!word.empty() && word[0] == '/') UsageError("Option string " + quoted(word) + " should be LAST item.");
        if (word.size() > 4) UsageError("Alleged header " + quoted(word) + " has more than 4 characters.");
        p.HeadNames.push_back(word);
    }
}

// The units' start-up steps in the order they run; close-down runs the stop
// steps of the units that started, in reverse order.
struct TUnitStep {
    const char* Unit;
    void (*Start)();
    void (*Stop)();
};

// The order is a dependency order: the last entry starts last and is stopped first. A null Stop
// means the unit has nothing to undo. The lambda is there to discard the value that
// GetCmdLineParams returns.
const TUnitStep unit_steps[] = {
    {"winext", WinextStartup, nullptr},
    {"zqSysUtils", ZqSysUtilsStartup, ZqSysUtilsShutdown},
    {"general", InitCharSets, FreeCharSets},
    {"CommonFunc", CommonFuncStartup, CommonFuncShutdown},
    {"zqauditlog", StartAuditLog, StopAuditLog},
    {"zqUtil", ZqUtilStartup, nullptr},
    {"zqdebuginfo", DebugInfoStartup, DebugInfoShutdown},
    {"fastpos", InstallFastPos, RemoveFastPos},
    {"lheyfile", LheyfileStartup, LheyfileShutdown},
    {"harfile", HarfileStartup, nullptr},
    {"CmdLineParams", [] { GetCmdLineParams(); }, FreeCmdLineParams},
};

// Number of leading entries of unit_steps whose start has completed; close-down counts it back to
// 0.
std::size_t units_started = 0;

}  // namespace

std::vector<std::string> UnitStepNames()
{
    std::vector<std::string> names;
    for (const TUnitStep& step : unit_steps) names.emplace_back(step.Unit);
    return names;
}

void UnitsStartup()
{
    for (const TUnitStep& step : unit_steps) {
        if (step.Start != nullptr) step.Start();
        // Counted only after Start returns, so a unit whose start throws is not stopped later.
        ++units_started;
    }
}

void UnitsCloseDown()
{
    while (units_started > 0) {
        // The count drops before Stop runs, so a stop step that throws is not run again by another
        // call.
        const TUnitStep& step = unit_steps[--units_started];
        if (step.Stop != nullptr) step.Stop();
    }
}

TConvertParams ParseCommandLine()
{
    TConvertParams p;
    const int word_count = ParamCount();
    if (word_count < 2) UsageError("Too few parameters - input and output filenames are needed");
    p.InputName = ParamStr(1);
    // The input is checked before the output is deleted, so a mistyped input name leaves an
    // existing output in place.
    if (!SafeFileExists(p.InputName, true)) UsageError("Cannot locate file: " + p.InputName);
    p.OutputName = ParamStr(2);
    delete_existing_output(p);
    take_header_names(p, take_option_word(p, word_count));
    return p;
}

void ConvertHarToCsv()
{
    if (RunningUnderDebugger()) std::cout << GetCmdLineParams().CmdLine() << "\n";
    const TConvertParams params = ParseCommandLine();
    PHarData har;
    std::string emes;
    // ShowUsage does not return, so har is filled from here on.
    if (!OpenInputHarFile(har, params.InputName, emes)) ShowUsage();
    const int code = ConvertHarToCsvFile(params, har);
    // An exit code set during the conversion takes precedence over the returned one.
    if (code != 0 && ExitCode == 0) ExitCode = code;
}

int RunProgram(int argc, char** argv, void (*Block)())
{
    SetParams(argc, argv);
    IsConsole = true;
    ExitCode = 0;
    // Start-up, the block and close-down run in one last-chance frame: an
    // object that no handler takes reaches the debug log's handler.
    return RunInLastChanceFrame([Block] {
        int code = 0;
        try {
            UnitsStartup();
            // The inner handlers cover the block alone. EHalt is not derived from std::exception,
            // so it passes them and reaches the outer handler, skipping the pause. The bad_alloc
            // handler stands first because the std::exception handler would also match it.
            try {
                Block();
            } catch (const std::bad_alloc&) {
                if (ExitCode == 0) ExitCode = 1;
                // Flushing first keeps the normal output ahead of the error line when both streams
                // go to one place.
                std::cout << std::flush;
                std::cerr << "ERROR: Out of memory\n";
            } catch (const std::exception& e) {
                if (ExitCode == 0) ExitCode = 1;
                std::cout << std::flush;
                std::cerr << "ERROR: " << e.what() << "\n";
            }
            PauseConsole(false);
            code = ExitCode;
        } catch (const EHalt& halt) {
            code = halt.Code;
        }
        UnitsCloseDown();
        std::cout << std::flush;
        return code;
    });
}

int RunTelvorn(int argc, char** argv)
{
    return RunProgram(argc, argv, ConvertHarToCsv);
}

}  // namespace telvorn
