#include "core/zq_output.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/termination_seams.h"
#include "platform/ftext.h"
#include "platform/process_end.h"
#include "platform/units.h"

namespace zq_output {

namespace {

constexpr std::int32_t terminal_unit = 6;
// A soft break becomes a line break only this far past the last one that did.
constexpr std::size_t soft_break_reach = 110;
constexpr std::string_view new_line_marker = "\\\\n";
constexpr char nul_substitute = '\xA4';

// A unit that is not open is the caller's fault; its line is dropped. A
// failed write to a file (the log, a text output) is that file's write error:
// it is reported and the run ends, so that lost lines never pass for a
// finished output. While the report is written, a further failure on a file
// is not reported again, and the lines meant for the failed log go to the
// terminal instead, so that the report is seen even when the terminal's text
// was going to the log only.
bool reporting_write_error = false;
std::int32_t failed_unit = -1;

void write_to_unit(std::int32_t unit_nr, std::string_view line)
{
    const int ios = platform::units::write_line(unit_nr, line);
    if (ios <= 0 || ios == platform::units::ios_not_connected || unit_nr == terminal_unit || reporting_write_error)
        return;
    struct reporting {
        explicit reporting(std::int32_t unit)
        {
            reporting_write_error = true;
            failed_unit = unit;
        }
        ~reporting()
        {
            reporting_write_error = false;
            failed_unit = -1;
        }
    } guard(unit_nr);
    termination::error_stop("ZQ_TO_OUT", "E-WRITE ERROR", termination::et_write, ios, unit_nr);
    platform::end_process(1);
}

// Resolves "u" and refuses a mode that cannot be written. The mode is one
// character: a longer text counts by its first.
char resolved_mode(std::string_view mode, std::int32_t unit_nr)
{
    const char m = mode.empty() ? ' ' : mode[0];
    if (m == 'u') return unit_nr != 0 ? 'f' : 't';
    if (m == 'f' && unit_nr == 0) platform::immediate_stop("unit 0 and output type f causes fatal error");
    if (m == 'b' && unit_nr == 0) platform::immediate_stop("unit 0 and output type b causes fatal error");
    if (m != 't' && m != 'f' && m != 'b') platform::immediate_stop("ERROR: unknown output mode in zq_output");
    return m;
}

bool is_comment(std::string_view text)
{
    return text.starts_with("!") || text.starts_with(" !");
}

// The expansion of the markers, done in one pass: positions in the text being
// built equal the positions of the working copy with earlier markers expanded.
class expander {
public:
    expander(std::string_view text, bool comment) : in_(text), comment_(comment)
    {
        const auto last = in_.find_last_not_of(' ');
        last_non_blank_ = last == std::string_view::npos ? 0 : last + 1;
        out_.reserve(in_.size() + 16);
    }

    std::string run()
    {
        std::size_t r = 0;
        while (r < in_.size()) {
            // Text up to the next backslash is copied as it stands.
            const std::size_t next = std::min(in_.find('\\', r), in_.size());
            out_.append(in_.substr(r, next - r));
            r = next;
            if (r == in_.size()) break;
            if (r + 2 < in_.size() && in_[r + 1] == '\\') {
                r = marker(r);
            } else {
                out_ += in_[r++];
            }
        }
        const auto last = out_.find_last_not_of(' ');
        out_.resize(last == std::string::npos ? 0 : last + 1);
        return std::move(out_);
    }

private:
    // Acts on the marker at input position r; returns where the scan goes on.
    std::size_t marker(std::size_t r)
    {
        const std::size_t position = out_.size() + 1;
        switch (in_[r + 2]) {
        case 'n': out_ += new_line_marker; add_prefix(r + 3); return r + 3;
        case 'b':
            if (position - last_break_ <= soft_break_reach) return r + 3;
            out_ += new_line_marker;
            add_prefix(r + 3);
            last_break_ = position;
            return r + 3;
        case 't': out_ += '\t'; return r + 3;
        case 'f': out_ += '\f'; return r + 3;
        case '%': out_ += '%'; return r + 3;
        case '\\': out_ += '\\'; return r + 3;
        default: out_ += in_[r]; return r + 1;
        }
    }

    // A comment message continues on the new line, unless only blanks follow
    // or the rest already begins as a comment.
    void add_prefix(std::size_t rest)
    {
        if (!comment_ || rest >= last_non_blank_) return;
        if (is_comment(in_.substr(rest))) return;
        out_ += " !";
    }

    std::string_view in_;
    bool comment_;
    std::size_t last_non_blank_ = 0;
    std::size_t last_break_ = 0;
    std::string out_;
};

struct destinations {
    char mode;
    std::int32_t unit_nr;
    char log_channel;
    std::int32_t log_unit;
};

// A line as the terminal and the log show it, after one blank: a usual line
// is framed on the stack, so that writing it allocates nothing.
class framed_line {
public:
    explicit framed_line(std::string_view line)
    {
        if (line.size() < short_.size()) {
            short_[0] = ' ';
            line.copy(short_.data() + 1, line.size());
            view_ = std::string_view(short_.data(), line.size() + 1);
            return;
        }
        long_.reserve(line.size() + 1);
        long_.append(1, ' ').append(line);
        view_ = long_;
    }
    framed_line(const framed_line&) = delete;
    framed_line& operator=(const framed_line&) = delete;

