// Records of a header-array file on a stream unit: a 4-byte length n, n bytes
// of payload, the same length again; all numbers little-endian.
//
// A record is assembled in one buffer (record_buffer) and written with one
// call (write_record). A record is read whole (read_record) after its leading
// length word has been checked against the caller's limit and the rest of the
// file, so a corrupt length never drives an allocation or a read past the
// end; then the trailing length word and the blank prefix are checked
// (read_write_error_handler::check_read). Fields are taken from the payload
// with record_reader, which never reads past the payload.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace har_records {

inline constexpr std::string_view bl_4 = "    ";
inline constexpr std::string_view bl_8 = "        ";

// ---- stream access to a unit opened for stream access (1-based byte positions) ----
// Writes bytes at the unit's current position; returns the I/O status (0 ok).
std::int32_t stream_write(std::int32_t unit, std::span<const std::byte> bytes);
// Reads bytes at the unit's current position; returns the I/O status
// (0 ok, negative at end of file, positive on error).
std::int32_t stream_read(std::int32_t unit, std::span<std::byte> bytes);
// Reads a few bytes (length words) at a position; those bytes alone are read
// from the system when they are not buffered (platform::units::read_few_at).
std::int32_t stream_read_few_at(std::int32_t unit, std::int64_t position, std::span<std::byte> bytes);
// Current position (1-based) and moving it; size of the file in bytes.
std::int64_t stream_position(std::int32_t unit);
void stream_seek(std::int32_t unit, std::int64_t position);
std::int64_t stream_size(std::int32_t unit);
// Where a header goes at the end of the file on a stream unit: one past
// the end (stream_size + 1); whether the unit stands there already, so that
// stream_seek to it would change nothing (a stream unit open for reading and
// writing); whether the unit may be read (not opened for writing only);
// and the name of the file (as stream_file_name gives it, valid while the
// unit stays open).
struct stream_end_place {
    std::int64_t position = 1;
    bool there = false;
    bool readable = true;
    std::string_view name;
};
stream_end_place stream_end(std::int32_t unit);
// Name of the file on the unit (empty when none), valid while the unit stays open.
std::string_view stream_file_name(std::int32_t unit);

// ---- little-endian fields ----
template <class T>
void put_le(std::byte* out, T value)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &value, sizeof(T));
    } else {
        auto bits = std::bit_cast<std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>>(value);
        for (std::size_t k = 0; k < sizeof(T); ++k) out[k] = static_cast<std::byte>((bits >> (8 * k)) & 0xffu);
    }
}

template <class T>
T get_le(const std::byte* in)
{
    using bits_t = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    bits_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, in, sizeof(T));
    } else {
        for (std::size_t k = 0; k < sizeof(T); ++k) bits |= static_cast<bits_t>(in[k]) << (8 * k);
    }
    return std::bit_cast<T>(bits);
}

