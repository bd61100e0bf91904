// Formats and formatted output.
#include "platform/fmt.h"

#include <algorithm>
#include <utility>

#include "platform/fmt_engine.h"
#include "platform/units.h"

namespace platform::fmt {
namespace {

// The result when a descriptor does not suit the type of the value it is given.
constexpr int bad = units::ios_bad_format;

// Joins several lambdas into one callable, so that std::visit picks the one whose parameter
// matches the type held.
template <class... F>
struct overload : F... {
    using F::operator()...;
};
template <class... F>
overload(F...) -> overload<F...>;

// A real value through its data descriptor under the scale factor k.
int edit_real_value(std::string& out, const node& n, double v, int k)
{
    // The scale factor reaches the F, E and G forms; edit_es is not given it.
    switch (n.code) {
    case 'F': edit_f(out, v, n.w, n.d, k); return 0;
    case 'E': edit_e(out, v, n.w, n.d, n.e, k); return 0;
    case 'S': edit_es(out, v, n.w, n.d, n.e); return 0;
    case 'G': edit_g(out, v, n.w, n.d, n.e, k); return 0;
    default: return bad;
    }
}

// Output side of a transfer: appends to out; blanks of X are held back and
// written only when something follows them in the record.
class writer : public transfer {
public:
    // The writer keeps a reference to out and a pointer to the values, so both must outlive it.
    writer(std::string& out, const item* values, std::size_t count) : out_(out), values_(values), count_(count) {}

    bool more() const override { return next_ < count_; }
    std::size_t done_count() const override { return next_; }
    int literal(std::string_view text) override
    {
        release_blanks();
        out_ += text;
        return 0;
    }
    void skip(int n) override { held_ += n; }
    int next_record() override
    {
        // Blanks still held when a record ends are dropped, so a record does not end in blanks
        // from X.
        held_ = 0;
        out_ += '\n';
        return 0;
    }
    int data(const node& n) override
    {
        release_blanks();
        // The next value is taken without a check, so this may be called only while more() is
        // true. The type held selects the edit overload, which then checks the descriptor's code.
        return std::visit([&](auto v) { return edit(n, v); }, values_[next_++].value);
    }

    // Writes the count items along a format's flat pass (count <= steps).
    int run_steps(const std::vector<format::step>& steps)
    {
        while (next_ < count_) {
            // next_ counts values and indexes steps alike; data() advances it, so the loop has no
            // increment of its own.
            const format::step& s = steps[next_];
            held_ += s.blanks;
            scale = s.scale;
            if (const int err = data(*s.data); err != 0) return err;
        }
        return 0;
    }

private:
    void release_blanks()
    {
        if (held_ == 0) return;
        out_.append(static_cast<std::size_t>(held_), ' ');
        held_ = 0;
    }

    int edit(const node& n, std::int32_t v) { return edit_int(n, v); }
    int edit(const node& n, std::int64_t v) { return edit_int(n, v); }
    int edit(const node& n, float v) { return edit_real(n, v); }
    int edit(const node& n, double v) { return edit_real(n, v); }
    int edit(const node& n, std::string_view v)
    {
        if (n.code != 'A' && n.code != 'G') return bad;
        edit_text(out_, v, n.w);
        return 0;
    }
    int edit(const node& n, bool v)
    {
        if (n.code != 'L' && n.code != 'G') return bad;
        // A width of 5 gives four blanks and the letter; a width of 0 or 1 gives the letter alone.
        out_.append(static_cast<std::size_t>(n.w > 1 ? n.w - 1 : 0), ' ');
        out_ += v ? 'T' : 'F';
        return 0;
    }
    int edit_int(const node& n, std::int64_t v)
    {
        if (n.code != 'I' && n.code != 'G') return bad;
        edit_integer(out_, v, n.w, n.m);
        return 0;
    }
    int edit_real(const node& n, double v) { return edit_real_value(out_, n, v, scale); }

