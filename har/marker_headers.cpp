#include "har/marker_headers.h"

#include <optional>
#include <string>
#include <vector>

#include "core/input_file_notes.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "files/zq_close.h"
#include "har/har_classic_get.h"
#include "har/har_classic_put.h"
#include "har/har_files.h"
#include "har/seq_records.h"
#include "hardata/har_records.h"
#include "platform/units.h"
#include "runctl/zqbasopt.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using seq_records::stop;
using termination::et_internal;
using termination::et_read;
using termination::et_write;

constexpr std::string_view marker = "XXWT";
constexpr std::string_view marker_long_name = "How this file is written - ha or 4b";
constexpr std::string_view blanks_marker = "XXNB";
constexpr std::string_view blanks_long_name = "How many blanks before each non-header record on this file";
// The marker is looked for among this many headers.
constexpr int headers_looked_at = 6;

bool is_write_type(std::string_view value) { return value == "ha" || value == "4b"; }

[[noreturn]] void unexpected_write_type(std::string_view value)
{
    stop("ZQFLWT", "E-Unexpected WriteType:" + std::string(value), et_internal);
}

[[noreturn]] void length_mismatch(std::int32_t unit)
{
    input_file_notes::before_failure(unit);
    stop("ZQFLWT", "Mismatch in records length", et_internal);
}

// ---- writing ----

// The classic layout for the marker whatever the version settings say, so
// that the scan of read_marker, which knows only that layout, reads it.
class classic_layout {
public:
    classic_layout() : saved_(zqbas1_variables::writehav3char) { zqbas1_variables::writehav3char = 'y'; }
    ~classic_layout() { zqbas1_variables::writehav3char = saved_; }
    classic_layout(const classic_layout&) = delete;
    classic_layout& operator=(const classic_layout&) = delete;

private:
    char saved_;
};

void write_4b_marker(std::int32_t unit, const ftext& value, ftext& errmes)
{
    const int ios = units::write_record(unit, marker.data(), marker.size());
    if (ios != 0) stop("ZQFLWT", errmes.full(), et_write, ios, unit);
    const std::vector<ftext> strings{value};
    // Room for the count fields and one string of 2.
    wr1c1b(unit, 1, strings, 1, 1, 4 + static_cast<std::int32_t>(value.len()), "    ", errmes);
}

void write_marker(std::int32_t unit, const ftext& value, ftext& errmes)
{
    if (!is_write_type(value.full())) unexpected_write_type(value.full());
    zqbas1_variables::putcv_write_log_report = false;
    if (value.full() == "4b") {
        write_4b_marker(unit, value, errmes);
    } else {
        const classic_layout layout;
        const std::vector<ftext> strings{value};
        putcv(unit, marker, strings, 1, 1, 1, 2, marker_long_name, errmes);
    }
    zqbas1_variables::putcv_write_log_report = true;
}

// ---- reading ----

// Where the scan stands: the next record's position on a stream unit.
struct scan {
    std::int32_t unit;
    bool stream;
    std::int64_t pos = 1;
};

// The first 4 characters of the next record (blank padded), or nothing at
// the end of the file.
std::optional<std::string> next_record_start(scan& s)
{
    std::string first(4, ' ');
    if (!s.stream) {
        const int ios = units::read_record(s.unit, first.data(), first.size());
        if (ios < 0 || ios == units::ios_past_end_of_file) return std::nullopt;
        if (ios > 0) stop("ZQFLWT", "E-Read error", et_read, ios, s.unit);
        return first;
    }
    std::uint8_t word[4];
    int ios = units::read_at(s.unit, s.pos, word, 4);
    if (ios < 0) return std::nullopt;
    if (ios > 0) stop("ZQFLWT", "E-Read error", et_read, ios, s.unit);
    const std::int32_t length = seq_records::int32_at(word, 0);
    if (length < 0) length_mismatch(s.unit);
    ios = units::read_at(s.unit, s.pos + 4, first.data(), std::min<std::size_t>(4, static_cast<std::size_t>(length)));
    if (ios == 0) ios = units::read_at(s.unit, s.pos + 4 + length, word, 4);
    if (ios < 0) return std::nullopt;
    if (ios > 0) stop("ZQFLWT", "E-Read error", et_read, ios, s.unit);
    if (seq_records::int32_at(word, 0) != length) length_mismatch(s.unit);
    s.pos += 8 + static_cast<std::int64_t>(length);
    return first;
}

