/*
 * Serves reads and writes at file offsets from one movable memory window and tracks the range of
 * its bytes still to be written. A request that misses the window is met from remembered small
 * reads, by a system call of its own, or by loading the window elsewhere. Moving the window
 * discards its bytes, so flush has to come first; it writes the dirty range and then applies a
 * pending truncation. Until then size_, the length callers see, can differ from disk_size_, the
 * length on disk.
 */
#include "platform/file_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>

namespace platform {

// A max_capacity below first_capacity is the size from the start, and the window then does not
// grow.
file_buffer::file_buffer(int fd, std::int64_t size, std::size_t max_capacity)
    : fd_(fd), size_(size), disk_size_(size), capacity_(std::min(first_capacity, max_capacity)),
      max_capacity_(max_capacity)
{
}

// Starts an empty window at offset (what was buffered is written already).
void file_buffer::move_window(std::int64_t offset)
{
    // The old window is counted before it is emptied. At 64 KiB, the second full window brings
    // moved_ to 128 KiB and the capacity doubles; the next doubling waits for 256 KiB in total.
    moved_ += window_len_;
    if (moved_ >= 2 * capacity_ && capacity_ < max_capacity_) {
        capacity_ = std::min(2 * capacity_, max_capacity_);
        // The next call of buffer() allocates the new size, so a pointer taken from it before this
        // call must not be used after.
        buf_.reset();
    }
    window_pos_ = offset;
    window_len_ = 0;
    after_straight_ = false;
}

void file_buffer::allocate() { buf_.reset(new unsigned char[capacity_]); }

file_buffer::~file_buffer()
{
    if (fd_ >= 0) close();
}

int file_buffer::write_through(std::int64_t offset, const void* data, std::size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // call interrupted by a signal is repeated unchanged.
        const ssize_t done = ::pwrite(fd_, p, n, offset);
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += done;
        offset += done;
        n -= static_cast<std::size_t>(done);
    }
    disk_size_ = std::max(disk_size_, offset);
    return 0;
}

int file_buffer::flush()
{
    int err = 0;
    if (dirty_hi_ > dirty_lo_) {
        err = write_through(window_pos_ + static_cast<std::int64_t>(dirty_lo_), buffer() + dirty_lo_,
                            dirty_hi_ - dirty_lo_);
        dirty_lo_ = dirty_hi_ = 0;
    }
    // The cut comes after the write, which may itself change what is left to cut. A 100-byte file
    // cut to 40 and then given 10 bytes at 40 is shortened to 50; given 80 bytes there, it has
    // grown to 120 and needs no ftruncate.
    if (err == 0 && truncate_pending_) {
        if (disk_size_ > size_ && ::ftruncate(fd_, size_) != 0) return errno;
        disk_size_ = size_;
        truncate_pending_ = false;
    }
    return err;
}

int file_buffer::fill(std::int64_t offset)
{
    if (const int err = flush(); err != 0) return err;
    // A read that jumps away from the window (a reader hopping from record
    // head to record head) loads a small window: a whole buffer would be
    // copied mostly unused.
    const bool jump = window_len_ > 0 && offset != window_end();
    // jump is worked out before this call, which empties the window it compares with; capacity_ is
    // read after it, since the buffer may just have grown.
    move_window(offset);
    const std::size_t room = jump ? std::min(capacity_, jump_capacity) : capacity_;
    // Callers pass an offset below size_, so the difference is positive. At 70000 in a file of
    // 100000 bytes, a 64 KiB buffer asks for 30000 bytes, and a jump for 4096.
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(size_ - offset, static_cast<std::int64_t>(room)));
    while (window_len_ < want) {
        const ssize_t got = ::pread(fd_, buffer() + window_len_, want - window_len_,
                                    offset + static_cast<std::int64_t>(window_len_));
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A file that ends before size_ leaves the window short or empty; callers stop on an empty
        // one instead of asking again.
        if (got == 0) break;
        window_len_ += static_cast<std::size_t>(got);
    }
    return 0;
}

