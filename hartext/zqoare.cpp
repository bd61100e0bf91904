/*
 * Writes a run of array values, a fixed number to a line, to the terminal, a unit or both, with
 * optional row and column labels. Both entry points pack their arguments into a run_call, and
 * checked_run lets it through when exactly one array is selected. write_run then settles the
 * labels, checks the positions and chooses the destinations before it builds the first line. For
 * each line column_labels and values_line fill shared buffers, row_label adds to the first values
 * line, and the finished buffers go to each destination. The position in the column set is kept in
 * label_state and moves on line by line.
 */
#include "hartext/zqoare.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"
#include "hartext/text_format.h"
#include "hartext/zqptcs.h"
#include "platform/units.h"

namespace {

using platform::ftext;
namespace tf = text_format;

// The name in every stop, also for calls that came in through zqoare.
constexpr std::string_view routine = "ZQOARDIE";

// The order matters: positions_ok uses the value as an index into its list of array names.
enum class array_kind { single, dbl, integer };

// The arguments of one call, Addr being the type of the element addresses.
template <class Addr>
struct run_call {
    // Only the first letter counts: "t" terminal, "f" unit, "b" both, "u" the unit or, for unit 0,
    // the terminal.
    std::string_view act;
    std::int32_t unit;
    array_kind kind;
    // Only the span that kind selects is read; the other two may be empty, as zqoare leaves them.
    std::span<const float> singles;
    std::span<const double> doubles;
    std::span<const std::int32_t> ints;
    // The stated length of the array. A position must lie within this and within the span itself.
    std::int64_t dim;
    // start is 1-based and jump is the step from one value to the next; a negative jump walks
    // backwards.
    std::int64_t start, number, jump;
    bool addlab, usesei, begmat;
    std::string_view chrow, chcol;
    // setnor and setnoc are 1-based set numbers for the row and the column, 0 meaning no such
    // label; elnor is the row's element within its set.
    std::int32_t setnor, elnor, setnoc, mmnst;
    std::span<const char> stelst;
    // For each set, the 1-based place in stel of its first element.
    std::span<const Addr> elad;
    std::int64_t mmel;
    std::span<const ftext> stel;
};

// What the run's lines need to know of the sets, settled before the first line.
struct label_state {
    std::int64_t per_line = tf::values_per_line;
    bool knower = false;
    // True when labels show element names; otherwise they show element numbers.
    bool knowec = false;
    std::int64_t elskr = 0;
    // Added to the number of a value within its line, 1 upwards, to give its column element. It
    // starts at 0 for numbered labels and at the set's address less 1 for named ones, and
    // write_run raises it after each line.
    std::int64_t elskc = 0;
};

// The lines of a call. They are kept between calls, so that writing a row
// allocates nothing once the first rows have sized them.
struct line_buffers {
    std::string label;
    std::string values;
    std::string out;
};
line_buffers& buffers()
{
    // One set of strings for all calls. Clearing or reassigning a string keeps its storage, but
    // its text lasts only until the next line is built.
    static line_buffers b;
    return b;
}

void append_decimal(std::string& out, std::int64_t value)
{
    // The longest 8-byte integer takes 20 characters with its sign, so to_chars cannot run out of
    // room and its error code need not be looked at.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

std::string_view trimmed(std::string_view s) { return ftext::trim_right(s); }

void stop_on_io(int ios, std::string_view message, std::int32_t error_type, std::int32_t unit, ftext& errmes)
{
    // The message goes through errmes, so the caller finds it there and the stop receives it at
    // errmes's full length.
    errmes = message;
    termination::error_stop(routine, errmes.full(), error_type, ios, unit);
}

void write_terminal(std::string_view line) { text_fields::write_verbatim_t(trimmed(line)); }

// A unit line: one more leading blank than on the terminal.
void write_unit_line(std::int32_t unit, std::string_view line, bool notice, ftext& errmes)
{
    // line must not refer to this buffer, which is overwritten before line is appended; write_run
    // passes the label and values buffers.
    std::string& out = buffers().out;
    out.assign(1, ' ');
    out.append(line);
    text_fields::write_unit_record(routine, unit, out, notice, errmes);
}

template <class Addr>
bool to_terminal(const run_call<Addr>& c)
{
    // An empty act counts as a blank, which selects no destination.
    const char a = c.act.empty() ? ' ' : c.act[0];
    return a == 't' || a == 'b' || (a == 'u' && c.unit == 0);
}
template <class Addr>
bool to_unit(const run_call<Addr>& c)
{
    const char a = c.act.empty() ? ' ' : c.act[0];
    // "f" and "b" select the unit even when it is 0; write_run deals with that case.
    return a == 'f' || a == 'b' || (a == 'u' && c.unit != 0);
}

// The label settings of the call; false after a stop.
template <class Addr>
bool settle_labels(const run_call<Addr>& c, label_state& s, ftext& errmes)
{
    if (!c.addlab) return true;
    s.per_line = tf::values_per_labelled_line;
    // Both tables are indexed by set number, so the shorter one sets the limit.
    const std::size_t rows = std::min(c.stelst.size(), c.elad.size());
    // 0 is skipped as "no label"; any other number, a negative one included, has to pass the
    // check, which the indexing below relies on.
    for (const std::int32_t setno : {c.setnor, c.setnoc})
        if (setno != 0 && !text_fields::set_number_ok(routine, setno, c.mmnst, rows, errmes)) return false;
    if (!c.usesei) return true;
    s.knower = c.setnor >= 1 && c.stelst[static_cast<std::size_t>(c.setnor - 1)] == 'k';
    s.knowec = c.setnoc >= 1 && c.stelst[static_cast<std::size_t>(c.setnoc - 1)] == 'k';
    // Less 1 because element numbers start at 1: with a set address of 21, element 3 is found at
    // 20 + 3 = 23.
    if (s.knower) s.elskr = static_cast<std::int64_t>(c.elad[static_cast<std::size_t>(c.setnor - 1)]) - 1;
    if (s.knowec) s.elskc = static_cast<std::int64_t>(c.elad[static_cast<std::size_t>(c.setnoc - 1)]) - 1;
    return true;
}

// Every position read lies in the array; false after a stop.
template <class Addr>
bool positions_ok(const run_call<Addr>& c, ftext& errmes)
{
    std::int64_t span_to_last = 0;
    std::int64_t finish = 0;
    // number must be at least 1 here, which write_run sees to. Start 11, number 5 and jump -2 give
    // finish 3. The positions run steadily from start to finish, so checking these two ends covers
    // those between.
    bool overflow = __builtin_mul_overflow(c.number - 1, c.jump, &span_to_last);
    overflow = overflow || __builtin_add_overflow(c.start, span_to_last, &finish);
    // Only for the message: the overflow alone already fails the test below.
    if (overflow) finish = (c.jump < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    const std::size_t held = c.kind == array_kind::single ? c.singles.size()
                             : c.kind == array_kind::dbl  ? c.doubles.size()
                                                          : c.ints.size();
    // dim may be larger than the span really is, so the smaller of the two counts.
    const std::int64_t limit = std::min<std::int64_t>(c.dim, static_cast<std::int64_t>(held));
    if (!overflow && std::min(c.start, finish) >= 1 && std::max(c.start, finish) <= limit) return true;
    static constexpr std::array<std::string_view, 3> names{"SingleArray", "DoubleArray", "IntArray"};
    const std::string_view name = names[static_cast<std::size_t>(c.kind)];
    zq_output::zq_to_out_4("t", 0, "START=", m_str::str_from_int8(c.start), ", FINISH=", m_str::str_from_int8(finish));
    zq_output::zq_to_out_4("t", 0, "Dim", name, "=", m_str::str_from_int8(c.dim));
    text_fields::stop_with(routine, "E-Bounds problem, " + std::string(name) + " case", termination::et_internal,
                           errmes);
    return false;
}

// The column label line of the nhere values after offset elskc.
template <class Addr>
bool column_labels(const run_call<Addr>& c, const label_state& s, std::int64_t nhere, std::string& line,
                   ftext& errmes)
{
    line.clear();
    const bool nodim = trimmed(c.chcol).empty();
    if (s.knowec) {
        const std::size_t least = c.kind == array_kind::integer ? tf::integer_name_label_width
                                                                : tf::real_name_label_width;
        line.append(nodim ? "!   " : std::string(tf::column_label_prefix).append(c.chcol).append("="));
        for (std::int64_t j = 1; j <= nhere; ++j) {
            const ftext* e = text_fields::element_at(routine, s.elskc + j, c.mmel, c.stel, errmes);
            if (e == nullptr) return false;
            const std::string_view name = e->trimmed();
            // Pads to the least width and adds one blank. If that width were 10, a name of 4 would
            // take 11 columns; a name of 12 would take 13 and push the later labels to the right.
            line.append(name).append(std::max(name.size(), least) - name.size() + 1, ' ');
        }
    } else {
        const auto field = [] { return ftext(tf::number_label_width); };
        // Holds values_per_line entries, as does the table in values_line, so
        // values_per_labelled_line may not be larger. The initialisers are written out one by one
        // and have to follow a change of that constant.
        std::array<ftext, tf::values_per_line> labels{field(), field(), field(), field(), field()};
        std::array<platform::fmt::item, tf::values_per_line + 1> items{c.chcol, c.chcol, c.chcol, c.chcol,
                                                                         c.chcol, c.chcol};
        // With a dimension name, item 0 stays chcol and the labels follow it; without one they
        // start at item 0. The format is chosen to match, and the item count passed on leaves out
        // the unfilled rest.
        const std::size_t first = nodim ? 0 : 1;
        for (std::int64_t j = 1; j <= nhere; ++j) {
            const auto k = static_cast<std::size_t>(j - 1);
            std::string number;
            // If lines held 4 values, the first would be labelled 1 to 4 and the second 5 to 8,
            // elskc having moved on by 4.
            append_decimal(number, s.elskc + j);
            zqptcs("c", number, labels[k], errmes);
            items[first + k] = platform::fmt::item(labels[k]);
        }
        const auto& f = nodim ? tf::numbered_labels_nodim() : tf::numbered_labels();
        const int ios = f.write(line, items.data(), first + static_cast<std::size_t>(nhere));
        // The comma makes this return false after the stop call, which gives no value itself.
        if (ios != 0) return stop_on_io(ios, "E-Internal write error", termination::et_internal_write, 0, errmes), false;
    }
    if (line.size() > tf::written_line_length) line.resize(tf::written_line_length);
    return true;
}

// The values line of the nhere values from position st.
template <class Addr>
bool values_line(const run_call<Addr>& c, std::int64_t st, std::int64_t nhere, std::string& line, ftext& errmes)
{
    line.clear();
    // Turns the 1-based position of value j, counted from 0 in this line, into an index.
    // positions_ok has already checked the whole run.
    const auto at = [&](std::int64_t j) { return static_cast<std::size_t>(st + j * c.jump - 1); };
    if (c.kind == array_kind::integer) {
        for (std::int64_t j = 0; j < nhere; ++j) {
            // Integers get a fixed gap but no fixed width, so the length of the line depends on
            // the digits; row_label allows for that.
            line.append(tf::integer_gap, ' ');
            append_decimal(line, c.ints[at(j)]);
        }
        return true;
    }
    std::array<platform::fmt::item, tf::values_per_line> items{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (std::int64_t j = 0; j < nhere; ++j) {
        const auto k = static_cast<std::size_t>(j);
        // Each kind keeps its own precision and is written with its own format, chosen below.
        if (c.kind == array_kind::single) items[k] = platform::fmt::item(c.singles[at(j)]);
        else items[k] = platform::fmt::item(c.doubles[at(j)]);
    }
    const auto& f = c.kind == array_kind::single ? tf::real4_values() : tf::real8_values();
    const int ios = f.write(line, items.data(), static_cast<std::size_t>(nhere));
    if (ios != 0) return stop_on_io(ios, "E-Internal write error", termination::et_internal_write, 0, errmes), false;
    return true;
}

// The row label after the values of the first line.
template <class Addr>
bool row_label(const run_call<Addr>& c, const label_state& s, std::int64_t nhere, std::string& line, ftext& errmes)
{
    // The 1-based column where the label begins. For reals it follows from the field widths, so it
    // depends only on the number of values; for integers it follows from the line itself. An
    // integer line of 20 characters gives 22: one blank is added and the label starts after it.
    const std::size_t n0 = c.kind == array_kind::single ? (tf::real4_field_width + 1) * static_cast<std::size_t>(nhere)
                           : c.kind == array_kind::dbl  ? (tf::real8_field_width + 1) * static_cast<std::size_t>(nhere)
                                                        : line.size() + 2;
    line.resize(n0 - 1, ' ');
    line.append(tf::row_label_prefix).append(c.chrow).append("=");
    if (!s.knower) {
        append_decimal(line, c.elnor);
        return true;
    }
    const ftext* e = text_fields::element_at(routine, s.elskr + c.elnor, c.mmel, c.stel, errmes);
    if (e == nullptr) return false;
    // Only a name is fitted to the line limit; an element number is appended whole.
    if (line.size() + e->len_trim() <= tf::written_line_length) {
        line.append(e->trimmed());
        return true;
    }
    // The room left on the line, held at 0 when the prefix already reaches the limit, since the
    // unsigned difference would otherwise wrap to a huge length. With a limit of 80 and 75
    // characters used, the name gets 5.
    ftext rest(tf::written_line_length > line.size() ? tf::written_line_length - line.size() : 0);
    zqptcs("l", e->full(), rest, errmes);
    line.append(rest.full());
    return true;
}

template <class Addr>
void write_run(const run_call<Addr>& c, ftext& errmes)
{
    label_state s;
    // Comes before the test for an empty run, so a wrong set number stops the call even when there
    // are no values.
    if (!settle_labels(c, s, errmes)) return;
    // An empty run writes nothing; the position check and the line count below both need at least
    // one value.
    if (c.number <= 0) return;
    if (!positions_ok(c, errmes)) return;
    const bool terminal = to_terminal(c);
    const bool unit = to_unit(c);
    // With no destination recognised, act and unit are passed on as they came with an empty text,
    // and no values are written.
    if (!terminal && !unit) return zq_output::zq_to_out_1(c.act, c.unit, m_str::str(""));
    // Unit 0 with "f" or "b" takes the same way out, before anything has gone to the terminal.
    if (unit && c.unit == 0) return zq_output::zq_to_out_1(c.act, c.unit, m_str::str(""));
    line_buffers& b = buffers();
    const std::int64_t per_line = s.per_line;
    // Rounds up: 12 values at 5 to a line make 11 / 5 + 1 = 3 lines, the last with 12 - 10 = 2; 10
    // values make 2 full lines.
    const std::int64_t ntimes = (c.number - 1) / per_line + 1;
    // A run that fits on one line gets column labels only when begmat asks for them.
    const bool labels = c.addlab && c.setnoc >= 1 && (c.number > per_line || c.begmat);
    for (std::int64_t i = 1; i <= ntimes; ++i) {
        const std::int64_t nhere = i < ntimes ? per_line : c.number - per_line * (ntimes - 1);
        // From start 3 with jump 2 and 5 values to a line, the first line takes positions 3 to 11
        // and the second begins at 13.
        const std::int64_t st = c.start + (i - 1) * per_line * c.jump;
        if (labels && !column_labels(c, s, nhere, b.label, errmes)) return;
        if (!values_line(c, st, nhere, b.values, errmes)) return;
        // Has to follow values_line, which clears the buffer that the label is added to. Later
        // lines of the run carry no row label.
        if (i == 1 && c.addlab && c.setnor >= 1 && !row_label(c, s, nhere, b.values, errmes)) return;
        if (terminal) {
            // One empty line sets the first label line apart from what was written before.
            if (labels && i == 1) write_terminal("");
            if (labels) write_terminal(b.label);
            write_terminal(b.values);
        }
        if (unit) {
            if (labels && i == 1) write_unit_line(c.unit, "", !terminal, errmes);
            if (labels) write_unit_line(c.unit, b.label, !terminal, errmes);
            write_unit_line(c.unit, b.values, !terminal, errmes);
        }
        // Only after the label line has used the old offset; the next line then continues with the
        // following elements.
        s.elskc += per_line;
    }
}

template <class Addr>
void checked_run(const run_call<Addr>& c, bool usesinglearray, bool usedoublearray, bool useintarray, ftext& errmes)
{
    // Exactly one array may be selected; with none or several the kind worked out by the caller
    // would not be meaningful.
    if (static_cast<int>(usesinglearray) + static_cast<int>(usedoublearray) + static_cast<int>(useintarray) != 1)
        return text_fields::stop_with(routine, "E-Problem with logicals", termination::et_internal, errmes);
    write_run(c, errmes);
}

array_kind kind_of(bool usesinglearray, bool usedoublearray)
{
    // With no flag set this gives integer, and with several the first in this order; checked_run
    // stops both cases before an array is read.
    return usesinglearray ? array_kind::single : usedoublearray ? array_kind::dbl : array_kind::integer;
}

}  // namespace

void zqoardie(std::string_view act, std::int32_t unit, const oare_arrays& arrays, std::int64_t start,
              std::int64_t number, std::int64_t jump, const oare_labels& labels, const oare_sets<std::int64_t>& sets,
              ftext& errmes)
{
    const zq_callinfo::scope trace(routine);
    const array_kind kind = kind_of(arrays.usesinglearray, arrays.usedoublearray);
    const std::int64_t dim = kind == array_kind::single ? arrays.dimsinglearray
                             : kind == array_kind::dbl  ? arrays.dimdoublearray
                                                        : arrays.dimintarray;
    // Filled by position, so the order must follow the fields of run_call. Neighbours of the same
    // type, such as start, number and jump, could change places without an error from the
    // compiler.
    const run_call<std::int64_t> c{act,           unit,          kind,          arrays.singlearray,
                                   arrays.doublearray, arrays.intarray, dim,    start,
                                   number,        jump,          labels.addlab, labels.usesei,
                                   labels.begmat, labels.chrow,  labels.chcol,  labels.setnor,
                                   labels.elnor,  labels.setnoc, sets.mmnst,    sets.stelst,
                                   sets.elad,     sets.mmel,     sets.stel};
    checked_run(c, arrays.usesinglearray, arrays.usedoublearray, arrays.useintarray, errmes);
}

void zqoare(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const float> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, const oare_labels& labels,
            const oare_sets<std::int32_t>& sets, ftext& errmes)
{
    const zq_callinfo::scope trace("ZQOARE");
    // Opened here as well, so the call trace shows the same inner routine as a direct call to
    // zqoardie, the name that the stops use.
    const zq_callinfo::scope inner(routine);
    // The element addresses are read where they stand, in their own width.
    const run_call<std::int32_t> c{act,           unit,          array_kind::single, array,
                                   {},            {},            dim,           start,
                                   number,        jump,          labels.addlab, labels.usesei,
                                   labels.begmat, labels.chrow,  labels.chcol,  labels.setnor,
                                   labels.elnor,  labels.setnoc, sets.mmnst,    sets.stelst,
                                   sets.elad,     sets.mmel,     sets.stel};
    checked_run(c, true, false, false, errmes);
}
