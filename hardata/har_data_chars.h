// The shared machinery of the version-3 character blocks (file letter c):
// an item is a string written as a 4-byte length and that many characters.
// The writer side collects items of one record (with positions in sparse
// form) and writes the record with one call; the reader side takes the
// strings of one record at a time and hands them out in walking order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hardata/har_data_numeric.h"
#include "hardata/har_records.h"

namespace har_data_chars {

// Record content capacity of the character writers (30000 less 4).
inline constexpr std::int64_t char_capacity = 29996;

// Length of a fixed-length string without trailing blanks (only ' ' is blank).
inline std::size_t written_length(std::string_view s)
{
    const auto p = s.find_last_not_of(' ');
    return p == std::string_view::npos ? 0 : p + 1;
}

// Items of a character block being written, one record at a time.
class char_block_writer {
public:
    char_block_writer(std::int32_t unit, std::string caller, bool sparse, std::int64_t maxwrt, std::int64_t nrec)
        : unit_(unit), caller_(std::move(caller)), sparse_(sparse), maxwrt_(maxwrt), nrec_(nrec)
    {
    }
    // Adds one string (with its position in sparse form); writes the record
    // when it holds maxwrt strings.
    void add(std::string_view text, std::int64_t position);
    // Writes the final record (also when the expected total is 0) and makes
    // the end checks.
    void finish(std::int64_t expected);

private:
    void flush(std::int32_t line);
    std::int32_t unit_;
    std::string caller_;
    bool sparse_;
    std::int64_t maxwrt_;
    std::int64_t nrec_;
    std::int64_t total_ = 0;
    std::int64_t count_ = 0;
    std::vector<std::int64_t> positions_;
    std::string items_;
    har_records::record_buffer rec_;
};

// The strings of a character block being read, in walking order.
class char_block_reader {
public:
    // slots: the most strings one record may hold; selected: the number of
    // strings the walk visits (sparse positions must lie within it).
    char_block_reader(std::int32_t unit, std::string caller, std::int64_t slots, std::int32_t max_len,
                      std::int64_t selected);
    // Full form: the next stored string, or nothing when a record without
    // strings ends the filling.
    std::optional<std::string_view> next_full();
    // Sparse form: the stored string at walking ordinal ipos (strings are
    // visited in order), or nothing for a gap.
    std::optional<std::string_view> next_sparse(std::int64_t ipos);
    // An empty selection visits no string: the block's one record (of no
    // strings, as the writers write it) is read all the same, so that the
    // unit stands after the block and the end checks apply.
    void read_empty(bool sparse);
    // End checks: the last record read was the block's last (full and
    // sparse); every entry was placed (sparse).
    void finish_full(std::string_view end_name) const;
    void finish_sparse(std::string_view end_name) const;

private:
    void read(bool sparse);
    std::int32_t unit_;
    std::string caller_;
    std::int64_t slots_;
    std::int64_t max_payload_;
    std::int64_t selected_;
    std::vector<std::byte> payload_;
    std::vector<std::string_view> strings_;
    std::vector<std::int64_t> positions_;
    std::int64_t nrec_ = 0;
    std::int64_t ncont_ = 0;
    std::int64_t icont_ = 0;   // full: strings handed out; sparse: 1-based next entry, 0 used up
    bool do_read_ = true;
};

// Strings per record slots of the readers: capacity / max_len (at least 1).
std::int64_t reader_slots(std::int64_t capacity, std::int32_t max_len);

}  // namespace har_data_chars
