/*
 * Writes and reads the data of one header as a chain of classic records: matrices of 4-byte
 * integers or reals (2I, 2R) and strings of one fixed length (1C). Each record carries the number
 * of records left, itself included, so the last one says 1 and the readers check for that. An
 * indexer picks the elements in memory: writers fill a record buffer along its walk and write it
 * when full, readers fetch a record when the previous one is used up. The walk must begin at the
 * first element, and a completed one ends with indexer_restart. String lists that repeat are
 * written again from records kept per thread.
 */
#include "hardata/putheaders_v1.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/termination.h"
#include "hardata/har_data_numeric.h"
#include "hardata/har_data_write_methods.h"
#include "platform/process_end.h"

namespace putheaders_v1 {

namespace {

using har_data_numeric::begin_v1_record;
using read_write_error_handler::count_out_of_range;
using read_write_error_handler::length_mismatch;
using read_write_error_handler::refuse_record;

// Most values written to one matrix record: with the 32-byte head that makes a payload of at most
// 32 + 4 * 3996 = 16016 bytes.
constexpr std::int64_t matrix_capacity = 3996;
// Reading accepts larger matrix records than are written here, up to 32 + 4 * 10000 = 40032 bytes.
constexpr std::int64_t matrix_read_capacity = 10000;
// Characters per 1C record; the 16 bytes of blanks and counts come on top. A single string longer
// than this still gets a record of its own.
constexpr std::int64_t string_capacity = 29996;

// Gives the indexer of the header's data. The dereference after the check relies on internal_error
// not returning.
indexing_types::indexer& index_of(header_info_types::header_info& h, std::string_view caller)
{
    if (!h.in_data.index) termination::internal_error(caller, "No data to write");
    return *h.in_data.index;
}

// Number of strings of character data: the product of dimensions 2 and up.
std::int64_t strings_of(const indexing_types::indexer& ix)
{
    // Starting at 1 makes data with one dimension or none count as a single string, and an extent
    // of 0 from dimension 2 on gives 0. Extents 12 x 3 x 5 are 15 strings of 12 characters.
    std::int64_t n = 1;
    for (std::int32_t k = 2; k <= ix.ndim; ++k) n *= ix.level(k).dim_size;
    return n;
}

// Calls f(first_char_0based) for each string of fixed-length character data.
template <class F>
void walk_strings(indexing_types::indexer& ix, std::size_t size, std::size_t len, std::string_view caller, F&& f)
{
    // Level 1 is not stepped, so a string is taken as len adjacent characters from its first one.
    // With one dimension, level 2 is the terminal record and the walk is over after one string;
    // without dimensions level 1 plays that part.
    indexing_types::index_sub& s = ix.level(ix.ndim >= 1 ? 2 : 1);
    while (!ix.at_end) {
        // The whole string has to fit, not just its first character. Testing offset < 1 first
        // keeps the subtraction from wrapping round when it is made unsigned.
        if (ix.offset < 1 || static_cast<std::uint64_t>(ix.offset - 1) + len > size)
            termination::internal_error(caller, "Indexer position outside the array");
        f(static_cast<std::size_t>(ix.offset - 1));
        s.do_increment(s);
    }
}

// ---- 2I and 2R ----

// F is the value type on file; the memory values M are converted to it.
template <class F, class M>
void write_matrix(std::int32_t unit, header_info_types::header_info& h, std::span<const M> values,
                  std::string_view name, std::string_view bad_count)
{
    indexing_types::indexer& ix = index_of(h, name);
    // A missing extent counts as 1, so a header without on-file dimensions is written as a 1 x 1
    // matrix.
    std::int32_t d1 = 1;
    std::int32_t d2 = 1;
    if (h.onfile_dim && !h.onfile_dim->empty()) d1 = (*h.onfile_dim)[0];
    if (h.onfile_dim && h.onfile_dim->size() > 1) d2 = (*h.onfile_dim)[1];
    har_records::record_buffer rec;
    // Starts a record: blanks, records left, both extents of the full matrix, then first and last
    // row and first and last column of the part it holds. That is 4 + 7 * 4 = 32 bytes, the head
    // length read_matrix counts on.
    auto put_head = [&](std::int32_t nrec, const std::int32_t* ranges) {
        begin_v1_record(rec);
        rec.put_i32(nrec);
        rec.put_i32(d1);
        rec.put_i32(d2);
        for (int k = 0; k < 4; ++k) rec.put_i32(ranges[k]);
    };
    // An empty matrix still gets one record, a head without values. For 0 x 5 the ranges are 1, 0,
    // 1, 5, which matrix_fields reads back as 0 rows and so 0 values.
    if (d1 == 0 || d2 == 0) {
        const std::int32_t ranges[4] = {1, d1, 1, d2};
        put_head(1, ranges);
        har_records::write_record(unit, rec, name, 1);
        return;
    }
    // Widened before multiplying, as the product of two 32-bit extents can exceed 32 bits.
    const std::int64_t total = static_cast<std::int64_t>(d1) * d2;
    const std::int64_t sizes[2] = {d1, d2};
    // The matrix is cut into slices, one record each: nwrites holds the number of values per
    // slice, and st_end_pos has 14 entries per slice, of which the first four go into the head.
    std::vector<std::int32_t> st_end_pos;
    std::vector<std::int32_t> nwrites;
    std::int32_t nrec = 0;
    har_data_write_methods::compute_appropriate_slice(2, sizes, std::min(matrix_capacity, total), st_end_pos, nwrites,
                                                      nrec);
    std::vector<F> buffer;
    buffer.reserve(static_cast<std::size_t>(nwrites.front()));
    std::size_t slice = 0;
    std::int64_t written = 0;
    // The buffer fills across run boundaries, so the lengths of the runs in memory have no bearing
    // on where records end. Values go out in walk order, which has to agree with the order of the
    // slices.
    har_data_numeric::walk_runs(ix, values.size(), name, [&](std::size_t first, std::size_t count) {
        for (std::size_t k = first; k < first + count; ++k) {
            buffer.push_back(har_data_numeric::convert<F>(values[k]));
            // Once all slices are written, further values just pile up in the buffer, and the
            // check after the walk catches them.
            if (slice < nwrites.size() && buffer.size() == static_cast<std::size_t>(nwrites[slice])) {
                put_head(nrec, &st_end_pos[slice * 14]);
                rec.put_all<F>(buffer);
                har_records::write_record(unit, rec, name, 2);
                // Counting down after the write leaves 1 in the head of the last record and 0 here
                // when all slices are out.
                nrec -= 1;
                written += static_cast<std::int64_t>(buffer.size());
                slice += 1;
                buffer.clear();
            }
        }
    });
    // Values left over mean that the walk ended inside a slice or selected more than d1 * d2
    // elements. With a single slice of 6, a walk of 5 leaves 5 values here and a walk of 7 leaves
    // 1.
    if (!buffer.empty()) platform::immediate_stop(bad_count);
    // Catches the other mismatch, a walk that stopped exactly at the end of a slice while later
    // slices were still due.
    if (nrec != 0 || written != total) platform::immediate_stop("BAD 1I");
    indexing_types::indexer_restart(ix);
}

// The head of a classic matrix record (4 blanks, 7 counts) and what it
// says; ok is false when the counts do not fit the record's length.
struct matrix_record {
    // Records left in the chain, counting this one.
    std::int32_t nrec = 0;
    std::int64_t count = 0;
    bool ok = false;
};

// Works out the number of values from the row and column ranges: rows 1 to 3 and columns 2 to 5
// give 3 * 4 = 12. The two overall extents are skipped and not compared with anything. The caller
// must test ok before using count, and still has to compare count with the record's length.
matrix_record matrix_fields(std::span<const std::byte> payload, std::size_t length)
{
    har_records::record_reader in(payload);
    in.skip(4);
    matrix_record m;
    m.nrec = in.i32();
    in.i32();
    in.i32();
    const std::int64_t s1 = in.i32(), e1 = in.i32(), s2 = in.i32(), e2 = in.i32();
    const std::int64_t rows = e1 - s1 + 1, cols = e2 - s2 + 1;
    m.count = rows * cols;
    m.ok = length >= 32 && rows >= 0 && cols >= 0 && m.count <= matrix_read_capacity;
    return m;
}

// F is the value type on file and M the one in memory. The walk over the array drives the reading:
// records and runs may end at different places, and icont and ncont remember how much of the
// current record is used. With nothing selected no record is read, unlike in the 1C readers.
template <class F, class M>
void read_matrix(std::int32_t unit, std::span<M> array, indexing_types::indexer& ix, std::string_view check_name,
                 std::string_view stop_name)
{
    if (ix.selected_count() == 0) return;
    // Values can be copied or read in place without conversion when the types agree and the host
    // stores bytes in the file's order.
    constexpr bool same_bytes = std::is_same_v<F, M> && std::endian::native == std::endian::little;
    std::vector<std::byte> payload;
    const std::byte* values = nullptr;
    std::int64_t ncont = 0;
    std::int64_t icont = 0;
    std::int32_t nrec = 0;
    // Reads the next record; when all its values go to the room of `room`
    // values at `to`, they are read straight there (and taken at once).
    auto next_record = [&](M* to, std::size_t room) {
        // Noted by place from the record itself. The checks below use it instead of
        // payload.size(), since values read straight into the array need not be in the payload.
        std::size_t length = 0;
        const auto place = [&](std::span<const std::byte> head, std::size_t size) -> std::span<std::byte> {
            length = size;
            if constexpr (same_bytes) {
                const matrix_record m = matrix_fields(head, size);
                // Reading in place needs the entire record to fit in the rest of the run. In a run
                // of 5000 values, records of 3996 and 1004 both go straight to the array; with
                // runs of 10 a record of 3996 goes to the payload and is handed out 10 at a time.
                if (m.ok && m.count > 0 && static_cast<std::uint64_t>(m.count) <= room &&
                    static_cast<std::int64_t>(size) == 32 + 4 * m.count)
                    return {reinterpret_cast<std::byte*>(to), static_cast<std::size_t>(4 * m.count)};
            }
            return {};
        };
        const bool placed = har_records::read_record_placed(unit, check_name, 1, 4, 32 + 4 * matrix_read_capacity, 32,
                                                            payload, place);
        const matrix_record m = matrix_fields(payload, length);
        nrec = m.nrec;
        // These checks are made for placed records too; place turns down a bad head, so such a
        // record reaches this point with the array untouched.
        if (!m.ok) refuse_record(check_name, 1, count_out_of_range);
        if (32 + 4 * m.count != static_cast<std::int64_t>(length)) refuse_record(check_name, 1, length_mismatch);
        ncont = m.count;
        // A placed record is marked as used up at once, and the returned count moves the walk past
        // its values. Otherwise 0 is returned and the values are copied out of the payload.
        values = placed ? nullptr : payload.data() + 32;
        icont = placed ? ncont : 0;
        return placed ? static_cast<std::size_t>(ncont) : std::size_t{0};
    };
    har_data_numeric::walk_runs(ix, array.size(), check_name, [&](std::size_t first, std::size_t count) {
        // Whole pieces of the run at a time: one copy when the memory type is
        // the file's own on a little-endian host, one conversion loop otherwise.
        for (std::size_t k = first; k < first + count;) {
            // True before the first record, after a used-up or placed one, and after a record
            // without values, which is thereby passed over.
            if (icont == ncont) {
                k += next_record(&array[k], first + count - k);
                continue;
            }
            // The piece ends with the record or with the run, whichever comes first.
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(ncont - icont, first + count - k));
            const std::byte* from = values + 4 * icont;
            if constexpr (same_bytes) {
                std::memcpy(&array[k], from, 4 * n);
            } else {
                for (std::size_t j = 0; j < n; ++j) array[k + j] = static_cast<M>(har_records::get_le<F>(from + 4 * j));
            }
            icont += static_cast<std::int64_t>(n);
            k += n;
        }
    });
    // The last record read must be the last of the chain, whose head says 1.
    if (nrec != 1) termination::internal_error(stop_name, "Nrec /= 0 at end of write");
    indexing_types::indexer_restart(ix);
}

// ---- 1C ----

// Strings of one classic 1C block being written, record by record. The
// strings go straight into the record after its counts; the count of strings
// in the record is filled in when it is written.
class string_records {
public:
    // Each record written is also added to kept, when given.
    string_records(std::int32_t unit, std::string_view name, std::int64_t total, std::int64_t len,
                   std::vector<std::vector<std::byte>>* kept = nullptr)
        : unit_(unit), name_(name), total_(total), len_(static_cast<std::size_t>(len)), kept_(kept)
    {
        // Strings per record, at least 1 even when one string exceeds the capacity; the inner max
        // avoids dividing by a length of 0. For 5000 strings of 12 characters, 29996 / 12 gives
        // 2499 per record, hence 4999 / 2499 + 1 = 3 records holding 2499, 2499 and 2.
        k_ = std::max<std::int64_t>(1, std::min<std::int64_t>(total, string_capacity / std::max<std::int64_t>(len, 1)));
        nrec_ = total > 0 ? (total - 1) / k_ + 1 : 1;
    }
    // Adds one string of exactly the string length.
    void add(std::string_view text)
    {
        // A record is begun with its first string, so no empty record is left open when the
        // strings end exactly at a full one.
        if (count_ == 0) begin();
        rec_.put_chars(text);
        count_ += 1;
        if (count_ == k_) flush();
    }
    // Adds a string whose own length may differ from the string length, which put_padded is given
    // to fit it to.
    void add_fitted(std::string_view text)
    {
        if (count_ == 0) begin();
        rec_.put_padded(text, len_);
        count_ += 1;
        if (count_ == k_) flush();
    }
    // Writes the last, partly filled record, or for an empty list the one record with a count of
    // 0. Must be called once after the last string; it stops the program if the records or strings
    // written differ from what the constructor was told.
    void finish()
    {
        if (count_ > 0 || total_ == 0) {
            if (count_ == 0) begin();
            flush();
        }
        if (nrec_ != 0 || written_ != total_) platform::immediate_stop("BAD 1C");
    }

private:
    // Blanks, the records left, the total and the count (at payload byte 12).
    static constexpr std::size_t count_at = 12;
    // The record count and total are known from the start, but the strings in this record are not,
    // so a 0 holds their place until flush.
    void begin()
    {
        begin_v1_record(rec_);
        rec_.put_i32(static_cast<std::int32_t>(nrec_));
        rec_.put_i32(static_cast<std::int32_t>(total_));
        rec_.put_i32(0);
    }
    // Sets the count before writing, because the record may hold fewer than k_ strings. The
    // finished bytes are copied to kept_ before begin reuses the buffer.
    void flush()
    {
        rec_.set_i32(count_at, static_cast<std::int32_t>(count_));
        har_records::write_record(unit_, rec_, name_, 1);
        if (kept_) {
            const std::span<const std::byte> bytes = rec_.finished();
            kept_->emplace_back(bytes.begin(), bytes.end());
        }
        nrec_ -= 1;
        written_ += count_;
        count_ = 0;
    }
    std::int32_t unit_;
    std::string_view name_;
    std::int64_t total_;
    std::size_t len_;
    // Strings in a full record.
    std::int64_t k_ = 1;
    // Records still to be written, counting the current one.
    std::int64_t nrec_ = 1;
    std::int64_t count_ = 0;
    std::int64_t written_ = 0;
    std::vector<std::vector<std::byte>>* kept_;
    har_records::record_buffer rec_;
};

// Strings of one classic 1C block being read, record by record.
class string_source {
public:
    // slots is the number of strings the caller has room for; it bounds both the record size that
    // is accepted and the count in each record.
    string_source(std::int32_t unit, std::string_view name, std::int64_t len, std::int64_t slots)
        : unit_(unit), name_(name), len_(std::max<std::int64_t>(len, 0)), slots_(slots)
    {
    }
    // Reads the next record and checks its counts.
    void read()
    {
        // Head of 16 bytes: blanks, records left, total and count. The total is passed over; the
        // count must fit the slots and explain the payload length exactly, so 3 strings of 12 need
        // 16 + 36 = 52 bytes.
        auto in = har_data_numeric::read_v1_record(unit_, name_, 1, 16 + len_ * slots_, payload_);
        nrec_ = in.i32();
        in.i32();
        ncont_ = in.i32();
        if (payload_.size() < 16 || ncont_ < 0 || ncont_ > slots_) refuse_record(name_, 1, count_out_of_range);
        if (16 + len_ * ncont_ != static_cast<std::int64_t>(payload_.size())) refuse_record(name_, 1, length_mismatch);
        chars_ = in.chars(static_cast<std::size_t>(len_ * ncont_));
        icont_ = 0;
    }
    // Gives the next string, reading records as needed; the loop also passes over records with a
    // count of 0. The text belongs to the current record, so callers copy it before asking for
    // another.
    std::string_view next()
    {
        while (icont_ == ncont_) read();
        return chars_.substr(static_cast<std::size_t>(len_ * icont_++), static_cast<std::size_t>(len_));
    }
    // Checks that the caller's walk and the chain ended together: no string left in the current
    // record and no record after it.
    void finish() const
    {
        if (icont_ < ncont_) termination::internal_error("read_1C_v1", "Not fully processed");
        if (nrec_ != 1) termination::internal_error("read_1C_v1", "IREC > 1, not all data read");
    }

private:
    std::int32_t unit_;
    std::string_view name_;
    std::int64_t len_;
    std::int64_t slots_;
    std::vector<std::byte> payload_;
    std::string_view chars_;
    std::int64_t nrec_ = 0;
    std::int64_t ncont_ = 0;
    std::int64_t icont_ = 0;
};

}  // namespace

