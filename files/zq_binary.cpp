// Reading, writing, querying and copying the two record layouts.
#include "files/zq_binary.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/termination_types.h"
#include "core/zq_callinfo.h"
#include "files/zq_files_common.h"
#include "files/zq_unit_table.h"
#include "platform/units.h"
#include "runctl/zqjobs.h"

namespace zq_binary {

// There is one slot only: zqlahcvb moves a finished copy in, take_converted_copy moves it out, and
// reset closes whatever is left there.
platform::units::held_file converted_copy;

// Trailing blanks of name are ignored in the comparison, because names often come from padded
// ftext values. If the name differs, the stored copy stays where it is for a later call.
platform::units::held_file take_converted_copy(std::string_view name)
{
    platform::units::held_file copy;
    if (converted_copy.holds() && converted_copy.name() == platform::ftext::trim_right(name))
        copy = std::move(converted_copy);
    return copy;
}

// Clearing envvaluetempknown makes the next temporary name read TEMP again instead of using the
// cached directory.
void reset()
{
    zqbas1_variables::envvaluetempknown = false;
    zqbas1_variables::envvaluetempasstring.blank();
    zqbas1_variables::iomsgstring.blank();
    converted_copy.close();
}

}  // namespace zq_binary

namespace {

namespace units = platform::units;
using platform::ftext;
using termination::error_stop;
using zq_files_common::write_t;

// This is byte 1 of a Lahey file and occurs once, not per record. open_output writes it, and
// check_start demands it and then starts the records at byte 2.
constexpr std::uint8_t lahey_marker = 0xFD;

enum class layout { lahey, fujitsu };

// A default value means a refused word, so known must be tested before kind is used. The query
// flag matters on the input side only.
struct layout_word {
    bool known = false;
    bool query = false;
    layout kind = layout::fujitsu;
};

// The comparison is exact: a word in capitals or with trailing blanks comes back as not known, and
// query_or_copy then stops the run.
layout_word decode(std::string_view word)
{
    if (word == "laq") return {true, true, layout::lahey};
    if (word == "lah") return {true, false, layout::lahey};
    if (word == "fuq") return {true, true, layout::fujitsu};
    if (word == "fuj") return {true, false, layout::fujitsu};
    return {};
}

std::string_view not_this_layout(layout kind)
{
    return kind == layout::lahey ? "This is not a Lahey file" : "This is not a Fujitsu file";
}

// The bytes of a Lahey length field of value v, first byte (with n) first.
std::vector<std::uint8_t> lahey_field(std::int32_t v, std::int32_t& n)
{
    // The two low bits of the first byte hold n and the six above them the low bits of v, which
    // leaves room for 6, 14, 22 or 30 bits. For v = 300, n is 1, the first byte is (44 << 2) | 1 =
    // 177 and the second is 300 >> 6 = 4.
    n = v < 64 ? 0 : v < 16384 ? 1 : v < 4194304 ? 2 : 3;
    std::vector<std::uint8_t> bytes;
    bytes.push_back(static_cast<std::uint8_t>(((v & 63) << 2) | n));
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>((v >> (6 + 8 * i)) & 0xFF));
    return bytes;
}

// One side of a copy: a stream unit and the next 1-based byte.
struct stream_side {
    std::int32_t unit = 0;
    bool opened = false;
    // Only the input side advances pos and fills size; the output is written strictly in sequence.
    std::int64_t pos = 1;
    std::int64_t size = 0;
};

// As pos is 1-based, pos - 1 bytes are already consumed: with size 10, pos 1 leaves 10 bytes and
// pos 11 leaves none.
std::int64_t remaining(const stream_side& s) { return s.size - (s.pos - 1); }

