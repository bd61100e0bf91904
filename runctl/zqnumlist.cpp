/*
 * Reads a known count of numbers into evenly spaced elements of a caller's array. The entry
 * functions narrow down to zqinrdia, which checks the arguments, packs the array and its spacing
 * into a list_target and hands that to one of two readers. The "zq" reader goes line by line with
 * a list_reading that carries the running count k from line to line; a line is first tried in one
 * quick pass and otherwise taken word by word through zqctmrdi. A refused line either restarts the
 * list at k = 0 or ends the read. The "ft" reader gives the element addresses to the platform's
 * list reader.
 */
#include "runctl/zqnumlist.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "platform/fmt.h"
#include "platform/units.h"
#include "runctl/runctl_services.h"
#include "runctl/zqinput.h"
#include "runctl/zqrcon.h"

namespace {

using platform::ftext;
using termination::error_stop;

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// The line buffer of a list; positions past the limit must be blank.
constexpr std::size_t list_line_length = 510;
// Data must end by position 500; the ten positions behind it are kept in the buffer so that text
// running over the limit can be noticed there.
constexpr std::int32_t list_line_limit = 500;

std::string decimal(std::int64_t value) { return std::to_string(value); }

std::string with_commas(std::int64_t value)
{
    // Thirty characters are enough for a 64-bit value: 19 digits, 6 commas and a sign make 26.
    ftext text(30);
    std::int32_t length = 0;
    ftext ignored(1);
    zqpi8tc(value, true, text, length, ignored);
    return text.str();
}

// The text in before must end with the opening quote, since only the closing quote and the period
// are added here.
std::string quoted_message(std::string_view before, std::string_view inserted)
{
    return std::string(before) + std::string(inserted) + "\".";
}

}  // namespace

// ---- items -------------------------------------------------------------------

void zqctai(std::string_view chstr, bool& isint, std::int32_t& intval, ftext& errmes)
{
    zq_callinfo::scope guard("ZQCTAI");
    // The sign is taken off and the digits are left to zqctip, so "-12" is read as 12 and then
    // negated. A lone "-" is no integer and leaves intval and errmes untouched.
    if (!chstr.empty() && chstr[0] == '-') {
        isint = false;
        if (chstr.size() == 1) return;
        zqctip(chstr.substr(1), isint, intval, errmes);
        if (isint) intval = -intval;
        return;
    }
    zqctip(chstr, isint, intval, errmes);
}

namespace {

// Reads the value text as the element type; false with the refusal message.
bool read_value(std::string_view text, bool needsingle, bool needinteger, float& singlevalue, double& doublevalue,
                std::int32_t& intvalue, std::string& refusal, ftext& errmes)
{
    bool ok = false;
    // needinteger is looked at first, and with both flags false the value is read as a double.
    // Only the variable of the chosen type is handed to a converter, so the other two keep what
    // the caller put there.
    if (needinteger) {
        zqctai(text, ok, intvalue, errmes);
        if (!ok) refusal = quoted_message("Expecting an integer but found \"", text);
    } else if (needsingle) {
        zqchtr(text, ok, singlevalue, errmes);
        if (!ok) refusal = quoted_message("Expecting a single precision real number but found \"", text);
    } else {
        zqchtdbl(text, ok, doublevalue, errmes);
        if (!ok) refusal = quoted_message("Expecting a double precision real number but found \"", text);
    }
    return ok;
}

}  // namespace

