// Formatted and list-directed input.
#include "platform/fmt.h"

#include <functional>
#include <limits>

#include "platform/fmt_engine.h"
#include "platform/units.h"

namespace platform::fmt {
namespace {

constexpr int bad_format = units::ios_bad_format;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Puts a value text into a variable: numbers by their type, texts blank-padded or cut.
struct assigner {
    // A view, not a copy: the characters must stay alive until the visit is over.
    std::string_view text;
    int implied_decimals = -1;
    bool integer_only = false;   // an I descriptor

    int operator()(std::int32_t* p) const
    {
        std::int64_t v = 0;
        // Read into a local first, so *p is written only on success.
        const int err = read_integer(text, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(), v);
        if (err == 0) *p = static_cast<std::int32_t>(v);
        return err;
    }
    int operator()(std::int64_t* p) const
    {
        return read_integer(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), *p);
    }
    int operator()(float* p) const { return integer_only ? bad_format : read_real(text, implied_decimals, *p); }
    int operator()(double* p) const { return integer_only ? bad_format : read_real(text, implied_decimals, *p); }
    int operator()(ftext* p) const
    {
        *p = text;
        return 0;
    }
    int operator()(std::string* p) const
    {
        *p = std::string(text);
        return 0;
    }
};

bool is_text_target(const target& t)
{
    return std::holds_alternative<ftext*>(t.place) || std::holds_alternative<std::string*>(t.place);
}

// The input side of a formatted transfer; records come from next_record_of.
class reader : public transfer {
public:
    reader(std::function<int(std::string&)> next_record_of, const target* places, std::size_t count)
        : next_record_of_(std::move(next_record_of)), places_(places), count_(count)
    {
    }

    int start() { return next_record(); }
    bool more() const override { return next_ < count_; }
    std::size_t done_count() const override { return next_; }
    int literal(std::string_view) override { return bad_format; }
    void skip(int n) override { pos_ += static_cast<std::size_t>(n); }
    int next_record() override
    {
        pos_ = 0;
        return next_record_of_(record_);
    }
    // Needs more() to be true, since next_ indexes places_ unchecked. next_ moves on before the
    // checks, so done_count also counts an item that is then refused.
    int data(const node& n) override
    {
        const target& t = places_[next_++];
        if (n.code == 'A') return read_text(n, t);
        if (is_text_target(t) || n.code == 'L') return bad_format;
        const bool integer_target =
            std::holds_alternative<std::int32_t*>(t.place) || std::holds_alternative<std::int64_t*>(t.place);
        if ((n.code == 'I' && !integer_target) || (integer_target && n.code != 'I' && n.code != 'G')) return bad_format;
        const std::string text = field(static_cast<std::size_t>(n.w));
        const assigner a{text, n.code == 'I' ? -1 : n.d, n.code == 'I'};
        return std::visit(a, t.place);
    }

private:
    // The next w characters of the record, blank-padded past its end.
    std::string field(std::size_t w)
    {
        // substr throws when its start lies beyond the end, hence the test. With record "12345",
        // pos_ 3 and w 4 the field is "45" and two blanks, and pos_ becomes 7, so the next field
        // is all blanks.
        std::string f = pos_ < record_.size() ? record_.substr(pos_, w) : std::string();
        f.resize(w, ' ');
        pos_ += w;
        return f;
    }

    int read_text(const node& n, const target& t)
    {
        if (auto* const* s = std::get_if<std::string*>(&t.place)) {
            // Without a width (negative w) a std::string takes the rest of the record.
            const std::size_t w = n.w >= 0 ? static_cast<std::size_t>(n.w)
                                           : (pos_ < record_.size() ? record_.size() - pos_ : 0);
            **s = field(w);
            return 0;
        }
        ftext* const* f = std::get_if<ftext*>(&t.place);
        if (f == nullptr) return bad_format;
        const std::size_t len = (*f)->len();
        // Without a width the declared length counts. A field wider than the variable keeps its
        // rightmost characters: w 5 and length 3 turn "ABCDE" into "CDE".
        const std::size_t w = n.w >= 0 ? static_cast<std::size_t>(n.w) : len;
        const std::string got = field(w);
        **f = w > len ? std::string_view(got).substr(w - len) : std::string_view(got);
        return 0;
    }