// Reads n bytes inside a record; the end of the file there stops the run.
void read_inside(stream_side& in, void* data, std::size_t n, ftext& errmes)
{
    // An empty record is valid and has no data bytes; the vector's pointer may then be null, so no
    // read is attempted.
    if (n == 0) return;
    const int ios = units::read_at(in.unit, in.pos, data, n);
    if (ios != 0) error_stop("ZQTCLF", errmes.full(), termination::et_end_of_file, ios, in.unit);
    // The position moves only after a successful read, so it keeps naming the next unread byte, on
    // which remaining relies.
    in.pos += static_cast<std::int64_t>(n);
}

void write_out(stream_side& out, const void* data, std::size_t n, ftext& errmes)
{
    const int ios = units::write_bytes(out.unit, data, n);
    if (ios != 0) error_stop("ZQTCLF", errmes.full(), termination::et_write, ios, out.unit);
}

void write_length(stream_side& out, std::int32_t length, ftext& errmes)
{
    // The bytes are taken out by shifts, low byte first, so the file does not depend on the byte
    // order of the machine: 300 becomes 2C 01 00 00.
    const std::array<std::uint8_t, 4> bytes{
        static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>((length >> 8) & 0xFF),
        static_cast<std::uint8_t>((length >> 16) & 0xFF), static_cast<std::uint8_t>((length >> 24) & 0xFF)};
    write_out(out, bytes.data(), bytes.size(), errmes);
}

std::int32_t read_length_bytes(const std::array<std::uint8_t, 4>& b)
{
    // Assembling in unsigned arithmetic keeps the top byte from shifting into a sign bit. A top
    // byte of 80 hex or more gives a negative length, which copy_record refuses.
    const std::uint32_t v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return static_cast<std::int32_t>(v);
}

// Reads the trailing Lahey field of a record of length l whose leading
// field had n_lead further bytes; true when it matches.
bool lahey_trailer_matches(stream_side& in, std::int32_t l, std::int32_t n_lead, ftext& errmes)
{
    // The trailing field holds l + n_lead + 1, the data plus the whole leading field, so its own
    // size follows from that sum and not from l. With l = 63 and n_lead = 0 the stored value is
    // 64, which needs two bytes although the leading field took one.
    const std::int64_t sum = static_cast<std::int64_t>(l) + n_lead;
    const std::size_t size = sum <= 62 ? 1 : sum <= 16382 ? 2 : sum <= 4194302 ? 3 : 4;
    std::array<std::uint8_t, 4> bytes{};
    read_inside(in, bytes.data(), size, errmes);
    // The field is stored reversed, so the byte with the count and the low six bits is the last
    // one read, and the higher bytes are walked backwards from it.
    const std::uint8_t b0 = bytes[size - 1];
    if (static_cast<std::size_t>(b0 & 3) != size - 1) return false;
    std::int64_t v = b0 >> 2;
    std::int64_t scale = 64;
    for (std::size_t i = 1; i < size; ++i, scale *= 256) v += scale * bytes[size - 1 - i];
    return v - n_lead - 1 == l;
}

// What one call of zqtclf works with.
struct copy_job {
    // zqtclf and copy_to_temporary fill this struct by position, so a member that is added or
    // moved must be matched in both.
    layout_word in_layout;
    layout_word out_layout;
    bool with_output = false;
    stream_side in;
    stream_side out;
    std::string notice;
    // Stays false until run_records proves success, so every early exit makes finish remove the
    // output.
    bool result = false;
    ftext& errmes;
    // A temporary output: kept open here after a clean copy.
    units::held_file* keep_open = nullptr;
};