// One record being assembled: the length words are filled by finish().
class record_buffer {
public:
    // Room for the usual name, meta and label records from the start. The
    // storage of a buffer that goes out of use is kept for the next one made
    // on the same thread, so that the records of the many small headers of a
    // file take no allocation each.
    record_buffer();
    ~record_buffer();
    record_buffer(const record_buffer&) = delete;
    record_buffer& operator=(const record_buffer&) = delete;
    void clear() { size_ = 4; }
    void put_blanks(std::size_t n) { std::memset(extend(n), ' ', n); }
    void put_chars(std::string_view text)
    {
        if (!text.empty()) std::memcpy(extend(text.size()), text.data(), text.size());
    }
    // The text in a field of width characters: cut at width or padded with
    // blanks, as a character field of that length holds it.
    void put_padded(std::string_view text, std::size_t width)
    {
        const std::size_t n = text.size() < width ? text.size() : width;
        std::byte* at = extend(width);
        if (n > 0) std::memcpy(at, text.data(), n);
        std::memset(at + n, ' ', width - n);
    }
    void put_i32(std::int32_t v) { put(v); }
    void put_i64(std::int64_t v) { put(v); }
    void put_f32(float v) { put(v); }
    void put_f64(double v) { put(v); }
    // Replaces the 4-byte integer at byte offset `at` of the payload so far.
    void set_i32(std::size_t at, std::int32_t v) { put_le(bytes_.data() + 4 + at, v); }
    template <class T>
    void put_all(std::span<const T> values)
    {
        std::byte* at = extend(values.size() * sizeof(T));
        if constexpr (std::endian::native == std::endian::little) {
            if (!values.empty()) std::memcpy(at, values.data(), values.size() * sizeof(T));
        } else {
            for (std::size_t k = 0; k < values.size(); ++k) put_le(at + k * sizeof(T), values[k]);
        }
    }
    // Payload length so far.
    std::int32_t payload_length() const { return static_cast<std::int32_t>(size_ - 4); }
    // The whole record with both length words.
    std::span<const std::byte> finish();
    // The record as the last finish() gave it.
    std::span<const std::byte> finished() const { return {bytes_.data(), size_}; }
    // The leading length word and the payload so far, of a record whose
    // payload goes on with tail more bytes (written apart from the buffer).
    std::span<const std::byte> finish_head(std::size_t tail);

private:
    // The next n bytes of the record, to be filled by the caller. The storage
    // only grows: a record of many small fields costs no zero-filling or
    // reallocation per field.
    std::byte* extend(std::size_t n)
    {
        if (bytes_.size() - size_ < n) grow(n);
        std::byte* at = bytes_.data() + size_;
        size_ += n;
        return at;
    }
    void grow(std::size_t n);
    template <class T>
    void put(T v)
    {
        put_le(extend(sizeof(T)), v);
    }
    std::vector<std::byte> bytes_;
    std::size_t size_ = 4;  // the leading length word and the payload so far
};

// Writes the record at the unit's position with one call; a failed write
// stops the run as a write error on the unit (check_write).
void write_record(std::int32_t unit, record_buffer& record, std::string_view caller, std::int32_t line);

// Writes the record whose payload is that of head followed by values, the
// values of a large record straight from their array on a little-endian
// machine (not copied into the buffer first), a small record with one call;
// a failed write stops the run as write_record does.
void write_record_with(std::int32_t unit, record_buffer& head, std::span<const float> values, std::string_view caller,
                       std::int32_t line);

// Fields of a record's payload, taken in order; never past the payload.
class record_reader {
public:
    explicit record_reader(std::span<const std::byte> payload) : payload_(payload) {}
    std::size_t remaining() const { return payload_.size() - at_; }
    bool has(std::size_t n) const { return n <= remaining(); }
    std::int32_t i32() { return take<std::int32_t>(); }
    std::int64_t i64() { return take<std::int64_t>(); }
    float f32() { return take<float>(); }
    double f64() { return take<double>(); }
    std::string_view chars(std::size_t n);
    void skip(std::size_t n) { at_ += n <= remaining() ? n : remaining(); }
    // Raw bytes of n values of type T from the current place on.
    const std::byte* raw(std::size_t n_bytes);

private:
    template <class T>
    T take()
    {
        if (!has(sizeof(T))) return T{};
        const T v = get_le<T>(payload_.data() + at_);
        at_ += sizeof(T);
        return v;
    }
    std::span<const std::byte> payload_;
    std::size_t at_ = 0;
};

// Reads one whole record at the unit's position into payload. The record is
// refused (with the record-check report naming caller and line) on a read
// error, at the end of the file, when its leading length is negative or above
// max_payload, when the two length words differ, or when its first
// prefix_blanks bytes are not blank.
void read_record(std::int32_t unit, std::string_view caller, std::int32_t line, std::size_t prefix_blanks,
                 std::int64_t max_payload, std::vector<std::byte>& payload);
// As read_record, with the same refusals, without a copy of a large payload:
// its first head_size bytes are read into payload, and place(those bytes,
// the payload length) may give room for all the bytes after them, which are
// then read straight there (true); otherwise (an empty room) the whole
// payload is read into payload (false).
using payload_place = std::function<std::span<std::byte>(std::span<const std::byte> head, std::size_t length)>;
bool read_record_placed(std::int32_t unit, std::string_view caller, std::int32_t line, std::size_t prefix_blanks,
                        std::int64_t max_payload, std::size_t head_size, std::vector<std::byte>& payload,
                        const payload_place& place);

}  // namespace har_records
