#include "solution/sli/zqdt4b.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "files/zq_close.h"
#include "files/zq_report_lines.h"
#include "har/har_classic_get.h"
#include "har/har_classic_put.h"
#include "har/har_files.h"
#include "har/header_queries.h"
#include "har/seq_records.h"
#include "platform/units.h"
#include "runctl/zqcwk.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using termination::et_internal;

constexpr std::string_view routine = "ZQDT4B";
constexpr std::size_t work_length = 512;
constexpr std::size_t long_name_length = 70;
constexpr std::size_t header_length = 4;
constexpr std::string_view blank_prefix = "    ";
constexpr std::size_t size_record_length = 12;
// A line record on file: two length words, the blank prefix and the line.
constexpr std::int64_t line_record_overhead = 12;

enum class form { direct, text, b4, ha };

struct action_desc {
    std::string_view name;
    form from;
    form to;
};

constexpr std::array<action_desc, 9> actions{{
    {"dto4b", form::direct, form::b4},
    {"tto4b", form::text, form::b4},
    {"dtoha", form::direct, form::ha},
    {"ttoha", form::text, form::ha},
    {"4btod", form::b4, form::direct},
    {"4btot", form::b4, form::text},
    {"hatod", form::ha, form::direct},
    {"hatot", form::ha, form::text},
    {"4bto4b", form::b4, form::b4},
}};

struct call {
    const action_desc& a;
    std::int32_t drtun;
    std::int32_t unfun;
    std::int32_t lldaf;
    std::string_view header;
    ftext& errmes;
    ftext work{work_length};
};

// ---- stops ----

[[noreturn]] void stop(std::string_view message, std::int32_t error_type)
{
    termination::error_stop_and_end(routine, message, error_type);
}

[[noreturn]] void stop_read(const call& c, int ios, std::int32_t unit)
{
    seq_records::stop_read(routine, c.errmes.full(), ios, unit);
}

[[noreturn]] void stop_write(const call& c, int ios, std::int32_t unit)
{
    termination::error_stop_and_end(routine, c.errmes.full(), termination::et_write, ios, unit);
}

// A service that returns its failure in the error text.
void stop_on_error(const call& c)
{
    if (c.errmes.is_error()) stop(c.errmes.full(), termination::et_message);
}

// ---- the common checks ----

const action_desc& action_of(std::string_view action)
{
    const std::string_view given = ftext::trim_right(action);
    for (const action_desc& a : actions)
        if (a.name == given) return a;
    stop("E-Unexpected ACTION: " + std::string(given), et_internal);
}

bool uses_direct(const action_desc& a) { return a.from == form::direct || a.to == form::direct; }

void check_call(const action_desc& a, std::int32_t lldaf, std::string_view header)
{
    if (uses_direct(a) && lldaf > static_cast<std::int32_t>(work_length)) stop("E-MMLINE is too small", et_internal);
    if (uses_direct(a) && lldaf < 1) stop("E-LLDAF is below 1", et_internal);
    if (header.size() != header_length) stop("E-HEADER problem", et_internal);
}

std::string_view long_name(std::string_view header)
{
    if (header == "KRFL") return "Lines of the KORVA Input file";
    if (header == "CMDF") return "Lines of the Command file";
    if (header == "STFL") return "Lines of the STI file used to run KORVA";
    return "[Written by ZQDT4B]";
}

// ---- bytes of records ----

void put_int32(std::string& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b) out += static_cast<char>((u >> (8 * b)) & 0xFFu);
}

void write_record(const call& c, std::string_view bytes)
{
    const int ios = units::write_record(c.unfun, bytes.data(), bytes.size());
    if (ios != units::ios_ok) stop_write(c, ios, c.unfun);
}

// A line record: the blank prefix and the first length characters of the work line.
void write_line_record(call& c, std::size_t length)
{
    const int ios = units::write_record(c.unfun, {{blank_prefix.data(), blank_prefix.size()},
                                                  {c.work.full().data(), length}});
    if (ios != units::ios_ok) stop_write(c, ios, c.unfun);
}

void write_size_record(const call& c, std::int32_t lines, std::int32_t length)
{
    std::string size(blank_prefix);
    put_int32(size, lines);
    put_int32(size, length);
    write_record(c, size);
}

// ---- the targets of a stored text read ----

// A line of a text file: cut after its last non-blank, at least one character.
void write_text_line(const call& c)
{
    const std::string_view line = c.work.trimmed();
    const int ios = units::write_line(c.drtun, line.empty() ? std::string_view(" ") : line);
    if (ios != units::ios_ok) stop_write(c, ios, c.drtun);
}

