// A strict reader of delimited text (RFC 4180 with a chosen separator): a
// field is either quoted from its first character to a closing quote that
// the separator or the end of the record follows at once, with each quote
// inside doubled, or unquoted and free of quotes. Anything else (a blank
// before an opening quote, text after a closing quote, a quote inside an
// unquoted field, an unclosed quote) is refused with the record's line.
// Records end at LF (CR LF too); a quoted field may hold either.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace strict_delimited {

struct field {
    std::string text;
    bool quoted = false;
};

using record = std::vector<field>;

struct reading {
    std::vector<record> records;
    std::vector<std::size_t> lines;  // the line on which each record begins, from 1
    std::string error;               // empty when the whole text was read
};

namespace detail {

struct cursor {
    std::string_view text;
    std::size_t at = 0;
    std::size_t line = 1;
    bool end() const { return at >= text.size(); }
    char peek() const { return text[at]; }
    bool record_end() const { return end() || peek() == '\n' || (peek() == '\r' && at + 1 < text.size() && text[at + 1] == '\n'); }
    void skip_record_end()
    {
        if (end()) return;
        at += peek() == '\r' ? 2 : 1;
        ++line;
    }
};

inline bool quoted_field(cursor& c, char sep, field& f, std::string& error)
{
    f.quoted = true;
    ++c.at;
    for (;;) {
        if (c.end()) return error = "unclosed quote", false;
        const char ch = c.peek();
        ++c.at;
        if (ch == '\n') ++c.line;
        if (ch != '"') {
            f.text += ch;
            continue;
        }
        if (!c.end() && c.peek() == '"') {
            f.text += '"';
            ++c.at;
            continue;
        }
        if (c.record_end() || c.peek() == sep) return true;
        return error = "text after a closing quote", false;
    }
}

inline bool plain_field(cursor& c, char sep, field& f, std::string& error)
{
    while (!c.record_end() && c.peek() != sep) {
        if (c.peek() == '"') return error = "a quote inside an unquoted field", false;
        f.text += c.peek();
        ++c.at;
    }
    return true;
}

}  // namespace detail

inline reading read(std::string_view text, char sep)
{
    reading r;
    detail::cursor c{text};
    while (!c.end()) {
        r.lines.push_back(c.line);
        record rec;
        for (;;) {
            field f;
            const bool ok = !c.end() && c.peek() == '"' ? detail::quoted_field(c, sep, f, r.error)
                                                        : detail::plain_field(c, sep, f, r.error);
            if (!ok) {
                r.error = "line " + std::to_string(c.line) + ": " + r.error;
                return r;
            }
            rec.push_back(std::move(f));
            if (c.record_end()) break;
            ++c.at;  // the separator
        }
        c.skip_record_end();
        r.records.push_back(std::move(rec));
    }
    return r;
}

}  // namespace strict_delimited
