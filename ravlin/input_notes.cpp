#include "ravlin/input_notes.h"

#include <fstream>

#include "core/zq_conversion.h"
#include "har/seq_records.h"

namespace input_notes {

namespace {

// A look at a file's bytes, apart from the unit that reads it: the unit's
// place and state stay as the failure left them for the report that follows.
class file_bytes {
public:
    explicit file_bytes(std::string_view name) : in_(std::string(name), std::ios::binary)
    {
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        size_ = static_cast<std::int64_t>(in_.tellg());
        if (size_ < 0) size_ = -1;
    }
    // -1 when the file cannot be read.
    std::int64_t size() const { return size_; }
    // Up to n bytes from the 0-based offset on (fewer at the end of the file).
    std::string at(std::int64_t offset, std::size_t n)
    {
        std::string out(n, '\0');
        in_.clear();
        in_.seekg(offset);
        in_.read(out.data(), static_cast<std::streamsize>(n));
        out.resize(static_cast<std::size_t>(in_.gcount()));
        return out;
    }

private:
    std::ifstream in_;
    std::int64_t size_ = -1;
};

// The little-endian length word at the start of four bytes, read as the
// record layer reads it.
std::int32_t le32(std::string_view four)
{
    return seq_records::int32_at({reinterpret_cast<const std::uint8_t*>(four.data()), four.size()}, 0);
}

// Every header-array file begins with the record of its first header's
// name: the length word 4.
bool begins_like_header_array(std::string_view head) { return head.size() >= 4 && le32(head) == 4; }

bool looks_like_text(std::string_view head)
{
    for (const char c : head) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || b == 127) return false;
    }
    return true;
}

std::string quoted(std::string_view text) { return "\"" + shown_text(text) + "\""; }

std::string hex_bytes(std::string_view bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) out.push_back(' ');
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

// What a file that does not begin like a header-array file holds.
std::string what_it_begins_with(std::string_view head)
{
    if (!looks_like_text(head)) return "it begins with the bytes " + hex_bytes(head.substr(0, 8));
    constexpr std::size_t shown = 40;
    std::string_view first = head.substr(0, head.find_first_of("\r\n"));
    const bool cut = first.size() > shown;
    first = first.substr(0, shown);
    if (first.find_first_not_of(" \t\f") == std::string_view::npos) return "it is a text file";
    return "it is a text file, beginning " + quoted(std::string(first) + (cut ? "..." : ""));
}

// The walk over a file's records by their length words, to the first one
// that the file cannot hold.
struct record_walk {
    enum class outcome { sound, cut_in_length_word, cut_in_record, negative_length, lengths_differ };
    outcome how = outcome::sound;
    std::int64_t begins = 0;      // the broken record's first byte (1-based)
    std::int64_t should_end = 0;  // the byte it should end at
    std::int32_t length = 0, closing_length = 0;
    std::string last_name;        // the last header whose name record was read
};

record_walk walk_records(file_bytes& f)
{
    record_walk w;
    const std::int64_t size = f.size();
    std::int64_t p = 0;  // 0-based offset of the next record
    const auto broken = [&](record_walk::outcome how, std::int64_t should_end) {
        w.how = how;
        w.begins = p + 1;
        w.should_end = should_end;
        return w;
    };
    while (p < size) {
        if (size - p < 4) return broken(record_walk::outcome::cut_in_length_word, p + 4);
        w.length = le32(f.at(p, 4));
        if (w.length < 0) return broken(record_walk::outcome::negative_length, 0);
        const std::int64_t end = p + 8 + w.length;
        if (end > size) return broken(record_walk::outcome::cut_in_record, end);
        w.closing_length = le32(f.at(end - 4, 4));
        if (w.closing_length != w.length) return broken(record_walk::outcome::lengths_differ, end);
        if (w.length == 4) {
            const std::string name = f.at(p + 4, 4);
            if (name.find_first_not_of(' ') != std::string::npos) w.last_name = name;
        }
        p = end;
    }
    return w;
}

std::string trimmed(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

std::string broken_records(std::string_view file, const record_walk& w, std::int64_t size)
{
    using o = record_walk::outcome;
    const std::string last = w.last_name.empty() ? "" : " (last header read: " + quoted(trimmed(w.last_name)) + ")";
    const std::string head = "The file " + quoted(file) + " is damaged";
    const std::string ends = " or cut short: it ends at byte " + std::to_string(size) + ", inside ";
    const std::string should_end = " should end at byte " + std::to_string(w.should_end);
    switch (w.how) {
    case o::cut_in_length_word: return head + ends + "the length word of a record, which" + should_end + last + ".";
    case o::cut_in_record: return head + ends + "a record that" + should_end + last + ".";
    case o::negative_length:
        return head + ": the record at byte " + std::to_string(w.begins) + " begins with the length " +
               std::to_string(w.length) + last + ".";
    case o::lengths_differ:
        return head + ": the record at bytes " + std::to_string(w.begins) + " to " + std::to_string(w.should_end) +
               " ends with the length " + std::to_string(w.closing_length) + " where it begins with " +
               std::to_string(w.length) + last + ".";
    case o::sound: break;
    }
    return "";
}

}  // namespace

std::string solution_file(std::string_view file, std::string_view missing_header)
{
    file_bytes f(file);
    if (f.size() < 0) return "";
    const std::string not_one = "The file " + quoted(file) + " is not a header-array file: ";
    if (f.size() == 0) return not_one + "it is empty.";
    const std::string head = f.at(0, 64);
    if (!begins_like_header_array(head)) return not_one + what_it_begins_with(head) + ".";
    const record_walk w = walk_records(f);
    if (w.how != record_walk::outcome::sound) return broken_records(file, w, f.size());
    if (trimmed(missing_header).empty()) return "";
    return "The file " + quoted(file) + " is a header-array file without the headers of a solution file: the first one missing is " +
           quoted(trimmed(missing_header)) + ".";
}

std::string binary_mapping_file(std::string_view file, std::int32_t line, std::int32_t position, char found)
{
    file_bytes f(file);
    if (f.size() <= 0) return "";
    const std::string head = f.at(0, 4096);
    const bool header_array = begins_like_header_array(head);
    if (!header_array && head.find('\0') == std::string::npos) return "";
    return "The mapping file " + quoted(file) + " is " + (header_array ? "a header-array file" : "a binary file") +
           ", not a text file: its line " + std::to_string(line) + " holds the byte " +
           shown_text(std::string_view(&found, 1)) + " at character " + std::to_string(position) + ".";
}

std::string unknown_variable(const mapping_origin& origin, std::string_view name)
{
    if (origin.file.empty() || origin.line <= 0) return "";
    std::string note = "Line " + std::to_string(origin.line) + " of the mapping file " + quoted(origin.file) +
                       " names " + quoted(name) + ", which is not a variable of the solution file";
    if (!origin.solution_file.empty()) note += " " + quoted(origin.solution_file);
    return note + ".";
}

}  // namespace input_notes