    std::string& out_;
    const item* values_;
    std::size_t count_;
    std::size_t next_ = 0;
    int held_ = 0;
};

// The flat pass of nodes [from, to) appended to steps; false when the format
// holds a literal, a record end or a colon, or its pass is too long to keep.
struct flattening {
    std::vector<format::step>& steps;
    // State carried through the recursion: blanks gathered since the last data node, the scale
    // factor in force, and the nodes visited so far, repeats included.
    int blanks = 0;
    int scale = 0;
    std::size_t visits = 0;
};

constexpr std::size_t max_steps = 256;
// Repeated groups without data add no steps, so max_steps alone would not stop them; one blank
// skip in a group repeated a million times is given up at the 4097th visit.
constexpr std::size_t max_visits = 4096;

bool flatten(const std::vector<node>& nodes, std::size_t from, std::size_t to, flattening& f)
{
    for (std::size_t i = from; i < to; ++i) {
        if (++f.visits > max_visits) return false;
        const node& n = nodes[i];
        switch (n.kind) {
        case node_kind::group:
            for (int r = 0; r < n.repeat; ++r)
                if (!flatten(nodes, i + 1, n.end, f)) return false;
            // The loop's own increment then lands on n.end. A group at 2 with end 5 has its
            // members at 3 and 4, and the walk goes on at 5.
            i = n.end - 1;
            break;
        case node_kind::data:
            for (int r = 0; r < n.repeat; ++r) {
                if (f.steps.size() >= max_steps) return false;
                // The step points at the node, so the node vector must not change once it is
                // flattened. Blanks go to the first repeat: two blanks before a descriptor
                // repeated three times give 2, 0, 0.
                f.steps.push_back({&n, f.blanks, f.scale});
                f.blanks = 0;
            }
            break;
        case node_kind::skip: f.blanks += n.w; break;
        // The factor stays in force for the data nodes that follow, across repeats and past the
        // end of a group.
        case node_kind::scale: f.scale = n.k; break;
        case node_kind::literal:
        case node_kind::slash:
        case node_kind::colon: return false;
        }
    }
    return true;
}

}  // namespace

// The nodes live in a vector on the heap, so moving the format leaves them in place and the steps'
// pointers to them stay valid.
format::format(std::string_view text) : nodes_(std::make_unique<std::vector<node>>())
{
    status_ = parse_format(text, *nodes_);
    if (status_ != 0) return;
    auto steps = std::make_unique<std::vector<step>>();
    flattening f{*steps};
    // steps_ is set only with at least one step in it, which is what lets the other methods call
    // front() once they have seen that it is set.
    if (flatten(*nodes_, 0, nodes_->size(), f) && !steps->empty()) steps_ = std::move(steps);
}
format::~format() = default;
format::format(format&&) noexcept = default;
format& format::operator=(format&&) noexcept = default;

int format::status() const { return status_; }
const std::vector<node>& format::nodes() const { return *nodes_; }

int format::write(std::string& out, const item* values, std::size_t count) const
{
    if (status_ != 0) return status_;
    // One real along the flat pass (the value fields written one at a time).
    if (steps_ && count == 1) {
        if (const auto* f = std::get_if<float>(&values[0].value)) return write_first_step(out, *f);
        if (const auto* d = std::get_if<double>(&values[0].value)) return write_first_step(out, *d);
    }
    writer w(out, values, count);
    // Values that fit in one pass need no return to the start of the format. With three steps,
    // five values go through run_format instead, and so does a call with no values.
    if (steps_ && count > 0 && count <= steps_->size()) return w.run_steps(*steps_);
    return run_format(*nodes_, w);
}

int format::write_real(std::string& out, double value) const
{
    // A format without a flat pass goes through write, which then takes the general route and does
    // not come back here.
    if (status_ != 0 || !steps_) {
        const item one(value);
        return write(out, &one, 1);
    }
    return write_first_step(out, value);
}

int format::write_reals(std::string& out, const float* values, std::ptrdiff_t stride, std::size_t count,
                        char after) const
{
    // A room of 0 means that put_reals cannot serve this format, so the values are written one by
    // one. An error stops the loop, with the earlier values already in out.
    if (reals_room(1) == 0) {
        for (std::size_t i = 0; i < count; ++i) {
            if (const int err = write_real(out, values[static_cast<std::ptrdiff_t>(i) * stride]); err != 0) return err;
            out += after;
        }
        return 0;
    }
    // The fields are composed in a local buffer, with room for the last
    // one's overhang, and appended in pieces of at most 4 KiB.
    constexpr std::size_t room = 4096;
    char buffer[room + 16];
    // Each value takes its width and the character after it. A width of 12 gives 315 values, or
    // 4095 bytes, a piece, so 1000 values go out as 315, 315, 315 and 55. Widths end at 64, so a
    // piece holds at least 63.
    const std::size_t per_piece = room / static_cast<std::size_t>(steps_->front().data->w + 1);
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(per_piece, count - done);
        const char* end = put_reals(buffer, values + static_cast<std::ptrdiff_t>(done) * stride, stride, n, after);
        out.append(buffer, static_cast<std::size_t>(end - buffer));
        done += n;
    }
    return 0;
}

