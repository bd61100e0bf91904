// SEAM: least behaviour of the header-array services that the file routines
// call (see har_services_seam.h); replaced by the header-array modules.
#include "files/har_services_seam.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "files/zq_files_common.h"
#include "har/har_files.h"
#include "har/har_records.h"
#include "har/header_index_types.h"
#include "har/read_header_methods.h"
#include "platform/units.h"

namespace zqbas1_variables {

bool putcv_write_log_report = true;

}  // namespace zqbas1_variables

namespace {

namespace units = platform::units;
using platform::ftext;

std::string key_of(std::string_view name)
{
    std::string key(ftext::trim_right(name.substr(0, std::min<std::size_t>(name.size(), 4))));
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

void put_i32(std::string& out, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
}

std::int32_t get_i32(const std::string& in, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// One framed record on a stream unit at 1-based pos; false at the end or on a bad frame.
bool read_stream_record(std::int32_t unit, std::int64_t& pos, std::int64_t size, std::string& data)
{
    std::array<char, 4> len{};
    if (pos + 3 > size || units::read_at(unit, pos, len.data(), 4) != 0) return false;
    const std::int32_t n = get_i32(std::string(len.data(), 4), 0);
    if (n < 0 || pos + 8 + n - 1 > size) return false;
    data.assign(static_cast<std::size_t>(n), ' ');
    if (n > 0 && units::read_at(unit, pos + 4, data.data(), data.size()) != 0) return false;
    std::array<char, 4> tail{};
    if (units::read_at(unit, pos + 4 + n, tail.data(), 4) != 0) return false;
    if (get_i32(std::string(tail.data(), 4), 0) != n) {
        ftext errmes(70, "Mismatch in records length");
        termination::error_stop("ZQFLWT", errmes.full(), termination::et_internal);
    }
    pos += 8 + n;
    return true;
}

void write_stream_record(std::int32_t unit, const std::string& data)
{
    std::string framed;
    put_i32(framed, static_cast<std::int32_t>(data.size()));
    framed += data;
    put_i32(framed, static_cast<std::int32_t>(data.size()));
    units::write_bytes(unit, framed.data(), framed.size());
}

// The strings of a 1C data record appended to strings: its records-to-come count, or 0 when it is none.
std::int32_t read_strings(const std::string& rec, std::int32_t length, std::vector<std::string>& strings)
{
    if (rec.size() < 16 || length <= 0) return 0;
    const std::int32_t here = get_i32(rec, 12);
    if (here < 0 || rec.size() < 16 + static_cast<std::size_t>(here) * static_cast<std::size_t>(length)) return 0;
    for (std::int32_t k = 0; k < here; ++k)
        strings.push_back(rec.substr(16 + static_cast<std::size_t>(k) * static_cast<std::size_t>(length),
                                     static_cast<std::size_t>(length)));
    return get_i32(rec, 4);
}

// The strings and long name of the character header at 1-based pos; false when it is none.
bool read_char_header(std::int32_t unit, std::int64_t pos, std::vector<std::string>& strings, std::string& lname)
{
    const std::int64_t size = har_records::stream_size(unit);
    std::string rec;
    if (!read_stream_record(unit, pos, size, rec) || rec.size() != 4) return false;
    if (!read_stream_record(unit, pos, size, rec) || rec.size() < 92 || rec.substr(4, 2) != "1C") return false;
    lname = rec.substr(10, 70);
    const std::int32_t length = get_i32(rec, 88);
    while (read_stream_record(unit, pos, size, rec))
        if (read_strings(rec, length, strings) <= 1) break;
    return true;
}

}  // namespace

void getcvc(std::int32_t unit, std::string_view header, std::span<platform::ftext> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t, std::int32_t, platform::ftext& lname, platform::ftext& errmes)
{
    zq_callinfo::scope trace("GETCVC");
    std::vector<std::string> strings;
    std::string long_name;
    header_index_types::header_index_ptr hindex;
    if (har_files::file_has_header(unit, header)) har_files::get_header_index(unit, header, hindex, false);
    const std::int64_t back = har_records::stream_position(unit);
    const bool found = hindex && read_char_header(unit, hindex->pos, strings, long_name);
    har_records::stream_seek(unit, back);
    if (!found) {
        zq_files_common::write_t("\\\\n There is no header '" + std::string(header) + "' on the file.");
        return zq_files_common::stop("GETCVC", "E-HEADER NOT FOUND", termination::et_message, errmes);
    }
    const std::size_t limit = std::min<std::size_t>(array.size(), static_cast<std::size_t>(std::max(dimarr, 0)));
    std::size_t at = static_cast<std::size_t>(std::max(arrst, 1)) - 1;
    for (const std::string& s : strings) {
        if (at >= limit) break;
        array[at++] = s;
    }
    lname = long_name;
}

void putcv(std::int32_t unitnr, std::string_view header, std::span<const platform::ftext> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nput, std::int32_t chl, std::string_view lname, platform::ftext& errmes)
{
    zq_callinfo::scope trace("PUTCV");
    const std::size_t first = static_cast<std::size_t>(std::max(arrst, 1)) - 1;
    if (nput < 0 || chl <= 0 || first + static_cast<std::size_t>(nput) > std::min<std::size_t>(arr.size(),
                                                                                              static_cast<std::size_t>(std::max(dimarr, 0))))
        return zq_files_common::stop("PUTCV", "E-Unexpected PUTCV arguments", termination::et_internal, errmes);
    std::string meta = "    1CFULL" + std::string(ftext(70, lname).full());
    put_i32(meta, 2);
    put_i32(meta, nput);
    put_i32(meta, chl);
    std::string data = "    ";
    put_i32(data, 1);
    put_i32(data, nput);
    put_i32(data, nput);
    for (std::int32_t k = 0; k < nput; ++k) {
        const std::string s(ftext(static_cast<std::size_t>(chl), arr[first + static_cast<std::size_t>(k)].full()).full());
        data += s;
    }
    const std::int64_t start = har_records::stream_position(unitnr);
    write_stream_record(unitnr, std::string(ftext(4, header).full()));
    write_stream_record(unitnr, meta);
    write_stream_record(unitnr, data);
    const std::int64_t end = har_records::stream_position(unitnr);
    // The header written is parsed back into the unit's file index.
    har_records::stream_seek(unitnr, start);
    header_index_types::header_index_ptr hindex;
    header_index_types::header_index_init(hindex);
    bool at_end = false;
    read_header_methods::parse_next_header(unitnr, hindex, at_end);
    if (!at_end) har_files::add_header_to_har_file(unitnr, hindex);
    har_records::stream_seek(unitnr, end);
}

namespace {

// The first record of a unit from 1-based pos (stream) or the next one (sequential).
bool next_record(std::int32_t unit, bool stream, std::int64_t& pos, std::int64_t size, std::string& rec)
{
    if (stream) return read_stream_record(unit, pos, size, rec);
    std::vector<std::uint8_t> bytes;
    const int ios = units::read_record(unit, bytes);
    if (ios < 0) return false;
    if (ios != 0) {
        ftext errmes(70, "E-Read error");
        termination::error_stop("ZQFLWT", errmes.full(), termination::et_read, ios, unit);
    }
    rec.assign(bytes.begin(), bytes.end());
    return true;
}

std::string stored_form(std::int32_t unit)
{
    units::unit_info info;
    units::inquire(unit, info);
    const bool stream = info.access == units::file_access::stream;
    std::int64_t pos = 1;
    std::string rec;
    for (int named = 0; named < 6 && next_record(unit, stream, pos, info.size, rec);) {
        if (rec.size() < 4 || rec.substr(0, 4) == "    ") continue;
        ++named;
        if (key_of(rec) != "XXWT") continue;
        if (!next_record(unit, stream, pos, info.size, rec)) return "4b";
        if (rec.size() >= 6 && rec.substr(4, 2) == "1C" && !next_record(unit, stream, pos, info.size, rec)) return "4b";
        return rec.size() >= 18 ? rec.substr(16, 2) : "4b";
    }
    return "4b";
}

}  // namespace

void zqflwt(std::string_view, std::int32_t thisunit, platform::ftext& thisfilewritetype, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQFLWT");
    units::rewind(thisunit);
    const std::string form = stored_form(thisunit);
    units::rewind(thisunit);
    if (form != "ha" && form != "4b")
        return zq_files_common::stop("ZQFLWT", "E-Unexpected WriteType:" + form, termination::et_internal, errmes);
    thisfilewritetype = form;
}