// Picks the conversion by the type of the memory array; codes other than 'd' and 'i' are taken as
// 4-byte reals.
void write_header_2r(std::int32_t unitnr, header_info_types::header_info& hinfo)
{
    // The values come from the member that holds the memory array: 8-byte
    // reals and 4-byte integers are rounded to the nearest 4-byte real.
    const data_container_types::data_container& d = hinfo.in_data;
    constexpr std::string_view name = "write_header_2R";
    constexpr std::string_view bad_count = "BAD 2R Count";
    if (d.thisdata == 'd') return write_matrix<float, double>(unitnr, hinfo, d.d_dat(), name, bad_count);
    if (d.thisdata == 'i') return write_matrix<float, std::int32_t>(unitnr, hinfo, d.i_dat(), name, bad_count);
    write_matrix<float, float>(unitnr, hinfo, d.r_dat(), name, bad_count);
}

void write_header_2i(std::int32_t unitnr, header_info_types::header_info& hinfo)
{
    write_matrix<std::int32_t, std::int32_t>(unitnr, hinfo, hinfo.in_data.i_dat(), "write_header_2I", "BAD 2I Count");
}

// Dimension 1 is the string length and the remaining dimensions count the strings. With no strings
// the walk is skipped and finish writes the single empty record.
void write_header_1c(std::int32_t unitnr, header_info_types::header_info& hinfo)
{
    indexing_types::indexer& ix = index_of(hinfo, "write_header_1C");
    const std::int64_t len = ix.ndim >= 1 ? ix.level(1).dim_size : 0;
    const std::int64_t total = strings_of(ix);
    string_records out(unitnr, "write_header_1C", total, len);
    const std::span<const char> chars = hinfo.in_data.c_dat();
    if (total > 0)
        walk_strings(ix, chars.size(), static_cast<std::size_t>(len), "write_header_1C", [&](std::size_t first) {
            out.add(std::string_view(chars.data() + first, static_cast<std::size_t>(len)));
        });
    out.finish();
    indexing_types::indexer_restart(ix);
}

