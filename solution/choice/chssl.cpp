/*
 * Runs a command loop in which the user builds a subset of the available components, and turns
 * that subset into a list at the end. chssl first marks the available components in bset, clears
 * sset and scomp and puts the component offsets into slist. Each line is then tried as a
 * whole-line letter and after that by its first word; picks change sset and scomp, while listings
 * and help only report. The offsets have to last until the loop ends, because the closing ssctl
 * writes the finished list over them.
 */
#include "solution/choice/chssl.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"
#include "solution/choice/chasl.h"
#include "solution/choice/chsvs.h"
#include "solution/choice/chwch.h"
#include "solution/lists/ssctl.h"
#include "solution/lists/ssltc.h"
#include "solution/lists/whichc.h"

namespace {

using platform::ftext;

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

std::string trim(std::string_view text) { return std::string(ftext::trim_right(text)); }

// The longest command line read.
constexpr std::int32_t longest_line = 200;
// Argument lists of a command name at most this many sets.
constexpr std::int32_t most_arguments = 7;

// The commands in the order whose numbers the help receives.
constexpr std::size_t command_count = 8;
// The order is fixed by its users: chssl searches only the first two entries for commands with a
// list, and a position found is used as an index into this table. The table is static, so the span
// taken from it in chssl stays valid.
const std::array<ftext, command_count>& command_table()
{
    static const std::array<ftext, command_count> table{ftext(1, "a"), ftext(1, "s"), ftext(1, "w"), ftext(1, "f"),
                                                         ftext(1, "q"), ftext(1, "m"), ftext(1, "c"), ftext(1, "?")};
    return table;
}

// The letter of a line that holds one letter in its first column and
// nothing else, in lower case; a blank for every other line.
char whole_line_command(const ftext& line)
{
    // Trailing blanks do not matter but leading ones do: "m" and "m  " give m, while " m" has
    // trimmed length 2 and gives a blank. That line then goes to the word search, which does not
    // know m and refuses it.
    if (line.len_trim() != 1) return ' ';
    const char c = line[0];
    // Only the capitals A to Z are changed; "?" or a digit comes back as it is and matches no
    // whole-line command in chssl.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_recovery(ftext& errmes)
{
    bool isrec = true;
    zqrec(isrec, errmes);
    // Without a reliable mode the dialogue could not tell whether to ask again or to stop, so an
    // error here ends the run.
    if (errmes.is_error()) termination::error_stop("CHSSL", errmes.full(), termination::et_message);
    return isrec;
}

void stop_batch()
{
    termination::error_stop("CHSSL", "E-Unexpected input in non-recovery mode", termination::et_batch_input);
}

// "q": true when the user confirms (recovery mode) or at once in batch mode.
bool confirm_quit(bool isrec, ftext& errmes)
{
    // Batch input has nobody to ask, and a question would use up the next input line as its
    // answer.
    if (!isrec) return true;
    write_t("\\\\n Are you sure [y/n] ?   ");
    ftext answer(1);
    // Blank is not among the answers, so quitting needs a plain y.
    ansck(answer, "yn", errmes);
    return answer.first() == 'y';
}

void refuse_command(bool isrec, std::string_view bname, std::string_view sname, ftext& errmes)
{
    write_t("\\\\n This is not one of the expected commands.");
    // The message comes first so that a batch run also shows why it stops. The offer of help below
    // is for recovery mode only.
    if (!isrec) {
        stop_batch();
        return;
    }
    write_t(" Do you want a list of the legal commands?   [Y/n]");
    ftext answer(1);
    // Here a blank is allowed and means yes, as the capital Y in the prompt says; only n skips the
    // help.
    ansck(answer, " yn", errmes);
    // The text "? " searched from position 2 holds no further word, which makes chhlp show the
    // whole command table.
    if (answer.first() != 'n') chhlp("? ", 2, bname, sname, command_count, command_table(), errmes);
}

void write_command_table(const std::string& bname, const std::string& sname)
{
    write_t("\\\\nThe commands are:\\\\nCOMMAND          MEANING");
    write_t("a <list>         All  " + bname + " components of                 the variables in the list.");
    write_t("s <list>         Some " + bname + " components of                 the variables in the list.");
    write_t("m                Choose all " + bname + " MACRO variables.");
    write_t("w                Which are the " + bname + " variables?");
    write_t("c                Which are the " + sname + " variables (so far)?");
    write_t("f                Finish.");
    write_t("q                Quit. (Give up this attempt\\\\n                 to choose a set of variables.)");
    write_t("?                Help.\\\\n? <list>         Detailed help for the specified commands.");
}

void write_detailed_help(char command, const std::string& bname, const std::string& sname)
{
    switch (command) {
    case 'a':
        write_t("\\\\n TO CHOOSE ALL " + bname +
                " COMPONENTS OF A VARIABLE\\\\n\\\\n Command:  a <list>     (for 'choosing ALL components')");
        write_t("\\\\n  <list>  is the variables which are to have all components selected.");
        break;
    case 's':
        write_t("\\\\n TO CHOOSE SOME " + bname +
                " COMPONENTS OF A VARIABLE\\\\n\\\\n Command:  s <list>     (for 'choosing SOME components')");
        write_t("\\\\n  <list>  is the variables which are to have some components selected.");
        break;
    case 'm':
        write_t("\\\\n TO CHOOSE ALL " + bname + " MACRO VARIABLES\\\\n\\\\n Command:  m   (for 'MACRO')");
        write_t("\\\\n [Here, MACRO just means variables with exactly 1 component.]");
        break;
    case 'w':
        write_t("\\\\n TO BE REMINDED OF WHICH COMPONENTS OF");
        write_t(" THE VARIABLES ARE " + bname + "\\\\n\\\\n Command:  w     (for 'WHICH')");
        break;
    case 'c':
        write_t("\\\\n TO BE REMINDED OF WHICH COMPONENTS OF THE VARIABLES");
        write_t(" HAVE ALREADY BEEN CHOSEN AS " + sname + "\\\\n\\\\n Command:  c     (for 'CHOSEN?')");
        break;
    case 'f': write_t("\\\\n TO FINISH SELECTING A SET OF VARIABLES\\\\n\\\\n Command:  f     (for 'FINISH')"); break;
    case 'q':
        write_t("\\\\n TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES\\\\n\\\\n Command  q     (for 'QUIT')");
        break;
    default: break;  // "?" itself has no detailed help
    }
}

}  // namespace

// Walks through the words of line with zqgnwl and handles each on its own, so an unknown word gets
// a message and the words after it are still explained.
void chhlp(std::string_view line, std::int32_t startp, std::string_view bname, std::string_view sname,
           std::int32_t mmcomm, std::span<const ftext> legcom, ftext& errmes)
{
    bool found = false;
    std::int32_t tstart = 0;
    std::int32_t tend = 0;
    zqgnwl(line, startp, found, tstart, tend, errmes);
    if (!found) {
        write_command_table(trim(bname), trim(sname));
        return;
    }
    while (found) {
        // tstart and tend count from 1 and include both ends. For "? a m" with startp 2 the first
        // word is 3..3, giving substr(2, 1) = "a", and the next search starts at 4 and finds m.
        const std::string_view word = line.substr(static_cast<std::size_t>(tstart - 1),
                                                  static_cast<std::size_t>(tend - tstart + 1));
        bool known = false;
        std::int32_t pos = 0;
        // The whole table is searched here, unlike in chssl, because help exists for the
        // whole-line commands too. pos counts from 1, hence the pos - 1 below.
        gicfd(word, mmcomm, legcom, 1, mmcomm, known, pos, errmes);
        if (known)
            write_detailed_help(legcom[static_cast<std::size_t>(pos - 1)].first(), trim(bname), trim(sname));
        else
            write_t("\\\\n There is no command called '" + std::string(word) + "'.");
        // Continuing behind the last word keeps the loop moving forward; it ends when no word is
        // left.
        zqgnwl(line, tend + 1, found, tstart, tend, errmes);
    }
}

// scomp, slist, tslist and nvch are the caller's storage and change while the dialogue runs. After
// a quit they hold whatever was chosen until then, so the caller has to test quit before using
// them.
void chssl(const choice_support::variables& vars, const choice_support::list_view& big, std::int32_t dblist,
           const choice_support::selection& bsel, const choice_support::selection& ssel,
           const choice_support::list_out& chosen, bool& quit, std::int32_t& nchosn, std::int32_t mmline,
           const choice_support::set_tables& sets, choice_support::choice_order& order, ftext& errmes)
{
    // The guard needs a name: an unnamed object would be destroyed at once instead of at the end
    // of the call.
    zq_callinfo::scope guard("CHSSL");
    // The classic names of the tables, for the dialogue below.
    const std::int32_t nvar = vars.nvar;
    const std::span<const std::int32_t> ncomp = vars.vectle;
    const std::span<const ftext> vname = vars.var;
    const std::span<const std::int32_t> bcomp = big.counts;
    const std::span<const std::int32_t> blist = big.list;
    const std::int32_t dbset = bsel.set.capacity();
    // Skips count entries before the first component, starts are positions from 1: skip 0 gives
    // start 1.
    const std::int32_t stbset = bsel.skip + 1;
    const std::span<char> bset = bsel.set.values();
    const std::string_view bname = bsel.desc;
    const std::string_view sname = ssel.desc;
    const std::span<std::int32_t> scomp = chosen.counts.values();
    const std::int32_t dslist = chosen.list.capacity();
    const std::string_view dslnam = chosen.list.name();
    const std::span<std::int32_t> slist = chosen.list.values();
    std::int32_t& tslist = chosen.total;
    const std::int32_t dsset = ssel.set.capacity();
    const std::int32_t stsset = ssel.skip + 1;
    const std::span<char> sset = ssel.set.values();
    const bool stvaav = sets.stvaav;
    const std::int32_t dvcnin = sets.vcnind.capacity();
    const bool remord = order.remord;
    std::int32_t& nvch = order.nvch;
    if (remord) nvch = 0;
    // vcnind is needed per variable, but only when sets are available, so its room is checked only
    // then.
    if (stvaav) tstlei(nvar, dvcnin, "E 1 95", errmes);
    const bool isrec = is_recovery(errmes);
    // Checked before the loop, which makes its line buffer mmline characters long.
    if (mmline > longest_line) {
        errmes = "E-Variable LINE not long enough";
        termination::error_stop("CHSSL", errmes.full(), termination::et_internal);
        return;
    }
    const auto n = static_cast<std::size_t>(std::max(nvar, 0));
    std::int32_t ncol = 0;
    inttot(nvar, nvar, ncomp, ncol, errmes);
    incpar(nvar, dslist, dslnam, errmes);
    // Running sums of the component counts: ncomp = 3, 1, 4 gives the offsets 0, 3, 4. The incpar
    // call before it checks that slist has room for nvar entries.
    for (std::size_t v = 0; v < n; ++v) slist[v] = v == 0 ? 0 : slist[v - 1] + ncomp[v - 1];
    ssltc('y', 'n', bcomp, blist, ncomp, ncol, nvar, dblist, dbset, stbset, bset, errmes);
    quit = false;
    // This is the last entry of sset in use. With skip 10 and 6 components, stsset is 11 and the
    // last entry 16, so dsset must be at least 16.
    tstlei(stsset + ncol - 1, dsset, "E 1 110", errmes);
    // The fill counts from 0 and so begins at stsset - 1; the skipped entries in front keep their
    // values.
    std::fill_n(sset.begin() + (stsset - 1), ncol, 'n');
    // Counts and marks describe the same subset and have to start empty together, since the
    // listing for c reads both.
    std::fill_n(scomp.begin(), n, 0);
    // The old list's flat length, for its listing.
    std::int32_t totold = 0;
    // Variables that are wholly available or not at all have no entries in the flat list. With
    // ncomp = 3, 1, 4 and bcomp = 3, 1, 2 only the third counts, so totold is 2.
    for (std::size_t v = 0; v < n; ++v)
        if (bcomp[v] > 0 && bcomp[v] < ncomp[v]) totold += bcomp[v];

    const std::span<const ftext> legcom(command_table());
    // picks refers to slist directly, so the pickers read their offsets there on every command.
    const choice_support::pick_tables picks{nvar,  ncomp,      vname, slist, bname,      sname,
                                            dbset, stbset - 1, bset,  dsset, stsset - 1, sset};
    std::array<std::int32_t, most_arguments> arg{};
    while (true) {
        write_t("\\\\n > Next command (or ? for help)");
        // A new buffer for each command keeps remains of the last line out; max gives it at least
        // one character when mmline is 0 or negative.
        ftext line(static_cast<std::size_t>(std::max(mmline, 1)));
        zqincs(line, errmes);
        const char command = whole_line_command(line);
        if (command == 'm') {
            std::int32_t nfound = 0;
            // The marks equal those of an "a" line, so each macro found is taken whole. nfound is
            // not looked at: finding no macros just leads to the next prompt.
            chsvs(picks, {"a", "y", "t", true, "y", bcomp, scomp}, mmline, sets, {arg, most_arguments, "MMARG"}, 0,
                  nfound, order, errmes);
        } else if (command == 'w') {
            whichc(0, nvar, vname, ncomp, bcomp, dblist, totold, blist, bname, mmline, errmes);
        } else if (command == 'c') {
            // Reads the subset as it stands now, so the listing shows every pick made so far.
            chwch(0, nvar, vname, ncomp, scomp, dsset, stsset - 1, sset, sname, "y", 79, errmes);
        } else if (command == 'f') {
            break;
        } else if (command == 'q') {
            // When the user says no, the loop goes on with the subset unchanged.
            if (confirm_quit(isrec, errmes)) {
                quit = true;
                break;
            }
        } else {
            bool found = false;
            std::int32_t tstart = 0;
            std::int32_t tend = 0;
            zqgnwl(line.full(), 1, found, tstart, tend, errmes);
            // A blank line only brings the prompt again. It also has to leave here because
            // word.front() needs at least one character.
            if (!found) continue;
            const std::string_view word = line.sub(static_cast<std::size_t>(tstart), static_cast<std::size_t>(tend));
            // Tested before the search, which covers only a and s and would refuse it. Searching
            // on from tstart + 1 accepts "?a" as well as "? a".
            if (word.front() == '?') {
                chhlp(line.full(), tstart + 1, bname, sname, command_count, legcom, errmes);
                continue;
            }
            // Only "a" and "s" (the first two commands) begin a line with a list.
            bool is_pick = false;
            std::int32_t pos = 0;
            // The range 1 to 2 limits the search to a and s. A line such as "w x" is no whole-line
            // command and is not found here either, so it is refused.
            gicfd(word, command_count, legcom, 1, 2, is_pick, pos, errmes);
            if (!is_pick) {
                refuse_command(isrec, bname, sname, errmes);
                continue;
            }
            // pos is 1 or 2 here and selects "a" or "s" as the mark that tells chasl whether all
            // or some components are wanted.
            const choice_support::pick_marks marks{legcom[static_cast<std::size_t>(pos - 1)].full(), "y", "t", true,
                                                   "y", bcomp, scomp};
            // The list begins right behind the command word. nvar is the number of slist entries
            // to skip, which keeps numbers typed for this command off the offsets.
            chasl(line.full(), tend + 1, picks, marks, {slist, dslist, dslnam}, nvar, mmline, sets,
                  {arg, most_arguments, "MMARG"}, order, errmes);
        }
    }
    // Has to wait for the end of the loop, because slist changes here from offsets to the flat
    // list.
    ssctl('y', dsset, stsset, sset, nvar, ncomp, static_cast<std::int32_t>(scomp.size()), 0, scomp, dslist, dslnam, 0,
          slist, tslist, errmes);
    // Adds up the final counts, so wholly chosen variables are included although they have no
    // entries in slist.
    inttot(nvar, nvar, scomp, nchosn, errmes);
}
