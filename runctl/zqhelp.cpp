/*
 * Answers help requests with fixed text screens kept in a table. zqhop has zqibop recognise the
 * request and hands a known option, or the wish for all of them, to zqbhop, which walks the table.
 * Each screen is put together in one shared work array, with the heading from zqbhm, the indented
 * text and a manual reference if it has one, and is then written by zqtoac. When all screens are
 * wanted, zqbbm asks after each one whether to go on.
 */
#include "runctl/zqhelp.h"

#include <array>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/zq_output.h"
#include "runctl/runctl_services.h"
#include "runctl/zqbasopt.h"
#include "runctl/zqinput.h"
#include "runctl/zqprompt.h"

using platform::ftext;

namespace {

// A screen is built in 24 lines of 79 characters and written from line 1 to
// its own line count.
constexpr std::size_t screen_lines = 24;
constexpr std::size_t screen_width = 79;
constexpr std::string_view text_indent = "          ";

// Reference lines: at most 67 characters, the first after 11 blanks, the
// second after 12.
constexpr std::int32_t reference_width = 67;
constexpr std::int32_t reference_margin1 = 11;
constexpr std::int32_t reference_margin2 = 12;

struct help_screen {
    std::string_view code;       // lower case, as selected
    std::string_view heading;    // upper case, as shown in the title line
    std::string_view title;
    // Counted by hand: 3 heading lines, the text entries, and for a reference a blank line and two
    // reference lines. LOG has 12 entries, so 3 + 12 + 1 + 2 = 18; BAT has 8 and asks for 15, one
    // blank line more. A number too small cuts off the end of the screen.
    std::int32_t lines;          // lines written
    std::string_view reference;  // manual topic id; empty: no reference lines
    std::string_view fixed_reference;
    std::vector<std::string_view> text;  // an empty entry is a blank line
};

// The SH2 and RH2 screens take these lines one by one by index, so a line added here must also be
// added to both entries.
constexpr std::string_view version2_caution[] = {
    " Version 2 header arrays are supported only by the suite's console",
    " programs (for example, QUORAL) of Release 11 (2011) or later.",
    " They are not supported by the suite's Windows programs (for",
    " example, DORNIX) of Release 11 (2011). So you should write",
    " Version 2 header arrays only with great care.",
};

// The table is built on the first call and kept for the run. Its order is the order in which
// zqbhop shows the screens when all are asked for.
const std::vector<help_screen>& screens()
{
    static const std::vector<help_screen> table = {
        {"bat", "BAT", "Run in batch", 15, "zqd1.5.3", "[See Section 5.3 of ZQD-1]",
         {" Choose BAT when you run the program in a mode in which invalid",
          " input cannot be corrected, for example from a Stored-input file.",
          "",
          " After invalid input the program then gives an error message and",
          " stops, instead of asking for the input again.",
          "",
          " Choosing STI, SIF or ASI selects BAT as well, so you need not",
          " select BAT yourself when you choose one of these."}},
        {"bpr", "BPR", "Brief Prompts", 12, "zqd1.5.4", "[See Section 5.4 in ZQD-1]",
         {" Choosing BPR reduces the output written to the screen in some",
          " places. For example, the prompts where you choose sets of",
          " variables are shortened to a line or two.",
          " Users who know the program well and do not need the full prompts",
          " may like to select BPR."}},
        {"log", "LOG", "Output to a log file", 18, "zqd1.5.3.3", "[See section 5.3.3 of ZQD-1.]",
         {" Choosing LOG means that you are asked for the name of a log file,",
          " which the program then creates.",
          "",
          " All the output that the program writes to the screen is recorded",
          " on the log file.",
          "",
          " When you run the program interactively, the output goes both to",
          " the log file and to the screen.",
          "",
          " When you run the program from a Stored-input file, you choose",
          " whether the output continues to go to the screen as well as to",
          " the log file."}},
        {"sti", "STI", "Take inputs from a Stored-input file", 14, "zqd1.5.3", "[See section 5.3 of ZQD-1.]",
         {" Choosing STI means that all inputs are taken from a Stored-input",
          " file. This is a text file holding the responses you would type",
          " at the terminal, in the same order and format as in an",
          " interactive run of the program.",
          "",
          " The program then runs to completion (provided the data on the",
          " file are correct) and returns control to the terminal only when",
          " it has finished."}},
        {"sif", "SIF", "Store inputs on a file", 15, "zqd1.5.3", " [See section 5.3 of ZQD-1.]",
         {" Choosing SIF means that all the inputs you type at the terminal",
          " are stored on a new text file, called a Stored-input file. You",
          " are asked for the name of this file.",
          "",
          " You can then run the program again with the same inputs by",
          " choosing STI and giving the name of this file. You can edit the",
          " file before you do so, for example to change one response.",
          " Comments beginning with \"!\" after the responses on the file make",
          " it easier to read and to edit."}},
        {"asi", "ASI", "Add to a Stored-Input file", 17, "zqd1.5.3", "[See section 5.3 of ZQD-1.]",
         {" A Stored-input file holds the responses that you would normally",
          " type at the terminal.",
          "",
          " If you choose ASI and give the name of an incomplete Stored-input",
          " file, the program takes its inputs from that file until it comes",
          " to the end of it. Control then passes to you, and you continue",
          " the run interactively, typing the remaining responses at the",
          " terminal.",
          "",
          " The new responses are added at the end of the Stored-input file,",
          " so that it becomes a complete Stored-input file."}},
        {"whs", "WHS", "Write Header arrays in Sparse format", 14, "", "",
         {" Choosing WHS means that the program may write header arrays in",
          " sparse format, where this saves space on the file.",
          "",
          " Sparse format is supported only by the programs of the suite",
          " written after about September 2005.",
          "",
          " If you want to read the header arrays written by this program",
          " with programs written before that date (for example, DORNIX),",
          " you may prefer to forbid sparse format. To do so, enter -WHS",
          " (which deselects WHS). Then header arrays are not written in",
          " sparse format."}},
        {"sh2", "SH2", "Set when to write Version 2 header arrays", 12, "", "",
         {" Choosing SH2 means that you are asked when the program is to",
          " write Version 2 header arrays.", "", version2_caution[0], version2_caution[1],
          version2_caution[2], version2_caution[3], version2_caution[4]}},
        {"rh2", "RH2", "Report when this program writes Version 2 header arrays", 12, "", "",
         {" Choosing RH2 means that the program tells you when it writes",
          " Version 2 header arrays.", "", version2_caution[0], version2_caution[1], version2_caution[2],
          version2_caution[3], version2_caution[4]}},
    };
    return table;
}

void write_line(std::string_view text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// Fills the work array with the screen and writes its lines.
void show_screen(const help_screen& screen, std::vector<ftext>& m, ftext& errmes)
{
    // The array still holds the previous screen when zqbhop shows several. An empty text entry
    // writes nothing into its line, so without this the old text would show through.
    for (ftext& line : m) line.blank();
    zqbhm(screen.heading, screen.title, static_cast<std::int32_t>(screen_width), m, errmes);
    std::size_t k = 3;  // 0-based index of the next line to fill
    // The entries have to fit the 24 lines: at most 17 when a reference follows, since that
    // touches three more lines after a blank one, and at most 21 without.
    for (std::string_view text : screen.text) {
        if (!text.empty()) m[k] = std::string(text_indent) + std::string(text);
        ++k;
    }
    if (!screen.reference.empty()) {
        ++k;  // a blank line before the reference
        std::int32_t len1 = 0;
        std::int32_t len2 = 0;
        runctl_services::manrefr2l(screen.reference, screen.fixed_reference, reference_width, reference_margin1,
                                   m[k], len1, reference_margin2, m[k + 1], len2, errmes);
        m[k + 2].blank();
    }
    zqtoac("t", 0, static_cast<std::int32_t>(screen_lines), m, 1, screen.lines, errmes);
}

}  // namespace

// Relies on zqibop to set option and the two flags. A request for all takes the same path as a
// known option, because zqbhop does the selecting; a request that is neither gets the refusal line
// and no end-of-help line.
void zqhop(ftext& lineop, std::int32_t lop, ftext& option, ftext& errmes)
{
    bool isbop = false;
    bool all = false;
    zqibop(lineop, lop, option, isbop, all, errmes);
    if (all || isbop) {
        zqbhop(option.full(), all, errmes);
        return;
    }
    write_line(" Either '" + option.str() + "' is not an option or no help is available yet.");
}

// Without all the walk stops at the first match. An option that matches no entry shows no screen,
// but the closing line is still written.
void zqbhop(std::string_view option, bool all, ftext& errmes)
{
    std::vector<ftext> m(screen_lines, ftext(screen_width));
    // The comparison is exact apart from trailing blanks, so "bat  " finds its screen while "BAT"
    // matches nothing.
    const std::string_view wanted = ftext::trim_right(option);
    for (const help_screen& screen : screens()) {
        if (!all && wanted != screen.code) continue;
        show_screen(screen, m, errmes);
        if (!all) break;
        bool done = false;
        // The pause follows the last screen as well, where either answer leads to the end of the
        // loop.
        zqbbm(done, errmes);
        if (done) break;
    }
    write_line("\\\\n End of help - Returned to main menu\\\\n");
}

// Needs at least three elements in m. The title is laid over a row of "=" from position 16 if it
// fits there, otherwise from position 6.
void zqbhm(std::string_view option, std::string_view messge, std::int32_t lmes, std::span<ftext> m, ftext&)
{
    m[0].blank();
    m[1].blank();
    // The test keeps lmes - 2 from going negative and turning into a huge size. For 79 it gives 77
    // signs in positions 2 to 78.
    if (lmes > 2) m[1].set_sub(2, std::string(static_cast<std::size_t>(lmes - 2), '='));
    const std::string title = " " + std::string(option) + "  " + std::string(messge) + " ";
    const std::int64_t full_lengths = static_cast<std::int64_t>(option.size() + messge.size());
    // The title has four blanks of its own, so from position 16 it ends at position full_lengths +
    // 19, which must stay inside the frame. For BAT, 3 + 12 + 19 = 34: the title takes positions
    // 16 to 34 and the signs go on from 35 to 78.
    if (full_lengths + 19 < lmes) {
        m[1].set_sub(16, title);
    } else {
        // No "=" after the title: blanks from its end up to position lmes.
        const std::int64_t room = lmes - 5 > 0 ? lmes - 5 : 0;
        std::string placed = title;
        // For lmes 79 the title is filled up to 74 characters, positions 6 to 79, so of the frame
        // only the signs in positions 2 to 5 remain.
        if (static_cast<std::int64_t>(placed.size()) < room) placed.resize(static_cast<std::size_t>(room), ' ');
        m[1].set_sub(6, placed);
    }
    m[2].blank();
}

void zqbbm(bool& done, ftext& errmes)
{
    write_line(" ");
    // A blank and 77 signs end at position 78, the same as the heading's frame for a width of 79.
    write_line(" " + std::string(77, '='));
    write_line(" ");
    write_line(" Enter <Carriage Return> to continue HELP information, or");
    write_line(" any other key to stop HELP information.");
    ftext answer(1);
    zqincs(answer, errmes);
    done = !answer.is_blank();
}
