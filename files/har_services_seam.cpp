// SEAM: least behaviour of the storage-form marker reader that the file
// routines call (see har_services_seam.h); replaced by its own module.
#include "files/har_services_seam.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "files/zq_files_common.h"
#include "platform/units.h"

namespace {

namespace units = platform::units;
using platform::ftext;

// Cuts to four characters before trimming, so "xxwt" followed by more text gives "XXWT" and "ab  "
// gives "AB". The cast to unsigned char is needed because toupper is undefined for negative
// values.
std::string key_of(std::string_view name)
{
    std::string key(ftext::trim_right(name.substr(0, std::min<std::size_t>(name.size(), 4))));
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// Puts the bytes together lowest first, whatever the byte order of the machine: 10, 1, 0, 0 gives
// 10 + 256 = 266. The string must hold four bytes from at onwards.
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
    // Positions are 1-based, so the leading length occupies pos to pos + 3 and the last of these
    // may equal size.
    if (pos + 3 > size || units::read_at(unit, pos, len.data(), 4) != 0) return false;
    const std::int32_t n = get_i32(std::string(len.data(), 4), 0);
    // The record takes 4 + n + 4 bytes. With pos = 1 and n = 4 it ends at byte 12, and the next
    // record starts at 13. A negative n is refused before it can be used as a string size.
    if (n < 0 || pos + 8 + n - 1 > size) return false;
    data.assign(static_cast<std::size_t>(n), ' ');
    if (n > 0 && units::read_at(unit, pos + 4, data.data(), data.size()) != 0) return false;
    std::array<char, 4> tail{};
    if (units::read_at(unit, pos + 4 + n, tail.data(), 4) != 0) return false;
    // Both length fields must agree; a difference is raised as an error rather than returned as
    // the end of the file.
    if (get_i32(std::string(tail.data(), 4), 0) != n) {
        ftext errmes(70, "Mismatch in records length");
        termination::error_stop("ZQFLWT", errmes.full(), termination::et_internal);
    }
    pos += 8 + n;
    return true;
}

}  // namespace

namespace {

// The first record of a unit from 1-based pos (stream) or the next one (sequential).
bool next_record(std::int32_t unit, bool stream, std::int64_t& pos, std::int64_t size, std::string& rec)
{
    // Only the stream branch uses pos and size; a sequential unit keeps its own place in the file.
    if (stream) return read_stream_record(unit, pos, size, rec);
    std::vector<std::uint8_t> bytes;
    const int ios = units::read_record(unit, bytes);
    // A negative status means no more records and is a normal end; a positive one is a read error.
    if (ios < 0) return false;
    if (ios != 0) {
        ftext errmes(70, "E-Read error");
        termination::error_stop("ZQFLWT", errmes.full(), termination::et_read, ios, unit);
    }
    rec.assign(bytes.begin(), bytes.end());
    return true;
}

// Looks for the marker header among the first six named records and returns the two characters
// stored with it. Where the marker is absent, cut off or too short, the answer is "4b".
std::string stored_form(std::int32_t unit)
{
    units::unit_info info;
    units::inquire(unit, info);
    const bool stream = info.access == units::file_access::stream;
    std::int64_t pos = 1;
    std::string rec;
    // The count rises only for records that start with a name, so data records in between do not
    // use up the limit of six.
    for (int named = 0; named < 6 && next_record(unit, stream, pos, info.size, rec);) {
        if (rec.size() < 4 || rec.substr(0, 4) == "    ") continue;
        ++named;
        if (key_of(rec) != "XXWT") continue;
        if (!next_record(unit, stream, pos, info.size, rec)) return "4b";
        // "1C" in characters 5 and 6 means that the text is one record further on, so another
        // record is read first.
        if (rec.size() >= 6 && rec.substr(4, 2) == "1C" && !next_record(unit, stream, pos, info.size, rec)) return "4b";
        // The form stands in characters 17 and 18, hence the minimum length of 18.
        return rec.size() >= 18 ? rec.substr(16, 2) : "4b";
    }
    return "4b";
}

}  // namespace

void zqflwt(std::string_view, std::int32_t thisunit, platform::ftext& thisfilewritetype, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQFLWT");
    // The search must begin at the first record, and the second rewind hands the unit back at its
    // start, not wherever the search ended.
    units::rewind(thisunit);
    const std::string form = stored_form(thisunit);
    units::rewind(thisunit);
    // Any other form stops here, before thisfilewritetype is changed.
    if (form != "ha" && form != "4b")
        return zq_files_common::stop("ZQFLWT", "E-Unexpected WriteType:" + form, termination::et_internal, errmes);
    thisfilewritetype = form;
}