// Splits the item at its first "*". Without a star the count is 1 and the whole text is the value;
// "4*1.5" gives number 4 and the value 1.5. isok stays false on the early returns, and errpos is
// set only for a refusal.
void zqctmrdi(std::string_view charst, bool needsingle, bool needinteger, bool& isok, std::int64_t& number,
              float& singlevalue, double& doublevalue, std::int32_t& intvalue, ftext& mes, std::int32_t& errpos,
              ftext& errmes)
{
    zq_callinfo::scope guard("ZQCTMRDI");
    isok = false;
    const auto last = charst.find_last_not_of(' ');
    // tend is the 1-based end of the text without its trailing blanks. It is at least 1, so an
    // item of blanks reaches the converter as one blank; the min below keeps an empty item in
    // range.
    const std::size_t tend = last == std::string_view::npos ? 1 : last + 1;
    const std::string_view used = charst.substr(0, std::min(tend, charst.size()));
    const std::size_t star = used.find('*');
    std::size_t value_start = 1;
    if (star == std::string_view::npos) {
        number = 1;
    } else if (star == 0) {
        mes = "Expecting a (positive) integer before the \"*\".";
        errpos = 1;
        return;
    } else if (star + 1 == tend) {
        // The star is the last character here, so the position reported is that of the star
        // itself: 2 for "4*".
        mes = "Expecting a real number after the \"*\".";
        errpos = static_cast<std::int32_t>(tend);
        return;
    } else {
        bool digits = false;
        zqcti8p(used.substr(0, star), digits, number, errmes);
        if (!digits) {
            mes = quoted_message("Expecting a (positive) integer before \"*\" but found \"", used.substr(0, star));
            errpos = 1;
            return;
        }
        // star counts from 0 and value_start from 1, so the character after the star is at star +
        // 2: in "4*1.5" star is 1 and the value starts at position 3.
        value_start = star + 2;
    }
    std::string refusal;
    isok = read_value(used.substr(value_start - 1), needsingle, needinteger, singlevalue, doublevalue, intvalue,
                      refusal, errmes);
    if (isok) return;
    mes = refusal;
    // The position is the start of the value, not the offending character inside it: "4*abc" gives
    // 3, and an item without a star gives 1.
    errpos = static_cast<std::int32_t>(value_start);
}

void zqctmr(std::string_view charst, bool& isok, std::int64_t& number, float& value, ftext& mes, std::int32_t& errpos,
            ftext& errmes)
{
    zq_callinfo::scope guard("ZQCTMR");
    // These two only fill the argument list; with needsingle true and needinteger false neither of
    // them is written.
    double doublevalue = 0.0;
    std::int32_t intvalue = 0;
    zqctmrdi(charst, true, false, isok, number, value, doublevalue, intvalue, mes, errpos, errmes);
}

// ---- the worker --------------------------------------------------------------

namespace {

enum class element_type { single, dbl, integer };

// The array in use and where value i of the list goes.
struct list_target {
    element_type type;
    std::span<float> singles;
    std::span<double> doubles;
    std::span<std::int32_t> ints;
    // st and jump are in elements counted from 1, while number is how many values the list must
    // supply.
    std::int64_t st;
    std::int64_t number;
    std::int64_t jump;