    std::function<int(std::string&)> next_record_of_;
    const target* places_;
    std::size_t count_;
    std::size_t next_ = 0;
    std::string record_;
    std::size_t pos_ = 0;
};

// Gives the records of a text one after the other ('\n' between them).
std::function<int(std::string&)> records_of(std::string_view text)
{
    // The closure keeps a view of text, whose characters must outlive it, and its own position
    // between calls.
    return [text, at = std::size_t{0}, done = false](std::string& rec) mutable {
        if (done) return units::ios_end_of_file;
        const auto nl = text.find('\n', at);
        rec = std::string(text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at));
        // What follows the last '\n' is a record too: "a\n" gives "a" and then an empty one, and
        // an empty text gives one empty record.
        if (nl == std::string_view::npos) done = true;
        else at = nl + 1;
        return 0;
    };
}

int read_with(const format& f, std::function<int(std::string&)> source, targets places)
{
    if (f.status() != 0) return f.status();
    reader r(std::move(source), places.begin(), places.size());
    // The first record must be in place before run_format, because data cuts its fields from
    // record_.
    if (const int err = r.start(); err != 0) return err;
    return run_format(f.nodes(), r);
}

}  // namespace

int format::read(std::string_view text, targets places) const { return read_with(*this, records_of(text), places); }

int read(std::string_view text, std::string_view format_text, targets places)
{
    return format(format_text).read(text, places);
}

int read_unit(int unit, const format& f, targets places)
{
    return read_with(f, [unit](std::string& rec) { return units::read_line(unit, rec); }, places);
}

int read_unit(int unit, std::string_view format_text, targets places)
{
    return read_unit(unit, format(format_text), places);
}

// ---- list-directed ----

list_reader::list_reader(targets places) : places_(places) {}
list_reader::list_reader(const target* places, std::size_t count) : places_(places, places + count) {}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
// A slash ends a value without being consumed, so take meets it next: an unquoted a/b gives a,
// then ends the list.
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }

// Scans a quoted text starting at pos (a doubled quote stands for one).
std::size_t scan_quoted(std::string_view rec, std::size_t pos, std::string& value)
{
    // rec[pos] must be the opening quote; only the same character closes the text, so 'it''s'
    // gives it's. Without a closing quote the text runs to the record's end.
    const char quote = rec[pos++];
    while (pos < rec.size()) {
        if (rec[pos] == quote) {
            if (pos + 1 < rec.size() && rec[pos + 1] == quote) {
                value += quote;
                pos += 2;
                continue;
            }
            return pos + 1;
        }
        value += rec[pos++];
    }
    return pos;
}

// A repeat count "r*" at the front of a token, or 0 without one.
long repeat_count(std::string_view rec, std::size_t& pos)
{
    // pos moves only when digits and a '*' are both there: "3*7" gives 3 with pos at the 7, while
    // "37" leaves pos alone.
    std::size_t i = pos;
    long r = 0;
    while (i < rec.size() && is_digit(rec[i])) {
        // Digits beyond the limit are passed over but not added, so r stays below 1000000000 and
        // fits a 32-bit long.
        if (r < 100000000) r = r * 10 + (rec[i] - '0');
        ++i;
    }
    if (i == pos || i >= rec.size() || rec[i] != '*') return 0;
    pos = i + 1;
    return r;
}

