/*
 * Assembles length-framed records in reusable buffers, writes them to a unit and reads them back
 * with checks. Writing fills a buffer after 4 reserved bytes, then sets the length words once the
 * payload size is known. Reading goes through checked_length first, so a length is compared with
 * the caller's limit and the rest of the file before storage is sized by it. The stream functions
 * at the top are the only way to the unit layer, and both readers leave the unit just after the
 * record's closing word.
 */
#include "hardata/har_records.h"

#include <algorithm>
#include <utility>


#include "hardata/read_write_error_handler.h"
#include "platform/units.h"

namespace har_records {

// ---- stream access through the unit layer ----

std::int32_t stream_write(std::int32_t unit, std::span<const std::byte> bytes)
{
    return platform::units::write_bytes(unit, bytes.data(), bytes.size());
}

std::int32_t stream_read(std::int32_t unit, std::span<std::byte> bytes)
{
    return platform::units::read_bytes(unit, bytes.data(), bytes.size());
}

std::int32_t stream_read_few_at(std::int32_t unit, std::int64_t position, std::span<std::byte> bytes)
{
    return platform::units::read_few_at(unit, position, bytes.data(), bytes.size());
}

std::int64_t stream_position(std::int32_t unit)
{
    platform::units::unit_place place;
    platform::units::inquire_place(unit, place);
    return place.position;
}

void stream_seek(std::int32_t unit, std::int64_t position)
{
    // No bytes are transferred: the zero-length read only moves the position, and a zero-length
    // write is tried when the read reports a nonzero status.
    if (platform::units::read_at(unit, position, nullptr, 0) != 0)
        platform::units::write_at(unit, position, nullptr, 0);
}

std::int64_t stream_size(std::int32_t unit)
{
    platform::units::unit_place place;
    platform::units::inquire_place(unit, place);
    return place.size < 0 ? 0 : place.size;
}

stream_end_place stream_end(std::int32_t unit)
{
    platform::units::unit_place info;
    platform::units::inquire_place(unit, info);
    stream_end_place end;
    end.position = (info.size < 0 ? 0 : info.size) + 1;
    end.there = info.opened && info.access == platform::units::file_access::stream &&
                info.form == platform::units::file_form::unformatted &&
                info.action == platform::units::file_action::readwrite && info.position == end.position;
    end.readable = info.action != platform::units::file_action::write;
    end.name = platform::units::file_name(unit);
    return end;
}

std::string_view stream_file_name(std::int32_t unit) { return platform::units::file_name(unit); }

// ---- records ----

namespace {

constexpr std::size_t first_room = 512;
constexpr std::size_t kept_buffers = 8;
constexpr std::size_t kept_room = std::size_t{1} << 20;  // larger storage goes back to the heap
constexpr std::size_t copied_values = 2048;            // values of a record copied rather than written apart

// Storage given back by destroyed buffers, one list per thread, so no lock is needed. The last one
// given back is the first taken.
std::vector<std::vector<std::byte>>& spare_storage()
{
    // Room for every kept buffer from the start: giving one back never allocates.
    thread_local std::vector<std::vector<std::byte>> spare = [] {
        std::vector<std::vector<std::byte>> v;
        v.reserve(kept_buffers);
        return v;
    }();
    return spare;
}

}  // namespace

record_buffer::record_buffer()
{
    auto& spare = spare_storage();
    if (!spare.empty()) {
        bytes_ = std::move(spare.back());
        spare.pop_back();
    }
    // The vector's size is the room and size_ the part in use, so storage taken over still holds
    // old bytes past size_. Whatever calls extend has to fill all the bytes it claims.
    if (bytes_.size() < first_room) bytes_.resize(first_room);
}

record_buffer::~record_buffer()
{
    auto& spare = spare_storage();
    if (bytes_.size() <= kept_room && spare.size() < kept_buffers) spare.push_back(std::move(bytes_));
}

// Doubling keeps many small puts cheap, and the sum covers one large put: with 500 of 512 bytes
// used, 100 more give 1024, while 2000 more give 2500. Pointers into the buffer from before the
// call are no longer valid.
void record_buffer::grow(std::size_t n) { bytes_.resize(std::max(size_ + n, 2 * bytes_.size())); }

std::span<const std::byte> record_buffer::finish()
{
    // Taken before extend adds the closing word, which must not count: a 12-byte payload has size_
    // 16, both words say 12 and the record is 20 bytes. Afterwards the closing word is part of the
    // buffer, so clear() has to come before another record is assembled.
    const std::int32_t n = payload_length();
    put_le(bytes_.data(), n);
    put_le(extend(4), n);
    return {bytes_.data(), size_};
}

std::span<const std::byte> record_buffer::finish_head(std::size_t tail)
{
    // The length covers bytes that are not in the buffer: 20 bytes of payload here and a tail of
    // 12000 give 12020. The caller writes the tail and then the closing word itself.
    put_le(bytes_.data(), static_cast<std::int32_t>(size_ - 4 + tail));
    return {bytes_.data(), size_};
}

void write_record(std::int32_t unit, record_buffer& record, std::string_view caller, std::int32_t line)
{
    const std::int32_t ios = stream_write(unit, record.finish());
    read_write_error_handler::check_write(caller, line, ios, unit);
}

void write_record_with(std::int32_t unit, record_buffer& head, std::span<const float> values, std::string_view caller,
                       std::int32_t line)
{
    // A small record costs less copied whole into the buffer and written
    // with one call than written in three pieces.
    if (std::endian::native != std::endian::little || values.size() <= copied_values) {
        head.put_all(values);
        return write_record(unit, head, caller, line);
    }
    const std::span<const std::byte> bytes = std::as_bytes(values);
    const std::span<const std::byte> first = head.finish_head(bytes.size());
    std::byte word[4];
    // The closing word equals the leading one, so it is copied from the finished head.
    std::copy_n(first.data(), 4, word);
    std::int32_t ios = stream_write(unit, first);
    // Later pieces are written only while the status is 0, so the first failure is the one
    // reported.
    if (ios == 0) ios = stream_write(unit, bytes);
    if (ios == 0) ios = stream_write(unit, word);
    read_write_error_handler::check_write(caller, line, ios, unit);
}

std::string_view record_reader::chars(std::size_t n)
{
    // A field that runs past the end gives just the characters left. The view points into the
    // payload and lasts no longer than its storage.
    if (!has(n)) n = remaining();
    const auto* p = reinterpret_cast<const char*>(payload_.data() + at_);
    at_ += n;
    return {p, n};
}

const std::byte* record_reader::raw(std::size_t n_bytes)
{
    // The pointer is returned even when fewer than n_bytes remain, with the place moved only to
    // the end; has(n_bytes) tells beforehand whether they are all there.
    const std::byte* p = payload_.data() + at_;
    skip(n_bytes);
    return p;
}

namespace {

// The leading length word of the record at the unit's position, refused
// when negative, above max_payload or running past the end of the file.
std::int32_t checked_length(std::int32_t unit, std::string_view caller, std::int32_t line, std::int64_t max_payload)
{
    using read_write_error_handler::check_read;
    std::byte word[4];
    check_read(caller, line, stream_read(unit, word), 0, 0, "");
    const auto rec_len = get_le<std::int32_t>(word);
    // Positions are 1-based and the length word is already read: in a 100-byte file with the word
    // at position 1, the unit stands at 5 and 96 bytes are left, so the payload may have at most
    // 92 beside its closing word.
    const std::int64_t left = stream_size(unit) - (stream_position(unit) - 1);
    if (rec_len < 0 || rec_len > max_payload) {
        // A length that is both above the limit and past the end of the file is reported as an end
        // of file, not as a length mismatch.
        if (rec_len >= 0 && static_cast<std::int64_t>(rec_len) + 4 > left) check_read(caller, line, -1, 0, 0, "");
        read_write_error_handler::refuse_record(caller, line, read_write_error_handler::length_mismatch);
    }
    if (static_cast<std::int64_t>(rec_len) + 4 > left) check_read(caller, line, -1, 0, 0, "");
    return rec_len;
}

}  // namespace

bool read_record_placed(std::int32_t unit, std::string_view caller, std::int32_t line, std::size_t prefix_blanks,
                        std::int64_t max_payload, std::size_t head_size, std::vector<std::byte>& payload,
                        const payload_place& place)
{
    using read_write_error_handler::check_read;
    const std::int32_t rec_len = checked_length(unit, caller, line, max_payload);
    const auto length = static_cast<std::size_t>(rec_len);
    const std::int64_t at = stream_position(unit);
    const std::size_t head = std::min(head_size, length);
    payload.resize(head);
    std::int32_t ios = stream_read(unit, payload);
    // The closing length word is checked before anything is placed.
    std::byte word[4];
    stream_seek(unit, at + rec_len);
    if (ios == 0) ios = stream_read(unit, word);
    // After a failed read there is no closing word to compare, so the lengths are made equal and
    // the status alone is reported.
    const auto rec_len1 = ios == 0 ? get_le<std::int32_t>(word) : rec_len;
    const std::size_t shown = std::min(prefix_blanks, head);
    check_read(caller, line, ios, rec_len, rec_len1, std::string_view(reinterpret_cast<const char*>(payload.data()), shown));
    // Only the head has been read at this point, so head_size must be at least prefix_blanks, or
    // the record is refused here.
    if (shown < prefix_blanks) read_write_error_handler::refuse_record(caller, line, read_write_error_handler::length_mismatch);
    const std::span<std::byte> room = place(payload, length);
    // Room of any size but the exact remainder is ignored and the payload is read whole. This also
    // covers a record that fits in the head, where nothing remains.
    const bool placed = !room.empty() && room.size() == length - head;
    if (!placed) payload.resize(length);
    stream_seek(unit, at + static_cast<std::int64_t>(head));
    const std::span<std::byte> rest = placed ? room : std::span<std::byte>(payload).subspan(head);
    check_read(caller, line, stream_read(unit, rest), 0, 0, "");
    // The closing word was read out of order, so the unit is moved past it again. With the payload
    // at 5, 20 bytes long and a head of 8, the closing word is at 25, the rest at 13 and the next
    // record at 29.
    stream_seek(unit, at + rec_len + 4);
    return placed;
}

void read_record(std::int32_t unit, std::string_view caller, std::int32_t line, std::size_t prefix_blanks,
                 std::int64_t max_payload, std::vector<std::byte>& payload)
{
    using read_write_error_handler::check_read;
    const std::int32_t rec_len = checked_length(unit, caller, line, max_payload);
    // Payload and closing word come in with one read; the 4 extra bytes are cut off once the word
    // has been taken.
    payload.resize(static_cast<std::size_t>(rec_len) + 4);
    const std::int32_t ios = stream_read(unit, payload);
    const auto rec_len1 = ios == 0 ? get_le<std::int32_t>(payload.data() + rec_len) : rec_len;
    payload.resize(static_cast<std::size_t>(rec_len));
    const std::size_t shown = prefix_blanks < payload.size() ? prefix_blanks : payload.size();
    check_read(caller, line, ios, rec_len, rec_len1,
               std::string_view(reinterpret_cast<const char*>(payload.data()), shown));
    // A record shorter than its blank prefix has too few bytes to compare, so it is refused as a
    // length mismatch.
    if (shown < prefix_blanks) read_write_error_handler::refuse_record(caller, line, read_write_error_handler::length_mismatch);
}

}  // namespace har_records
