/*
 * Moves one real array of up to seven dimensions between memory and a text unit, with vect as the
 * store that both directions pass through. rwr7txs gathers the arguments into a transfer, checks
 * the sizes, and has txphmd settle the shaped sizes and the order before the room is checked. A
 * read then fills vect and, in array mode, copies it to the slice of arr; a write goes the other
 * way and puts vect out as matrices over the first two shaped dimensions. The writers share the
 * label state in transfer, so settle_labels must run before them, and for_matrices updates meln
 * for each matrix.
 */
#include "hartext/rwr7txs.h"

#include <algorithm>
#include <array>
#include <span>
#include <limits>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "files/zq_binary.h"
#include "files/zq_unit_table.h"
#include "hartext/r7rvtx.h"
#include "hartext/rprwhsv3.h"
#include "hartext/sheet_fields.h"
#include "hartext/text_fields.h"
#include "hartext/text_format.h"
#include "hartext/txphmd.h"
#include "hartext/txsmhd.h"
#include "hartext/zqcxsz.h"
#include "hartext/zqoare.h"
#include "platform/units.h"
#include "runctl/zqprompt.h"

namespace {

using platform::ftext;
namespace tf = text_format;

constexpr std::string_view routine = "RWR7TXS";

// The arguments and working state of one call.
struct transfer {
    // Arguments.
    std::int32_t actun;
    // True when the values are a slice of arr. Otherwise they are a run of vect and arr is left
    // alone, yet settle_labels still reads s.
    bool array_mode;
    bool fixdim;
    std::int32_t csdim;
    std::array<std::int32_t, 7> d;
    std::span<float> arr;
    std::array<std::int32_t, 7> s;
    // The capacity the caller states; room_ok takes the smaller of this and the real length of
    // vect.
    std::int32_t dvect;
    std::string_view dvname;
    std::span<float> vect;
    // Counted from 1, so the first value lies at vect[vectst - 1].
    std::int32_t vectst;
    std::string order;                  // dftopt without trailing blanks
    char datsep;
    bool solnfl;
    std::int32_t mcprow;
    bool usesei;
    std::string_view csname;
    std::array<std::int32_t, 7> stn_given;
    std::array<std::int32_t, 7> eln_given;
    // sets and errmes refer to the caller's objects, so a transfer must not outlive the call that
    // built it.
    const smhd_sets& sets;
    ftext& errmes;

    // Working state.
    bool ssel = false;                  // spreadsheet with element names
    bool ssnel = false;                 // spreadsheet without labels
    std::string setsep = ",";
    bool addlab = false;
    // Sizes of the original dimensions in slots 0 to 6; the slots after them are filled with 1.
    std::array<std::int32_t, 15> orsz{};
    // Start positions, indexed by the original dimension number from 1. Slot 0 holds 1 and serves
    // shaped dimensions that have no original one.
    std::array<std::int32_t, 16> orst{};
    // The shaped sizes. The first two span a matrix, and dimensions 3 to 7 number the matrices.
    std::array<std::int32_t, 15> rqsz{};
    // For each shaped dimension, the number of the original dimension it shows, or 0 for none. If
    // the 1 is dropped from sizes 4x1x3, rqsz starts 4, 3 and rqmap starts 1, 3.
    std::array<std::int32_t, 15> rqmap{};
    std::int32_t rqdim = 1;
    // Set numbers by original dimension, counted from 1; slot 0 stays 0, which known_names takes
    // as a set without names.
    std::array<std::int32_t, 16> stn{};
    // Element positions by original dimension: above 0 the dimension is fixed to that element, 0
    // leaves it open. for_matrices and the writers overwrite entries as they go.
    std::array<std::int32_t, 16> meln{};
    std::int64_t count = 0;             // the number of values