namespace {

// Here each array element is a whole string, so all selected elements count and the length on file
// comes from len_out. When kept is given, it receives a copy of each record written.
void write_strings_1c(std::int32_t unitnr, header_info_types::header_info& hinfo, std::int32_t len_out,
                      std::vector<std::vector<std::byte>>* kept)
{
    indexing_types::indexer& ix = index_of(hinfo, "write_header_1C_S");
    const std::int64_t total = ix.selected_count();
    string_records out(unitnr, "write_header_1C_S", total, len_out, kept);
    const std::span<const m_str::str> strings = hinfo.in_data.str_dat();
    if (total > 0)
        har_data_numeric::walk_runs(ix, strings.size(), "write_header_1C_S", [&](std::size_t first, std::size_t n) {
            for (std::size_t k = first; k < first + n; ++k) out.add_fitted(strings[k].view());
        });
    out.finish();
    indexing_types::indexer_restart(ix);
}

// The records of one shared list as written: the list is known by its owner
// and its walk (both kept alive here, so that no other takes their place),
// its array and the string length.
struct kept_strings {
    std::shared_ptr<void> owner;
    const void* array = nullptr;
    std::size_t size = 0;
    indexing_types::indexer_ptr walk;
    std::int32_t len_out = 0;
    std::vector<std::vector<std::byte>> records;
    bool holds(const data_container_types::data_container& d, std::int32_t len) const
    {
        // An unused slot has no owner and so matches nothing. The comparison is by identity and
        // not by content, so the strings of a shared list must not change in place while it is
        // kept.
        return owner && owner == d.owner && array == d.array_data && size == d.array_size && walk == d.index &&
               len_out == len;
    }
};

}  // namespace

