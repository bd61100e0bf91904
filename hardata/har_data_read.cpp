/*
 * Picks the reader for one sub-header's data from two keys: the type on file and the memory letter
 * in h.in_data.thisdata. read_data_v1 goes by the classic two-character code, read_data_v3 by the
 * file letter, and both hand over to small helpers that return false when no reader fits the pair.
 * That false is turned into a message and a stop in one place, print_appropriate_error.
 * skip_data_block_v3 stands apart: it follows the length words and record counts of version-3
 * records and leaves the unit behind the last one.
 */
#include "hardata/har_data_read.h"

#include <optional>
#include <string>

#include "core/termination.h"
#include "core/zq_output.h"
#include "hardata/har_data_write_c_c.h"
#include "hardata/har_data_write_d_d.h"
#include "hardata/har_data_write_d_i.h"
#include "hardata/har_data_write_d_r.h"
#include "hardata/har_data_write_i_d.h"
#include "hardata/har_data_write_i_i.h"
#include "hardata/har_data_write_i_r.h"
#include "hardata/har_data_write_r_d.h"
#include "hardata/har_data_write_r_i.h"
#include "hardata/har_data_write_r_r.h"
#include "hardata/har_data_write_s_c.h"
#include "hardata/har_records.h"
#include "hardata/putheaders_v1.h"
#include "hardata/read_write_error_handler.h"
#include "platform/process_end.h"

using termination::message_error;