    // The shortest of the three tables, so that a set number within it can index each of them.
    std::size_t set_rows() const { return std::min({sets.stnm.size(), sets.stelst.size(), sets.elad.size()}); }
    bool known_names(std::int32_t set) const
    {
        // The range test comes first, so set 0 and sets past the tables give false instead of an
        // access outside stelst.
        return set >= 1 && static_cast<std::size_t>(set) <= set_rows() &&
               sets.stelst[static_cast<std::size_t>(set - 1)] == 'k';
    }
    std::int64_t element_place(std::int32_t set, std::int32_t position) const
    {
        // elad gives the place of the set's first element: with elad 20, position 3 is place 22.
        // The set is not checked here, so callers ask known_names first.
        return static_cast<std::int64_t>(sets.elad[static_cast<std::size_t>(set - 1)]) + position - 1;
    }
    // The name; one outside the element names stops the run.
    const ftext& element(std::int32_t set, std::int32_t position) const
    {
        return *text_fields::element_at(routine, element_place(set, position), sets.mmel, sets.stel, errmes);
    }
    bool element_known(std::int32_t set, std::int32_t position) const
    {
        // The same place as element() looks up, but without the stop, so that write_sheet_rows can
        // put out its gathered lines before the stop comes.
        return text_fields::element_in_stel(element_place(set, position), sets.mmel, sets.stel);
    }
};

constexpr std::size_t csexp_room = 128;

void internal_stop(std::string_view message, ftext& errmes)
{
    text_fields::stop_with(routine, message, termination::et_internal, errmes);
}

using zq_output::say;

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k); }

// The order of a write must suit the unit; false after the stop.
bool order_allowed(const transfer& t)
{
    const std::string& o = t.order;
    // The comparison is exact, so the order must already be in lower case and without trailing
    // blanks.
    if (o == tf::order_row || o == tf::order_col) return true;
    if ((o == tf::order_sse || o == tf::order_sso) && t.actun > 0) return true;
    // Reached for a spreadsheet order when the unit is 0 or negative; the test now only picks the
    // message.
    if (o == tf::order_sse || o == tf::order_sso)
        say(" Terminal writes (unit " + std::to_string(t.actun) + ") are not allowed for DFTOPT = '" + o + "'");
    else
        say(" Allowed values of DFTOPT are row, col, sse or sso");
    internal_stop("E - bad call to RWR7TX", t.errmes);
    return false;
}

// Sizes, their product and the start positions; false after a stop.
bool sizes_ok(transfer& t, bool known)
{
    // internal_stop gives no value; the comma operator makes false the result of the return.
    if (t.vectst < 1) return internal_stop("E-Start pos error", t.errmes), false;
    if (t.array_mode && std::any_of(t.s.begin(), t.s.end(), [](std::int32_t v) { return v < 1; }))
        return internal_stop("E-Start pos error", t.errmes), false;
    // A read with unknown sizes leaves count at 0 here; take_found_sizes calls again once the file
    // has given the sizes.
    if (!known) return true;
    // Held at 2^31, past the largest array: a product of seven 4-byte sizes
    // would overflow even 8 bytes.
    std::int64_t count = 1;
    for (std::size_t k = 0; k < 7; ++k) {
        if (t.orsz[k] < 0) return internal_stop("E-Negative size", t.errmes), false;
        // The held value times the largest 4-byte size stays below 2^62, so the product fits 8
        // bytes. A later size of 0 still brings the count to 0, even after the limit was reached.
        count = std::min<std::int64_t>(count * t.orsz[k], std::int64_t{1} << 31);
    }
    if (count > std::numeric_limits<std::int32_t>::max()) {
        t.errmes = "E-Array too large for this program";
        termination::error_stop(routine, t.errmes.full(), termination::et_message);
        return false;
    }
    t.count = count;
    return true;
}

bool room_failure()
{
    say("    [Is the amount of data on the file as expected?]");
    return false;
}

// The vector (and in array mode the array) must hold the values.
bool room_ok(const transfer& t)
{
    // The last position used, counted from 1: vectst 5 with 12 values ends at 16. With no values
    // it is vectst - 1, so an empty transfer passes even when it starts just past the end.
    const std::int64_t last = static_cast<std::int64_t>(t.vectst) + t.count - 1;
    if (last > std::min<std::int64_t>(t.dvect, static_cast<std::int64_t>(t.vect.size()))) {
        say("\\\\n %% The vector array in subroutine 'RWR7TXS' is not large \\\\n  enough to complete this read/write.");
        say("\\\\n For this to succeed, the value of the parameter '" + std::string(ftext::trim_right(t.dvname)) +
            "' would need to");
        say("  be increased from its present value of " + std::to_string(t.dvect) + " to at least " +
            std::to_string(last) + ".");
        return room_failure();
    }
    if (!t.array_mode) return true;
    std::int64_t held = 1;
    bool fits = true;
    for (std::size_t k = 0; k < 7; ++k) {
        // The slice must end within each declared size: start 2 with size 3 reaches 4, which needs
        // d of at least 4. The product alone would let a slice run over into the next column.
        fits = fits && static_cast<std::int64_t>(t.s[k]) + t.orsz[k] - 1 <= t.d[k];
        held *= std::max(t.d[k], 0);
    }
    if (fits && held <= static_cast<std::int64_t>(t.arr.size())) return true;
    say("\\\\n %% The array in subroutine 'RWR7TXS' is not large \\\\n  enough to complete this read/write.");
    say("\\\\n For this to succeed, at least one of its dimensions would need to be increased.");
    return room_failure();
}

