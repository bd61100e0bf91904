#include "ravlin/rvwrtx.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <new>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_output.h"
#include "hartext/sheet_fields.h"
#include "platform/fmt.h"
#include "platform/units.h"
#include "solution/lists/zqatc2.h"
#include "solution/lists/zqcnta.h"

namespace rvwrtx_text {

namespace {

const platform::fmt::format& format_15()
{
    static const platform::fmt::format f("(1PG15.8E2)");
    return f;
}

const platform::fmt::format& format_16()
{
    static const platform::fmt::format f("(1PG16.9E2)");
    return f;
}

}  // namespace

void append_15(std::string& out, float value) { format_15().write(out, {value}); }

std::size_t room_15(std::size_t count) { return count * 16 + 16; }

char* put_15_row(char* dst, const float* first, std::ptrdiff_t stride, std::size_t count, char after)
{
    return platform::fmt::put_g_row(dst, first, stride, count, after, 15, 8, 2, 1);
}

std::string value_15(float value)
{
    std::string out;
    append_15(out, value);
    return out;
}

std::string value_16(float value)
{
    std::string out;
    format_16().write(out, {value});
    return out;
}

}  // namespace rvwrtx_text

void wrtx_kept::make_room(std::int32_t sets, char datsep)
{
    if (datsep != datsep_) {
        by_set_.clear();
        datsep_ = datsep;
    }
    if (sets > 0 && static_cast<std::size_t>(sets) > by_set_.size()) by_set_.resize(static_cast<std::size_t>(sets));
}

std::vector<wrtx_kept::element_text>& wrtx_kept::of_set(std::int32_t s, std::size_t size)
{
    std::vector<element_text>& texts = by_set_.at(static_cast<std::size_t>(s - 1));
    if (texts.size() < size) texts.resize(size);
    return texts;
}

const zq_output::unit_message& wrtx_kept::heading(std::int32_t ncomp, std::int32_t ncol, char datsep)
{
    const std::array<std::int32_t, 3> key{ncomp, ncol, datsep};
    if (heading_ && key == heading_key_) return *heading_;
    const std::string sep(platform::ftext::trim_right(std::string_view(&datsep, 1)));
    const std::string shape =
        "!\\\\n  Showing this as an array of size " + std::to_string(ncomp) + "x" + std::to_string(ncol);
    const std::string counts = "\\\\n " + std::to_string(ncomp) + " " + sep + " " + std::to_string(ncol) + " " + sep +
                               " real spreadsheet ;\\\\n";
    heading_.emplace(std::initializer_list<std::string_view>{
        shape, "!\\\\n  Solutions in columns: each row is a different component.",
        "!\\\\n  First column must be removed before using array as MODLARK input", counts});
    heading_key_ = key;
    return *heading_;
}

namespace {

using platform::ftext;
using termination::et_internal;
using termination::et_message;
constexpr std::string_view routine = "RVWRTX";

[[noreturn]] void fail(ftext& errmes, std::string_view text, std::int32_t kind, std::int32_t ios = 0,
                       std::int32_t unit = 0)
{
    errmes = text;
    termination::error_stop(routine, errmes.full(), kind, ios, unit);
    termination::zqstop(errmes);
}

// The lines of the block, gathered and handed to the unit in large blocks
// with the bytes and statuses of one write per line. A check that may stop
// the run mid-block calls flush first, so that the file then holds every
// line before the stop, as a write per line would have left it.
class block_lines {
public:
    block_lines(std::int32_t unit, ftext& errmes) : unit_(unit), errmes_(errmes), lines_(unit) {}

    void add(std::string_view line) { check(lines_.add(line)); }
    void flush() { check(lines_.flush()); }
    sheet_fields::line_block& lines() { return lines_; }
    void end(const char* end) { check(lines_.end(end)); }

private:
    void check(int ios)
    {
        if (ios != platform::units::ios_ok)
            fail(errmes_, " Error writing data to a text file.", termination::et_write, ios, unit_);
    }

