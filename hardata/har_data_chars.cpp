/*
 * Writes and reads blocks of strings that are split over several records, each opened by a head
 * with the number of records still to come (itself included), its string count and the ordinal of
 * its first string. The writer gathers strings through add and needs one closing finish for the
 * last record. The reader loads a record when the walk asks for a string beyond the current one,
 * and its end checks belong after the walk. The strings handed out are views of the current
 * record, so they must be used before the next record is read.
 */
#include "hardata/har_data_chars.h"

#include <limits>

#include "core/termination.h"

namespace har_data_chars {

using read_write_error_handler::count_out_of_range;
using read_write_error_handler::length_mismatch;
using read_write_error_handler::refuse_record;

void char_block_writer::add(std::string_view text, std::int64_t position)
{
    // Positions are gathered apart from the strings because the record holds them together, ahead
    // of the first string.
    if (sparse_) positions_.push_back(position);
    std::byte len[4];
    har_records::put_le(len, static_cast<std::int32_t>(text.size()));
    items_.append(reinterpret_cast<const char*>(len), 4);
    items_.append(text);
    count_ += 1;
    if (count_ == maxwrt_) flush(1);
}

void char_block_writer::flush(std::int32_t line)
{
    rec_.clear();
    // Five strings at two per record, with nrec 3, give the heads (3, 2, 1), (2, 2, 3) and (1, 1,
    // 5). The totals must change only after the head is formed.
    har_data_numeric::put_v3_head(rec_, nrec_, count_, total_ + 1);
    if (sparse_) rec_.put_all<std::int64_t>(positions_);
    rec_.put_chars(items_);
    har_records::write_record(unit_, rec_, caller_, line);
    total_ += count_;
    nrec_ -= 1;
    count_ = 0;
    positions_.clear();
    items_.clear();
}

void char_block_writer::finish(std::int64_t expected)
{
    // When the last add has just filled a record nothing is left to write; an empty block still
    // gets its one record.
    if (count_ > 0 || expected == 0) flush(2);
    har_data_numeric::check_write_totals(caller_, total_, expected, nrec_);
}

std::int64_t reader_slots(std::int64_t capacity, std::int32_t max_len)
{
    // A capacity of 29996 and strings of up to 12 characters give 2499 slots. A length of 0 or
    // less counts as 1, which avoids a division by zero.
    const std::int64_t s = capacity / (max_len > 0 ? max_len : 1);
    return s > 0 ? s : 1;
}

namespace {

// The longest record a block of `slots` strings of at most max_len characters
// can take (each with its 8-byte position and 4-byte length), formed in 64
// bits and saturated: a length from the file may be anything up to 2^31 - 1.
std::int64_t payload_bound(std::int64_t slots, std::int32_t max_len)
{
    const std::int64_t item = 12 + static_cast<std::int64_t>(max_len > 0 ? max_len : 1);
    constexpr std::int64_t longest = std::numeric_limits<std::int32_t>::max();  // a record's length word
    std::int64_t body = 0;
    // The head is subtracted from the limit instead of added to body, so the comparison itself
    // cannot overflow.
    if (__builtin_mul_overflow(slots, item, &body) || body > longest - har_data_numeric::v3_head) return longest;
    return har_data_numeric::v3_head + body;
}

}  // namespace

char_block_reader::char_block_reader(std::int32_t unit, std::string caller, std::int64_t slots,
                                     std::int32_t max_len, std::int64_t selected)
    : unit_(unit), caller_(std::move(caller)), slots_(slots),
      max_payload_(payload_bound(slots, max_len)), selected_(selected)
{
}

void char_block_reader::read(bool sparse)
{
    har_records::read_record(unit_, caller_, 1, 8, max_payload_, payload_);
    har_records::record_reader in(payload_);
    if (payload_.size() < static_cast<std::size_t>(har_data_numeric::v3_head)) refuse_record(caller_, 1, length_mismatch);
    const auto h = har_data_numeric::take_v3_head(in, caller_, 1, slots_);
    nrec_ = h.nrec;
    ncont_ = h.count;
    positions_.clear();
    strings_.clear();
    if (sparse) {
        if (!in.has(static_cast<std::size_t>(ncont_) * 8)) refuse_record(caller_, 1, length_mismatch);
        for (std::int64_t e = 0; e < ncont_; ++e) {
            positions_.push_back(in.i64());
            if (positions_.back() < 1 || positions_.back() > selected_) refuse_record(caller_, 1, count_out_of_range);
        }
    }
    for (std::int64_t e = 0; e < ncont_; ++e) {
        if (!in.has(4)) refuse_record(caller_, 1, length_mismatch);
        const std::int32_t len = in.i32();
        // A negative length is taken as an empty string.
        const auto n = static_cast<std::size_t>(len > 0 ? len : 0);
        if (!in.has(n)) refuse_record(caller_, 1, length_mismatch);
        strings_.push_back(in.chars(n));
    }
    if (in.remaining() != 0) refuse_record(caller_, 1, length_mismatch);
}

std::optional<std::string_view> char_block_reader::next_full()
{
    // Both counters start at 0, so the first call reads the first record.
    if (icont_ == ncont_) {
        read(false);
        icont_ = 0;
        if (ncont_ == 0) return std::nullopt;
    }
    return strings_[static_cast<std::size_t>(icont_++)];
}

std::optional<std::string_view> char_block_reader::next_sparse(std::int64_t ipos)
{
    if (do_read_) {
        read(true);
        icont_ = ncont_ > 0 ? 1 : 0;
        do_read_ = false;
    }
    // With stored positions {2, 5}, ordinal 1 gives nothing, 2 gives the first string and moves
    // on, and 3 and 4 give nothing. Ordinals must therefore be asked for in rising order.
    if (icont_ == 0 || positions_[static_cast<std::size_t>(icont_ - 1)] != ipos) return std::nullopt;
    const std::string_view found = strings_[static_cast<std::size_t>(icont_ - 1)];
    if (icont_ < ncont_) {
        icont_ += 1;
    } else if (nrec_ > 1) {
        // The next record is read on the next call, not here, because found still points into this
        // one.
        do_read_ = true;
    } else {
        icont_ = 0;
    }
    return found;
}

void char_block_reader::read_empty(bool sparse)
{
    read(sparse);
    // An entry in a sparse block leaves 1 here, so finish_sparse reports it as data not used.
    icont_ = sparse && ncont_ > 0 ? 1 : 0;
    do_read_ = false;
}

void char_block_reader::finish_full(std::string_view end_name) const
{
    // The head of the last record carries 1, not 0.
    if (nrec_ != 1) termination::internal_error(end_name, "Nrec /= 0 at end of write");
}

void char_block_reader::finish_sparse(std::string_view end_name) const
{
    if (icont_ != 0) termination::internal_error(end_name, "Not all data_used");
    if (nrec_ != 1) termination::internal_error(end_name, "Nrec /= 0 at end of write");
}

}  // namespace har_data_chars
