/*
 * Reads a list of integers such as "1 - 4, 7 9" from one or more lines of text into an array, and
 * explains mistakes to the user. Each call of clcmp2 builds a list_line for its line, and a
 * three-state parser treats the words one by one. A number is held back until the next word shows
 * whether it stands alone or begins a range; add_one and add_range then store it. The parser state
 * lives in a file-wide variable between calls, so a list must be started with action "s" or "w",
 * and lines of two lists must not be mixed.
 */
#include "solution/choice/clcmp.h"

#include <charconv>
#include <limits>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "hartext/text_fields.h"

namespace {

using platform::ftext;

// The parser state that a list carries from line to line.
struct parser_state {
    int state = 1;         // 1 before a number, 2 after one, 3 after "M -"
    // Lets a comma follow a range. The comma after a single number is taken in state 2 and does
    // not use this flag.
    bool comma_ok = false;  // set when a range is completed
    // The last number read but not yet stored; a "-" after it turns it into the start of a range.
    std::int32_t int1 = 0;
    std::int32_t int2 = 0;
};

// Shared by all calls: starting a second list discards what an unfinished first one had pending.
parser_state saved;

constexpr std::int64_t int32_max = std::numeric_limits<std::int32_t>::max();

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

void stop_internal(std::string_view routine, std::string_view message, ftext& errmes)
{
    text_fields::stop_with(routine, message, termination::et_internal, errmes);
}

// The adding routines test positions against dcomp only, so the array must really be that long
// before they write to it.
void check_array(std::string_view routine, std::int32_t dcomp, std::span<std::int32_t> comp, ftext& errmes)
{
    if (dcomp > 0 && comp.size() < static_cast<std::size_t>(dcomp)) stop_internal(routine, "E-COMP shorter than DCOMP", errmes);
}

// incpar for a test value that may pass the largest 4-byte integer.
void require_room(std::int64_t needed, std::int32_t dcomp, std::string_view dname, ftext& errmes)
{
    // The 4-byte incpar can take the value up to 2147483647; a need of, say, 3000000000 gets the
    // same kind of message written here, followed by a stop.
    if (needed <= int32_max) {
        incpar(static_cast<std::int32_t>(needed), dcomp, dname, errmes);
        return;
    }
    write_t("\\\\n (Parameter problem with '" + std::string(ftext::trim_right(dname)) + "'.)\\\\n (Current value is " +
            std::to_string(dcomp) + " but should be at least " + std::to_string(needed) + ".)\\\\n");
    termination::error_stop("INCPAR", "E-Parameter value problem", termination::et_internal);
}

// Stores one number behind those already there. With skip 10 and nsofar 2 it becomes the third
// number, at position 13, index 12. The outcome is in ernum: 0 done, 1 duplicate with the number
// in erval, 3 no room with the needed position in erval. The count nsofar goes up in all three
// cases, and a duplicate is stored before it is reported.
void add_one(std::int32_t dcomp, std::span<std::int32_t> comp, std::int32_t skip, std::int32_t number,
             std::int32_t& nsofar, bool& isinc, std::int32_t& ernum, std::int64_t& erval, bool find_duplicates)
{
    ernum = 0;
    erval = 0;
    ++nsofar;
    const std::int64_t position = std::int64_t{nsofar} + skip;
    if (position > dcomp) {
        ernum = 3;
        erval = position;
        return;
    }
    const auto at = static_cast<std::size_t>(position - 1);
    comp[at] = number;
    if (nsofar == 1) return;
    // While the list is strictly increasing, a number above its predecessor cannot be a duplicate,
    // so the scan is saved. An equal or smaller one clears isinc for the rest of the list, and
    // from then on each number is compared with all earlier ones if duplicates matter.
    if (isinc && comp[at - 1] < number) return;
    isinc = false;
    if (!find_duplicates) return;
    for (std::size_t k = static_cast<std::size_t>(skip); k < at; ++k) {
        if (comp[k] == number) {
            ernum = 1;
            erval = number;
            return;
        }
    }
}

// Stores int1 to int2 as single numbers, with the same codes as add_one plus 2 for a reversed
// range such as 5 - 3. Room is checked for the whole range beforehand, so unlike add_one it leaves
// nsofar and the array untouched when it reports 2 or 3.
void add_range(std::int32_t dcomp, std::span<std::int32_t> comp, std::int32_t skip, std::int32_t int1,
               std::int32_t int2, std::int32_t& nsofar, bool& isinc, std::int32_t& ernum, std::int64_t& erval,
               bool find_duplicates)
{
    ernum = 0;
    erval = 0;
    if (int1 > int2) {
        ernum = 2;
        return;
    }
    // Computed in 8 bytes because 0 - 2147483647 already holds 2147483648 numbers, one more than 4
    // bytes can show.
    const std::int64_t count = std::int64_t{int2} - int1 + 1;
    const std::int64_t last = std::int64_t{nsofar} + count + skip;
    if (last > dcomp) {
        ernum = 3;
        erval = last;
        return;
    }
    const auto first = static_cast<std::size_t>(std::int64_t{nsofar} + skip);
    std::size_t at = first;
    // The counter is 8 bytes wide so that a range ending at 2147483647 can step past its end and
    // stop.
    for (std::int64_t value = int1; value <= int2; ++value) comp[at++] = static_cast<std::int32_t>(value);
    const bool was_empty = nsofar == 0;
    nsofar += static_cast<std::int32_t>(count);
    // A range increases by itself, so comparing its start with the number before it is enough.
    // Testing was_empty first keeps comp[first - 1] from being read when no number of this list
    // precedes it.
    if (was_empty || (isinc && int1 > comp[first - 1])) return;
    isinc = false;
    if (!find_duplicates) return;
    // Only the numbers before the range are scanned. The first one inside it is reported: after 5,
    // 2 the range 1 - 9 gives 5.
    for (std::size_t k = static_cast<std::size_t>(skip); k < first; ++k) {
        if (comp[k] >= int1 && comp[k] <= int2) {
            ernum = 1;
            erval = comp[k];
            return;
        }
    }
}

// One call of clcmp2: its arguments and the words of its line.
class list_line {
public:
    struct args {
        std::string_view action;
        std::string_view line;
        bool knvcsz;
        std::string_view vcname;
        std::int32_t vcsize;
        std::int32_t dcomp;
        std::string_view dname;
        std::span<std::int32_t> comp;
        std::int32_t skip;
        std::int32_t ntot;
        std::int32_t& nsofar;
        bool& ok;
        bool& isinc;
        bool& fndend;
        std::int32_t& endpos;
        bool endni;
        bool endsco;
        bool dupok;
        ftext& errmes;
    };