void write_header_1c_s(std::int32_t unitnr, header_info_types::header_info& hinfo, std::int32_t len_out)
{
    write_strings_1c(unitnr, hinfo, len_out, nullptr);
}

namespace {

// Writes the records of a list again as they were written.
void write_kept(std::int32_t unitnr, const std::vector<std::vector<std::byte>>& records)
{
    // The kept bytes already include the counts, so they go to the stream as they are, without
    // building a record again.
    for (const auto& record : records)
        read_write_error_handler::check_write("write_header_1C_S", 1, har_records::stream_write(unitnr, record), unitnr);
}

// The records of one list of given names as written, with the names' texts
// end to end (each name_len characters) to know the list again.
struct kept_names {
    std::string texts;
    std::size_t name_len = 0;
    std::size_t count = 0;
    std::int32_t len_out = 0;
    std::vector<std::vector<std::byte>> records;
    bool holds(std::span<const platform::ftext> names, std::int32_t len) const
    {
        // A slot without records is unused or was given up. Equal counts also guarantee that
        // same_names stays inside texts.
        if (records.empty() || count != names.size() || len_out != len) return false;
        // Names of 8 to 16 characters (the usual 12) are compared as two
        // overlapping 8-byte words, without a library call.
        if (name_len >= 8 && name_len <= 16) return same_names(names, same_words);
        return same_names(names, [](const char* a, const char* b, std::size_t n) { return std::memcmp(a, b, n) == 0; });
    }
    // Steps through texts by name_len. The length of each name is checked before its characters,
    // as same reads exactly name_len of them from both sides.
    template <class Same>
    bool same_names(std::span<const platform::ftext> names, Same same) const
    {
        const char* kept_text = texts.data();
        for (const platform::ftext& name : names) {
            const std::string_view text = name.full();
            if (text.size() != name_len || !same(kept_text, text.data(), name_len)) return false;
            kept_text += name_len;
        }
        return true;
    }
    // Needs 8 to 16 characters. For 12 the words cover characters 0 to 7 and 4 to 11; below 8 the
    // second word would begin before the text, above 16 a gap between the words would go
    // unchecked. Copying with memcpy allows any alignment.
    static bool same_words(const char* a, const char* b, std::size_t n)
    {
        const auto word = [](const char* at) {
            std::uint64_t w = 0;
            std::memcpy(&w, at, 8);
            return w;
        };
        return word(a) == word(b) && word(a + n - 8) == word(b + n - 8);
    }
};

}  // namespace