// The leading length of the next record; false at the end of the file.
bool next_length(copy_job& j, std::int32_t& l, std::int32_t& n_lead)
{
    if (j.in_layout.kind == layout::lahey) {
        // The unit stands at j.in.pos: every read here is positioned.
        bool eof = false;
        get_rl(j.in.unit, true, l, n_lead, eof, j.errmes);
        // get_rl reads from the current place of the unit and knows nothing of pos, so its 1 +
        // n_lead bytes are added here to keep the two in step.
        if (!eof) j.in.pos += 1 + n_lead;
        return !eof;
    }
    std::array<std::uint8_t, 4> bytes{};
    if (remaining(j.in) <= 0 || units::read_at(j.in.unit, j.in.pos, bytes.data(), 4) != 0) {
        // Ending exactly between two records is the normal end. Bytes that are left but do not
        // yield a full length, such as 3 remaining, stop the run instead.
        if (remaining(j.in) > 0) error_stop("ZQTCLF", j.errmes.full(), termination::et_end_of_file, 0, j.in.unit);
        return false;
    }
    j.in.pos += 4;
    l = read_length_bytes(bytes);
    n_lead = 0;
    return true;
}

// Copies the data and the trailing field of one record; false on a mismatch.
bool copy_record(copy_job& j, std::int32_t l, std::int32_t n_lead)
{
    // This must come before the conversion to an unsigned size below, where a negative length
    // would become a huge one. Zero is accepted as an empty record.
    if (l < 0) return false;
    std::int32_t n_out = 0;
    if (j.out_layout.kind == layout::lahey) {
        // The leading length goes out before the record has been checked; that does no harm
        // because finish removes the output of a copy that fails.
        wr_lse(j.out.unit, "s", l, n_out, j.errmes);
    } else {
        write_length(j.out, l, j.errmes);
    }
    // A length beyond the end of the file is a truncated record: no buffer for it.
    if (l > remaining(j.in)) error_stop("ZQTCLF", j.errmes.full(), termination::et_end_of_file, 0, j.in.unit);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(l));
    read_inside(j.in, data.data(), data.size(), j.errmes);
    if (!data.empty()) write_out(j.out, data.data(), data.size(), j.errmes);
    bool matches = false;
    if (j.in_layout.kind == layout::lahey) {
        matches = lahey_trailer_matches(j.in, l, n_lead, j.errmes);
    } else {
        std::array<std::uint8_t, 4> bytes{};
        read_inside(j.in, bytes.data(), 4, j.errmes);
        matches = read_length_bytes(bytes) == l;
    }
    if (!matches) return false;
    if (j.out_layout.kind == layout::lahey) {
        std::int32_t n_end = 0;
        // The trailing value counts the data and the leading field just written, hence n_out and
        // not the n_lead of the input. For l = 100, n_out is 1 and the value 102 is written as the
        // bytes 1 and 153.
        wr_lse(j.out.unit, "e", l + 1 + n_out, n_end, j.errmes);
    } else {
        write_length(j.out, l, j.errmes);
    }
    return true;
}

bool open_stream(std::int32_t unit, std::string_view name, units::file_status status, units::file_action action,
                 bool exclusive)
{
    // Stream access gives plain bytes, so that the length fields of both layouts can be read and
    // written by the code here.
    units::open_spec spec{.name = std::string(name), .status = status, .access = units::file_access::stream,
                          .form = units::file_form::unformatted, .action = action};
    spec.temporary = exclusive;
    return units::open(unit, spec) == units::ios_ok;
}

bool open_input(copy_job& j, std::string_view name, bool silent)
{
    zqjobs::ic_filename(name);
    if (!open_stream(j.in.unit, name, units::file_status::old, units::file_action::read, false)) {
        if (!silent) write_t("Unable to open old file \\\\b" + std::string(ftext::trim_right(name)));
        return false;
    }
    j.in.opened = true;
    units::unit_info info;
    units::inquire(j.in.unit, info);
    // The size is taken once, at opening, and every later check for a truncated record is made
    // against it.
    j.in.size = info.size;
    termination_types::add_file_handle(j.in.unit, "", "keep", name);
    return true;
}