// Visits the slice of arr, first index fastest, with the position in vect.
template <class F>
void for_slice(const transfer& t, F f)
{
    // The values lie without gaps in vect, so v just counts up from the zero-based start while a
    // jumps about in arr.
    std::int64_t v = t.vectst - 1;
    std::array<std::int64_t, 7> stride{};
    std::int64_t step = 1;
    for (std::size_t k = 0; k < 7; ++k) {
        // Declared sizes 4x3x2 give strides 1, 4 and 12. The strides come from d and not from the
        // slice, since arr keeps its full shape.
        stride[k] = step;
        step *= t.d[k];
    }
    std::array<std::int32_t, 7> i{};
    // The loop visits a cell before it tests any index, so an empty slice has to leave here.
    if (t.count == 0) return;
    for (;;) {
        std::int64_t a = 0;
        // With strides 1 and 4 and starts 2 and 1, the indices 1 and 2 give (2-1+1)*1 + (1-1+2)*4
        // = 10.
        for (std::size_t k = 0; k < 7; ++k) a += (t.s[k] - 1 + i[k]) * stride[k];
        f(static_cast<std::size_t>(a), static_cast<std::size_t>(v++));
        std::size_t k = 0;
        while (k < 7 && ++i[k] >= t.orsz[k]) i[k++] = 0;
        // Indices that reach their size go back to 0 and carry into the next dimension; a carry
        // out of the seventh ends the slice.
        if (k == 7) return;
    }
}

// The set and element numbers of the labels; false after a stop.
bool settle_labels(transfer& t)
{
    t.orst[0] = 1;
    for (std::size_t k = 0; k < 7; ++k) t.orst[k + 1] = t.s[k];
    t.stn.fill(0);
    t.meln.fill(0);
    std::array<std::int32_t, 16> eln{};
    for (std::int32_t i = 1; i <= 7; ++i) {
        // Without usesei the given numbers are ignored: the leading csdim dimensions get set 1 and
        // the others 0.
        t.stn[at(i)] = t.usesei ? t.stn_given[at(i - 1)] : (i <= t.csdim ? 1 : 0);
        eln[at(i)] = t.usesei ? t.eln_given[at(i - 1)] : t.s[at(i - 1)];
    }
    for (std::int32_t i = 1; i <= 7; ++i) {
        if (i > t.csdim) continue;
        if (!t.usesei) {
            // A dimension of size 1 is fixed at its start position, so that a label can show the
            // number; a longer one stays open.
            t.meln[at(i)] = t.orsz[at(i - 1)] == 1 ? t.orst[at(i)] : 0;
        } else if (eln[at(i)] > 0) {
            // An argument fixed to one element can cover one index only, so a longer dimension
            // contradicts it.
            if (t.orsz[at(i - 1)] != 1) return internal_stop("E-Expect ORSZ=1", t.errmes), false;
            t.meln[at(i)] = eln[at(i)];
        } else {
            // An open argument must start at element 1, as its names are taken from the start of
            // the set.
            if (t.orst[at(i)] != 1) return internal_stop("E-Expect ORST=1", t.errmes), false;
        }
    }
    if (!t.usesei) return true;
    // Every set and element that a label or comment line names lies in the tables.
    for (std::int32_t i = 1; i <= 7; ++i) {
        const std::int32_t s = t.stn[at(i)];
        // A one-dimensional array has no second shown dimension to label.
        const bool needed = i <= t.csdim || i == t.rqmap[0] || (i == t.rqmap[1] && t.rqdim >= 2);
        // Dimensions that no label needs may have set 0, but a nonzero number is checked even
        // there.
        if ((needed || s != 0) && !text_fields::set_number_ok(routine, s, t.sets.mmnst, t.set_rows(), t.errmes))
            return false;
        if (i > t.csdim || !t.known_names(s)) continue;
        const std::int32_t last = t.meln[at(i)] > 0 ? t.meln[at(i)] : std::max(t.orsz[at(i - 1)], 1);
        // The names are dropped; the calls are made for their stop. Places rise by one with the
        // position, so checking the first and last covers those between.
        t.element(s, 1);
        t.element(s, last);
    }
    return true;
}

