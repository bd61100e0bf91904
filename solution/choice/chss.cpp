/*
 * Lets the user choose part of an old component list, or takes a single permitted letter without
 * showing the menu, and writes the result as a new list into the caller's storage. chss checks the
 * letters and then loops: it gets a choice, builds the list directly for a, n and m or through the
 * local pick for the letters with a picker behind them, and returns once the result is accepted.
 * The pickers share bset, sset and the offsets in newlis, so these are set up before one runs, and
 * the flat list replaces the offsets only afterwards.
 */
#include "solution/choice/chss.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"
#include "solution/choice/chfew.h"
#include "solution/choice/choice_support.h"
#include "solution/choice/chsome.h"
#include "solution/choice/chssl.h"
#include "solution/lists/eqptr.h"
#include "solution/lists/mcptr.h"
#include "solution/lists/ssctl.h"
#include "solution/lists/ssltc.h"
#include "solution/lists/whichc.h"
#include "solution/lists/zroptr.h"

namespace {

using platform::ftext;

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

std::string trim(std::string_view text) { return std::string(ftext::trim_right(text)); }

// Case counts: only L is a capital, so a small l is refused as unknown. A letter added here also
// needs its own case in full_line and brief_form, because their default branch shows the text for
// w.
constexpr std::string_view known_letters = "amn1fsLw";
// The brief menu is built in a text of this length.
constexpr std::int32_t brief_line_room = 79;
// ansck offers at most this many answers.
constexpr std::int32_t most_answers = 20;

bool permits(std::string_view letters, char letter) { return letters.find(letter) != std::string_view::npos; }

// The menu line of a letter in full prompts.
std::string full_line(char letter, const std::string& olddes, const std::string& newdes)
{
    switch (letter) {
    case 'L':
        return "  L     LISTS of variables, all or some of whose\\\\n         components are to be " + newdes + ".";
    case 'a':
        return "  a     ALL components of ALL\\\\b " + olddes + " \\\\n         variables to be " + newdes + ".";
    case 'm': return "  m     All " + olddes + " MACRO\\\\n           variables to be " + newdes + ".";
    case 'n': return "  n     NO " + olddes + "\\\\n           variables to be " + newdes + ".";
    case '1':
        return "  1     All components of ONE\\\\b " + olddes + " \\\\n         variable to be " + newdes + ".";
    case 'f':
        return "  f     All components of a FEW\\\\b " + olddes + " \\\\n         variables to be " + newdes + ".";
    case 's':
        return "  s     SOME components of SOME\\\\b " + olddes + " \\\\n         variables to be " + newdes + ".";
    default: return "  w     WHICH are the " + olddes + " variables. ";
    }
}

std::string_view brief_form(char letter)
{
    switch (letter) {
    case 'L': return "L(ists - the default)";
    case 'a': return "A(ll)";
    case 'm': return "M(acros)";
    case 'n': return "N(one)";
    case '1': return "1(one)";
    case 'f': return "F(ew)";
    case 's': return "S(ome)";
    default: return "W(hich)";
    }
}

void write_full_menu(std::string_view letters, const std::string& olddes, const std::string& newdes)
{
    // L comes first wherever it stands in letters, and the loop then skips it; the others keep the
    // caller's order. For "amL" the lines are L, a, m.
    const bool lists = permits(letters, 'L');
    if (lists) write_t(full_line('L', olddes, newdes));
    for (const char letter : letters)
        if (letter != 'L') write_t(full_line(letter, olddes, newdes));
    write_t(lists ? " Enter your choice now. ('L' is the default.)" : " Enter your choice now.");
}

// One line: two blanks, then each short form followed by one blank.
void write_brief_menu(std::string_view letters, std::int32_t llinew, ftext& errmes)
{
    std::string line = "  ";
    if (permits(letters, 'L')) line += std::string(brief_form('L')) + " ";
    for (const char letter : letters)
        if (letter != 'L') line += std::string(brief_form(letter)) + " ";
    // The length still includes the closing blank that trim drops on writing. All eight letters
    // once give 2 + 72 = 74 characters, which fits brief_line_room; a repeated letter takes its
    // room twice.
    const auto used = static_cast<std::int32_t>(line.size());
    incpar(used, llinew, "LLINEW in CHSS", errmes);
    incpar(used, brief_line_room, "LLTMPL in CHSS", errmes);
    write_t(trim(line));
}

// The menu and the answer; a blank answer means "L".
char ask_choice(std::string_view letters, std::string_view olddes, std::string_view newdes, std::int32_t llinew,
                ftext& errmes)
{
    write_t(" Make ONE of the following choices:");
    bool fullp = true;
    zqfprt(fullp, errmes);
    if (fullp)
        write_full_menu(letters, trim(olddes), trim(newdes));
    else
        write_brief_menu(letters, llinew, errmes);
    std::string answers(letters);
    // The blank is a legal answer only together with L, so the last line of this function cannot
    // turn a blank into a choice that was not permitted.
    if (permits(letters, 'L')) answers += ' ';
    // The blank counts as an answer too: eight different letters with L among them make 9.
    tstlei(static_cast<std::int32_t>(answers.size()), most_answers, "E 1 133", errmes);
    ftext answer(1);
    ansck(answer, answers, errmes);
    return answer.first() == ' ' ? 'L' : answer.first();
}

std::int32_t total_of(std::int32_t n, std::span<const std::int32_t> counts, ftext& errmes)
{
    std::int32_t total = 0;
    inttot(n, n, counts, total, errmes);
    return total;
}

// Serves the cases where asking again could not help: an empty old list, or no macros when m is
// the only real choice. Both callers return right after it, so the dialogue does not go on if
// error_stop comes back.
void no_acceptable_choice(std::string_view olddes, ftext& errmes)
{
    errmes = "E-No acceptable choice of " + trim(olddes) + " variables";
    termination::error_stop("CHSS", errmes.full(), termination::et_message);
}

// vord(1..nvch): the variables with chosen components, in variable order.
void record_variable_order(std::int32_t nvar, std::span<const std::int32_t> newcom,
                           const choice_support::choice_order& order, ftext& errmes)
{
    // Starting from zero makes the result independent of earlier attempts. With newcom = 2, 0, 1
    // the variables 1 and 3 are remembered and nvch ends at 2.
    order.nvch = 0;
    for (std::int32_t v = 1; v <= nvar; ++v)
        if (newcom[static_cast<std::size_t>(v - 1)] > 0) choice_support::remember("CHSS", v, order, errmes);
}

}  // namespace