// Line n of a stored text, in the work line, to the text or direct-access target.
void write_target_line(call& c, std::int32_t n)
{
    if (c.a.to == form::direct)
        krptrc(c.drtun, n, c.work.full().substr(0, static_cast<std::size_t>(c.lldaf)), c.errmes);
    else
        write_text_line(c);
}

// What is still in the target's buffer is written now, so that a full device
// is reported here as the write error it is.
void finish(const call& c)
{
    const std::int32_t target = c.a.to == form::direct || c.a.to == form::text ? c.drtun : c.unfun;
    const int ios = units::flush(target);
    if (ios != units::ios_ok) stop_write(c, ios, target);
}

// ---- writing a stored text ----

// Line n of the source into the blanked work line; false at the end of a
// text source when at_end_ok (the counting pass), a stop otherwise.
bool read_source_line(call& c, std::int32_t n, bool at_end_ok, ftext& record, std::string& line)
{
    c.work.blank();
    if (c.a.from == form::direct) {
        krgtrc(c.drtun, n, record, c.errmes);
        c.work = record.full();
        return true;
    }
    const int ios = units::read_line(c.drtun, line);
    if (ios == units::ios_end_of_file && at_end_ok) return false;
    if (ios != units::ios_ok) stop_read(c, ios, c.drtun);
    c.work = line;
    return true;
}

void rewind_source(call& c)
{
    zqrew(c.drtun, c.errmes);
    stop_on_error(c);
}

// The counting pass: the line length (at least 1) and, for a text source,
// the number of lines into totlin.
std::int32_t count_lines(call& c, std::int32_t& totlin, ftext& record, std::string& line)
{
    std::size_t length = 1;
    if (c.a.from == form::direct) {
        if (totlin < 0) stop("E-TOTLIN is below 0", et_internal);
        for (std::int32_t n = 1; n <= totlin; ++n) {
            read_source_line(c, n, false, record, line);
            length = std::max(length, c.work.len_trim());
        }
        return static_cast<std::int32_t>(length);
    }
    rewind_source(c);
    std::int32_t n = 0;
    while (read_source_line(c, n + 1, true, record, line)) {
        ++n;
        length = std::max(length, c.work.len_trim());
    }
    totlin = n;
    rewind_source(c);
    return static_cast<std::int32_t>(length);
}

void store_4b(call& c, std::int32_t totlin, std::int32_t length, ftext& record, std::string& line)
{
    write_record(c, c.header);
    write_size_record(c, totlin, length);
    for (std::int32_t n = 1; n <= totlin; ++n) {
        read_source_line(c, n, false, record, line);
        write_line_record(c, static_cast<std::size_t>(length));
    }
}

void store_ha(call& c, std::int32_t totlin, std::int32_t length, ftext& record, std::string& line)
{
    zqcwk::zqacw(totlin, c.errmes);
    std::vector<ftext>& lines = *zqcwk::cwork;
    for (std::int32_t n = 1; n <= totlin; ++n) {
        read_source_line(c, n, false, record, line);
        lines[static_cast<std::size_t>(n - 1)] = c.work.full();
    }
    // A text without lines is still a header of strings of length 1.
    const std::vector<ftext> no_line(1, ftext(1));
    const std::span<const ftext> strings = lines.empty() ? std::span<const ftext>(no_line) : lines;
    putcv(c.unfun, c.header, strings, static_cast<std::int32_t>(strings.size()), 1, totlin, length,
          ftext(long_name_length, long_name(c.header)).full(), c.errmes);
    zqcwk::zqdcw(c.errmes);
}

void store(call& c, std::int32_t& totlin)
{
    ftext record(static_cast<std::size_t>(std::max(c.lldaf, 1)));
    std::string line;
    const std::int32_t length = count_lines(c, totlin, record, line);
    if (c.a.to == form::b4)
        store_4b(c, totlin, length, record, line);
    else
        store_ha(c, totlin, length, record, line);
}

// ---- reading a "4b" stored text ----

// Bytes from the unit's position to the end of its file.
std::int64_t rest_of_file(std::int32_t unit)
{
    units::unit_info info;
    units::inquire(unit, info);
    return info.size - (info.position - 1);
}

struct text_size {
    std::int32_t lines = 0;
    std::int32_t length = 0;
};