std::size_t format::reals_room(std::size_t count) const
{
    const step* s = steps_ ? &steps_->front() : nullptr;
    // The row writer takes a G descriptor of width 1 to 64 with no blanks before it; anything else
    // gives 0. Ten values of width 12 need 10 * 13 + 16 = 146 bytes.
    if (status_ != 0 || s == nullptr || s->blanks != 0 || s->data->code != 'G' || s->data->w < 1 || s->data->w > 64)
        return 0;
    return count * static_cast<std::size_t>(s->data->w + 1) + 16;
}

char* format::put_reals(char* dst, const float* values, std::ptrdiff_t stride, std::size_t count, char after) const
{
    // steps_ is used unchecked: call this only after reals_room gave a count other than 0, with at
    // least that much room at dst. The first step serves the whole row, even if the format has
    // more.
    const step& s = steps_->front();
    return put_g_row(dst, values, stride, count, after, s.data->w, s.data->d, s.data->e, s.scale);
}

int format::write_first_step(std::string& out, double value) const
{
    // As the writer takes the first step of the flat pass: its blanks of X
    // go out with the value.
    const step& s = steps_->front();
    if (s.blanks > 0) out.append(static_cast<std::size_t>(s.blanks), ' ');
    return edit_real_value(out, *s.data, value, s.scale);
}

int format::write(std::string& out, items values) const { return write(out, values.begin(), values.size()); }

std::string write(std::string_view format_text, items values)
{
    std::string out;
    write(out, format_text, values);
    return out;
}

int write(std::string& out, std::string_view format_text, items values)
{
    // The format is parsed anew at each call; a caller that writes often with one format can keep
    // a format object instead.
    return format(format_text).write(out, values);
}

int write(ftext& out, std::string_view format_text, items values)
{
    // The text is composed apart, so out keeps its old content on an error, and a value may be a
    // view of out itself.
    std::string text;
    const int err = write(text, format_text, values);
    if (err != 0) return err;
    if (text.size() > out.len() || text.find('\n') != std::string::npos) return units::ios_end_of_record;
    out = text;
    return 0;
}

std::string list_write(items values)
{
    std::string out;
    bool after_text = false;
    for (const item& it : values) {
        const bool is_text = std::holds_alternative<std::string_view>(it.value);
        // A blank goes before each item except a text that directly follows another: "a", "b", 7
        // give " ab", then a blank and the integer's field.
        if (!(is_text && after_text)) out += ' ';
        after_text = is_text;
        std::visit(overload{
                       [&](std::int32_t v) { edit_integer(out, v, 11, -1); },
                       [&](std::int64_t v) { edit_integer(out, v, 20, -1); },
                       [&](float v) { edit_list_real(out, v, 16, 9, 2); },
                       [&](double v) { edit_list_real(out, v, 25, 17, 3); },
                       [&](std::string_view v) { out += v; },
                       [&](bool v) { out += v ? 'T' : 'F'; },
                   },
                   it.value);
    }
    return out;
}

namespace {

int write_lines(int unit, std::string_view text)
{
    for (;;) {
        const auto nl = text.find('\n');
        // Without a line end, nl is npos and substr takes the rest. Empty text therefore writes
        // one empty line, and text ending in a line end writes an empty last one.
        if (const int err = units::write_line(unit, text.substr(0, nl)); err != 0) return err;
        if (nl == std::string_view::npos) return 0;
        text.remove_prefix(nl + 1);
    }
}

}  // namespace

int write_unit(int unit, const format& f, items values)
{
    std::string text;
    // The whole text is composed before its first line goes out, so a format error leaves the unit
    // untouched.
    if (const int err = f.write(text, values); err != 0) return err;
    return write_lines(unit, text);
}

int write_unit(int unit, std::string_view format_text, items values)
{
    return write_unit(unit, format(format_text), values);
}

}  // namespace platform::fmt