// Each attempt writes straight into the caller's counts, list, total and order, because the names
// set up below are views or references and not copies. A refused attempt can therefore leave
// partial values there, which the next one replaces.
void chss(std::string_view olddes, std::string_view newdes, std::string_view globan,
          const choice_support::variables& vars, const choice_support::list_view& old,
          const choice_support::list_out& newl, std::int32_t& totalc, std::int32_t llinew, sized_table<char> bset_table,
          sized_table<char> sset_table, const choice_support::set_tables& sets, choice_support::choice_order& order,
          ftext& errmes)
{
    // The classic names of the tables, for the pickers below.
    const std::int32_t nvar = vars.nvar;
    const std::span<const ftext> var = vars.var;
    const std::span<const std::int32_t> vectle = vars.vectle;
    const std::int32_t mmlist = newl.list.capacity();
    const std::string_view name1 = newl.list.name();
    const std::span<const std::int32_t> oldcom = old.counts;
    const std::int32_t totold = old.total;
    const std::span<const std::int32_t> oldlis = old.list;
    const std::span<std::int32_t> newcom = newl.counts.values();
    std::int32_t& totnew = newl.total;
    const std::span<std::int32_t> newlis = newl.list.values();
    const std::int32_t dbset = bset_table.capacity();
    const std::span<char> bset = bset_table.values();
    const std::int32_t dsset = sset_table.capacity();
    const std::span<char> sset = sset_table.values();
    const bool remord = order.remord;
    std::int32_t& nvch = order.nvch;
    // Trailing blanks must go before the tests below: "a  " has to count as the single letter a,
    // and a blank would otherwise be refused as an unknown letter.
    const std::string_view letters = ftext::trim_right(globan);
    // Letters that offer no choice of their own ("w" only lists) would ask a
    // question that no answer can meet.
    const bool any_choice = letters.find_first_not_of('w') != std::string_view::npos;
    // An empty or all-blank globan fails here as well, since no letter other than w is found in
    // it. Past this point letters holds at least one letter that can produce a list.
    if (letters.find_first_not_of(known_letters) != std::string_view::npos || !any_choice) {
        errmes = "E--UNEXPECTED CHOICE IN GLOBANSCHOICE";
        termination::error_stop("CHSS", errmes.full(), termination::et_message);
        return;
    }
    // A single letter skips the menu on every pass, so after a refused pick the same picker simply
    // runs again. A single L does not set talks; its prompts come from chssl.
    const bool single = letters.size() == 1;
    const bool talks = !single || permits("1fs", letters[0]);
    const bool none_permitted = permits(letters, 'n');
    // Every attempt on an empty old list gives nothing, which is refused
    // unless "n" is permitted: say so once and stop instead of asking again.
    if (!none_permitted && total_of(nvar, oldcom, errmes) == 0) {
        write_t("This is not a valid choice since there must be at least one.");
        no_acceptable_choice(olddes, errmes);
        return;
    }
    // A negative nvar becomes 0 here, so the conversion to an unsigned size cannot produce a huge
    // count for the fills and loops in pick.
    const auto n = static_cast<std::size_t>(std::max(nvar, 0));

    // Marks the big set from the old list, clears the subset and the new
    // counts, puts the offsets into newlis and runs the picker; false when
    // the pick was refused or quit.
    const auto pick = [&](char choice) {
        // ncol counts the components of all variables, available or not, because bset and sset
        // hold one entry for each. For vectle = 3, 1, 2 it is 6.
        const std::int32_t ncol = total_of(nvar, vectle, errmes);
        ssltc('y', 'n', oldcom, oldlis, vectle, ncol, nvar, mmlist, dbset, 1, bset, errmes);
        // Has to come before the fill, which writes ncol entries into sset.
        tstlei(ncol, dsset, "E 1 110", errmes);
        std::fill_n(sset.begin(), ncol, 'n');
        std::fill_n(newcom.begin(), n, 0);
        // The offsets need nvar entries of newlis, so the room is checked before the loop writes
        // them.
        incpar(nvar, mmlist, name1, errmes);
        // Each offset is the number of components before the variable: vectle = 3, 1, 2 gives 0,
        // 3, 4, so component 2 of variable 3 is entry 4 + 2 = 6 of the sets, counted from 1.
        for (std::size_t v = 0; v < n; ++v) newlis[v] = v == 0 ? 0 : newlis[v - 1] + vectle[v - 1];
        bool doneok = false;
        // The two zeros are the skips: the components start at the first entry of bset and of
        // sset. picks refers to newlis itself, so the offsets must stay untouched while a picker
        // runs.
        const choice_support::pick_tables picks{nvar,  vectle, var,  newlis, olddes, newdes,
                                                dbset, 0,      bset, dsset,  0,      sset};
        // One and a few variables share a picker and differ only in the 1 or 0 handed over. It
        // also receives order, so the order of choice is recorded there.
        if (choice == '1' || choice == 'f') {
            chfew(picks, oldcom, newcom, choice == '1' ? 1 : 0, order, llinew, doneok, errmes);
        } else if (choice == 's') {
            // nvar is passed as the number of entries to skip in newl.list, which puts the typed
            // component numbers behind the offsets. chsome gets no order, so chss records it after
            // acceptance.
            chsome(picks, old, mmlist, llinew, newcom, newl.list, nvar, doneok, errmes);
        } else {
            bool quit = false;
            std::int32_t nchosn = 0;
            // The dialogue's own list total is not the new list's: that is set below.
            std::int32_t tslist = 0;
            const choice_support::list_out work{newl.counts, tslist, newl.list};
            // chssl prepares both sets and the offsets again for itself and builds its own list
            // before it returns. Only quit decides here whether the result counts.
            chssl(vars, old, mmlist, {bset_table, 0, olddes}, {sset_table, 0, newdes}, work, quit, nchosn, llinew,
                  sets, order, errmes);
            doneok = !quit;
        }
        // Leaves before the list is built: newlis and totnew hold nothing usable after a refusal.
        if (!doneok) return false;
        // Turns the marks in sset into counts, flat list and total. This overwrites the offsets in
        // newlis, so it has to be the last step that needs them.
        ssctl('y', dsset, 1, sset, nvar, vectle, static_cast<std::int32_t>(newcom.size()), 0, newcom, mmlist, name1, 0,
              newlis, totnew, errmes);
        return true;
    };

    while (true) {
        // Variables remembered during a refused attempt must not stay in front of those of the
        // next one.
        if (remord) nvch = 0;
        if (talks)
            write_t("\\\\n   CHOICE OF WHICH " + trim(olddes) + " VARIABLES YOU WANT\\\\n                TO BE " +
                    trim(newdes) + ".");
        const char choice = single ? letters[0] : ask_choice(letters, olddes, newdes, llinew, errmes);
        // Cleared on every pass, so that an earlier "a" that was not accepted cannot leave the
        // flag set for a list built in another way.
        if (newl.shared != nullptr) *newl.shared = false;
        bool accepted = true;
        if (choice == 'w') {
            // Listing is not an attempt, so it goes back to the menu without the recovery test.
            // The check of the letters ensures that the menu then offers something besides w.
            whichc(0, nvar, var, vectle, oldcom, mmlist, totold, oldlis, olddes, llinew, errmes);
            write_t("\\\\n You will now be asked again to choose the\\\\n      " + trim(newdes) + " variables.");
            continue;
        } else if (choice == 'a' && newl.shared != nullptr) {
            eqptr_counts(nvar, oldcom, mmlist, totold, oldlis, newcom, totnew, newlis, errmes);
            *newl.shared = true;
        } else if (choice == 'a') {
            eqptr(nvar, oldcom, mmlist, totold, oldlis, newcom, totnew, newlis, errmes);
        } else if (choice == 'n') {
            zroptr(nvar, newcom, totnew, errmes);
        } else if (choice == 'm') {
            std::int32_t navmac = 0;
            mcptr(nvar, vectle, oldcom, newcom, totnew, navmac, errmes);
            // With "mw" or "m" alone the lack of macros ends the call; with "amw" the user is
            // asked again, because a can still succeed.
            if (navmac == 0) {
                write_t("\\\\n  None of the " + trim(olddes) + " variables are macros.");
                // Asking again can only give the same answer when nothing
                // but "m" (and "w") is permitted.
                if (letters.find_first_not_of("mw") == std::string_view::npos) {
                    no_acceptable_choice(olddes, errmes);
                    return;
                }
                accepted = false;
            }
        } else {
            accepted = pick(choice);
        }
        // Reached by a refused or quit pick and by m without macros. Batch input cannot correct
        // itself, so only recovery mode gets another pass.
        if (!accepted) {
            write_t("\\\\n Please make your choice again.");
            bool isrec = true;
            zqrec(isrec, errmes);
            if (!isrec)
                termination::error_stop("CHSS", "E-Unexpected input in non-recovery mode", termination::et_batch_input);
            continue;
        }
        // totalc adds up the chosen components of all variables. It can exceed totnew, the length
        // of the flat list, to which a completely chosen variable adds nothing.
        totalc = total_of(nvar, newcom, errmes);
        if (talks)
            write_t("\\\\n  Total number (of components) chosen to\\\\n   be " + trim(newdes) + " is " +
                    std::to_string(totalc) + ".");
        // Catches a pick that was finished properly but chose nothing. When n is permitted, a
        // total of 0 is accepted from the other letters too.
        if (!none_permitted && totalc == 0) {
            write_t("This is not a valid choice since there must be at least one.");
            write_t("   Please choose again. ");
            continue;
        }
        // A call that does not talk writes nothing at all.
        if (talks) write_t(" ");
        // Only these three need it: chfew and chssl fill the order themselves for 1, f and L, and
        // a second pass here would replace the order of choice by variable order.
        if (remord && (choice == 'a' || choice == 'm' || choice == 's'))
            record_variable_order(nvar, newcom, order, errmes);
        if (remord && choice == 'n') nvch = 0;
        return;
    }
}