    void store(std::int64_t k, float s, double d, std::int32_t i) const
    {
        // k counts from 0 and the result is a 0-based index: with st 3 and jump 2, k = 1 gives
        // index 4. The tests below go by the size of the span, whereas entry_checks goes by the
        // dimension the caller states, so a place beyond the span is dropped without a message.
        const std::int64_t element = st + k * jump - 1;
        if (element < 0) return;
        const auto e = static_cast<std::size_t>(element);
        if (type == element_type::single && e < singles.size()) singles[e] = s;
        if (type == element_type::dbl && e < doubles.size()) doubles[e] = d;
        if (type == element_type::integer && e < ints.size()) ints[e] = i;
    }
};

std::string type_message(element_type type)
{
    switch (type) {
    case element_type::single: return "Expecting one or more single precision real numbers.";
    case element_type::dbl: return "Expecting one or more double precision real numbers.";
    default: return "Expecting one or more integers.";
    }
}

// One list being read in style "zq".
struct list_reading {
    std::int32_t readun;
    // Held by reference, so the target must outlive the reading.
    const list_target& target;
    bool isrec;
    // The line as read; line holds it in the list's buffer for the general reading.
    std::string text{};
    ftext line{list_line_length};
    // The line without its trailing blanks, where the words are looked for.
    std::string_view used{};
    // Values counted so far over all lines of the list, not just the current one. A repeat count
    // can take it past target.number, which end_of_line then refuses.
    std::int64_t k = 0;
    // Both ends are 1-based and inclusive, so a word of one character has the same start and end.
    std::int32_t word_start = 0;
    std::int32_t word_end = 0;
};

bool next_word(list_reading& r, std::int32_t from, ftext& errmes)
{
    bool found = false;
    std::int32_t tstart = 0;
    std::int32_t tend = 0;
    zqgnw2(r.used, from, true, ",", found, tstart, tend, errmes);
    // The bounds change only when a word is found. After the last word of a line they still point
    // at it, and too_many relies on that to place its marker.
    if (found) {
        r.word_start = tstart;
        r.word_end = tend;
    }
    return found;
}

std::string_view current_word(const list_reading& r)
{
    return r.line.sub(static_cast<std::size_t>(r.word_start), static_cast<std::size_t>(r.word_end));
}

// The line with a "?" at errpos under it (or the word alone for a long line
// from a file), then the message.
void write_report(const list_reading& r, std::int32_t errpos, const std::string& mes)
{
    // At least 1, so that the range 1 to last is not empty for a blank line.
    const std::int32_t last = static_cast<std::int32_t>(std::max<std::size_t>(r.line.len_trim(), 1));
    std::int32_t tab_code = 9;
    ftext ignored(1);
    runctl_services::zqbnf1("tab", tab_code, ignored);
    const char tab = static_cast<char>(tab_code);
    // Input from unit 0 is shown whole whatever its length. For a file the limits keep the line,
    // with its leading blank, within 80 columns and the marker line within 79.
    if (r.readun == 0 || (errpos <= 78 && last <= 79)) {
        std::string marker;
        // Tabs are copied into the marker, so the "?" lines up with the text above it whatever the
        // tab width is.
        for (std::int32_t i = 1; i < errpos; ++i) marker += r.line[static_cast<std::size_t>(i - 1)] == tab ? tab : ' ';
        write_t("\\\\n " + std::string(r.line.sub(1, static_cast<std::size_t>(last))));
        write_t(" " + marker + "?");
    } else {
        write_t("\\\\n " + std::string(current_word(r)));
        // The "?" goes under the last character of the word, and errpos is not used: a word at 5
        // to 9 gets 4 blanks before it.
        write_t(" " + std::string(static_cast<std::size_t>(r.word_end - r.word_start), ' ') + "?");
    }
    write_t(" " + mes);
}

void write_long_line_report(const list_reading& r)
{
    if (r.readun != 0) write_t("\\\\n (Reading real data from a text file.)");
    write_t(" %% Line is too long. Line length should not exceed " + decimal(list_line_limit) + ".");
    write_t(" Positions 1 to 70 in this line are \\\\n '" + std::string(ftext::trim_right(r.line.sub(1, 70))) + "'");
    // This stretch straddles the limit, so the user can see what stands on either side of position
    // 500.
    write_t(" Positions " + decimal(460) + " to " + decimal(510) + " in this line are \\\\n '" +
            std::string(ftext::trim_right(r.line.sub(460, 510))) + "'");
}

// What follows a refused list: true when the list is to be read again.
bool refused_list(const list_reading& r, bool& doneok, ftext& errmes)
{
    // Batch mode cannot ask again. The lines after the stop make the reading end as failed should
    // control come back from it.
    if (!r.isrec) {
        error_stop("ZQINRDIA", errmes.full(), termination::et_batch_input);
        doneok = false;
        return false;
    }
    if (r.readun != 0) {
        doneok = false;
        return false;
    }
    if (r.target.number == 1) write_t("\\\\n Please input the number again.");
    else write_t("\\\\n Please input the " + decimal(r.target.number) + " numbers again.");
    // The caller must set k back to 0 after this answer, because the whole list is asked for, not
    // just the refused line.
    return true;
}

// The outcome of one line of a list.
enum class line_outcome { more, complete, refused, failed };

// The marker stands under the last word found on the line, not under the first surplus value.
// Later lines have not been looked at, hence the "at least".
line_outcome too_many(const list_reading& r)
{
    write_report(r, r.word_end,
                 "Expecting " + with_commas(r.target.number) + " numbers but found (at least) " + with_commas(r.k) +
                     ".");
    return line_outcome::refused;
}

// A surplus is judged only once the line is used up. For a list of two, "1 2 3" is read to its end
// and refused with k = 3, although its first two values are already in the array.
line_outcome end_of_line(const list_reading& r)
{
    if (r.k == r.target.number) return line_outcome::complete;
    if (r.k > r.target.number) return too_many(r);
    return line_outcome::more;
}

// Reads the items of the line from the current word on.
line_outcome read_items(list_reading& r, ftext& errmes)
{
    const list_target& t = r.target;
    // Written only for a refused item, which ends the line.
    ftext mes(200);
    while (true) {
        bool isok = false;
        std::int64_t count = 0;
        float s = 0.0F;
        double d = 0.0;
        std::int32_t i = 0;
        std::int32_t errpos = 0;
        zqctmrdi(current_word(r), t.type == element_type::single, t.type == element_type::integer, isok, count, s, d,
                 i, mes, errpos, errmes);
        if (!isok) {
            // Both positions count from 1, so one is taken off: an error at 3 in a word that
            // starts at 7 is at 9 in the line.
            write_report(r, errpos + r.word_start - 1, type_message(t.type));
            return line_outcome::refused;
        }
        // number - k is zero or less once the list is full, so surplus items are still checked and
        // counted but not stored. With 5 wanted and k = 3, "4*1.5" stores two values and takes k
        // to 7.
        for (std::int64_t j = 0; j < std::min(count, t.number - r.k); ++j) t.store(r.k + j, s, d, i);
        // Repeat counts past any list's length are counted up to the largest
        // count, which is still more than the list takes.
        if (__builtin_add_overflow(r.k, count, &r.k)) r.k = std::numeric_limits<std::int64_t>::max();
        if (!next_word(r, r.word_end + 1, errmes)) return end_of_line(r);
        // One comma after an item is stepped over, and a comma at the end of the line is accepted.
        // A further comma before the next item is handed to zqctmrdi like any other word.
        if (current_word(r) == "," && !next_word(r, r.word_end + 1, errmes)) return end_of_line(r);
    }
}

char tab_character()
{
    // Looked up on the first call and kept for the rest of the run, since read_plain_line needs it
    // for each line it tries.
    static const char tab = [] {
        std::int32_t code = 9;
        ftext ignored(1);
        runctl_services::zqbnf1("tab", code, ignored);
        return static_cast<char>(code);
    }();
    return tab;
}

// A line of plain real numbers separated by blanks, tabs or single commas,
// read in one pass, each value as the item reader would give it. False, with
// nothing counted, for a line that needs the item reader: repeat counts, null
// values, other number forms, refusals, more values than the list wants.
bool read_plain_line(list_reading& r, line_outcome& outcome)
{
    const list_target& t = r.target;
    // Integers are left to the item reader. So are longer lines, because the check for text past
    // the limit is made in read_list_line after this pass.
    if (t.type == element_type::integer || r.text.size() > static_cast<std::size_t>(list_line_limit)) return false;
    const std::string_view s = r.text;
    const char tab = tab_character();
    std::size_t i = 0;
    const auto skip_blanks = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == tab)) ++i;
    };
    // Counted in a local, so that giving up leaves r.k as it was. Values stored by then do no
    // harm: the item reader starts over from the same k and puts its values in the same places.
    std::int64_t k = r.k;
    skip_blanks();
    while (i < s.size()) {
        // Tested only when more text follows, so blanks or one comma after the last wanted value
        // do not send the line to the item reader.
        if (k >= t.number) return false;
        // The number converted where it stands must end where its word ends.
        float single = 0.0F;
        double dbl = 0.0;
        const std::size_t end = i + (t.type == element_type::single
                                         ? platform::fmt::read_plain_real_front(s.substr(i), single)
                                         : platform::fmt::read_plain_real_front(s.substr(i), dbl));
        // Either no character was taken as a number, or the number breaks off inside its word, as
        // at the star of "4*1.5".
        if (end == i || (end < s.size() && s[end] != ' ' && s[end] != tab && s[end] != ',')) return false;
        i = end;
        // store picks the value that fits the type; the 0 for an integer is never used, as integer
        // lists were turned away above.
        t.store(k++, single, dbl, 0);
        skip_blanks();
        // At most one comma is passed over. A second one is then met where a number should start,
        // which hands the line to the item reader.
        if (i < s.size() && s[i] == ',') {
            ++i;
            skip_blanks();
        }
    }
    r.k = k;
    // k cannot be above number here, because the loop gives up before it would store a surplus
    // value.
    outcome = k == t.number ? line_outcome::complete : line_outcome::more;
    return true;
}

