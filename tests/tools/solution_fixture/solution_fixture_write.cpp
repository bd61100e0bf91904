/*
 * Puts a solution file on disk in one of two storage forms and holds the byte-level helpers and
 * small rules that both forms share. write_solution chooses the writer by o.form and lets it
 * finish the file. When replacements are given, it then reads the finished file back, splits it
 * into records, swaps the named headers and writes the result over the file. The swap therefore
 * works on finished bytes and needs nothing from either writer.
 */
#include "tools/solution_fixture/solution_fixture_write.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace solution_fixture {

std::string read_all(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string framed(const std::string& payload)
{
    std::string out(4, '\0');
    const auto n = static_cast<std::uint32_t>(payload.size());
    // The length goes out low byte first whatever the machine's byte order: a payload of 5 bytes
    // gets 05 00 00 00 before and after it, 13 bytes in all.
    for (int b = 0; b < 4; ++b) out[static_cast<std::size_t>(b)] = static_cast<char>(n >> (8 * b));
    return out + payload + out;
}

namespace {

bool is_name_record(const std::string& payload) { return payload.size() == 4 && payload[0] != ' '; }

}  // namespace

std::string three_digits(std::int32_t h)
{
    std::string s = std::to_string(h);
    // The min keeps the unsigned subtraction from wrapping: 7 becomes "007", while 1000 gets no
    // zeros and stays four characters long.
    return std::string(3 - std::min<std::size_t>(3, s.size()), '0') + s;
}

bool has_stls(const model& m)
{
    const char first = m.cina.empty() ? ' ' : m.cina[0];
    return first == 'b' || first == 's' || (m.levels && !m.lv61);
}

std::size_t stored_line_length(const std::vector<std::string>& lines)
{
    std::size_t n = 1;
    for (const auto& l : lines) {
        // Trailing blanks do not count. A blank or empty line gives npos and leaves n as it was,
        // so a text of only such lines has length 1.
        const std::size_t end = l.find_last_not_of(' ');
        if (end != std::string::npos) n = std::max(n, end + 1);
    }
    return n;
}

std::vector<std::string> records_of(const std::string& bytes)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::uint32_t n = 0;
        for (std::size_t b = 0; b < 4; ++b) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
        // A length word that points past the end of the bytes ends the walk, and the records found
        // so far are returned.
        if (at + 8 + n > bytes.size()) break;
        out.push_back(bytes.substr(at + 4, n));
        at += 8 + n;
    }
    return out;
}

std::string with_replacements(const std::string& bytes, const std::map<std::string, std::string>& replace)
{
    if (replace.empty()) return bytes;
    std::string out;
    bool skipping = false;
    for (const std::string& r : records_of(bytes)) {
        if (is_name_record(r)) {
            const auto found = replace.find(r);
            // Decided anew at each name record, so a replaced header loses its data records too.
            // Records ahead of the first name are kept. The replacement goes in as it stands, so
            // it must bring its own length words; a name that the file does not hold adds nothing.
            skipping = found != replace.end();
            if (skipping) out += found->second;
        }
        if (!skipping) out += framed(r);
    }
    return out;
}

void write_solution(const model& m, const options& o, const std::filesystem::path& path)
{
    if (!m.creation.empty() && m.creation.size() != 3)
        throw std::invalid_argument("the creation information is not three texts");
    if (o.form == "ha")
        write_ha(m, o, path);
    else if (o.form == "4b")
        write_4b(m, o, path);
    else
        throw std::invalid_argument("unknown storage form \"" + o.form + "\"");
    if (!o.replace.empty()) write_all(path, with_replacements(read_all(path), o.replace));
}

}  // namespace solution_fixture
