// The help screens of the program's options: a framed title, a few lines of
// explanation and, for some, a reference into the manual.
#include "ravlin/rvlnop.h"

#include <array>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/zq_output.h"
#include "manref/zqmanref.h"
#include "runctl/zqbasopt.h"
#include "runctl/zqhelp.h"
#include "runctl/zqinput.h"

namespace {

using platform::ftext;

constexpr std::int32_t screen_width = 79;
// Rows in the shared buffer m. A screen's line count must not exceed this, since show writes by
// index up to that count; the longest screen has 21.
constexpr std::int32_t screen_lines = 35;
constexpr std::string_view sp = "          ";  // the left margin of the text lines

// Both texts go to manrefr2l together with the last two rows of the screen. A screen with an empty
// topic has those two rows free for text.
struct reference {
    std::string_view topic;  // blank: the screen has none
    std::string_view old_text;
};

// One help screen. The line count is set by hand and not derived from text: entries beyond it are
// dropped without notice and spare rows come out blank, so the two have to be changed together.
struct screen {
    std::string_view code;   // as the dialogue compares it: lower case, 3 characters
    std::string_view title;
    // Has to be at least 3 + text.size(), plus 2 with a reference. "shl" has 6 entries and no
    // reference: 3 + 6 = 9. "des" needs 3 + 12 + 2 = 17 and, with 20, shows three blank rows
    // before its reference.
    std::int32_t lines;      // lines shown, the title's three and the reference's two included
    reference ref;
    std::vector<std::string_view> text;
};

// In the order "??" shows them.
const std::vector<screen>& screens()
{
    // Built at the first call and kept until the program ends, so pointers into it, such as found
    // in rvlnop, stay valid. A new option needs an entry here besides its branches in the dialogue
    // and its line in the menu.
    static const std::vector<screen> all{
        {"des", "Write description file", 20, {"zqd4.8.9", "[See Section 8.9 of ZQD-4.]"},
         {" A description file is a text file that tells what the solutions",
          "  on the Solution file are. It holds:", "",
          " - the description of the simulation, as it was entered when VESKA",
          "   or a KORVA-generated program carried out the simulation;",
          " - for each individual solution, the name and the component number",
          "   of the variable whose shock it gives;",
          " - for each subtotal, its description and the variables that have",
          "   shocked components in that subtotal;",
          " - for a cumulative solution, the variables that are shocked.", "",
          " You are asked for the name of the file when you choose DES."}},
        {"vai", "Variable arguments ignored", 19, {"zqd4.8.6.2", "[See Section 8.6.2 of ZQD-4.]"},
         {" With VAI the output is a Header Array file with one header for",
          "  each variable, but the arguments of the variables are ignored:",
          "  each variable is written as if it had one argument only.", "",
          " For example, a variable z(3 x 2 x 4) is written as z(24).", "",
          " The rows of each array are the components of the variable and",
          "  its columns are the solutions."}},
        {"sir", "Solutions in rows (text output)", 18, {"zqd4.8.7", "[See Section 8.7 of ZQD-4.]"},
         {" SIR gives text output: one array for each variable, with one row",
          "  for each solution and one column for each component of the",
          "  variable.", "",
          " As with VAI, the variables are written as arrays of one",
          "  dimension: their arguments are ignored."}},
        {"sic", "Solutions in columns (text output)", 19, {"zqd4.8.7", "[See Section 8.7 of ZQD-4.]"},
         {" SIC gives text output: one array for each variable, with one",
          "  column for each solution and one row for each component of the",
          "  variable.", "",
          " This is SIR with rows and columns exchanged. The variables are",
          "  written as arrays of one dimension: their arguments are ignored."}},
        {"ss ", "Spreadsheet (Sols in cols)", 21, {"zqd4.9", "[See Chapter 9 of ZQD-4.]"},
         {" SS gives text output to be read by a spreadsheet program: one",
          "  array for each variable, with the solutions in columns. Element",
          "  names label the rows unless option NEL is chosen.", "",
          " Lines are written up to the maximum record length, and the values",
          "  are separated by the data separator you choose.", "",
          " A Spreadsheet Mapping File can choose the variables to output and",
          "  put several variables side by side in one table, with a line",
          "  such as", "      y : EV : u"}},
        {"sss", "Short SSS output ", 15, {"zqd4.9", "[See Chapter 4 of ZQD-9.]"},
         {" SSS is like SS, but without the comment lines and without the",
          "  \"how much data\" information before each array.", "",
          " A Spreadsheet Mapping File must be used with SSS."}},
        {"shk", "Shock CMF output", 19, {"zqd4.8.8", " [See section 8.8 of ZQD-4.]"},
         {" SHK writes a text file of shock statements that can be put into",
          "  a MODLARK Command file. Each statement has the form", "",
          "     shock <variable-name> <component-number>= <value> ;", "",
          " Only one column of solutions can be output in this way.", "",
          " A Spreadsheet Mapping File must be used with SHK."}},
        {"shl", "Show levels results", 9, {"", ""},
         {" If you select option SHL, any levels results which",
          "  are available on the Solution file will be put on the", "  output file.", "",
          " If levels results are available, you will have 4 columns of",
          "  results on the output file (unless option SEP is also selected)."}},
        {"sse", "Spreadsheet with element labels", 20, {"zqd4.9", " [See Chapter 9 of ZQD-4.]"},
         {" SSE gives text output for a spreadsheet program. Variables with",
          "  2 dimensions are written as matrices, and those with 3",
          "  dimensions as several matrices.", "",
          " Set and element labels are shown when they are available, and",
          "  the values are separated by the data separator you choose.", "",
          " A Spreadsheet Mapping File can be used; it is not needed."}},
        {"ses", "Short SSE output", 8, {"", ""},
         {" SES is like SSE, but most of the comment lines at the start",
          "  (the lines starting with !) are left out."}},
        {"nel", "No element labels for SIR,SIC,SS,SSS ", 12, {"", ""},
         {" Without NEL, SIR and SIC output shows component and solution",
          "  numbers, and SS and SSS output shows element names.", "",
          " With NEL those numbers are left out, and element numbers replace",
          "  the element names (except in tables of two or more variables).", "",
          " Only SIC, SIR, SS and SSS output are affected."}},
        {"sep", "Show solutions separately", 18, {"", ""},
         {" For Header Array output each column of results goes to a file of",
          "  its own. The files of the levels results have the suffixes",
          "  .sol, .so2, .so3 and .so4, and the subtotal files the suffixes",
          "  .su1 to .su9, .s10 to .s99 and .100 to .999.",
          "  [So choose the suffix .sol for the output file.]", "",
          " For SS and SSE output the columns follow one another in one",
          "  file: first the cumulative solution, then the levels results,",
          "  then the subtotals."}},
        {"hss", "HA and SSS output in one run", 7, {"", ""},
         {" If HSS is selected, you will produce Header Array", "  output and SSS output on the one run.", "",
          " HA output will come first, then SSS."}},
        {"pcl", "%-change for change var in lev results", 11, {"", ""},
         {" If this option is selected, you will see percent-change",
          "  results in the last of the levels results (the one",
          "  normally showing changes) for variables whose linear", "  variables are change variables.",
          " [Otherwise you see changes as usual.]", "",
          " [Changes are always shown in the last of the levels results",
          "  for percentage-change variables.]"}},
    };
    return all;
}

// Upper-cases by a fixed shift, which works for lower-case letters alone; the codes in the table
// consist of these once trimmed.
std::string upper(std::string_view code)
{
    // Trimming must come first: the blank in "ss " would be shifted too, from 32 to 0 in ASCII,
    // and put a null character into the title.
    std::string text(ftext::trim_right(code));
    for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// One screen, every line up to its count filled anew.
void show(const screen& s, std::vector<ftext>& m, ftext& errmes)
{
    // Supplies the title's three rows, which is why the text below starts at row 4.
    zqbhm(upper(s.code), s.title, screen_width, m, errmes);
    const bool has_reference = !s.ref.topic.empty();
    // This 1-based row number also serves as the 0-based index of the row after it. "des" with 20
    // lines gives 20 - 2 = 18: text in rows 4 to 18, the reference in m[18] and m[19], which are
    // rows 19 and 20.
    const std::int32_t text_end = s.lines - (has_reference ? 2 : 0);  // 1-based, last text line
    for (std::int32_t k = 4; k <= text_end; ++k) {
        const std::size_t t = static_cast<std::size_t>(k - 4);
        // The size test comes first so that text is not read past its end; a missing or empty
        // entry gives an empty row without the margin. For k = 4, t is 0 and the first entry goes
        // to m[3].
        m[static_cast<std::size_t>(k - 1)] = t < s.text.size() && !s.text[t].empty() ? std::string(sp) + std::string(s.text[t]) : "";
    }
    if (has_reference) {
        std::int32_t lenln1 = 0, lenln2 = 0;
        zqmanref::manrefr2l(s.ref.topic, s.ref.old_text, 67, 11, m[static_cast<std::size_t>(text_end)], lenln1, 12,
                            m[static_cast<std::size_t>(text_end + 1)], lenln2, errmes);
    }
    zqtoac("t", 0, screen_lines, m, 1, s.lines, errmes);
}

using zq_output::say;

}  // namespace

// Sorts a help request into one of four answers: the whole series of screens, a basic option's
// help, one program screen or a message that there is none. It receives none of the dialogue's
// settings, so asking for help changes no choice.
void rvlnop(platform::ftext& lineop, std::int32_t lop, platform::ftext& option, platform::ftext& errmes)
{
    bool isbop = false;
    bool all = false;
    // Fills option with the code asked about and sets the two flags that pick the branch below;
    // all is tested before isbop.
    zqibop(lineop, lop, option, isbop, all, errmes);
    std::vector<ftext> m(screen_lines, ftext(screen_width));
    if (all) {
        bool done = false;
        for (const screen& s : screens()) {
            show(s, m, errmes);
            // Once done is set, the basic options' help is skipped too, not just the remaining
            // program screens.
            zqbbm(done, errmes);
            if (done) break;
        }
        if (!done) zqbhop(option.full(), true, errmes);
    } else if (isbop) {
        zqbhop(option.full(), false, errmes);
    } else {
        const screen* found = nullptr;
        // Compares the full three characters, so option must keep its padding: "ss " matches, a
        // trimmed "ss" would not.
        for (const screen& s : screens())
            if (option.full() == s.code) found = &s;
        // For a code without an entry, such as "nlv" when the library does not claim it, found
        // stays null and the message is printed.
        if (found) show(*found, m, errmes);
        else say(" Either '" + std::string(option.trimmed()) + "' is not an option or help is not yet available .");
    }
    // Reached from every branch, so a help request ends with this line whatever was shown.
    say(" ");
}