// The lines before the values; false when there are no values to write.
bool lines_before_values(const transfer& t)
{
    if (t.rqdim > 2 && !t.ssnel) {
        std::int64_t nmat = 1;
        // Shaped sizes 4x3x2x5 give 2*5 = 10 matrices of size 4x3.
        for (std::int32_t k = 3; k <= t.rqdim; ++k) nmat *= t.rqsz[at(k - 1)];
        ftext size(64);
        std::int32_t length = 0;
        zqcxsz(2, t.rqsz[0], t.rqsz[1], 1, 1, 1, 1, 1, size, length, t.errmes);
        text_fields::write_u(routine, t.actun,
                             " ! (This array is shown as " + std::to_string(nmat) + " matrices - each of size " +
                                 std::string(size.sub(1, static_cast<std::size_t>(length))) + ".)",
                             false, true, t.errmes);
    }
    // The caller skips settle_labels and the writers on false, so the code after this may count on
    // sizes of at least 1.
    if (t.count != 0) return true;
    text_fields::write_u(routine, t.actun, " ! (Is no data to show.)", false, true, t.errmes);
    return false;
}

void matrix_comment(transfer& t, bool dowrite, ftext& csexp, std::int32_t& lcsexp)
{
    // The label text comes back in csexp and its length in lcsexp, which write_heading uses. It
    // depends on meln, so for_matrices must have set the fixed dimensions first.
    txsmhd(dowrite, t.actun, t.csdim, t.usesei, t.csname, t.setsep, t.stn, t.meln, t.rqmap, t.rqsz, t.sets, csexp,
           lcsexp, t.errmes);
}

void values_call(transfer& t, std::int64_t first, std::int32_t number, std::int32_t jump, bool begmat, bool by_row)
{
    // One dimension is fixed for the whole call and the other runs along the values: by rows the
    // first shaped dimension is fixed, by columns the second.
    const std::int32_t fixed = by_row ? t.rqmap[0] : t.rqmap[1];
    const std::int32_t along = by_row ? t.rqmap[1] : t.rqmap[0];
    const char* chcol = t.rqdim > 1 ? (by_row ? "2" : "1") : " ";
    zqoare("u", t.actun, t.dvect, t.vect, static_cast<std::int32_t>(first), number, jump,
           {t.addlab, t.usesei, begmat, by_row ? "1" : "2", chcol, t.stn[at(fixed)], t.meln[at(fixed)],
            t.stn[at(along)]},
           {t.sets.mmnst, t.sets.stelst, t.sets.elad, t.sets.mmel, t.sets.stel}, t.errmes);
}

// The element position that original dimension `dimension` shows at index i
// of its shaped dimension: the element the caller fixed it to, when it did
// (its only index is then 1), else the one i - 1 after its first position.
std::int32_t element_position(const transfer& t, std::int32_t dimension, std::int32_t i)
{
    if (t.usesei && dimension >= 1 && dimension <= std::min(t.csdim, 7) && t.eln_given[at(dimension - 1)] > 0)
        return t.eln_given[at(dimension - 1)];
    // Start 3 and index 2 give element 4. For dimension 0 the start is 1, so the result is i
    // itself.
    return t.orst[at(dimension)] + i - 1;
}