void write_names_1c(std::int32_t unitnr, std::span<const platform::ftext> names, std::int32_t len_out)
{
    // The lists of the headers of a file repeat: the records of the last
    // few are kept and written again.
    constexpr std::size_t kept_lists = 4;
    // Each thread has its own slots, so no locking is needed.
    thread_local std::array<kept_names, kept_lists> kept;
    thread_local std::size_t next = 0;
    for (const kept_names& k : kept) {
        if (!k.holds(names, len_out)) continue;
        return write_kept(unitnr, k.records);
    }
    // The slot holds no list until all its records are written.
    kept_names& slot = kept[next];
    // Slots are reused in turn, regardless of hits: after lists A, B, C and D a fifth list
    // replaces A, even if A was just written again.
    next = (next + 1) % kept_lists;
    slot = kept_names{};
    string_records out(unitnr, "write_header_1C_S", static_cast<std::int64_t>(names.size()), len_out, &slot.records);
    // The records take the trimmed names, while texts below keeps the full ones, because holds
    // compares full names.
    for (const platform::ftext& name : names) out.add_fitted(name.trimmed());
    out.finish();
    const bool same_length = std::ranges::all_of(names, [&](const platform::ftext& n) { return n.len() == names[0].len(); });
    // The records are already on file here; only the keeping is given up. Names of differing
    // lengths cannot be found again by stepping through texts, and clearing the records makes
    // holds turn the slot down. The emptiness test comes before names[0] is used.
    if (names.empty() || !same_length) return slot.records.clear();
    slot.name_len = names[0].len();
    slot.count = names.size();
    slot.len_out = len_out;
    slot.texts.clear();
    for (const platform::ftext& name : names) slot.texts.append(name.full());
}

