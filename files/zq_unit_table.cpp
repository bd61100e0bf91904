/*
 * Keeps a table of unit numbers as parallel arrays in zqbas1_variables, where one slot index picks
 * the number, width, description and marks of a unit. zquni2 carries out every action on it;
 * zqunit is a narrower entry that ends in zquni2, and zqtun asks it for a description. zqflatun
 * checks for a connected file and uses zqtun to describe the unit when there is none. The "begin"
 * action clears the allocations, and "new" must hand out a unit before its header-array flag can
 * be stored or fetched.
 */
#include "files/zq_unit_table.h"

#include <string>
#include <utility>

#include "core/conv_links.h"
#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "platform/fmt.h"

namespace {

namespace v = zqbas1_variables;

// The width a unit gets from "new", kept until a "w" action with digits changes it.
constexpr std::int32_t taken_width = 132;
constexpr std::int32_t max_width = 999;

void write_line(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// errmes gets the text before error_stop is called, so a caller that regains control finds the
// error set.
void stop(std::string_view caller, std::string_view text, std::int32_t kind, platform::ftext& errmes)
{
    errmes = text;
    termination::error_stop(caller, text, kind);
}

// The 0-based slot of a handed-out unit, or -1.
int allocated_slot(std::int32_t unitnumber)
{
    for (int i = 0; i < v::unit_slots; ++i) {
        // The number alone proves nothing, as it stays in the table after "end"; the allocation
        // flag must be set as well.
        if (v::unitalloc[static_cast<std::size_t>(i)] && v::zqunitnumber[static_cast<std::size_t>(i)] == unitnumber) {
            return i;
        }
    }
    return -1;
}

// The lowest free slot wins, so a released unit is the next one reused if no lower slot is free.
// Width, description and both marks are set anew, which keeps the former holder's values from
// showing through. When the table is full, lunit is left as it was.
void take_first_free(std::int32_t& lunit, const platform::ftext& undesc, platform::ftext& errmes)
{
    for (std::size_t i = 0; i < v::unitalloc.size(); ++i) {
        if (v::unitalloc[i]) continue;
        v::unitalloc[i] = true;
        v::unitwidth[i] = taken_width;
        v::undsc[i] = undesc.full().substr(0, 6);
        v::istempcopyopen[i] = 'n';
        v::zqishafile[i] = false;
        lunit = v::zqunitnumber[i];
        return;
    }
    stop("ZQUNI2", "E - No unit numbers left", termination::et_message, errmes);
}

// "w" followed by digits: the width read from the digits, capped at 999; an
// unreadable number keeps the width the unit had.
void set_width(std::size_t slot, std::string_view action, platform::ftext& errmes)
{
    std::int32_t width = v::unitwidth[slot];
    // The conversion reports into its own text, since an error already in errmes would look like
    // an unreadable number. The length follows errmes, or is 70 when errmes has no room at all.
    platform::ftext own(errmes.len() > 0 ? errmes.len() : 70);
    zqchti(action.substr(1), width, own);
    if (own.is_error()) {
        // An earlier error is kept in preference to this one.
        if (!errmes.is_error()) errmes = own.full();
        return;
    }
    // For example, "w1200" gives 999 and "w80" gives 80.
    v::unitwidth[slot] = width > max_width ? max_width : width;
}

void report_bad_mark(std::size_t slot, platform::ftext& undesc, platform::ftext& errmes)
{
    // Neither 'y' nor 'n', so the caller cannot take the answer for a valid mark.
    if (undesc.len() > 0) undesc[0] = 'z';
    const std::string number = platform::fmt::write("(I6)", {v::zqunitnumber[slot]});
    write_line("");
    write_line("ZQUNI2. ACTION=tempc?. UNIT=" + number + ". UNDESC=" + std::string(v::undsc[slot].full()));
    const std::string text =
        "E-Unexpected value \"" + std::string(1, v::istempcopyopen[slot]) + "\" in IsTempCopyOpen array";
    stop("ZQUNI2", text, termination::et_internal, errmes);
}

bool is_unit_action(std::string_view act)
{
    // The test on 'w' lets through any text that starts with it, so "w?" has to be caught before
    // this is asked.
    return act == "end" || act == "desc" || act == "tempcopy" || act == "nottempc" || act == "tempc?" ||
           (!act.empty() && act.front() == 'w');
}

// The actions on one existing unit.
void apply_to_unit(std::string_view act, std::int32_t& lunit, platform::ftext& undesc, platform::ftext& errmes)
{
    bool found = false;
    std::int32_t pos = 0;
    // The search goes by number only and does not look at unitalloc. pos counts from 1, so the
    // third unit, 53 when numbering starts at 51, gives pos 3 and slot 2.
    iarfd(lunit, v::unit_slots, v::zqunitnumber, 1, v::unit_slots, found, pos, errmes);
    if (!found) return stop("ZQUNI2", "E - LUNIT does not exist", termination::et_message, errmes);
    const auto slot = static_cast<std::size_t>(pos - 1);
    if (v::zqunitnumber[slot] != lunit) {
        return stop("ZQUNI2", "E-Unexpected ZQUnitNumber(POS)", termination::et_internal, errmes);
    }
    if (act == "end") {
        // Width and description stay until the next "new" overwrites them. The '?' mark makes a
        // later "tempc?" on this unit end in report_bad_mark.
        v::unitalloc[slot] = false;
        v::istempcopyopen[slot] = '?';
        v::zqishafile[slot] = false;
    } else if (act == "width") {
        lunit = v::unitwidth[slot];
    } else if (act == "desc") {
        undesc = v::undsc[slot].full();
    } else if (act == "tempcopy" || act == "nottempc") {
        v::istempcopyopen[slot] = act == "tempcopy" ? 'y' : 'n';
    } else if (act == "tempc?") {
        const char mark = v::istempcopyopen[slot];
        if (mark == 'y' || mark == 'n') {
            undesc = std::string(1, mark);
        } else {
            report_bad_mark(slot, undesc, errmes);
        }
    } else {
        set_width(slot, act, errmes);
    }
}

}  // namespace

namespace zqbas1_procedures {

void setzqishafile(std::int32_t unitnumber, bool ishafile, platform::ftext& errmes)
{
    const int slot = allocated_slot(unitnumber);
    if (slot < 0) return stop("SetZQIsHAFile", "E-Unit not allocated", termination::et_internal, errmes);
    v::zqishafile[static_cast<std::size_t>(slot)] = ishafile;
}

void getzqishafile(std::int32_t unitnumber, bool& ishafile, platform::ftext& errmes)
{
    // Gives the caller a defined value even when the unit turns out not to be allocated.
    ishafile = false;
    const int slot = allocated_slot(unitnumber);
    if (slot < 0) return stop("GetZQISHAFile", "E-Unit not allocated", termination::et_internal, errmes);
    ishafile = v::zqishafile[static_cast<std::size_t>(slot)];
}

}  // namespace zqbas1_procedures

void zquni2(std::string_view action, std::int32_t& lunit, platform::ftext& undesc, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQUNI2");
    // The numbers are filled in again on every call, so no action depends on an earlier one having
    // done it. For units 51 to 290, slot 0 gets 51 and slot 239 gets 290.
    for (std::int32_t i = 0; i < v::unit_slots; ++i) {
        v::zqunitnumber[static_cast<std::size_t>(i)] = v::first_unit_offset + i + 1;
    }
    const std::string_view act = platform::ftext::trim_right(action);
    if (act == "w?") {
        write_line(" ZQUNI2 called with invalid action = (w?)");
        stop("ZQUNI2", "E - bad ZQUNIT action (w?)", termination::et_internal, errmes);
    } else if (act == "begin") {
        // Widths, descriptions and header-array flags are left alone, because "new" sets them for
        // each slot it hands out.
        v::unitalloc.fill(false);
        v::istempcopyopen.fill('?');
    } else if (act == "new") {
        take_first_free(lunit, undesc, errmes);
    } else if (act == "width" || is_unit_action(act)) {
        apply_to_unit(act, lunit, undesc, errmes);
    } else {
        stop("ZQUNI2", "E - Unexpected Action - " + std::string(act), termination::et_message, errmes);
    }
}

void zqunit(std::string_view action, std::int32_t& lunit, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQUNIT");
    const std::string_view act = platform::ftext::trim_right(action);
    // undesc is local to this routine, so answers returned through it would be lost; the
    // description and mark actions are therefore refused here.
    if (act == "desc" || act == "tempcopy" || act == "nottempc" || act == "tempc?") {
        return stop("ZQUNIT", "E-Unexpected ACTION:" + std::string(act), termination::et_internal, errmes);
    }
    platform::ftext undesc(6);
    zquni2(action, lunit, undesc, errmes);
}

void zqtun(std::int32_t lunit)
{
    const zq_callinfo::scope trace("ZQTUN");
    // A number outside the table would make zquni2 stop the run; such a unit still gets its file
    // name printed below.
    if (lunit > v::first_unit_offset && lunit <= v::first_unit_offset + v::unit_slots) {
        platform::ftext description(6);
        // The lookup works on its own error text and on a copy of the number, as zquni2 takes both
        // by reference.
        platform::ftext own(70);
        std::int32_t unit = lunit;
        zquni2("desc", unit, description, own);
        if (own.first() == ' ' && !description.is_blank()) {
            write_line("  [Unit is " + std::string(description.full()) + "]");
        }
    }
    std::string name;
    if (conv_links::unit_connected(lunit, name)) {
        write_line("  File is: " + name);
        write_line("");
    }
}

void zqflatun(std::int32_t thisunit, bool erroriffail, std::string_view typeerroriffail, bool& isfileattached,
              platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQFLATUN");
    const bool stopping = conv_links::zqistp();
    const bool pending = errmes.is_error();
    std::string name;
    // Set before any return, so the caller gets the answer whether or not a missing file counts as
    // an error.
    isfileattached = conv_links::unit_connected(thisunit, name);
    if (isfileattached || !erroriffail) return;
    const std::string number = std::to_string(thisunit);
    write_line((pending || stopping ? "[ZQFLATUN. %% There is no file connected to unit " :
                                      "[ %% There is no file connected to unit ") + number + "]");
    zqtun(thisunit);
    // The lines above are still printed, but a run already in error or stopping is not stopped a
    // second time and keeps its first message.
    if (pending || stopping) return;
    const bool fatal = platform::ftext::trim_right(typeerroriffail) == "fatal";
    stop("ZQFLATUN", "E-No file connected to unit", fatal ? termination::et_message : termination::et_internal, errmes);
}