// Runs f for each matrix, i7 outermost, with meln set for the dimensions
// that stay fixed over the matrix (shaped dimensions 3 to 7).
template <class F>
void for_matrices(transfer& t, F f)
{
    std::array<std::int32_t, 8> i{};
    // Unused dimensions have size 1, so an array of one or two dimensions still gives exactly one
    // matrix.
    for (std::int32_t k = 3; k <= 7; ++k) i[at(k)] = 1;
    for (;;) {
        for (std::int32_t k = 7; k >= 3; --k) {
            const std::int32_t dimension = t.rqmap[at(k - 1)];
            t.meln[at(dimension)] = element_position(t, dimension, i[at(k)]);
        }
        // Shaped dimensions without an original one all write to slot 0. With no third dimension
        // mapped it goes back to 0, as settle_labels left it, before f reads it.
        if (t.rqmap[2] == 0) t.meln[0] = 0;
        f();
        std::int32_t k = 3;
        while (k <= 7 && ++i[at(k)] > t.rqsz[at(k - 1)]) i[at(k++)] = 1;
        // Dimension 3 moves fastest, which is the order of the matrices in vect; the writers can
        // therefore keep a running offset.
        if (k > 7) return;
    }
}

void write_columns(transfer& t)
{
    std::int64_t counter = t.vectst - 1;
    ftext csexp(csexp_room);
    std::int32_t lcsexp = 0;
    for_matrices(t, [&] {
        if (t.rqdim > 1) matrix_comment(t, true, csexp, lcsexp);
        for (std::int32_t i2 = 1; i2 <= t.rqsz[1]; ++i2) {
            t.meln[at(t.rqmap[1])] = element_position(t, t.rqmap[1], i2);
            // A column is contiguous in vect, hence the jump of 1; begmat is true on the first
            // column of a matrix.
            values_call(t, counter + 1, t.rqsz[0], 1, i2 == 1, false);
            counter += t.rqsz[0];
        }
        text_fields::write_u(routine, t.actun, " ", false, false, t.errmes);
    });
}

void write_rows(transfer& t)
{
    std::int64_t offset = t.vectst - 1;
    ftext csexp(csexp_room);
    std::int32_t lcsexp = 0;
    for_matrices(t, [&] {
        if (t.rqdim > 1) matrix_comment(t, true, csexp, lcsexp);
        for (std::int32_t i1 = 1; i1 <= t.rqsz[0]; ++i1) {
            t.meln[at(t.rqmap[0])] = element_position(t, t.rqmap[0], i1);
            // Neighbours in a row lie one column apart: in a 4x3 matrix at the start of vect, row
            // 2 takes positions 2, 6 and 10.
            values_call(t, offset + i1, t.rqsz[1], t.rqsz[0], i1 == 1, true);
        }
        offset += static_cast<std::int64_t>(t.rqsz[0]) * t.rqsz[1];
        text_fields::write_u(routine, t.actun, " ", false, false, t.errmes);
    });
}

// ---- the spreadsheet layouts ----------------------------------------------

// The matrix label at the start of a heading is cut to this length.
constexpr std::int32_t mmcsexptousesse = 50;
// Shorter labels are filled with blanks to this width; longer ones are kept whole, and quoted ones
// are not filled.
constexpr std::size_t row_label_width = 12;

struct sheet_layout {
    bool c1rlab = false;        // rows carry labels
    std::int32_t mxprow = 1;    // values per line
    std::int32_t numler = 1;    // lines per matrix row
};

sheet_layout settle_sheet(const transfer& t)
{
    sheet_layout l;
    // A lone value gets no label unless its set has known names.
    l.c1rlab = t.ssel && (t.rqdim > 1 || t.rqsz[0] > 1 || t.known_names(t.stn[at(t.rqmap[0])]));
    // For mcprow 132 a labelled line takes (132-52)/16 = 5 values and an unlabelled one (132-1)/16
    // = 8.
    if (t.mcprow > 0) l.mxprow = l.c1rlab ? (t.mcprow - 52) / 16 : (t.mcprow - 1) / 16;
    else l.mxprow = t.rqsz[1];
    // A small mcprow can give 0 or less; at least one value per line keeps the division below
    // valid.
    l.mxprow = std::max(l.mxprow, 1);
    // Rounded up: 12 values at 5 per line need (12+4)/5 = 3 lines.
    l.numler = (t.rqsz[1] + l.mxprow - 1) / l.mxprow;
    return l;
}