void write_shared_header_1c_s(std::int32_t unitnr, header_info_types::header_info& hinfo, std::int32_t len_out)
{
    constexpr std::size_t kept_lists = 4;
    thread_local std::array<kept_strings, kept_lists> kept;
    thread_local std::size_t next = 0;
    const data_container_types::data_container& d = hinfo.in_data;
    // Without an owner there is nothing to recognise the list by, so it is written the ordinary
    // way, as is data that is not of type 's' or has no indexer.
    if (!d.owner || d.thisdata != 's' || !d.index) return write_header_1c_s(unitnr, hinfo, len_out);
    for (const kept_strings& k : kept) {
        if (!k.holds(d, len_out)) continue;
        write_kept(unitnr, k.records);
        // Leaves the indexer at its first element, just as writing through the walk would.
        indexing_types::indexer_restart(*d.index);
        return;
    }
    kept_strings& slot = kept[next];
    next = (next + 1) % kept_lists;
    // Gives up the shares in the previous list and walk before the new one is written. The owner
    // is filled in after the writing, so until then the slot matches nothing.
    slot = kept_strings{};
    write_strings_1c(unitnr, hinfo, len_out, &slot.records);
    slot.owner = d.owner;
    slot.array = d.array_data;
    slot.size = d.array_size;
    slot.walk = d.index;
    slot.len_out = len_out;
}