// The output is created exclusively and registered with "delete", so that a
// copy that stops midway does not survive. A file of that name is deleted
// first, unless the output is a temporary file, whose name must be new.
bool open_output(copy_job& j, std::string_view name, bool silent)
{
    const std::string shown(ftext::trim_right(name));
    // A failed open is taken to mean that there is nothing to delete; the creation below then
    // decides. Only a file that opens but cannot be deleted is refused here.
    if (j.keep_open == nullptr &&
        open_stream(j.out.unit, name, units::file_status::old, units::file_action::read, false) &&
        units::close(j.out.unit, units::close_status::remove) != 0) {
        if (!silent) write_t("Unable to delete existing version of file \\\\b" + shown);
        return false;
    }
    if (!open_stream(j.out.unit, name, units::file_status::new_file, units::file_action::readwrite, true)) {
        if (!silent) write_t("Unable to open new file \\\\b" + shown);
        return false;
    }
    j.out.opened = true;
    termination_types::add_file_handle(j.out.unit, "", "delete", name);
    // The marker has to precede the first record, so it is written as soon as the file exists.
    if (j.out_layout.kind == layout::lahey) write_out(j.out, &lahey_marker, 1, j.errmes);
    return true;
}

// The first byte; false (with the notice) when the file cannot be read on.
bool check_start(copy_job& j)
{
    std::uint8_t first = 0;
    const int ios = units::read_at(j.in.unit, 1, &first, 1);
    if (ios == units::ios_end_of_file) {
        j.notice = "This is an emtpy file";
        return false;
    }
    if (ios != 0) return false;
    if (j.in_layout.kind == layout::lahey) {
        if (first != lahey_marker) {
            j.notice = not_this_layout(layout::lahey);
            return false;
        }
        // The read of byte 1 also left the unit at byte 2, where get_rl goes on. For the other
        // layout pos stays 1, and the first length is read again from there.
        j.in.pos = 2;
    }
    return true;
}

void run_records(copy_job& j)
{
    for (;;) {
        std::int32_t l = 0;
        std::int32_t n_lead = 0;
        if (!next_length(j, l, n_lead)) {
            // A file without any record ends up here at once, so a Lahey file holding just its
            // marker counts as a success, for a query too.
            j.result = true;
            return;
        }
        if (j.in_layout.query) {
            // A query looks at the first length only and answers true just when it is 4. The
            // notice is set in either case, but finish prints it only for a false result.
            j.result = l == 4;
            j.notice = not_this_layout(j.in_layout.kind);
            return;
        }
        if (!copy_record(j, l, n_lead)) {
            j.notice = not_this_layout(j.in_layout.kind);
            return;
        }
    }
}

void finish(copy_job& j, bool silent)
{
    if (!j.result && !silent && !j.notice.empty()) {
        write_t("");
        write_t(" " + j.notice + ".");
        write_t("");
    }
    if (j.in.opened) {
        units::close(j.in.unit);
        termination_types::delete_file_handle(j.in.unit);
    }
    if (j.out.opened) {
        // A clean temporary copy stays open on its handle for its reader.
        if (j.result && j.keep_open != nullptr && units::detach(j.out.unit, *j.keep_open) != 0) {
            j.keep_open->close(units::close_status::remove);
            j.result = false;
        }
        // An incomplete copy is of no use to anyone.
        units::close(j.out.unit, j.result ? units::close_status::keep : units::close_status::remove);
        termination_types::delete_file_handle(j.out.unit);
    }
    // A separate message keeps a failure to release the units from overwriting what errmes already
    // tells the caller.
    ftext own(70);
    zqunit("end", j.in.unit, own);
    zqunit("end", j.out.unit, own);
}

// The body of zqtclf; false when a layout word was refused (the run stops there).
bool query_or_copy(copy_job& j, std::string_view rdflnm, std::string_view wrflnm, bool silent)
{
    // Both words are checked before any unit is reserved, so a refusal has nothing to clean up and
    // finish is not needed.
    if (!j.in_layout.known) {
        termination::stop_with_text("ZQTCLF", "E-Unexpected RDFLTP", termination::et_internal, j.errmes);
        return false;
    }
    if (j.with_output && !j.out_layout.known) {
        termination::stop_with_text("ZQTCLF", "E-Unexpected WRFLTP", termination::et_internal, j.errmes);
        return false;
    }
    zqunit("new", j.in.unit, j.errmes);
    zqunit("new", j.out.unit, j.errmes);
    // The order matters: no output is created, and no old one deleted, unless the input opens. An
    // output made for an input that check_start refuses is removed by finish.
    if (open_input(j, rdflnm, silent) && (!j.with_output || open_output(j, wrflnm, silent)) && check_start(j))
        run_records(j);
    finish(j, silent);
    return true;
}

}  // namespace