// Length of a classic meta record of two dimensions, and where its second
// dimension (the string length of a character header) lies.
constexpr std::size_t meta_length = 92;
constexpr std::size_t string_length_at = 88;

// Stream unit: the strings with xmrcbd, after the meta record of an "ha"
// file; a "4b" file read as a stream (as the opener does) has its data
// record right after the name record, as the sequential branch allows.
std::string read_stream_value(scan& s, ftext& errmes)
{
    std::vector<std::uint8_t> meta;
    std::int64_t next = 0;
    const std::int32_t ios = seq_records::read_stream_record(s.unit, s.pos, meta, next);
    if (ios == units::ios_corrupt_file) length_mismatch(s.unit);
    if (ios != 0) stop("ZQFLWT", "E-Read error", et_read, ios, s.unit);
    std::int32_t length = 2;
    if (meta.size() == meta_length && meta[4] == '1' && meta[5] == 'C')
        length = seq_records::int32_at(meta, string_length_at);
    else if (meta.size() != meta_length)
        har_records::stream_seek(s.unit, s.pos);
    else
        length_mismatch(s.unit);
    std::vector<ftext> value(1, ftext(2));
    std::int32_t total = 0;
    ftext prefix(4);
    xmrcbd(s.unit, 1, "1", value, 1, length, total, "    ", prefix, errmes);
    return std::string(value[0].full());
}

// Sequential unit: the strings follow the name record, with or without a
// classic meta record between them.
std::string read_sequential_value(scan& s, ftext& errmes)
{
    std::vector<std::uint8_t> after;
    const int ios = units::read_record(s.unit, after);
    if (ios != 0) stop("ZQFLWT", "E-Read error", et_read, ios, s.unit);
    const bool is_meta = after.size() == meta_length && after[4] == '1' && after[5] == 'C';
    if (!is_meta && units::backspace(s.unit) != 0) stop("ZQFLWT", "E-Read error", et_read, ios, s.unit);
    std::vector<ftext> value(1, ftext(2));
    std::int32_t total = 0;
    ftext prefix(4);
    r1c1bd(s.unit, 1, "1", value, 1, total, "    ", prefix, errmes);
    return std::string(value[0].full());
}

std::string find_marker_value(std::int32_t unit, ftext& errmes)
{
    scan s{unit, seq_records::is_stream_unit(unit)};
    for (int counted = 0; counted < headers_looked_at;) {
        const std::optional<std::string> first = next_record_start(s);
        if (!first) break;
        if (ftext::trim_right(*first).empty()) continue;
        ++counted;
        if (*first == marker) return s.stream ? read_stream_value(s, errmes) : read_sequential_value(s, errmes);
    }
    return "4b";
}

void read_marker(std::int32_t unit, ftext& thisfilewritetype, ftext& errmes)
{
    zqrew(unit, errmes);
    const std::string value = find_marker_value(unit, errmes);
    if (!is_write_type(value)) unexpected_write_type(value);
    zqrew(unit, errmes);
    thisfilewritetype = value;
}

[[noreturn]] void unexpected_action(std::string_view routine, std::string_view action)
{
    stop(routine, "E-Unexpected ACTION:" + std::string(action), et_internal);
}

}  // namespace

void zqflwt(std::string_view action, std::int32_t thisunit, ftext& thisfilewritetype, ftext& errmes)
{
    const zq_callinfo::scope trace("ZQFLWT");
    const std::string_view act = ftext::trim_right(action);
    if (act == "wr")
        write_marker(thisunit, ftext(2, thisfilewritetype.full()), errmes);
    else if (act == "rd")
        read_marker(thisunit, thisfilewritetype, errmes);
    else
        unexpected_action("ZQFLWT", action);
}

void zqflnb(std::string_view action, std::int32_t thisunit, std::int32_t& numberofblanks, ftext& errmes)
{
    const zq_callinfo::scope trace("ZQFLNB");
    const std::string_view act = ftext::trim_right(action);
    if (act == "wr") {
        const std::vector<std::int32_t> value{numberofblanks};
        putiv(thisunit, blanks_marker, value, 1, 1, 1, 1, blanks_long_name, errmes);
    } else if (act == "rd") {
        numberofblanks = 4;
        if (!har_files::file_has_header(thisunit, blanks_marker)) return;
        std::vector<std::int32_t> value(1, 4);
        ftext lname(70);
        getimc(thisunit, blanks_marker, value, 1, 1, 1, 1, lname, errmes);
        numberofblanks = value[0];
    } else {
        unexpected_action("ZQFLNB", action);
    }
}