// Whether a write of spreadsheet lines went well; a failed one is reported
// and stops the run as a write error on the unit.
bool written(const transfer& t, int ios)
{
    // A false return travels up to write_spreadsheet, which then writes nothing more.
    if (ios == platform::units::ios_ok) return true;
    zq_output::zq_to_out_2("t", 0, "\\\\n  ** ERROR during write to unit number " + std::to_string(t.actun) +
                                       ".\\\\n     (IOSTAT value is ",
                           std::to_string(ios) + ".) \\\\n \\\\n");
    zqtun(t.actun);
    zqtios(ios);
    t.errmes = "E-Error in write";
    termination::error_stop(routine, t.errmes.full(), termination::et_write, ios, t.actun);
    return false;
}

// Writes one spreadsheet line as it stands.
bool write_sheet_line(const transfer& t, const std::string& line)
{
    // This goes straight to the unit, past any line_block, so lines gathered in a block must be
    // flushed before it is used.
    return written(t, platform::units::write_line(t.actun, line));
}

bool write_heading(const transfer& t, const sheet_layout& l, bool called, const ftext& csexp, std::int32_t lcsexp)
{
    const std::int32_t s2 = t.stn[at(t.rqmap[1])];
    if (!t.known_names(s2)) return true;
    std::string label;
    if (called) {
        label = std::string(csexp.sub(1, static_cast<std::size_t>(lcsexp)));
        // 47 characters and the three of the mark make 50 in all.
        if (lcsexp > mmcsexptousesse) label = label.substr(0, mmcsexptousesse - 3) + ".. ";
    }
    // The heading breaks where the rows do, so each of its lines names the columns of the matching
    // value line: 12 columns at 5 per line give 1-5, 6-10 and 11-12.
    for (std::int32_t line = 1; line <= l.numler; ++line) {
        std::string text;
        sheet_fields::start_line(text);
        if (l.c1rlab) sheet_fields::append_label(text, label, called ? 0 : row_label_width, t.datsep);
        const std::int32_t last = std::min(line * l.mxprow, t.rqsz[1]);
        for (std::int32_t j = (line - 1) * l.mxprow + 1; j <= last; ++j) {
            // Each name is followed by three blanks in its field.
            const ftext& name = t.element(s2, element_position(t, t.rqmap[1], j));
            sheet_fields::append_label(text, name.full(), name.len() + 3, t.datsep);
        }
        if (!write_sheet_line(t, text)) return false;
    }
    return true;
}

bool write_sheet_rows(const transfer& t, const sheet_layout& l, std::int64_t offset)
{
    const auto& field = tf::real4_values();
    const std::int32_t s1 = t.stn[at(t.rqmap[0])];
    std::string text;
    text.reserve(static_cast<std::size_t>(l.mxprow) * 16 + 32);
    sheet_fields::line_block block(t.actun);
    // The value fields are composed in place where their descriptor allows.
    const bool in_place = field.reals_room(1) > 0;
    for (std::int32_t i1 = 1; i1 <= t.rqsz[0]; ++i1) {
        for (std::int32_t line = 1; line <= l.numler; ++line) {
            const std::int32_t last = std::min(line * l.mxprow, t.rqsz[1]);
            const std::int32_t first = (line - 1) * l.mxprow + 1;
            const std::size_t count = last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
            const std::size_t room = in_place ? field.reals_room(count) : 0;
            std::string label;
            if (l.c1rlab) {
                // The lines gathered go out before a bad element stops the run.
                if (line == 1 && t.known_names(s1) && !t.element_known(s1, element_position(t, t.rqmap[0], i1)) &&
                    !written(t, block.flush()))
                    return false;
                // Lines that continue a row keep an empty label, filled with blanks, so that their
                // values stay in the value columns. Rows without known names show as #1, #2 and so
                // on.
                if (line == 1)
                    label = t.known_names(s1) ? std::string(t.element(s1, element_position(t, t.rqmap[0], i1)).full())
                                              : "#" + std::to_string(i1);
            }
            // With 4 rows and offset 0, row 2 from column 6 starts at index 0+2+4*5-1 = 21. A line
            // without values takes no address, as the index might lie outside vect.
            const float* values =
                count > 0 ? &t.vect[static_cast<std::size_t>(offset + i1 + static_cast<std::int64_t>(t.rqsz[0]) * (first - 1) - 1)]
                          : nullptr;
            if (in_place) {
                // The pointer is into the block's own buffer, which may move when the next line
                // begins, so it must be used up by block.end within this pass.
                char* p = l.c1rlab ? sheet_fields::start_line_in_place(block, label, row_label_width, t.datsep,
                                                                       sheet_fields::needs_quotes(label, t.datsep), room)
                                   : sheet_fields::start_line_in_place(block, room);
                if (count > 0) p = field.put_reals(p, values, t.rqsz[0], count, t.datsep);
                if (!written(t, block.end(p))) return false;
                continue;
            }
            sheet_fields::start_line(text);
            if (l.c1rlab) sheet_fields::append_label(text, label, row_label_width, t.datsep);
            if (count > 0) field.write_reals(text, values, t.rqsz[0], count, t.datsep);
            if (!written(t, block.add(text))) return false;
        }
    }
    // The next heading and the blank line after the matrix do not pass through the block, so its
    // remaining lines must go out first.
    return written(t, block.flush());
}

