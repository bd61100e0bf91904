// A file descriptor with one large buffer window over it: reads and writes at
// 0-based byte offsets, one system call per buffer (pread/pwrite, no seeks).
// Writes larger than the buffer go straight to the system, and so do reads of
// many bytes that the window does not hold: the system places them in the
// caller's memory, with no copy through the buffer. Errors are
// operating-system error numbers (0 success). The unit layer builds its
// record forms on this.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class file_buffer {
public:
    // The buffer starts small and doubles, up to its largest size, while data
    // keeps moving through it, so that many small open files cost little.
    static constexpr std::size_t first_capacity = std::size_t{64} << 10;
    static constexpr std::size_t default_capacity = std::size_t{1} << 20;
    // A read away from the window loads a page at first; the window grows
    // back to the buffer when reading goes on from its end.
    static constexpr std::size_t jump_capacity = std::size_t{4} << 10;
    // A read of at least this many bytes takes what the window holds of
    // them and the rest straight into the caller's memory, in one system
    // call with the few bytes after them (follow_capacity), which the window
    // then holds: the closing length word of a record read so, and the next
    // record's length and head.
    static constexpr std::size_t straight_min = std::size_t{8} << 10;
    static constexpr std::size_t follow_capacity = 512;
    // The hops remembered: at most this many, of at most few_size bytes.
    static constexpr std::size_t few_size = 8;
    static constexpr std::size_t max_remembered = std::size_t{1} << 16;

    // Takes ownership of fd; size is the file's current length.
    file_buffer(int fd, std::int64_t size, std::size_t max_capacity = default_capacity);
    ~file_buffer();
    file_buffer(const file_buffer&) = delete;
    file_buffer& operator=(const file_buffer&) = delete;

    // Copies up to n bytes from offset into data; gives the count copied in got
    // (fewer only at the end of the file). Returns an error number.
    int read(std::int64_t offset, void* data, std::size_t n, std::size_t& got)
    {
        // The common case inline: bytes that the window holds.
        if (n > 0 && offset >= window_pos_ && offset + static_cast<std::int64_t>(n) <= window_end()) {
            take_from_window(offset, data, n);
            got = n;
            return 0;
        }
        return read_elsewhere(offset, data, n, got);
    }
    // As read, for a few bytes away from the window: they are read from the
    // system on their own and the window stays where it is, so that a reader
    // hopping from record to record over their length words moves those
    // bytes only, not a page at each hop. The bytes of such hops, taken in
    // file order, are remembered until the next write: a later small read of
    // them (a record's closing length word, read again when the record is)
    // takes them from there.
    int read_few(std::int64_t offset, void* data, std::size_t n, std::size_t& got);
    int write(std::int64_t offset, const void* data, std::size_t n)
    {
        // The common case inline: bytes that go into the window as it
        // stands, with no hops remembered to forget.
        if (fits_window(offset, n) && remembered_.empty()) {
            put_in_window(offset, data, n);
            return 0;
        }
        return write_elsewhere(offset, data, n);
    }
    // Makes the file end at size (sequential writes drop what followed).
    void truncate(std::int64_t size)
    {
        if (size < size_) cut(size);
    }
    // Appends to out the bytes from offset up to the next byte c (not
    // included) or the end of the file; next is the offset after that c, or
    // the file's size. Each byte passes through the window once, so a run of
    // short lines costs one system call per buffer.
    int read_until(std::int64_t offset, unsigned char c, std::string& out, std::int64_t& next);
    // Writes out what is buffered and applies a pending truncation.
    int flush();
    // Flushes and closes the descriptor; returns the first error.
    int close();

    std::int64_t size() const { return size_; }
    int fd() const { return fd_; }

private:
    int read_elsewhere(std::int64_t offset, void* data, std::size_t n, std::size_t& got);
    int write_elsewhere(std::int64_t offset, const void* data, std::size_t n);
    void cut(std::int64_t size);
    std::int64_t window_end() const { return window_pos_ + static_cast<std::int64_t>(window_len_); }
    void take_from_window(std::int64_t offset, void* data, std::size_t n)
    {
        std::memcpy(data, buffer() + (offset - window_pos_), n);
    }
    // A write smaller than the buffer that starts in the window or at its
    // end and ends inside the buffer.
    bool fits_window(std::int64_t offset, std::size_t n) const
    {
        return n < capacity_ && offset >= window_pos_ && offset <= window_end() &&
               offset + static_cast<std::int64_t>(n) <= window_pos_ + static_cast<std::int64_t>(capacity_);
    }
    void put_in_window(std::int64_t offset, const void* data, std::size_t n)
    {
        const auto from = static_cast<std::size_t>(offset - window_pos_);
        // A write of no bytes (a unit open for writing only is moved so)
        // may come without data.
        if (n > 0) std::memcpy(buffer() + from, data, n);
        if (dirty_hi_ == dirty_lo_) {
            dirty_lo_ = from;
            dirty_hi_ = from + n;
        } else {
            dirty_lo_ = std::min(dirty_lo_, from);
            dirty_hi_ = std::max(dirty_hi_, from + n);
        }
        window_len_ = std::max(window_len_, from + n);
        size_ = std::max(size_, offset + static_cast<std::int64_t>(n));
    }
    int fill(std::int64_t offset);
    int read_straight(std::int64_t offset, unsigned char* data, std::size_t n, std::size_t& got);
    int read_on_its_own(std::int64_t offset, unsigned char* data, std::size_t n, std::size_t& got);
    void remember(std::int64_t offset, const unsigned char* data, std::size_t n);
    bool recall(std::int64_t offset, unsigned char* data, std::size_t n) const;
    void forget();
    void move_window(std::int64_t offset);
    int write_through(std::int64_t offset, const void* data, std::size_t n);
    bool in_window(std::int64_t offset) const { return offset >= window_pos_ && offset < window_end(); }

    int fd_;
    std::int64_t size_;             // logical size, written bytes included
    std::int64_t disk_size_;        // size on disk before the pending truncation
    bool truncate_pending_ = false;
    // Allocated at first use, not cleared.
    unsigned char* buffer()
    {
        if (!buf_) allocate();
        return buf_.get();
    }
    void allocate();

    std::unique_ptr<unsigned char[]> buf_;
    std::size_t capacity_;
    std::size_t max_capacity_;
    std::uint64_t moved_ = 0;       // bytes read and written through the unit
    std::int64_t window_pos_ = 0;   // file offset of buf_[0]
    std::size_t window_len_ = 0;    // valid bytes in buf_
    std::size_t dirty_lo_ = 0;      // buf_[dirty_lo_, dirty_hi_) must be written
    std::size_t dirty_hi_ = 0;
    // The window holds the bytes after a straight read: one small read
    // elsewhere (a record's closing length word, checked before the record's
    // data is read) is read on its own and leaves them there.
    bool after_straight_ = false;
    struct few_bytes {
        std::int64_t offset;
        std::size_t size;
        unsigned char bytes[few_size];
    };
    std::vector<few_bytes> remembered_;   // in increasing order of offset
};

}  // namespace platform