    explicit list_line(const args& a) : a_(a) {}

    void run();

private:
    enum class mistake { by_state, duplicate, reversed };

    bool next_word();
    bool word_is(std::string_view w) const { return word_ == w; }
    bool word_number(std::int32_t& value);
    // Each returns false when the list stops here (an error or its end).
    bool treat_word();
    bool added(std::int32_t ernum, std::int64_t erval);
    void end_processing();
    void count_message();
    void explain(mistake kind, std::int64_t value = 0);
    void no_room(std::int64_t erval);

    args a_;
    // A reference, so changes outlive this object and the next line continues from them.
    parser_state& s_ = saved;
    std::int32_t pos_ = 1;          // where the next word is looked for
    std::int32_t word_start_ = 0;  // first position of the last word read
    std::string_view word_;
    bool ended_ = false;           // the end of the list was met in this line
};

// Positions count from 1 and include both ends: a word from 3 to 5 is substr(2, 3), and the next
// search starts at 6. The word is a view into the line and not a copy.
bool list_line::next_word()
{
    bool found = false;
    std::int32_t tstart = 0;
    std::int32_t tend = 0;
    zqgnw2(a_.line, pos_, true, "-,;", found, tstart, tend, a_.errmes);
    if (!found) return false;
    word_start_ = tstart;
    word_ = a_.line.substr(static_cast<std::size_t>(tstart - 1), static_cast<std::size_t>(tend - tstart + 1));
    pos_ = tend + 1;
    return true;
}

// A word of digits only whose value fits in 4 bytes (no sign; "0" counts).
bool list_line::word_number(std::int32_t& value)
{
    // The digit test refuses signs. Overflow is caught twice: 2147483648 fails the comparison with
    // the 4-byte limit, and a run of 25 nines already fails in from_chars. A refused word counts
    // as a non-integer, which ends the list or is a mistake, depending on endni.
    if (word_.empty() || word_.find_first_not_of("0123456789") != std::string_view::npos) return false;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(word_.data(), word_.data() + word_.size(), v);
    if (ec != std::errc() || v > static_cast<std::uint64_t>(int32_max)) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

void list_line::run()
{
    while (true) {
        // Running out of words ends the line, not necessarily the list; end_processing tells the
        // two apart by the action.
        if (!next_word()) return end_processing();
        if (a_.endsco && word_is(";")) {
            // A range still waiting for its second number cannot end here. A single pending number
            // can, and end_processing stores it.
            if (s_.state == 3) return explain(mistake::by_state);
            a_.fndend = true;
            // The position after the ";", where the caller can go on reading.
            a_.endpos = pos_;
            return end_processing();
        }
        if (!treat_word()) return;
        if (ended_) return end_processing();
    }
}

// Treats the current word by the state; a word that follows a number is
// treated again in state 1 after the number is added.
bool list_line::treat_word()
{
    std::int32_t value = 0;
    // In "4 7" the 7 shows that 4 stands alone: 4 is stored, the state returns to 1, and the same
    // word 7 falls through to become the new pending number. In "4 - 7" the "-" leads to state 3
    // instead, and the 7 completes the range.
    if (s_.state == 2) {
        if (word_is("-")) {
            s_.state = 3;
            return true;
        }
        std::int32_t ernum = 0;
        std::int64_t erval = 0;
        add_one(a_.dcomp, a_.comp, a_.skip, s_.int1, a_.nsofar, a_.isinc, ernum, erval, !a_.dupok);
        s_.state = 1;
        if (!added(ernum, erval)) return false;
        if (word_is(",")) return true;
    }
    if (s_.state == 1 && word_is(",")) {
        if (!s_.comma_ok) {
            explain(mistake::by_state);
            return false;
        }
        s_.comma_ok = false;
        return true;
    }
    if (!word_number(value)) {
        // With endni a non-integer closes the list, and endpos points at the word itself so that
        // the caller can read it again. After an unfinished "M -" the state is still 3, and
        // end_processing reports that as a mistake.
        if (!a_.endni) {
            explain(mistake::by_state);
            return false;
        }
        a_.fndend = true;
        a_.endpos = word_start_;
        ended_ = true;
        return true;
    }
    if (s_.state == 1) {
        s_.int1 = value;
        s_.state = 2;
        return true;
    }
    // Only state 3 gets this far, so the number is the upper end of the range that int1 began.
    s_.int2 = value;
    std::int32_t ernum = 0;
    std::int64_t erval = 0;
    add_range(a_.dcomp, a_.comp, a_.skip, s_.int1, s_.int2, a_.nsofar, a_.isinc, ernum, erval, !a_.dupok);
    s_.state = 1;
    s_.comma_ok = true;
    return added(ernum, erval);
}

// The tests after an addition; false when the list stops with an error.
bool list_line::added(std::int32_t ernum, std::int64_t erval)
{
    if (ernum == 3) {
        no_room(erval);  // stops the run
        return false;
    }
    if (ernum == 1 && !a_.dupok) {
        explain(mistake::duplicate, erval);
        return false;
    }
    if (ernum == 2) {
        explain(mistake::reversed);
        return false;
    }
    return true;
}

// Runs when the line is used up or the end of the list was met, and decides whether the list is
// complete. Only then is the pending number stored and the total checked.
void list_line::end_processing()
{
    bool too_many = false;
    if (a_.ntot > 0) {
        if (a_.nsofar > a_.ntot) {
            too_many = true;
        } else if (a_.nsofar == a_.ntot && s_.state != 1) {
            // All ntot numbers are stored and one more is pending or a range is open, so the
            // message counts one extra: with ntot 3 it says that 4 were found.
            a_.nsofar = a_.ntot + 1;
            too_many = true;
        } else if (a_.nsofar == a_.ntot - 1 && s_.state == 2) {
            // The pending number is the last one wanted: with ntot 3, two stored and one held back
            // complete the list even under action "s" or "c".
            a_.fndend = true;
        }
        if (too_many) a_.fndend = true;
    }
    // With "s" or "c" and no end found, the state is left as it is for the next line: "3 -"
    // followed by a line "7" gives 3 to 7.
    if (a_.action != "e" && a_.action != "w" && !a_.fndend) return;
    if (too_many) return count_message();
    if (s_.state == 2) {
        std::int32_t ernum = 0;
        std::int64_t erval = 0;
        add_one(a_.dcomp, a_.comp, a_.skip, s_.int1, a_.nsofar, a_.isinc, ernum, erval, !a_.dupok);
        s_.state = 1;
        if (!added(ernum, erval)) return;
    }
    if (s_.state == 3) return explain(mistake::by_state);
    // What remains here is a list that has ended with too few numbers, since too many was dealt
    // with above.
    if (a_.ntot > 0 && a_.nsofar != a_.ntot) count_message();
}

void list_line::count_message()
{
    zq_output::zq_to_out_5("t", 0, "\\\\n Expected ", m_str::str_from_int(a_.ntot), " integers but found ",
                           m_str::str_from_int(a_.nsofar), ".");
    a_.ok = false;
}

// The three lines that explain a mistake: the line, a "?" under the first
// character of the offending word (tabs kept so that it lines up), the reason.
void list_line::explain(mistake kind, std::int64_t value)
{
    a_.ok = false;
    write_t(std::string(ftext::trim_right(a_.line)));
    // When no word was read in this line the mark goes under its first character. When the line
    // ends after "M -" it goes under the "-", the last word read.
    const std::size_t at = word_start_ >= 1 ? static_cast<std::size_t>(word_start_ - 1) : 0;
    std::string marker(at + 1, ' ');
    for (std::size_t i = 0; i < at && i < a_.line.size(); ++i)
        if (a_.line[i] == '\t') marker[i] = '\t';
    marker[at] = '?';
    write_t(marker);
    if (kind == mistake::duplicate) return write_t(" Number " + std::to_string(value) + " is duplicated.");
    if (kind == mistake::reversed)
        return write_t(" Input of the form M - N is only accepted if M is less than or equal to N.");
    // For a mistake by state the wording follows what the parser would have accepted next, so the
    // state must not be changed before this point.
    if (s_.state == 2) return write_t(" Expecting ',', '-' or an integer.");
    if (s_.state == 1 && s_.comma_ok) return write_t(" Expecting ',' or an integer.");
    write_t(" Expecting an integer.");
}

// Separates two reasons for a full array: the user named more components than a variable of known
// size has, or the array itself is too small. The adding routines report 3 only for a position
// beyond dcomp, so the last line merely guards that agreement.
void list_line::no_room(std::int64_t erval)
{
    if (a_.knvcsz && erval > a_.vcsize) {
        zq_output::zq_to_out_5("t", 0, "\\\\n You have specified at least ", m_str::str_from_int8(erval),
                               " components of\\\\n variable '" + std::string(ftext::trim_right(a_.vcname)) +
                                   "' but this only has ",
                               m_str::str_from_int(a_.vcsize), " components.");
        text_fields::stop_with("CLCMP2", "E-Too many components specified", termination::et_message, a_.errmes);
        return;
    }
    if (a_.dcomp < erval) return require_room(erval, a_.dcomp, a_.dname, a_.errmes);
    stop_internal("CLCMP2", "E-Expect ERVAL > DCOMP", a_.errmes);
}

}  // namespace

void clcmp2(std::string_view action, std::string_view line, bool knvcsz, std::string_view vcname,
            std::int32_t vcsize, const list_target& to, const list_ending& ending, const list_progress& at,
            platform::ftext& errmes)
{
    static constexpr std::string_view name = "CLCMP2";
    const zq_callinfo::scope trace(name);
    const std::int32_t dcomp = to.comp.capacity();
    const std::string_view dname = to.comp.name();
    const std::span<std::int32_t> comp = to.comp.values();
    const std::int32_t skip = to.skip;
    const std::int32_t ntot = to.ntot;
    const std::string_view act = ftext::trim_right(action);
    if (act != "s" && act != "c" && act != "e" && act != "w") return stop_internal(name, "E-Unexpected ACTION", errmes);
    // Exactly one way of ending must be chosen: a known count, the first non-integer, or a
    // semicolon. Two at once, or none, would leave the end of the list undefined.
    if ((ntot > 0 ? 1 : 0) + (ending.endni ? 1 : 0) + (ending.endsco ? 1 : 0) != 1)
        return stop_internal(name, "E-NTOT,ENDNI,ENDSCO problem", errmes);
    check_array(name, dcomp, comp, errmes);
    // Only "s" and "w" begin a list. For "c" and "e" the caller must bring back nsofar, isinc and
    // the array as the previous call left them, because they continue together with the saved
    // state.
    if (act == "s" || act == "w") {
        saved = parser_state{};
        at.nsofar = 0;
        at.isinc = true;
        tstlei(0, skip, "E 1 110", errmes);
        tstlei(skip, dcomp, "E 1 120", errmes);
        // A known count lets a short array be found before any number is read.
        if (ntot > 0) require_room(std::int64_t{ntot} + skip, dcomp, dname, errmes);
    }
    // Reset for every line, so the caller has to look at both after each call. The position endpos
    // is not reset; it is set only when a semicolon or a non-integer ends the list.
    at.ok = true;
    at.fndend = false;
    list_line({act, line, knvcsz, vcname, vcsize, dcomp, dname, comp, skip, ntot, at.nsofar, at.ok, at.isinc,
               at.fndend, at.endpos, ending.endni, ending.endsco, ending.dupok, errmes})
        .run();
}

void clcmp(std::string_view action, std::string_view line, const list_target& to, const list_ending& ending,
           const list_progress& at, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("CLCMP");
    // No variable size is known here, so a full array is reported as a matter of its dimension and
    // not of the user's list.
    clcmp2(action, line, false, " ", 0, to, ending, at, errmes);
}

// Adds one number outside the parser, always looking for duplicates. It prints nothing about them:
// the caller must test ernum, and on 1 or 3 nsofar has already gone up.
void pone(std::int32_t dcomp, std::string_view, std::span<std::int32_t> comp, std::int32_t skip,
          std::int32_t number, std::int32_t& nsofar, bool& isinc, std::int32_t& ernum, std::int64_t& erval,
          platform::ftext& errmes)
{
    check_array("PONE", dcomp, comp, errmes);
    add_one(dcomp, comp, skip, number, nsofar, isinc, ernum, erval, true);
}

// The counterpart for a range. Here nsofar changes only if the range was stored, which includes
// the duplicate case, where ernum is 1.
void prange(std::int32_t dcomp, std::string_view, std::span<std::int32_t> comp, std::int32_t skip,
            std::int32_t int1, std::int32_t int2, std::int32_t& nsofar, bool& isinc, std::int32_t& ernum,
            std::int64_t& erval, platform::ftext& errmes)
{
    check_array("PRANGE", dcomp, comp, errmes);
    add_range(dcomp, comp, skip, int1, int2, nsofar, isinc, ernum, erval, true);
}