// Reads n bytes at offset straight into data, in one system call with the
// bytes that follow them (as many as follow_capacity, up to the end of the
// file) into a new window there; got counts those of data read (fewer on a
// short read).
int file_buffer::read_straight(std::int64_t offset, unsigned char* data, std::size_t n, std::size_t& got)
{
    if (const int err = flush(); err != 0) return err;
    const std::int64_t end = offset + static_cast<std::int64_t>(n);
    // The buffer grows with the data read as if it had gone through it.
    moved_ += n;
    move_window(end);
    // Near the end of the file fewer bytes follow: a read of 19900 bytes at 0 out of 20000 takes
    // 100 more, and a read of all 20000 takes none and passes one part.
    const auto follow = static_cast<std::size_t>(
        std::clamp<std::int64_t>(size_ - end, 0, static_cast<std::int64_t>(std::min(follow_capacity, capacity_))));
    iovec parts[2] = {{data, n}, {buffer(), follow}};
    for (;;) {
        const ssize_t r = ::preadv(fd_, parts, follow > 0 ? 2 : 1, offset);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        // preadv fills the parts in order. With n = 10000, a result of 10300 leaves 300 bytes in
        // the window; a result of 9000 gives got 9000 and an empty window.
        got = std::min(static_cast<std::size_t>(r), n);
        window_len_ = static_cast<std::size_t>(r) - got;
        after_straight_ = window_len_ > 0;
        return 0;
    }
}

// Reads up to n bytes at offset into data from the system, the window left
// as it is; got counts them (fewer only at the end of the file).
int file_buffer::read_on_its_own(std::int64_t offset, unsigned char* data, std::size_t n, std::size_t& got)
{
    // What is buffered goes to the file first, so that the system's bytes
    // are the file's.
    if (const int err = flush(); err != 0) return err;
    got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, data + got, n - got, offset + static_cast<std::int64_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return 0;
}

int file_buffer::read_elsewhere(std::int64_t offset, void* data, std::size_t n, std::size_t& got)
{
    got = 0;
    if (offset >= size_) return 0;
    n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), size_ - offset));
    auto* out = static_cast<unsigned char*>(data);
    while (got < n) {
        const std::int64_t at = offset + static_cast<std::int64_t>(got);
        if (!in_window(at)) {
            std::size_t part = 0;
            int err = 0;
            // The test is on the whole request, not on what is left: of 10000 bytes whose first
            // 9000 lie in the window, the last 1000 still go straight to the caller.
            if (n >= straight_min) {
                err = read_straight(at, out + got, n - got, part);
            } else if (recall(at, out + got, n - got)) {
                part = n - got;
            } else if (after_straight_ && at != window_end()) {
                // The flag spares the window for one read; the next miss loads a new window. A
                // read starting at the window's end does not come here, because it carries on in
                // sequence.
                after_straight_ = false;
                err = read_on_its_own(at, out + got, n - got, part);
            } else {
                // Nothing is copied yet: the next turn of the loop finds the offset inside the new
                // window.
                if (const int filled = fill(at); filled != 0) return filled;
                if (window_len_ == 0) break;
                continue;
            }
            if (err != 0) return err;
            if (part == 0) break;
            got += part;
            continue;
        }
        const std::size_t take = std::min(n - got, static_cast<std::size_t>(window_end() - at));
        take_from_window(at, out + got, take);
        got += take;
    }
    return 0;
}

void file_buffer::remember(std::int64_t offset, const unsigned char* data, std::size_t n)
{
    if (n > few_size || remembered_.size() >= max_remembered) return;
    // recall searches by halves, so the offsets must strictly increase; a hop backwards or to the
    // same place is not kept and is read from the system again.
    if (!remembered_.empty() && remembered_.back().offset >= offset) return;
    few_bytes f{offset, n, {}};
    std::memcpy(f.bytes, data, n);
    remembered_.push_back(f);
}