line_outcome read_list_line(list_reading& r, ftext& errmes)
{
    // A line that could not be read is not the same as a refused one: the list ends here without
    // being asked for again.
    if (!zqinc2_line(r.readun, r.isrec, r.text, errmes)) return line_outcome::failed;
    line_outcome plain = line_outcome::more;
    if (read_plain_line(r, plain)) return plain;
    // The word lookups and the reports work on r.line, so it must be filled before anything below.
    // Lines settled by the quick pass do without the copy.
    r.line = r.text;
    // Only text other than blanks in positions 501 to 510 makes the line too long; blank padding
    // passes.
    if (!ftext::trim_right(r.line.sub(list_line_limit + 1, list_line_length)).empty()) {
        write_long_line_report(r);
        return line_outcome::refused;
    }
    // A view into the buffer of line, so it has to be set again whenever line receives new text.
    r.used = ftext::trim_right(r.line.full());
    // A blank line holds no word and adds nothing; the list goes on with the next line.
    if (!next_word(r, 1, errmes)) return end_of_line(r);
    return read_items(r, errmes);
}

void read_zq_style(std::int32_t readun, const list_target& target, bool& doneok, ftext& errmes)
{
    list_reading r{readun, target, true};
    zqrec(r.isrec, errmes);
    r.k = 0;
    while (true) {
        // The comparison is for a list of zero numbers, which is complete before any line is read.
        // Longer lists learn of their end from read_list_line.
        const line_outcome outcome = r.k == target.number ? line_outcome::complete : read_list_line(r, errmes);
        if (outcome == line_outcome::complete) {
            doneok = true;
            return;
        }
        if (outcome == line_outcome::failed) {
            doneok = false;
            return;
        }
        if (outcome == line_outcome::refused) {
            if (!refused_list(r, doneok, errmes)) return;
            // Values from earlier lines are given up as well: a list refused on its third line has
            // to be entered again from the first value.
            r.k = 0;
        }
    }
}