// A plain number at pos for a real place, converted where it stands; false,
// with nothing assigned, when the item needs the general reading.
bool take_plain_real(std::string_view rec, std::size_t& pos, const target& t)
{
    const auto take = [&](auto* place) {
        auto value = *place;
        const std::size_t end = pos + read_plain_real_front(rec.substr(pos), value);
        // The number must reach a separator or the record's end, so the 3 of "3*1.5" is not taken
        // as a value but left for repeat_count.
        if (end == pos || (end < rec.size() && !ends_value(rec[end]))) return false;
        *place = value;
        pos = end;
        return true;
    };
    if (float* const* f = std::get_if<float*>(&t.place)) return take(*f);
    if (double* const* d = std::get_if<double*>(&t.place)) return take(*d);
    return false;
}

}  // namespace

int list_reader::assign(std::size_t place, std::string_view value)
{
    const assigner a{value, -1, false};
    return std::visit(a, places_[place].place);
}

int list_reader::take(std::string_view rec)
{
    // Gives 0 when the list is finished, 1 when it needs another record, or an error status.
    // next_, after_value_ and done_ outlive the call because a list may span several records; pos
    // starts afresh in each.
    std::size_t pos = 0;
    while (!complete()) {
        while (pos < rec.size() && is_blank(rec[pos])) ++pos;
        if (pos >= rec.size()) return 1;
        // The variables not reached keep their values, and the result is still 0.
        if (rec[pos] == '/') {
            done_ = true;
            break;
        }
        // A comma right after a value only closes it; a further one stands for a null. In "1,,3"
        // the second comma skips a variable, so 3 goes to the third.
        if (rec[pos] == ',') {
            ++pos;
            if (!after_value_) ++next_;   // a null value leaves its variable as it was
            after_value_ = false;
            continue;
        }
        if (take_plain_real(rec, pos, places_[next_])) {
            ++next_;
            // The blanks and the one comma that end the value.
            while (pos < rec.size() && is_blank(rec[pos])) ++pos;
            // True while the comma is still to come, even at the record's end, so a comma opening
            // the next record closes this value and is not a null.
            after_value_ = pos >= rec.size() || rec[pos] != ',';
            if (!after_value_) ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < rec.size() && !ends_value(rec[end])) ++end;
        const std::string_view token = rec.substr(pos, end - pos);
        if (rec[pos] != '\'' && rec[pos] != '"' && token.find('*') == std::string_view::npos) {
            // One value, without a repeat count or quotes: the common item.
            if (const int err = assign(next_, token); err != 0) return err;
            ++next_;
            pos = end;
            after_value_ = true;
            continue;
        }
        const long repeat = repeat_count(rec, pos);
        std::string quoted;
        std::string_view value;
        bool null = false;
        if (pos < rec.size() && (rec[pos] == '\'' || rec[pos] == '"')) {
            pos = scan_quoted(rec, pos, quoted);
            value = quoted;
        } else {
            const std::size_t start = pos;
            while (pos < rec.size() && !ends_value(rec[pos])) ++pos;
            value = rec.substr(start, pos - start);
            // "2*,5" passes over two variables and puts 5 in the third. A quoted empty text is not
            // null and is assigned.
            null = repeat > 0 && value.empty();
        }
        // Stops at the last variable: "10*0" with three left fills those three.
        for (long r = 0; r < (repeat > 0 ? repeat : 1) && next_ < places_.size(); ++r) {
            if (!null)
                if (const int err = assign(next_, value); err != 0) return err;
            ++next_;
        }
        after_value_ = true;
    }
    return 0;
}

int read_list(std::string_view text, targets places)
{
    list_reader reader(places);
    auto next = records_of(text);
    std::string rec;
    for (;;) {
        if (next(rec) != 0) return units::ios_end_of_file;
        const int got = reader.take(rec);
        if (got != 1) return got;
    }
}

int read_list_unit(int unit, targets places)
{
    list_reader reader(places);
    std::string rec;
    for (;;) {
        // A record is read before take looks at the list, so even an empty list uses one up.
        if (const int err = units::read_line(unit, rec); err != 0) return err;
        const int got = reader.take(rec);
        if (got != 1) return got;
    }
}

}  // namespace platform::fmt