bool file_buffer::recall(std::int64_t offset, unsigned char* data, std::size_t n) const
{
    // The candidate is the last entry starting at or before offset, and it must hold the whole
    // request. With 4 bytes kept at 100, a read of 2 at 102 is served, a read of 4 there is not.
    const auto after = std::upper_bound(remembered_.begin(), remembered_.end(), offset,
                                        [](std::int64_t at, const few_bytes& f) { return at < f.offset; });
    if (after == remembered_.begin()) return false;
    const few_bytes& f = *(after - 1);
    const std::int64_t end = f.offset + static_cast<std::int64_t>(f.size);
    if (offset + static_cast<std::int64_t>(n) > end) return false;
    std::memcpy(data, f.bytes + (offset - f.offset), n);
    return true;
}

void file_buffer::forget()
{
    // The swap gives the memory back, which clear() would keep.
    if (!remembered_.empty()) std::vector<few_bytes>().swap(remembered_);
}

int file_buffer::read_few(std::int64_t offset, void* data, std::size_t n, std::size_t& got)
{
    got = 0;
    if (offset >= size_) return 0;
    n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), size_ - offset));
    const auto end = offset + static_cast<std::int64_t>(n);
    if (in_window(offset) && end <= window_end())
        return read(offset, data, n, got);
    auto* out = static_cast<unsigned char*>(data);
    if (recall(offset, out, n)) {
        got = n;
        return 0;
    }
    const int err = read_on_its_own(offset, out, n, got);
    if (err == 0) remember(offset, out, got);
    return err;
}

int file_buffer::write_elsewhere(std::int64_t offset, const void* data, std::size_t n)
{
    forget();
    if (n >= capacity_) {
        if (const int err = flush(); err != 0) return err;
        // The window may overlap the range about to be written, and its bytes would then be out of
        // date.
        window_len_ = 0;
        after_straight_ = false;
        size_ = std::max(size_, offset + static_cast<std::int64_t>(n));
        return write_through(offset, data, n);
    }
    // A write that does fit also arrives here when remembered hops had to be dropped first; it
    // then goes into the window where it stands.
    if (!fits_window(offset, n)) {
        if (const int err = flush(); err != 0) return err;
        move_window(offset);
    }
    put_in_window(offset, data, n);
    return 0;
}

void file_buffer::cut(std::int64_t size)
{
    forget();
    size_ = size;
    truncate_pending_ = true;
    // With the window at 1000, a cut to 1200 keeps 200 bytes and a cut to 500 keeps none. Dirty
    // bytes beyond the cut fall away, so a later flush does not write them back.
    const std::int64_t keep = std::max<std::int64_t>(0, size - window_pos_);
    window_len_ = std::min(window_len_, static_cast<std::size_t>(keep));
    dirty_hi_ = std::min(dirty_hi_, window_len_);
    dirty_lo_ = std::min(dirty_lo_, dirty_hi_);
}

int file_buffer::read_until(std::int64_t offset, unsigned char c, std::string& out, std::int64_t& next)
{
    while (offset < size_) {
        if (!in_window(offset)) {
            if (const int err = fill(offset); err != 0) return err;
            if (window_len_ == 0) break;
        }
        const auto from = static_cast<std::size_t>(offset - window_pos_);
        const unsigned char* start = buffer() + from;
        const std::size_t avail = window_len_ - from;
        const auto* hit = static_cast<const unsigned char*>(std::memchr(start, c, avail));
        // Without a hit the rest of the window is taken and the loop loads what follows, so a line
        // may span several windows.
        const std::size_t take = hit != nullptr ? static_cast<std::size_t>(hit - start) : avail;
        out.append(reinterpret_cast<const char*>(start), take);
        offset += static_cast<std::int64_t>(take);
        if (hit != nullptr) {
            next = offset + 1;
            return 0;
        }
    }
    // No c was found. An offset that started beyond the end comes back as size_.
    next = std::min(offset, size_);
    return 0;
}

int file_buffer::close()
{
    const int err = flush();
    // The descriptor is closed even if the flush failed, and fd_ becomes -1 either way, so the
    // destructor does not close it again.
    const int closed = ::close(fd_);
    fd_ = -1;
    if (err != 0) return err;
    return closed != 0 ? errno : 0;
}

}  // namespace platform