bool write_spreadsheet(transfer& t)
{
    const sheet_layout l = settle_sheet(t);
    std::int64_t offset = t.vectst - 1;
    ftext csexp(csexp_room);
    std::int32_t lcsexp = 0;
    bool ok = true;
    for_matrices(t, [&] {
        // for_matrices cannot be left early, so after a failure the remaining matrices are visited
        // but skipped.
        if (!ok) return;
        const bool called = t.rqdim > 1 && !t.ssnel;
        // A single named matrix passes false, as its label goes into the heading; with more
        // dimensions the comment line is asked for as well.
        if (called) matrix_comment(t, !(t.rqdim == 2 && t.ssel), csexp, lcsexp);
        if (t.order == tf::order_sse && t.ssel) ok = write_heading(t, l, called, csexp, lcsexp);
        if (ok) ok = write_sheet_rows(t, l, offset);
        offset += static_cast<std::int64_t>(t.rqsz[0]) * t.rqsz[1];
        if (ok) text_fields::write_u(routine, t.actun, " ", false, false, t.errmes);
    });
    return ok;
}

// ---- reading ---------------------------------------------------------------

// The sizes found on a file with unknown sizes; false when they do not fit
// seven dimensions.
bool take_found_sizes(transfer& t)
{
    // The file may state up to 15 sizes. Those from the eighth on must be 1, since dropping any
    // other would change the number of values.
    for (std::size_t k = 7; k < 15; ++k) {
        if (t.rqsz[k] == 1) continue;
        ftext text(128);
        std::int32_t acdim = -1;
        std::int32_t length = 0;
        zqcxsz3(acdim, 15, t.rqsz, text, length, t.errmes);
        say("\\\\n Expecting data of at most 7 dimensions but found");
        say("     data of size " + text.str() + " on the file.");
        return false;
    }
    t.orsz.fill(1);
    std::copy_n(t.rqsz.begin(), 7, t.orsz.begin());
    // The earlier call had no sizes to multiply; count, which room_ok relies on, is set here.
    return sizes_ok(t, true);
}

}  // namespace

void txortr(std::int32_t rqdim, ftext& dftopt, ftext& errmes)
{
    const zq_callinfo::scope trace("TXORTR");
    if (rqdim <= 1) {
        dftopt = tf::order_col;
        return;
    }
    say("\\\\n Are you going to input the data in row order [R]   (the default)                       or in column "
        "order     [c] ?");
    ftext choice(1);
    ansck(choice, "rc ", errmes);
    // A blank answer counts as r, so only c gives column order.
    dftopt = choice.first() == 'r' || choice.first() == ' ' ? tf::order_row : tf::order_col;
}