void zqtclf(std::string_view rdfltp, std::string_view rdflnm, std::string_view wrfltp, std::string_view wrflnm,
            bool silent, bool& doneok, bool& result, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQTCLF");
    doneok = false;
    result = false;
    // A blank wrfltp decodes as not known, so with_output, taken from the same word, tells an
    // intended query from a wrong word.
    copy_job j{decode(rdfltp), decode(wrfltp), !ftext::trim_right(wrfltp).empty(), {}, {}, {}, false, errmes};
    doneok = query_or_copy(j, rdflnm, wrflnm, silent);
    result = j.result;
}

void zq_binary::copy_to_temporary(std::string_view rdfltp, std::string_view rdflnm, std::string_view wrfltp,
                                  std::string_view tmpnam, platform::units::held_file& copy, bool& doneok,
                                  bool& result, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQTCLF");
    // A copy still held from an earlier try is let go first, so that copy holds something on
    // return only if this call succeeded.
    copy.close();
    doneok = false;
    result = false;
    // Output is always requested here, so a blank wrfltp is refused as unexpected instead of
    // turning the call into a query.
    copy_job j{decode(rdfltp), decode(wrfltp), true, {}, {}, {}, false, errmes, &copy};
    doneok = query_or_copy(j, rdflnm, tmpnam, true);
    result = j.result;
}

void get_rl(std::int32_t rdun, bool, std::int32_t& rlen, std::int32_t& rl_size, bool& eof, platform::ftext& errmes)
{
    rlen = -1;
    rl_size = -1;
    eof = false;
    std::uint8_t b0 = 0;
    const int ios = units::read_bytes(rdun, &b0, 1);
    // The end counts as a normal end only at the first byte of a field; rlen and rl_size then stay
    // -1. A field cut off after that byte stops the run below.
    if (ios < 0 || ios == 80) {
        eof = true;
        return;
    }
    if (ios != 0) error_stop("get_rl", errmes.full(), termination::et_read, ios, rdun);
    rl_size = b0 & 3;
    std::array<std::uint8_t, 3> more{};
    if (rl_size > 0 && units::read_bytes(rdun, more.data(), static_cast<std::size_t>(rl_size)) != 0)
        error_stop("get_rl", errmes.full(), termination::et_end_of_file, 0, rdun);
    // Bytes that the field does not have are still zero in more, so one formula serves all four
    // sizes: 177 and 4 give 44 + 64 * 4 = 300. The largest value, 1073741823, still fits in 32
    // bits.
    rlen = (b0 >> 2) + 64 * more[0] + 16384 * more[1] + 4194304 * more[2];
}

void wr_lse(std::int32_t wrun, std::string_view action, std::int32_t rlen, std::int32_t& nextra,
            platform::ftext& errmes)
{
    if (action != "s" && action != "e")
        return termination::stop_with_text("WR_LSE", "E-Unexpected ACTION", termination::et_internal, errmes);
    // nextra goes back to the caller, who needs it after an "s" call to compute the value of the
    // matching "e" call.
    std::vector<std::uint8_t> bytes = lahey_field(rlen, nextra);
    if (action == "e") std::reverse(bytes.begin(), bytes.end());
    const int ios = units::write_bytes(wrun, bytes.data(), bytes.size());
    if (ios != 0) error_stop("WR_LSE", errmes.full(), termination::et_write, ios, wrun);
}
