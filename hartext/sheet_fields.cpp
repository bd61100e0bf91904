#include "hartext/sheet_fields.h"

#include <algorithm>
#include <cstring>

#include "platform/ftext.h"
#include "platform/units.h"

namespace sheet_fields {

namespace {

constexpr char quote = '"';
constexpr char row_blank = ' ';

void append_quoted(std::string& line, std::string_view text)
{
    line += quote;
    for (const char c : text) {
        line += c;
        if (c == quote) line += quote;
    }
    line += quote;
}

}  // namespace

void start_line(std::string& line)
{
    line.clear();
    line.push_back(row_blank);
}

bool needs_quotes(std::string_view label, char datsep)
{
    if (datsep != ',' && datsep != '\t') return false;
    // A plain loop: every row label passes here, and a search for any of
    // four characters costs a library call per character of the label.
    for (const char c : platform::ftext::trim_right(label))
        if (c == datsep || c == quote || c == '\r' || c == '\n') return true;
    return false;
}

void append_label(std::string& line, std::string_view label, std::size_t width, char datsep)
{
    append_label(line, label, width, datsep, needs_quotes(label, datsep));
}

void append_label(std::string& line, std::string_view label, std::size_t width, char datsep, bool quoted)
{
    if (quoted) {
        if (line.size() == 1 && line.front() == row_blank) line.clear();  // the label begins the line
        append_quoted(line, platform::ftext::trim_right(label));
    } else {
        const std::size_t start = line.size();
        line.append(label);
        if (line.size() - start < width) line.resize(start + width, ' ');
    }
    line += datsep;
}

char* start_line_in_place(std::string& line, std::string_view label, std::size_t width, char datsep, bool quoted,
                          std::size_t room)
{
    if (quoted) {
        std::string begun;
        start_line(begun);
        append_label(begun, label, width, datsep, true);
        if (line.size() < begun.size() + room) line.resize(2 * (begun.size() + room));
        std::memcpy(line.data(), begun.data(), begun.size());
        return line.data() + begun.size();
    }
    const std::size_t field = std::max(label.size(), width);
    const std::size_t need = 2 + field + room;
    if (line.size() < need) line.resize(2 * need);
    char* p = line.data();
    *p++ = row_blank;
    std::memcpy(p, label.data(), label.size());
    std::memset(p + label.size(), ' ', field - label.size());
    p += field;
    *p++ = datsep;
    return p;
}

char* start_line_in_place(std::string& line, std::size_t room)
{
    if (line.size() < 1 + room) line.resize(2 * (1 + room));
    line.front() = row_blank;
    return line.data() + 1;
}

namespace {

constexpr std::size_t block_bytes = 64 * 1024;

}  // namespace

int line_block::add(std::string_view line)
{
    if (lines_.capacity() < block_bytes) lines_.reserve(block_bytes + 256);
    lines_ += line;
    lines_ += '\n';
    return lines_.size() >= block_bytes ? flush() : 0;
}

int line_block::flush()
{
    if (lines_.empty()) return 0;
    const int ios = platform::units::write_lines(unit_, lines_);
    lines_.clear();
    return ios;
}

}  // namespace sheet_fields
