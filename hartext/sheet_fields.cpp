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

char* start_line_in_place(line_block& block, std::string_view label, std::size_t width, char datsep, bool quoted,
                          std::size_t room)
{
    if (quoted) {
        std::string begun;
        start_line(begun);
        append_label(begun, label, width, datsep, true);
        char* p = block.begin(begun.size() + room);
        std::memcpy(p, begun.data(), begun.size());
        return p + begun.size();
    }
    const std::size_t field = std::max(label.size(), width);
    char* p = block.begin(2 + field + room);
    *p++ = row_blank;
    std::memcpy(p, label.data(), label.size());
    std::memset(p + label.size(), ' ', field - label.size());
    p += field;
    *p++ = datsep;
    return p;
}

char* start_line_in_place(line_block& block, std::size_t room)
{
    char* p = block.begin(1 + room);
    *p++ = row_blank;
    return p;
}

namespace {

// Below the unit's first buffer (64 KiB), so that a block is copied into the
// buffer, which grows as the writes go on and hands the system large
// writes, instead of each block going to the system on its own.
constexpr std::size_t block_bytes = 32 * 1024;

}  // namespace

void line_block::grow(std::size_t capacity)
{
    std::unique_ptr<char[]> more(new char[capacity]);
    if (used_ > 0) std::memcpy(more.get(), lines_.get(), used_);
    lines_ = std::move(more);
    capacity_ = capacity;
}

char* line_block::begin(std::size_t room)
{
    // Room for the line's end as well.
    const std::size_t need = used_ + room + 1;
    if (capacity_ < need) grow(std::max({need, 2 * capacity_, std::size_t{4096}}));
    return lines_.get() + used_;
}

void line_block::reserve(std::size_t bytes)
{
    const std::size_t wanted = std::min(bytes, 2 * block_bytes);
    if (capacity_ < wanted) grow(wanted);
}

int line_block::end(const char* end)
{
    used_ = static_cast<std::size_t>(end - lines_.get());
    lines_[used_++] = '\n';
    return used_ >= block_bytes ? flush() : 0;
}

int line_block::add(std::string_view line)
{
    char* p = begin(line.size());
    std::memcpy(p, line.data(), line.size());
    return end(p + line.size());
}

int line_block::flush()
{
    if (used_ == 0) return 0;
    const int ios = platform::units::write_lines(unit_, std::string_view(lines_.get(), used_));
    used_ = 0;
    return ios;
}

}  // namespace sheet_fields