void read_header_2r(std::int32_t unitnr, std::span<float> array, indexing_types::indexer& index)
{
    read_matrix<float>(unitnr, array, index, "read_Header_2R", "read_Header_2R");
}

void read_header_2r_d(std::int32_t unitnr, std::span<double> array, indexing_types::indexer& index)
{
    // The file holds 4-byte reals, so each value is widened on its own and records are not read
    // straight into the array.
    read_matrix<float>(unitnr, array, index, "read_header_2R_d", "read_Header_2R_d");
}

void read_header_2i(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index)
{
    read_matrix<std::int32_t>(unitnr, array, index, "read_Header_2I", "read_Header_2I");
}

void read_header_1c(std::int32_t unitnr, std::span<char> cvec, indexing_types::indexer& index)
{
    const std::int64_t len = index.ndim >= 1 ? index.level(1).dim_size : 0;
    const std::int64_t nstr = strings_of(index);
    string_source in(unitnr, "read_header_1C", len, nstr);
    // With nothing selected, one record is still read and checked, which takes the file past the
    // empty record the writer puts out for an empty list.
    if (index.selected_count() == 0) {
        in.read();
        return;
    }
    walk_strings(index, cvec.size(), static_cast<std::size_t>(len), "read_header_1C", [&](std::size_t first) {
        const std::string_view text = in.next();
        std::copy(text.begin(), text.end(), cvec.begin() + static_cast<std::ptrdiff_t>(first));
    });
    in.finish();
    indexing_types::indexer_restart(index);
}

void read_header_1c_s(std::int32_t unitnr, std::span<m_str::str> svec, indexing_types::indexer& index,
                      std::int32_t ch_len)
{
    const std::int64_t nstr = index.selected_count();
    string_source in(unitnr, "read_header_1C_S", ch_len, nstr);
    if (nstr == 0) {
        in.read();
        return;
    }
    // ch_len is the string length on file. Each string is trimmed on the right and copied into its
    // element, undoing the padding added when it was written.
    har_data_numeric::walk_runs(index, svec.size(), "read_header_1C_S", [&](std::size_t first, std::size_t n) {
        for (std::size_t k = first; k < first + n; ++k) svec[k] = m_str::str(platform::ftext::trim_right(in.next()));
    });
    in.finish();
    indexing_types::indexer_restart(index);
}

}  // namespace putheaders_v1