    std::int32_t unit_;
    ftext& errmes_;
    sheet_fields::line_block lines_;
};

// What the row labels need besides the row's component number.
struct labels {
    std::string_view name;  // the first variable's name, trimmed
    bool one_variable = true;
    bool by_number = false;  // label by component number
    bool shk = false;
    char datsep = ',';
    std::int32_t acdim = 0;
    std::array<std::int32_t, 7> sizes{};
    std::array<std::int32_t, 7> sets{};
    std::int32_t mmnst = 0, mmel = 0;
    std::span<const char> stelst;
    std::span<const std::int32_t> elad;
    std::span<const ftext> stel;
};

// The row labels of one block, built into storage kept from row to row.
// Each element's text is made once, on the first row that needs it, by the
// label builder itself (so a bad set or element stops the run on the same
// row as before), and every later row joins the texts it has. before_stop is
// called before each call that may stop the run: the component split of a
// number outside the block's sizes, and the label builder. Whether a label
// goes into quotes is known from its parts, each looked at once: the joining
// characters and the digits never need them, and trailing blanks hold none
// of the characters that do.
class row_labels {
public:
    row_labels(const labels& l, wrtx_kept& kept, std::function<void()> before_stop)
        : l_(l), before_stop_(std::move(before_stop)), name_quoted_(sheet_fields::needs_quotes(l.name, l.datsep))
    {
        bool sizes_ok = l.acdim <= 7;
        // Texts are kept by set, for the sets the tables hold.
        const auto known_set = [&](std::int32_t set) {
            return set >= 1 && static_cast<std::size_t>(set) <= l.stelst.size();
        };
        std::int32_t sets = 0;
        for (std::int32_t i = 0; i < l.acdim && i < 7; ++i)
            if (known_set(l.sets[static_cast<std::size_t>(i)])) sets = std::max(sets, l.sets[static_cast<std::size_t>(i)]);
        kept.make_room(sets, l.datsep);
        for (std::int32_t i = 0; i < l.acdim && i < 7; ++i) {
            const auto s = static_cast<std::size_t>(i);
            const auto size = static_cast<std::size_t>(std::max(l.sizes[s], 0));
            pieces_[s] = known_set(l.sets[s]) ? &kept.of_set(l.sets[s], size) : &unkept_;
            sizes_ok = sizes_ok && l.sizes[s] >= 1;
            components_ = std::min(components_ * std::max(l.sizes[s], 0), std::int64_t{1} << 31);
        }
        if (!sizes_ok) components_ = 0;
        // The usual label, name(e1:e2:...), keeps "name(" at the front of its
        // text from row to row.
        joined_ = l.one_variable && !l.by_number && !l.shk && l.acdim >= 2 && l.acdim <= 7;
        if (joined_) {
            text_.append(l.name);
            text_ += '(';
            prefix_ = text_.size();
        }
    }

    // The label of the row of component cmpno; quoted() then says whether it
    // goes into quotes.
    std::string_view of(std::int32_t cmpno, ftext& errmes)
    {
        if (joined_) {
            quoted_ = name_quoted_;
            split(cmpno, errmes);
            text_.resize(prefix_);
            text_ += piece(0, errmes);
            append_tail(errmes);
            return text_;
        }
        text_.clear();
        quoted_ = (l_.one_variable || l_.acdim == 0) && name_quoted_;
        if (l_.acdim == 0) {
            if (l_.shk) return join({"Shock ", l_.name, " ="});
            return l_.name;
        }
        if (l_.one_variable && (l_.by_number || l_.shk)) {
            const std::string_view number = digits(cmpno);
            if (l_.shk) return join({"Shock ", l_.name, " ", number, " ="});
            return join({l_.name, "(", number, ")"});
        }
        if (l_.one_variable) text_.append(l_.name);
        if (l_.one_variable && l_.acdim == 1) text_ += '(';
        append_elements(cmpno, errmes);
        if (l_.one_variable && l_.acdim == 1) text_ += ')';
        return text_;
    }

    bool quoted() const { return quoted_; }

private:
    std::string_view digits(std::int32_t number)
    {
        const auto made = std::to_chars(number_.data(), number_.data() + number_.size(), number);
        return {number_.data(), static_cast<std::size_t>(made.ptr - number_.data())};
    }