    operator std::string_view() const { return view_; }

private:
    std::array<char, 256> short_;
    std::string long_;
    std::string_view view_;
};

void write_line(const destinations& to, std::string_view line)
{
    if (to.mode == 't' || to.mode == 'b') {
        const framed_line framed(line);
        const bool log_failed = to.log_unit == failed_unit;
        if (to.log_channel == 'n' || to.log_channel == 'b' || (to.log_channel == 'l' && log_failed))
            write_to_unit(terminal_unit, framed);
        if ((to.log_channel == 'l' || to.log_channel == 'b') && !log_failed) write_to_unit(to.log_unit, framed);
    }
    if (to.mode == 'f' || to.mode == 'b') write_to_unit(to.unit_nr, line);
}

// Writes one line, first announcing and replacing NUL bytes.
void write_checked_line(const destinations& to, std::string_view line)
{
    if (line.find('\0') == std::string_view::npos) {
        write_line(to, line);
        return;
    }
    write_line(to, std::string("Found control character NULL in the following line. Replaced them with ") +
                       nul_substitute);
    std::string replaced(line);
    for (char& c : replaced) {
        if (c == '\0') c = nul_substitute;
    }
    write_line(to, replaced);
}

// Hands the expanded text to line(...) line by line, splitting at each
// new-line marker.
template <class Line>
void split_lines(std::string_view text, Line line)
{
    while (true) {
        const auto split = text.find(new_line_marker);
        if (split == std::string_view::npos) {
            line(text);
            return;
        }
        line(text.substr(0, split));
        text.remove_prefix(split + new_line_marker.size());
        if (text.empty()) {
            line(" ");
            return;
        }
    }
}

// Writes the expanded text line by line.
void rec_write(const destinations& to, std::string_view text)
{
    split_lines(text, [&](std::string_view line) { write_checked_line(to, line); });
}

}  // namespace

namespace {

// The log channel and unit, as the run-control flags give them.
void ask_log(destinations& to)
{
    platform::ftext logch(1);
    // The log's error text is not looked at afterwards: one scratch text,
    // blank before each line as a new one would be, serves every line, so
    // that a line allocates none.
    thread_local platform::ftext errmes(80);
    errmes.blank();
    termination_seams::zqlog(logch, to.log_unit, errmes);
    to.log_channel = logch.first();
}

// The text with its markers expanded; without a backslash there is no
// marker to expand, and the text is taken as it stands. Without its
// trailing blanks either way.
std::string expanded(std::string_view text)
{
    if (text.find('\\') != std::string_view::npos) return expander(text, is_comment(text)).run();
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

void write_text(std::string_view mode, std::int32_t unit_nr, std::string_view text)
{
    destinations to{resolved_mode(mode, unit_nr), unit_nr, 'n', 0};
    ask_log(to);
    rec_write(to, expanded(text));
}

}  // namespace

unit_message::unit_message(std::initializer_list<std::string_view> texts)
{
    for (const std::string_view text : texts) {
        std::vector<std::string> lines;
        split_lines(expanded(text), [&](std::string_view line) { lines.emplace_back(line); });
        messages_.push_back(std::move(lines));
    }
}

void unit_message::write(std::int32_t unit_nr) const
{
    for (const std::vector<std::string>& lines : messages_) {
        destinations to{resolved_mode("f", unit_nr), unit_nr, 'n', 0};
        ask_log(to);
        for (const std::string& line : lines) write_checked_line(to, line);
    }
}

void zq_to_out_1(std::string_view mode, std::int32_t unit_nr, const m_str::str& s1)
{
    write_text(mode, unit_nr, s1.view());
}

void write_joined(std::string_view mode, std::int32_t unit_nr, std::initializer_list<piece> pieces)
{
    std::size_t total = 0;
    bool first = true;
    for (const piece& p : pieces) {
        if (!p.built) {
            platform::immediate_stop(first ? "first entry on string concatination not initialized"
                                           : "second entry on string concatination not initialized");
        }
        first = false;
        total += p.text.size();
    }
    std::string joined;
    joined.reserve(total);
    for (const piece& p : pieces) joined.append(p.text);
    zq_to_out_1(mode, unit_nr, m_str::str(std::move(joined)));
}

void debug_joined(std::initializer_list<piece> pieces)
{
    std::string joined(">>>DEBUG: ");
    for (const piece& p : pieces) {
        if (!p.built) platform::immediate_stop("second entry on string concatination not initialized");
        joined.append(p.text);
    }
    zq_to_out_1("t", 0, m_str::str(std::move(joined)));
}

void say(std::string_view text) { write_text("t", 0, text); }

}  // namespace zq_output