// The places of the list's values in the array in use; a place outside the
// array reads into a scratch value.
struct free_form_places {
    // The entries may point at the scratch members of this same object, so it must not be copied
    // or moved while a reader uses them.
    std::vector<platform::fmt::target> places;
    float single_scratch = 0.0F;
    double double_scratch = 0.0;
    std::int32_t int_scratch = 0;

    explicit free_form_places(const list_target& t)
    {
        for (std::int64_t k = 0; k < t.number; ++k) {
            const std::int64_t element = t.st + k * t.jump - 1;
            // A negative element would turn into a huge unsigned index, so the one comparison with
            // the size covers both ends of the array.
            const auto e = static_cast<std::size_t>(element);
            if (t.type == element_type::single) places.emplace_back(e < t.singles.size() ? &t.singles[e] : &single_scratch);
            else if (t.type == element_type::dbl) places.emplace_back(e < t.doubles.size() ? &t.doubles[e] : &double_scratch);
            else places.emplace_back(e < t.ints.size() ? &t.ints[e] : &int_scratch);
        }
    }
};

// Style "ft": one free-form read of the whole list from a file unit.
void read_ft_style(std::int32_t readun, const list_target& target, bool& doneok)
{
    free_form_places values(target);
    platform::fmt::list_reader reader(values.places.data(), values.places.size());
    std::string record;
    // 1 means that the list still wants a record, and starting with it lets the loop read the
    // first one.
    int ios = 1;
    while (ios == 1 && !reader.complete()) {
        ios = platform::units::read_line(readun, record);
        if (ios == 0) ios = reader.take(record);
    }
    // ios can still be 1 with a complete reader, for example when the list needed no record at
    // all, and that counts as success.
    doneok = ios == 0 || (ios == 1 && reader.complete());
    if (ios == platform::units::ios_end_of_file)
        write_t("\\\\n  End of file reached unexpectedly while reading data from a text file.");
    else if (!doneok)
        write_t("\\\\n  There was an error reading data from a text file.");
}

void internal_stop(std::string_view text, ftext& errmes)
{
    termination::stop_with_text("ZQINRDIA", text, termination::et_internal, errmes);
}

// The checks at entry; false after a stop.
bool entry_checks(std::int32_t readun, std::string_view style, const std::array<bool, 3>& use,
                  const list_target& t, std::int64_t dim, ftext& errmes)
{
    // The type and dim were chosen as if exactly one flag were set, so this is tested before they
    // are used. internal_stop returns nothing; the comma operator supplies the false.
    if (std::count(use.begin(), use.end(), true) != 1) return internal_stop("E-Problem with logicals", errmes), false;
    const std::string_view s = ftext::trim_right(style);
    if (s == "ft" && readun == 0) return internal_stop("E-Bad terminal STYLE", errmes), false;
    if (s != "ft" && s != "zq") return internal_stop("E-Unexpected STYLE", errmes), false;
    if (t.st < 1 || t.number < 0 || t.jump < 1) return internal_stop("E-ST/NUMBER/JUMP problem", errmes), false;
    // The left side is the element of the last value: st 2, number 4 and jump 3 give 11. For
    // number 0 it is st - jump, so an empty list may start one past the end of the array.
    if (t.st + (t.number - 1) * t.jump <= dim) return true;
    const std::string name = t.type == element_type::single ? "DimSingleArray"
                             : t.type == element_type::dbl  ? "DimDoubleArray"
                                                            : "DimIntArray";
    write_t("ST=" + decimal(t.st) + ", NUMBER=" + decimal(t.number));
    write_t(name + "=" + decimal(dim) + ", JUMP=" + decimal(t.jump));
    internal_stop("E-" + name + " problem", errmes);
    return false;
}

}  // namespace

