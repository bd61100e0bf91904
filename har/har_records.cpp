/*
 * Reads and writes length-framed binary records on numbered units backed by C file streams. A
 * record on file is a 4-byte payload length, the payload, and the same length again; a writer
 * fills a buffer, which is framed and written in one go, while a reader checks both lengths before
 * the payload is used. All units share one table, so a unit must be connected before its records
 * are read or written. Stream calls return a status, which the record functions pass to the error
 * handler.
 */
#include "har/har_records.h"

#include <cstdio>
#include <map>

#include "hardata/read_write_error_handler.h"

namespace har_records {

// ---- stream access: a small table of open files, standing in for the
// unit layer's stream units ----
namespace {

struct stream_file {
    std::FILE* file = nullptr;
    std::string name;
};

std::map<std::int32_t, stream_file>& streams()
{
    static std::map<std::int32_t, stream_file> table;
    return table;
}

std::FILE* file_of(std::int32_t unit)
{
    const auto it = streams().find(unit);
    return it == streams().end() ? nullptr : it->second.file;
}

// Statuses are 0 for success, positive for a failure, and -1 for too few bytes left.
constexpr std::int32_t status_not_connected = 5001;
constexpr std::int32_t status_io_error = 5008;

}  // namespace

// Any file already on the unit is closed first, even if the new open then fails. Without replace,
// a file that can't be opened for update is opened for reading alone.
bool stream_connect(std::int32_t unit, const std::string& path, bool replace)
{
    stream_disconnect(unit);
    std::FILE* f = std::fopen(path.c_str(), replace ? "w+b" : "r+b");
    if (f == nullptr && !replace) f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    streams()[unit] = stream_file{f, path};
    return true;
}

void stream_disconnect(std::int32_t unit)
{
    const auto it = streams().find(unit);
    if (it == streams().end()) return;
    std::fclose(it->second.file);
    streams().erase(it);
}

std::int32_t stream_write(std::int32_t unit, std::span<const std::byte> bytes)
{
    std::FILE* f = file_of(unit);
    if (f == nullptr) return status_not_connected;
    // C requires a repositioning between a read and a write on an update stream; this seek moves
    // nothing but meets that rule.
    std::fseek(f, 0, SEEK_CUR);
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return status_io_error;
    if (std::fflush(f) != 0) return status_io_error;
    return 0;
}

std::int32_t stream_read(std::int32_t unit, std::span<std::byte> bytes)
{
    std::FILE* f = file_of(unit);
    if (f == nullptr) return status_not_connected;
    std::fseek(f, 0, SEEK_CUR);
    if (std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size()) return 0;
    return std::ferror(f) ? status_io_error : -1;
}

// Positions count from 1, so the start of a file is 1 and 0 means that the unit is not connected.
std::int64_t stream_position(std::int32_t unit)
{
    std::FILE* f = file_of(unit);
    return f == nullptr ? 0 : static_cast<std::int64_t>(std::ftell(f)) + 1;
}

void stream_seek(std::int32_t unit, std::int64_t position)
{
    if (std::FILE* f = file_of(unit)) std::fseek(f, static_cast<long>(position - 1), SEEK_SET);
}

std::int64_t stream_size(std::int32_t unit)
{
    std::FILE* f = file_of(unit);
    if (f == nullptr) return 0;
    const long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    const long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return static_cast<std::int64_t>(end);
}

std::string stream_file_name(std::int32_t unit)
{
    const auto it = streams().find(unit);
    return it == streams().end() ? std::string() : it->second.name;
}

// ---- records ----

void record_buffer::put_chars(std::string_view text)
{
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    bytes_.insert(bytes_.end(), p, p + text.size());
}

// The first four bytes of the buffer are overwritten with the length, and each call appends a
// trailing word, so call it once per record. A 10-byte payload gives 18 bytes.
std::span<const std::byte> record_buffer::finish()
{
    const std::int32_t n = payload_length();
    put_le(bytes_.data(), n);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 4);
    put_le(bytes_.data() + at, n);
    return bytes_;
}

void write_record(std::int32_t unit, record_buffer& record, std::string_view caller, std::int32_t line)
{
    const std::int32_t ios = stream_write(unit, record.finish());
    read_write_error_handler::check_write(caller, line, ios, unit);
}

// A request beyond the end is cut to what remains; the view points into the payload.
std::string_view record_reader::chars(std::size_t n)
{
    if (!has(n)) n = remaining();
    const auto* p = reinterpret_cast<const char*>(payload_.data() + at_);
    at_ += n;
    return {p, n};
}

const std::byte* record_reader::raw(std::size_t n_bytes)
{
    const std::byte* p = payload_.data() + at_;
    skip(n_bytes);
    return p;
}

void read_record(std::int32_t unit, std::string_view caller, std::int32_t line, std::size_t prefix_blanks,
                 std::int64_t max_payload, std::vector<std::byte>& payload)
{
    using read_write_error_handler::check_read;
    std::byte word[4];
    check_read(caller, line, stream_read(unit, word), 0, 0, "");
    const auto rec_len = get_le<std::int32_t>(word);
    // Bytes after the length word: with size 20 and position 5, 16 are left, enough for a payload
    // of up to 12.
    const std::int64_t left = stream_size(unit) - (stream_position(unit) - 1);
    // The length is checked before the buffer is sized by it; one that also overruns the file is
    // reported first as end of file.
    if (rec_len < 0 || rec_len > max_payload) {
        if (rec_len >= 0 && static_cast<std::int64_t>(rec_len) + 4 > left) check_read(caller, line, -1, 0, 0, "");
        read_write_error_handler::refuse_record(caller, line, read_write_error_handler::length_mismatch);
    }
    if (static_cast<std::int64_t>(rec_len) + 4 > left) check_read(caller, line, -1, 0, 0, "");
    payload.resize(static_cast<std::size_t>(rec_len) + 4);
    const std::int32_t ios = stream_read(unit, payload);
    // After a failed read the trailing word is meaningless, so the leading length stands in for
    // it.
    const auto rec_len1 = ios == 0 ? get_le<std::int32_t>(payload.data() + rec_len) : rec_len;
    payload.resize(static_cast<std::size_t>(rec_len));
    const std::size_t shown = prefix_blanks < payload.size() ? prefix_blanks : payload.size();
    check_read(caller, line, ios, rec_len, rec_len1,
               std::string_view(reinterpret_cast<const char*>(payload.data()), shown));
    if (shown < prefix_blanks) read_write_error_handler::refuse_record(caller, line, read_write_error_handler::length_mismatch);
}

}  // namespace har_records