    std::string_view join(std::initializer_list<std::string_view> parts)
    {
        for (const std::string_view part : parts) text_ += part;
        return text_;
    }

    // The element texts of component cmpno, as the label builder joins them
    // (one argument: its text without trailing blanks).
    void append_elements(std::int32_t cmpno, ftext& errmes)
    {
        split(cmpno, errmes);
        if (l_.acdim > 7) {
            // More arguments than a label holds: the label builder says so.
            std::int32_t length = 0;
            zqatc2(l_.acdim, 7, positions_, l_.sets, l_.mmnst, l_.stelst, l_.elad, l_.mmel, l_.stel, ":", false,
                   scratch_, length, errmes);
        }
        const std::size_t start = text_.size();
        if (l_.acdim >= 2 && l_.acdim <= 7) {
            text_ += '(';
            text_ += piece(0, errmes);
            append_tail(errmes);
            return;
        }
        if (l_.acdim >= 2) text_ += '(';
        for (std::int32_t i = 0; i < std::min(l_.acdim, 7); ++i) {
            if (i > 0) text_ += ':';
            text_ += piece(static_cast<std::size_t>(i), errmes);
        }
        if (l_.acdim >= 2) text_ += ')';
        else text_.resize(start + ftext::trim_right(std::string_view(text_).substr(start)).size());
    }

    // The texts of the arguments after the first, joined with the closing
    // bracket: kept from the row before while their positions stay (the
    // first argument runs fastest), made again, in argument order, when one
    // of them moves. Only tails of cached pieces are kept, so a piece that
    // may stop the run is always made on the row that needs it.
    void append_tail(ftext& errmes)
    {
        const auto n = static_cast<std::size_t>(l_.acdim);
        const bool same = tail_kept_ && std::equal(positions_.begin() + 1, positions_.begin() + n, tail_positions_.begin() + 1);
        if (!same) {
            const bool before = quoted_;
            quoted_ = false;
            tail_.clear();
            bool cacheable = true;
            for (std::size_t i = 1; i < n; ++i) {
                tail_ += ':';
                tail_ += piece(i, errmes);
                cacheable = cacheable && keeps(i, positions_[i]);
            }
            tail_ += ')';
            tail_quoted_ = quoted_;
            quoted_ = before;
            tail_kept_ = cacheable;
            tail_positions_ = positions_;
        }
        quoted_ = quoted_ || tail_quoted_;
        text_ += tail_;
    }

    // The argument positions of component cmpno. Every number from 1 to the
    // product of the sizes (all at least 1) splits without a stop; the one
    // after the number before it, the usual case, is the next position of
    // the first argument, carried into the later ones.
    void split(std::int32_t cmpno, ftext& errmes)
    {
        const bool splits = cmpno >= 1 && cmpno <= components_;
        if (splits && previous_ >= 1 && cmpno == previous_ + 1) {
            for (std::size_t i = 0; i < static_cast<std::size_t>(l_.acdim); ++i) {
                if (++positions_[i] <= l_.sizes[i]) break;
                positions_[i] = 1;
            }
        } else {
            if (!splits) before_stop_();
            zqcnta(cmpno, l_.acdim, 7, l_.sizes, positions_, errmes);
        }
        previous_ = cmpno;
    }

    // Whether the text of argument arg at position is kept (or to be kept).
    bool keeps(std::size_t arg, std::int32_t position) const
    {
        return position >= 1 && position <= l_.sizes[arg] && static_cast<std::size_t>(position - 1) < pieces_[arg]->size();
    }