void rwr7txs(const r7txs_options& opt, const std::array<std::int32_t, 7>& d, std::span<float> arr,
             const std::array<std::int32_t, 7>& s, sized_table<float> vect, std::int32_t vectst,
             std::array<std::int32_t, 7>& n, ftext& dftopt, const std::array<std::int32_t, 7>& stn,
             const std::array<std::int32_t, 7>& eln, const smhd_sets& sets, bool& doneok, ftext& errmes)
{
    const zq_callinfo::scope trace(routine);
    doneok = true;
    const std::int32_t actun = opt.actun;
    const std::string_view av = ftext::trim_right(opt.avch);
    if (av != "a" && av != "v") return internal_stop("E-Unexpected AVCH", errmes);
    if (actun > 0) {
        bool attached = false;
        zqflatun(actun, true, "internal", attached, errmes);
    }
    transfer t{actun, av == "a", opt.fixdim, opt.csdim, d, arr, s, vect.capacity(), vect.name(), vect.values(),
               vectst, std::string(ftext::trim_right(dftopt.full())), opt.datsep.empty() ? ' ' : opt.datsep[0],
               opt.solnfl, opt.mcprow, opt.usesei, opt.csname, stn, eln, sets, errmes};
    const std::string_view act = ftext::trim_right(opt.acttp);
    const bool writing = act == "w";
    if (writing && !order_allowed(t)) return;
    if (writing) {
        t.ssel = t.order == tf::order_sse && opt.usesei;
        t.ssnel = t.order == tf::order_sse ? !opt.usesei : t.order == tf::order_sso;
    }
    if (!writing && act != "r") return internal_stop("E-Unexpected ACTTP", errmes);
    const bool known = writing || opt.knosz;
    // With commas between the fields, a comma inside a label would make append_label quote it;
    // txsmhd is given a colon instead.
    if (writing && (t.order == tf::order_sso || t.order == tf::order_sse) && t.datsep == ',') t.setsep = ":";
    t.orsz.fill(1);
    if (known) std::copy(n.begin(), n.end(), t.orsz.begin());
    if (!sizes_ok(t, known)) return;
    // True when a leading argument dimension has size 1. The clamp keeps the range inside orsz
    // whatever csdim is.
    const bool wras = writing && std::any_of(t.orsz.begin(), t.orsz.begin() + std::clamp(opt.csdim, 0, 7),
                                             [](std::int32_t v) { return v == 1; });
    t.addlab = !opt.neltx && opt.csdim != 0;
    bool isrd = false, iswr = false, isterm = false, perfm = false;
    txphmd({opt.acttp, actun, "r", known, opt.fixdim, opt.datsep, opt.solnfl, wras, t.orsz, t.addlab, opt.wrhdln,
            opt.wrhead, opt.wrlnm},
           dftopt,
           {isrd, iswr, isterm, t.rqsz, t.rqdim, t.rqmap, perfm, doneok}, errmes);
    if (!doneok) return;
    // txphmd may have changed dftopt, for a read to the order found, so the copy is taken again.
    t.order = std::string(ftext::trim_right(dftopt.full()));
    if (!writing && !known) {
        if (!take_found_sizes(t)) {
            doneok = false;
            return;
        }
        std::copy_n(t.rqsz.begin(), 7, n.begin());
    }
    // Asked only now because txortr needs the shaped dimension count, which is settled with the
    // sizes.
    if (!writing && isterm) {
        txortr(t.rqdim, dftopt, errmes);
        t.order = std::string(ftext::trim_right(dftopt.full()));
    }
    // Must follow the sizes from the file and come before any value is moved, as for_slice and the
    // writers do not check bounds.
    if (!room_ok(t)) {
        doneok = false;
        return;
    }
    if (!writing) {
        r7rvtx(actun, dftopt.full(), std::span<const std::int32_t>(t.rqsz).first(7), t.rqdim, t.vect, t.dvect, vectst,
               doneok, errmes);
        // Leaving before the copy keeps arr unchanged when the read fails.
        if (!doneok) return;
        if (t.array_mode) for_slice(t, [&](std::size_t a, std::size_t v) { arr[a] = t.vect[v]; });
    } else {
        if (t.array_mode) for_slice(t, [&](std::size_t a, std::size_t v) { t.vect[v] = arr[a]; });
        if (lines_before_values(t)) {
            if (!settle_labels(t)) return;
            // A one-dimensional array in row order also goes by columns: write_rows would make a
            // separate call for each single value. fixdim keeps the row form.
            const bool columns = t.order == tf::order_col || (t.order == tf::order_row && t.rqdim == 1 && !opt.fixdim);
            if (columns) write_columns(t);
            else if (t.order == tf::order_row) write_rows(t);
            else if (!write_spreadsheet(t)) return void(doneok = false);
        }
    }
    // The echo shows the shaped sizes and is left out for the terminal. A write without values
    // still reaches it, while the failures above return first.
    if (opt.report && actun != 0) rprwhs(opt.acttp, "r", t.rqdim, t.rqsz, false, " ", 78, errmes);
}