// The size record, checked against the rest of the file before it sizes anything.
text_size read_size_record(const call& c, std::int32_t unit)
{
    std::uint8_t rec[size_record_length];
    const int ios = units::read_record(unit, rec, sizeof rec);
    if (ios != units::ios_ok) stop_read(c, ios, unit);
    const text_size s{seq_records::int32_at(rec, 4), seq_records::int32_at(rec, 8)};
    if (s.lines < 0 || s.length < 1 ||
        static_cast<std::int64_t>(s.lines) * (line_record_overhead + s.length) > rest_of_file(unit))
        stop("E-Bad size record of stored text", termination::et_message);
    if (c.a.to == form::direct && s.length > c.lldaf) stop("E-LLDAF,MAXL problem", et_internal);
    if (s.length > static_cast<std::int32_t>(work_length)) stop("E-MMLINE is too small", et_internal);
    return s;
}

// The next line record of unit into the blanked work line.
void read_line_record(call& c, std::int32_t unit, std::int32_t length, std::vector<char>& rec)
{
    c.work.blank();
    rec.resize(blank_prefix.size() + static_cast<std::size_t>(length));
    const int ios = units::read_record(unit, rec.data(), rec.size());
    if (ios != units::ios_ok) stop_read(c, ios, unit);
    c.work.set_sub(1, std::string_view(rec.data() + blank_prefix.size(), static_cast<std::size_t>(length)));
}

// A unit of an indexed header-array file has no "4b" records to read.
void require_4b(std::int32_t unit)
{
    if (har_files::file_index(unit)) stop("E-Stored text is not in the 4b form", et_internal);
}

void read_4b(call& c, bool& headfd, std::int32_t& totlin)
{
    const bool copy = c.a.to == form::b4;
    const std::int32_t source = copy ? c.drtun : c.unfun;
    require_4b(source);
    if (copy) rewind_source(c);
    ftext prefix(4);
    psfils(source, c.header, prefix, headfd, c.errmes);
    if (!headfd) return;
    const text_size s = read_size_record(c, source);
    totlin = s.lines;
    if (copy) {
        write_record(c, c.header);
        write_size_record(c, s.lines, s.length);
    }
    std::vector<char> rec;
    for (std::int32_t n = 1; n <= s.lines; ++n) {
        read_line_record(c, source, s.length, rec);
        if (copy)
            write_line_record(c, static_cast<std::size_t>(s.length));
        else
            write_target_line(c, n);
    }
}

// ---- reading an "ha" stored text ----

void read_ha(call& c, bool& headfd, std::int32_t& totlin)
{
    headfd = har_files::file_has_header(c.unfun, c.header);
    if (!headfd) return;
    std::int32_t lines = 0;
    hahmd1(c.unfun, c.header, lines, c.errmes);
    stop_on_error(c);
    totlin = lines;
    zqcwk::zqacw(lines, c.errmes);
    std::vector<ftext>& stored = *zqcwk::cwork;
    if (lines > 0) {
        std::int32_t nsread = 0;
        std::int32_t chl = 0;
        ftext lname(long_name_length);
        getcvn(c.unfun, c.header, stored, zqcwk::dcwork, 1, nsread, chl, lname, c.errmes);
        if (nsread != lines) stop("E-NSRead problem", et_internal);
        if (c.a.to == form::direct && chl > c.lldaf) stop("E-ChLRead is too large", et_internal);
    }
    for (std::int32_t n = 1; n <= lines; ++n) {
        c.work = stored[static_cast<std::size_t>(n - 1)].full().substr(0, work_length);
        write_target_line(c, n);
    }
    zqcwk::zqdcw(c.errmes);
}

}  // namespace

void zqdt4b(std::string_view action, std::int32_t drtun, std::int32_t unfun, std::int32_t lldaf,
            std::string_view header, bool& headfd, std::int32_t& totlin, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQDT4B");
    errmes.blank();
    const action_desc& a = action_of(action);
    check_call(a, lldaf, header);
    call c{a, drtun, unfun, lldaf, header, errmes};
    if (a.from == form::direct || a.from == form::text)
        store(c, totlin);
    else if (a.from == form::b4)
        read_4b(c, headfd, totlin);
    else
        read_ha(c, headfd, totlin);
    finish(c);
}

void copy_stored_text(const sl4_file::handle& from, std::int32_t txtun, std::string_view header, bool& headfd,
                      std::int32_t& totlin, platform::ftext& errmes)
{
    zqdt4b(from.is_4b() ? "4btot" : "hatot", txtun, from.unit, 0, header, headfd, totlin, errmes);
}