    std::string_view piece(std::size_t arg, ftext& errmes)
    {
        const std::int32_t position = positions_[arg];
        const auto at = static_cast<std::size_t>(position - 1);
        const bool cached = keeps(arg, position);
        if (cached && (*pieces_[arg])[at].known) {
            quoted_ = quoted_ || (*pieces_[arg])[at].quoted;
            return (*pieces_[arg])[at].text;
        }
        before_stop_();
        const std::array<std::int32_t, 1> one{position};
        const std::array<std::int32_t, 1> set{l_.sets[arg]};
        std::int32_t length = 0;
        zqatc2(1, 7, one, set, l_.mmnst, l_.stelst, l_.elad, l_.mmel, l_.stel, ":", false, scratch_, length, errmes);
        const std::string_view made = scratch_.full().substr(0, static_cast<std::size_t>(std::max(length, 0)));
        const bool quoted = sheet_fields::needs_quotes(made, l_.datsep);
        quoted_ = quoted_ || quoted;
        if (!cached) return made;
        wrtx_kept::element_text& kept = (*pieces_[arg])[at];
        kept = {std::string(made), quoted, true};
        return kept.text;
    }

    const labels& l_;
    std::function<void()> before_stop_;
    std::int64_t components_ = 1;  // the product of the sizes, at most 2^31; 0 when one is below 1
    std::int32_t previous_ = 0;    // the component whose positions are in positions_ (0: none)
    // The kept texts of each argument's set (none kept for a set the tables
    // do not hold).
    std::array<std::vector<wrtx_kept::element_text>*, 7> pieces_{};
    std::vector<wrtx_kept::element_text> unkept_;
    bool name_quoted_ = false;
    bool quoted_ = false;
    std::array<std::int32_t, 7> positions_{};
    // Every name is at most 40 characters.
    ftext scratch_{41};
    std::string text_;
    bool joined_ = false;
    std::size_t prefix_ = 0;
    std::string tail_;
    bool tail_kept_ = false;
    bool tail_quoted_ = false;
    std::array<std::int32_t, 7> tail_positions_{};
    std::array<char, 12> number_{};
};

std::string padded(std::string_view text, std::size_t width)
{
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

labels label_parts(std::string_view name, const wrtx_options& opt, const wrtx_variables& vars,
                   const choice_support::set_tables& sets)
{
    labels l;
    l.name = ftext::trim_right(name);
    l.one_variable = vars.nvcln <= 1;
    l.by_number = opt.sscno;
    l.shk = opt.shk;
    l.datsep = opt.datsep;
    l.acdim = vars.acdim;
    for (std::int32_t i = 0; i < vars.acdim && i < 7; ++i) {
        const auto s = static_cast<std::size_t>(i);
        l.sets[s] = vars.vcstan[s];
        l.sizes[s] = sets.ssz[static_cast<std::size_t>(vars.vcstan[s] - 1)];
    }
    l.mmnst = sets.stnam.capacity();
    l.mmel = sets.stel.capacity();
    l.stelst = sets.stelst;
    l.elad = sets.elad;
    l.stel = sets.stel.values();
    return l;
}

// How a row's values are spread over lines: mxprow values on each of numler lines.
struct row_split {
    std::int32_t mxprow = 1;
    std::int32_t numler = 0;
};

void write_rows(block_lines& out, row_labels& rows, const wrtx_options& opt, const wrtx_block& block, bool several,
                row_split split, ftext& errmes)
{
    const auto place = [&](std::int32_t row, std::int32_t col) {
        return &block.arr[static_cast<std::size_t>(std::int64_t{col - 1} * block.rdim + row - 1)];
    };
    const auto value_at = [&](std::int32_t row, std::int32_t col) { return *place(row, col); };
    std::string line;
    for (std::int32_t i = 1; i <= block.ncomp; ++i) {
        const std::int32_t cmpno = block.comp[static_cast<std::size_t>(i - 1)];
        const std::int32_t row = several ? block.rowst + i - 1 : block.rowst + cmpno - 1;
        if (row < 1 || row > block.rdim) {
            out.flush();
            fail(errmes, "E-not room in ARR( , ) for NROW x NCOL submatrix", et_message);
        }
        if (opt.shk && value_at(row, block.colst) == 0.0F) continue;
        const std::string_view label = rows.of(cmpno, errmes);
        if (opt.shk) {
            sheet_fields::start_line(line);
            sheet_fields::append_label(line, label, 0, opt.datsep, rows.quoted());
            line += rvwrtx_text::value_16(value_at(row, block.colst));
            line += opt.datsep;
            line += " ;";
            out.add(line);
            continue;
        }
        for (std::int32_t j = 1; j <= split.numler; ++j) {
            const std::int32_t first = block.colst + (j - 1) * split.mxprow;
            const std::int32_t last = std::min(block.colst + j * split.mxprow - 1, block.colst + block.ncol - 1);
            const std::size_t count = last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
            char* p = sheet_fields::start_line_in_place(out.lines(), label, 0, opt.datsep, rows.quoted(),
                                                        rvwrtx_text::room_15(count));
            if (count > 0) p = rvwrtx_text::put_15_row(p, place(row, first), block.rdim, count, opt.datsep);
            out.end(p);
        }
    }
}

}  // namespace

void rvwrtx(std::int32_t unit, std::string_view name, const wrtx_options& opt, const wrtx_block& block,
            const wrtx_variables& vars, const choice_support::set_tables& sets, sized_table<const ftext> var,
            ftext& errmes)
{
    if (vars.nvcln > 1 && block.nrow != block.ncomp) fail(errmes, "E-NVCLN,NROW,NCOMP problem", et_internal);
    if (block.nrow < 0 || block.ncol < 0) fail(errmes, "E-NROW or NCOL < 0", et_message);
    if (block.rowst < 1 || block.colst < 1) fail(errmes, "E-ROWST or COLST < 1", et_message);
    const std::int64_t last_column = std::int64_t{block.ncol} + block.colst - 1;
    if (std::int64_t{block.rdim} < std::int64_t{block.nrow} + block.rowst - 1 || block.cdim < last_column ||
        static_cast<std::int64_t>(block.arr.size()) < std::int64_t{block.rdim} * last_column)
        fail(errmes, "E-not room in ARR( , ) for NROW x NCOL submatrix", et_message);
    if (opt.shk && block.ncol > 1) {
        zq_output::zq_to_out_1("t", 0,
                               m_str::str_from_line_char(" SHK can not be used with " + std::to_string(block.ncol) +
                                                         " solution columns."));
        fail(errmes, "E-SHK option with more than 1 column", et_message);
    }
    wrtx_kept own;
    wrtx_kept& kept = opt.kept != nullptr ? *opt.kept : own;
    if (!opt.sss && vars.nvcln == 1 && !opt.shk) kept.heading(block.ncomp, block.ncol, opt.datsep).write(unit);
    const std::int32_t mxprow = std::max((opt.mcprow - 1) / 16 - 2, 1);
    const std::int32_t numler = block.ncol == 0 ? 0 : (block.ncol + mxprow - 1) / mxprow;
    block_lines out(unit, errmes);
    if (vars.nvcln > 1) {
        std::string line = " " + std::string(12, ' ') + ",";
        for (std::int32_t k = 1; k <= vars.nvcln; ++k) line += padded(var(vars.vcnoln(k)).full(), 15) + ",";
        out.add(line);
    }
    if (numler > 1) {
        std::string count = std::to_string(numler);
        if (count.size() < 3) count.insert(0, 3 - count.size(), ' ');
        out.add("! Results for each component are split over " + count + " lines");
    }
    const labels l = label_parts(name, opt, vars, sets);
    // Room for the block's lines at once: a label of its name and elements,
    // and the values.
    const std::size_t lines = std::min<std::size_t>(static_cast<std::size_t>(std::max(block.ncomp, 0)) *
                                                        static_cast<std::size_t>(numler), std::size_t{1} << 20);
    out.lines().reserve(lines * (rvwrtx_text::room_15(static_cast<std::size_t>(mxprow)) + l.name.size() +
                                 13 * static_cast<std::size_t>(std::clamp(l.acdim, 1, 7)) + 4));
    row_labels rows(l, kept, [&out] { out.flush(); });
    try {
        write_rows(out, rows, opt, block, vars.nvcln > 1, {mxprow, numler}, errmes);
    } catch (const std::bad_alloc&) {
        // The run ends for want of memory with its files closed as they
        // stand: the rows before are on the file, as when each went alone.
        out.flush();
        throw;
    }
    out.flush();
}