void zqinrdia(std::int32_t readun, std::string_view style, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<std::int32_t> intarray, std::int64_t st, std::int64_t number, std::int64_t jump,
              bool& doneok, ftext& errmes)
{
    zq_callinfo::scope guard("ZQINRDIA");
    doneok = false;
    // With no flag set this falls through to integer; entry_checks refuses that case before
    // anything is read.
    const element_type type = usesinglearray ? element_type::single
                              : usedoublearray ? element_type::dbl
                                               : element_type::integer;
    const list_target target{type, singlearray, doublearray, intarray, st, number, jump};
    const std::int64_t dim = usesinglearray ? dimsinglearray : usedoublearray ? dimdoublearray : dimintarray;
    if (!entry_checks(readun, style, {usesinglearray, usedoublearray, useintarray}, target, dim, errmes)) return;
    if (ftext::trim_right(style) == "ft") read_ft_style(readun, target, doneok);
    else read_zq_style(readun, target, doneok, errmes);
}

// ---- the entries -------------------------------------------------------------

void zqinrda(std::int32_t readun, std::string_view style, bool usesinglearray, std::int64_t dimsinglearray,
             std::span<float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
             std::span<double> doublearray, std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok,
             ftext& errmes)
{
    zq_callinfo::scope guard("ZQINRDA");
    // Fills the integer arguments with a dimension of 1; its use-flag is false, so nothing is
    // stored in it.
    std::array<std::int32_t, 1> unused{};
    zqinrdia(readun, style, usesinglearray, dimsinglearray, singlearray, usedoublearray, dimdoublearray,
             doublearray, false, 1, unused, st, number, jump, doneok, errmes);
    if (errmes.is_error()) error_stop("ZQINRDA", errmes.full(), termination::et_message);
}

void zqinra(std::int32_t readun, std::string_view style, std::int32_t dim, std::span<float> arr, std::int32_t st,
            std::int32_t number, std::int32_t jump, bool& doneok, ftext& errmes)
{
    zq_callinfo::scope guard("ZQINRA");
    std::array<double, 1> unused{};
    zqinrda(readun, style, true, dim, arr, false, 1, unused, st, number, jump, doneok, errmes);
}

// An error text that comes back in errmes is left for the caller to test; zqini2 adds the stop for
// it.
void zqini3(std::int32_t readun, std::string_view style, std::int64_t dim, std::span<std::int32_t> arr,
            std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok, ftext& errmes)
{
    zq_callinfo::scope guard("ZQINI3");
    std::array<float, 1> unused_single{};
    std::array<double, 1> unused_double{};
    zqinrdia(readun, style, false, 1, unused_single, false, 1, unused_double, true, dim, arr, st, number, jump,
             doneok, errmes);
}

void zqini2(std::int32_t readun, std::string_view style, std::int32_t dim, std::span<std::int32_t> arr,
            std::int32_t st, std::int32_t number, std::int32_t jump, bool& doneok, ftext& errmes)
{
    zq_callinfo::scope guard("ZQINI2");
    zqini3(readun, style, dim, arr, st, number, jump, doneok, errmes);
    if (errmes.is_error()) error_stop("ZQINI2", errmes.full(), termination::et_message);
}

void zqinia(std::int32_t dim, std::span<std::int32_t> arr, std::int32_t st, std::int32_t number, std::int32_t jump,
            ftext& errmes)
{
    zq_callinfo::scope guard("ZQINIA");
    bool doneok = false;
    zqini2(0, "zq", dim, arr, st, number, jump, doneok, errmes);
    if (doneok) return;
    // There is no doneok among the arguments, so a list that was not completed can only be
    // reported as an error here.
    errmes = "E-DONEOK problem";
    error_stop("ZQINIA", errmes.full(), termination::et_internal);
}