namespace har_data_read {

namespace {

// Maps a classic code to the letter that char_to_data_str can name, for error messages. An unknown
// code stops with a message of its own.
char letter_of_code(std::string_view code)
{
    if (code == "1C") return 'c';
    if (code == "2I") return 'i';
    if (code == "2R" || code == "RE" || code == "RL") return 'r';
    message_error("char_to_data_str", "Unknwon data type" + std::string(code));
}

// Reports the incompatible pair and stops.
[[noreturn]] void print_appropriate_error(std::string_view caller, char memory, std::optional<char> file_letter,
                                          std::optional<std::string_view> code)
{
    // read_data_v3 passes a letter and read_data_v1 a code; the letter wins if present, so the
    // code is translated only for classic data.
    const char on_file = file_letter ? *file_letter : letter_of_code(code.value_or(""));
    platform::ftext file_name(16);
    platform::ftext memory_name(16);
    char_to_data_str(on_file, file_name);
    char_to_data_str(memory, memory_name);
    zq_output::zq_to_out_1("t", 0,
                           m_str::str("   Can not read " + std::string(file_name.trimmed()) + " into array of type " +
                                      std::string(memory_name.full()) + "\\\\n"));
    message_error(caller, "incompatible data types on file and demanded by user");
}

// A false result means that nothing was read: the unit has not moved and the caller reports the
// pair. The same holds for the other helpers below.
bool read_classic_strings(std::int32_t unitnr, header_info_types::header_info& h)
{
    auto& d = h.in_data;
    if (d.thisdata == 'c') putheaders_v1::read_header_1c(unitnr, d.c_dat(), *d.index);
    else if (d.thisdata == 's') putheaders_v1::read_header_1c_s(unitnr, d.str_dat(), *d.index, h.onfile_clen);
    else return false;
    return true;
}

// There is no conversion between integers and reals here: 2I goes into 'i' alone, 2R into 'r' or
// 'd'.
bool read_classic_matrix(std::int32_t unitnr, header_info_types::header_info& h, bool integer)
{
    auto& d = h.in_data;
    if (integer && d.thisdata == 'i') putheaders_v1::read_header_2i(unitnr, d.i_dat(), *d.index);
    else if (!integer && d.thisdata == 'r') putheaders_v1::read_header_2r(unitnr, d.r_dat(), *d.index);
    else if (!integer && d.thisdata == 'd') putheaders_v1::read_header_2r_d(unitnr, d.d_dat(), *d.index);
    else return false;
    return true;
}

// Unlike the matrix codes, RE and RL data can also fill an integer array; h.issparse tells the
// reader which storage form to expect.
bool read_classic_array(std::int32_t unitnr, header_info_types::header_info& h)
{
    auto& d = h.in_data;
    if (d.thisdata == 'i') har_data_write_r_i::read_header_r_i_v1(unitnr, d.i_dat(), *d.index, h.issparse);
    else if (d.thisdata == 'r') har_data_write_r_r::read_header_r_r_v1(unitnr, d.r_dat(), *d.index, h.issparse);
    else if (d.thisdata == 'd') har_data_write_r_d::read_header_r_d_v1(unitnr, d.d_dat(), *d.index, h.issparse);
    else return false;
    return true;
}

// Numeric file letters i, r, d into memory i, r, d.
template <class FI, class FR, class FD>
bool read_numeric(header_info_types::header_info& h, std::int32_t unitnr, FI into_i, FR into_r, FD into_d)
{
    auto& d = h.in_data;
    if (d.thisdata == 'i') into_i(unitnr, d.i_dat(), *d.index, h.issparse);
    else if (d.thisdata == 'r') into_r(unitnr, d.r_dat(), *d.index, h.issparse);
    else if (d.thisdata == 'd') into_d(unitnr, d.d_dat(), *d.index, h.issparse);
    else return false;
    return true;
}

// Both readers need h.onfile_clen, the string length on file, because it can differ from the
// length in memory.
bool read_v3_chars(std::int32_t unitnr, header_info_types::header_info& h)
{
    auto& d = h.in_data;
    if (d.thisdata == 'c') har_data_write_c_c::read_header_c_c(unitnr, d.c_dat(), *d.index, h.issparse, h.onfile_clen);
    else if (d.thisdata == 's')
        har_data_write_s_c::read_header_c_s(unitnr, d.str_dat(), *d.index, h.issparse, h.onfile_clen);
    else return false;
    return true;
}

}  // namespace

// The switch ends in message_error for an unknown letter, so a new data type needs its case here
// before errors about it can be worded.
void char_to_data_str(char letter, platform::ftext& name)
{
    switch (letter) {
    case 'c': name = "Character"; return;
    case 'd': name = "8byte Real"; return;
    case 'i': name = "4byte Integer"; return;
    case 'l': name = "Logical"; return;
    case 'q': name = "8byte Integer"; return;
    case 'r': name = "4byte Real"; return;
    case 's': name = "String"; return;
    default: message_error("char_to_data_str", "Unknwon data type" + std::string(1, letter));
    }
}

void read_data_v1(std::int32_t unitnr, header_info_types::header_info& h)
{
    // The code is compared whole, so a padded or lower-case code matches no branch and ends in the
    // error below.
    const std::string code(h.onfile_dtype.full());
    bool done = false;
    // The helpers dereference index without a test of their own, so it is checked once here.
    // Without an index done stays false and the call stops.
    if (h.in_data.index) {
        if (code == "1C") done = read_classic_strings(unitnr, h);
        else if (code == "2I") done = read_classic_matrix(unitnr, h, true);
        else if (code == "2R") done = read_classic_matrix(unitnr, h, false);
        else if (code == "RE" || code == "RL") done = read_classic_array(unitnr, h);
    }
    if (!done) print_appropriate_error("read_data_v1", h.in_data.thisdata, std::nullopt, code);
}

void read_data_v3(std::int32_t unitnr, header_info_types::header_info& h)
{
    // For 'v' the call returns at once, with the unit still where it stood.
    if (h.data_type == 'v') return;
    bool done = false;
    if (h.in_data.index) {
        // Each numeric file letter brings its three readers, one per memory type, and read_numeric
        // picks among them; together they cover nine pairs.
        switch (h.data_type) {
        case 'c': done = read_v3_chars(unitnr, h); break;
        case 'i':
            done = read_numeric(h, unitnr, har_data_write_i_i::read_header_i_i, har_data_write_i_r::read_header_i_r,
                                har_data_write_i_d::read_header_i_d);
            break;
        case 'r':
            done = read_numeric(h, unitnr, har_data_write_r_i::read_header_r_i, har_data_write_r_r::read_header_r_r,
                                har_data_write_r_d::read_header_r_d);
            break;
        case 'd':
            done = read_numeric(h, unitnr, har_data_write_d_i::read_header_d_i, har_data_write_d_r::read_header_d_r,
                                har_data_write_d_d::read_header_d_d);
            break;
        default: break;
        }
    }
    if (!done) print_appropriate_error("read_data_v3", h.in_data.thisdata, h.data_type, std::nullopt);
}

// A record is a 4-byte length, that many bytes, and the length again. The counted bytes open with
// 8 characters and an 8-byte count, hence the 20-byte head. With p = 100 and len = 16 the closing
// length is at 120 and the next record at 124.
void skip_data_block_v3(std::int32_t unitnr)
{
    using har_records::get_le;
    std::int64_t p = har_records::stream_position(unitnr);
    std::int64_t previous = 0;
    bool first = true;
    for (;;) {
        std::byte head[20];
        har_records::stream_seek(unitnr, p);
        const std::int32_t ios = har_records::stream_read(unitnr, head);
        const auto len = get_le<std::int32_t>(head);
        const std::string_view blanks(reinterpret_cast<const char*>(head + 4), 8);
        read_write_error_handler::check_read("skip_data_block_v3", 1, ios, 0, 0, ios == 0 ? blanks : "");
        const std::int64_t count = get_le<std::int64_t>(head + 12);
        // The 8 characters and the 8-byte count already take 16 bytes, so a shorter record can't
        // hold them.
        if (len < 16) read_write_error_handler::refuse_record("skip_data_block_v3", 1, read_write_error_handler::length_mismatch);
        std::byte tail[4];
        har_records::stream_seek(unitnr, p + 4 + len);
        const std::int32_t ios1 = har_records::stream_read(unitnr, tail);
        // If the closing length could not be read, len is passed in its place: the two lengths
        // then agree and ios alone tells of the failure.
        read_write_error_handler::check_read("skip_data_block_v3", 2, ios1, len, ios1 == 0 ? get_le<std::int32_t>(tail) : len, "");
        p += static_cast<std::int64_t>(len) + 8;
        // Counts must run like 3, 2, 1; a gap or a repeat means that the position is no longer at
        // a record of this sub-header.
        if (!first && count != previous - 1) termination::internal_error("skip_data_block_v3", "nrec problem");
        if (count == 1) break;
        // Only the first record can get here with a count below 1, since later ones have passed
        // the test against previous, which is at least 2.
        if (count < 1) termination::internal_error("skip_data_block_v3", "nrec problem");
        previous = count;
        first = false;
    }
    // The last read ended at the closing length of the final record; the seek fixes the position
    // for whatever is read next.
    har_records::stream_seek(unitnr, p);
}

}  // namespace har_data_read
