#include "har/seq_records.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "core/input_file_notes.h"
#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "files/zq_unit_table.h"
#include "files/zq_close.h"
#include "platform/process_end.h"
#include "platform/units.h"

using termination::error_stop_and_end;

namespace units = platform::units;
using platform::ftext;
using termination::et_end_of_file;
using termination::et_internal;
using termination::et_message;
using termination::et_read;
using termination::et_write;

namespace seq_records {

void stop(std::string_view caller, std::string_view message, std::int32_t error_type, std::int32_t iostatus,
          std::int32_t unit_nr)
{
    error_stop_and_end(caller, message, error_type, iostatus, unit_nr);
}

void stop_read(std::string_view caller, std::string_view message, std::int32_t ios, std::int32_t unit)
{
    stop(caller, message, ios < 0 ? et_end_of_file : et_read, ios, unit);
}

std::int32_t int32_at(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(bytes[at + k]) << (8 * k);
    return static_cast<std::int32_t>(v);
}

std::int64_t int64_at(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < 8; ++k) v |= static_cast<std::uint64_t>(bytes[at + k]) << (8 * k);
    return static_cast<std::int64_t>(v);
}

std::int64_t stream_position(std::int32_t unit)
{
    units::unit_info info;
    units::inquire(unit, info);
    return info.position;
}

bool is_stream_unit(std::int32_t unit)
{
    units::unit_info info;
    return units::inquire(unit, info) == 0 && info.opened && info.access == units::file_access::stream;
}

std::int32_t read_stream_record(std::int32_t unit, std::int64_t pos, std::vector<std::uint8_t>& payload,
                                std::int64_t& next)
{
    std::uint8_t word[4];
    if (const int ios = units::read_at(unit, pos, word, 4); ios != 0) return ios;
    const std::int32_t length = int32_at(word, 0);
    if (length < 0) return units::ios_corrupt_file;
    units::unit_info info;
    units::inquire(unit, info);
    if (pos + 8 + static_cast<std::int64_t>(length) - 1 > info.size) return units::ios_end_of_file;
    payload.resize(static_cast<std::size_t>(length) + 4);
    if (const int ios = units::read_at(unit, pos + 4, payload.data(), payload.size()); ios != 0) return ios;
    const std::int32_t trailing = int32_at(payload, static_cast<std::size_t>(length));
    payload.resize(static_cast<std::size_t>(length));
    next = pos + 8 + length;
    return trailing == length ? 0 : units::ios_corrupt_file;
}

}  // namespace seq_records

namespace {

using seq_records::int32_at;
using seq_records::stop;
using seq_records::stop_read;

std::int32_t saturated(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void write_line(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// ---- psfils ----

// What the search learnt of a unit's records: where each record starts, its
// length and its first four bytes (16 bytes a record), from the start of the
// file on, as far as a search has read. It holds while the unit's version
// stays the same (a write, a close or a new open drops it), so that a search
// after the first reads no record again and still ends where a reading
// search would.
struct record_mark {
    std::int64_t start;   // 1-based position of the record's length word
    std::int32_t length;  // payload bytes
    char first[4];
};
static_assert(sizeof(record_mark) == 16);

struct search_cache {
    std::uint64_t version = 0;
    std::vector<record_mark> marks;
    std::int64_t end = 1;   // the position after the last mark
    bool complete = false;  // the marks reach the end of the file
};

std::map<std::int32_t, search_cache>& search_caches()
{
    static std::map<std::int32_t, search_cache> caches;
    return caches;
}

constexpr std::size_t mark_width = 4;

// The unit's cache, afresh when its contents may have changed; caches of
// units closed or written since are let go here.
search_cache& cache_of(std::int32_t unit)
{
    auto& caches = search_caches();
    for (auto it = caches.begin(); it != caches.end();)
        it = it->first != unit && it->second.version != units::version(it->first) ? caches.erase(it) : std::next(it);
    search_cache& c = caches[unit];
    if (c.version != units::version(unit)) {
        c = search_cache{};
        c.version = units::version(unit);
    }
    return c;
}

bool cacheable(std::int32_t unit, const ftext& tempch)
{
    if (tempch.len() != mark_width || units::version(unit) == 0) return false;
    units::unit_info info;
    units::inquire(unit, info);
    return info.access == units::file_access::sequential && info.form == units::file_form::unformatted;
}

// Reads records from the current place to the end of the file: true when
// one begins with chr. With a cache, records read from its end on are added.
bool reading_pass(std::int32_t unit, std::string_view chr, ftext& tempch, ftext& errmes, search_cache* cache)
{
    std::string first(tempch.len(), ' ');
    std::int64_t start = cache != nullptr ? seq_records::stream_position(unit) : 0;
    for (;;) {
        const int ios = units::read_record(unit, first.data(), first.size());
        // A unit already past its end counts as at the end.
        if (ios < 0 || ios == units::ios_past_end_of_file) {
            if (cache != nullptr && ios < 0) {
                cache->complete = true;
                cache->marks.shrink_to_fit();
            }
            return false;
        }
        if (ios > 0) {
            input_file_notes::before_failure(unit);
            write_line(std::string(ftext(80, "Header is: " + std::string(chr)).full()));
            stop("PSFILS", errmes.full(), et_read, ios, unit);
        }
        if (cache != nullptr) {
            const std::int64_t next = seq_records::stream_position(unit);
            record_mark m{start, static_cast<std::int32_t>(next - start - 8), {}};
            std::memcpy(m.first, first.data(), mark_width);
            cache->marks.push_back(m);
            cache->end = start = next;
        }
        tempch = first;
        if (tempch.full() == chr) return true;
    }
}

// One pass through what the cache knows, then reading on from its end.
bool cached_pass(std::int32_t unit, std::string_view chr, ftext& tempch, ftext& errmes, search_cache& c)
{
    const std::int64_t pos = seq_records::stream_position(unit);
    if (pos > c.end) return reading_pass(unit, chr, tempch, errmes, nullptr);
    const auto at = std::lower_bound(c.marks.begin(), c.marks.end(), pos,
                                     [](const record_mark& m, std::int64_t p) { return m.start < p; });
    if (pos < c.end && (at == c.marks.end() || at->start != pos)) return reading_pass(unit, chr, tempch, errmes, nullptr);
    for (auto m = at; m != c.marks.end(); ++m) {
        tempch = std::string_view(m->first, mark_width);
        if (tempch.full() == chr) {
            units::seek_record(unit, m->start + 8 + m->length);
            return true;
        }
    }
    if (c.complete) {
        units::seek_record(unit, c.end);
        return false;
    }
    units::seek_record(unit, c.end);
    return reading_pass(unit, chr, tempch, errmes, &c);
}

bool search_pass(std::int32_t unit, std::string_view chr, ftext& tempch, ftext& errmes)
{
    if (!cacheable(unit, tempch)) return reading_pass(unit, chr, tempch, errmes, nullptr);
    return cached_pass(unit, chr, tempch, errmes, cache_of(unit));
}

void rewind_for_search(std::int32_t unit, ftext& errmes)
{
    zqrew(unit, errmes);
    if (errmes.is_error()) stop("PSFILS", errmes.full(), et_message, 0, unit);
}

// ---- array records ----

// The fields of one classic array record after its prefix of plen bytes.
struct array_record {
    std::int32_t krec = 0;
    std::int32_t ntot = 0;
    std::int32_t nhere = 0;
    std::size_t values_at = 0;
};

array_record fields_of(std::span<const std::uint8_t> rec, std::size_t plen)
{
    return {int32_at(rec, plen), int32_at(rec, plen + 4), int32_at(rec, plen + 8), plen + 12};
}

// How many of nhere elements fit from element newst on in an array of dimarr.
std::int64_t room_for(std::int32_t nhere, std::int64_t newst, std::int32_t dimarr)
{
    return std::max<std::int64_t>(0, std::min<std::int64_t>(nhere, dimarr - newst + 1));
}

// Copies count elements of width bytes from the record into the caller's
// array from 0-based element first on.
using store_run = std::function<void(std::size_t first, const std::uint8_t* bytes, std::size_t count)>;

// One reader call on a sequential unit.
struct reader_call {
    std::string_view routine;
    std::int32_t unit;
    std::int32_t dimarr;
    std::optional<std::string_view> dimnam;  // absent: the capacity is an assertion
    std::int32_t arrst;
    std::size_t array_size;
    std::string_view filpb;
    ftext& tfilpb;
    ftext& errmes;
};

// The start's upper bound is checked in read_array once the first record
// says whether the array holds any element: an empty array may start one
// past the end of the caller's array (after the full columns before it), as
// the writer checks the start only of an array that holds elements.
void check_reader_arguments(const reader_call& c)
{
    tstlei(1, c.arrst, "E 1 110", c.errmes);
    tsteqi(static_cast<std::int32_t>(c.filpb.size()), static_cast<std::int32_t>(c.tfilpb.len()), "E 1 130",
           c.errmes);
    if (c.array_size < static_cast<std::size_t>(c.dimarr))
        stop(c.routine, "E-Array smaller than its dimension", et_internal);
}

// Reads the next record and stores what fits of its elements from newst on.
array_record read_one_record(const reader_call& c, std::size_t width, std::int64_t newst, const store_run& store,
                             std::vector<std::uint8_t>& rec)
{
    const int ios = units::read_record(c.unit, rec);
    if (ios != 0) stop_read(c.routine, c.errmes.full(), ios, c.unit);
    const std::size_t plen = c.filpb.size();
    if (rec.size() < plen + 12) stop(c.routine, c.errmes.full(), et_read, units::ios_short_record, c.unit);
    c.tfilpb = std::string_view(reinterpret_cast<const char*>(rec.data()), plen);
    const array_record r = fields_of(rec, plen);
    const auto take = static_cast<std::size_t>(room_for(r.nhere, newst, c.dimarr));
    if (rec.size() - r.values_at < take * width)
        stop(c.routine, c.errmes.full(), et_read, units::ios_short_record, c.unit);
    if (take > 0) store(static_cast<std::size_t>(newst - 1), rec.data() + r.values_at, take);
    return r;
}

// As read_one_record, for elements that are the file's own bytes: those that
// fit go from the record straight into the caller's array (its bytes), with
// no copy of the record between.
array_record read_one_record_into(const reader_call& c, std::size_t width, std::int64_t newst,
                                  std::span<std::uint8_t> array, std::vector<std::uint8_t>& head)
{
    const std::size_t plen = c.filpb.size();
    head.resize(plen + 12);
    std::size_t length = 0;
    const int ios = units::read_record(c.unit, head, [&](std::span<const std::uint8_t> got, std::size_t size) {
        length = size;
        if (got.size() < plen + 12) return std::span<std::uint8_t>();
        const array_record r = fields_of(got, plen);
        const auto take = static_cast<std::size_t>(room_for(r.nhere, newst, c.dimarr));
        if (take == 0 || size - r.values_at < take * width) return std::span<std::uint8_t>();
        return array.subspan(static_cast<std::size_t>(newst - 1) * width, take * width);
    });
    if (ios != 0) stop_read(c.routine, c.errmes.full(), ios, c.unit);
    if (length < plen + 12) stop(c.routine, c.errmes.full(), et_read, units::ios_short_record, c.unit);
    c.tfilpb = std::string_view(reinterpret_cast<const char*>(head.data()), plen);
    const array_record r = fields_of(head, plen);
    const auto take = static_cast<std::size_t>(room_for(r.nhere, newst, c.dimarr));
    if (length - r.values_at < take * width) stop(c.routine, c.errmes.full(), et_read, units::ios_short_record, c.unit);
    return r;
}

void check_capacity(const reader_call& c, std::int32_t ntot)
{
    const std::int32_t needed = saturated(static_cast<std::int64_t>(c.arrst) + ntot - 1);
    if (c.dimnam)
        incpar(needed, c.dimarr, *c.dimnam, c.errmes);
    else
        tstlei(needed, c.dimarr, "E 3 240", c.errmes);
}

// Reads one array; its elements go through store, or, when direct holds the
// caller's array as bytes, straight from each record into it.
void read_array(const reader_call& c, std::size_t width, const store_run& store, std::int32_t& total,
                std::span<std::uint8_t> direct = {})
{
    check_reader_arguments(c);
    std::int64_t nread = 0;
    std::int64_t newst = c.arrst;
    std::int32_t previous = 0;
    // One record buffer for all arrays: a large array read again and again
    // (the columns of a solution file) then costs no fresh pages each time.
    static std::vector<std::uint8_t> rec;
    for (bool first = true;; first = false) {
        const array_record r = direct.empty() ? read_one_record(c, width, newst, store, rec)
                                              : read_one_record_into(c, width, newst, direct, rec);
        if (first && r.ntot > 0) tstlei(c.arrst, c.dimarr, "E 1 120", c.errmes);
        tstlei(0, r.nhere, "E 1 210", c.errmes);
        tstlei(r.nhere, r.ntot, "E 1 220", c.errmes);
        tsteqc(c.tfilpb.full(), c.filpb, "E 2 225", c.errmes);
        if (first) {
            total = r.ntot;
            check_capacity(c, r.ntot);
        } else {
            tsteqi(r.krec, previous - 1, "E 2 230", c.errmes);
        }
        tsteqi(r.ntot, total, "E 4 250", c.errmes);
        nread += r.nhere;
        newst += r.nhere;
        if (r.krec < 2) {
            tsteqi(saturated(nread), total, "E 4 260", c.errmes);
            return;
        }
        previous = r.krec;
    }
}

// The caller's array of 4-byte numbers as the bytes the file holds, when
// they are the host's own (little-endian); else none.
template <class T>
std::span<std::uint8_t> bytes_of(std::span<T> arr)
{
    static_assert(sizeof(T) == 4);
    if constexpr (std::endian::native == std::endian::little)
        return {reinterpret_cast<std::uint8_t*>(arr.data()), arr.size() * sizeof(T)};
    return {};
}

template <class T>
store_run numbers_into(std::span<T> arr)
{
    return [arr](std::size_t first, const std::uint8_t* bytes, std::size_t count) {
        // The file's little-endian words are the host's own: one copy of the run.
        if constexpr (std::endian::native == std::endian::little) {
            if (count > 0) std::memcpy(&arr[first], bytes, 4 * count);
            return;
        }
        for (std::size_t k = 0; k < count; ++k) {
            std::uint32_t bits = 0;
            for (std::size_t b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(bytes[4 * k + b]) << (8 * b);
            std::memcpy(&arr[first + k], &bits, 4);
        }
    };
}

store_run strings_into(std::span<ftext> arr, std::size_t width)
{
    return [arr, width](std::size_t first, const std::uint8_t* bytes, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k)
            arr[first + k].set_sub(1, std::string_view(reinterpret_cast<const char*>(bytes) + k * width, width));
    };
}

std::size_t element_length(std::span<const ftext> arr) { return arr.empty() ? 1 : arr.front().len(); }

void read_strings(const reader_call& c, std::span<ftext> arr, std::int32_t& total)
{
    const std::size_t width = element_length(arr);
    read_array(c, width, strings_into(arr, width), total);
}

}  // namespace

// ---- searching ----

void psfils(std::int32_t unit, std::string_view chr, ftext& tempch, bool& succes, ftext& errmes)
{
    if (chr.size() != tempch.len()) stop("PSFILS", "CHAR and TMPCH not the same length", et_internal);
    succes = search_pass(unit, chr, tempch, errmes);
    if (succes) return;
    rewind_for_search(unit, errmes);
    succes = search_pass(unit, chr, tempch, errmes);
    if (!succes) rewind_for_search(unit, errmes);
}

void posfil(std::int32_t unit, std::string_view chr, ftext& tempch, ftext& errmes)
{
    const zq_callinfo::scope trace("POSFIL");
    bool succes = false;
    psfils(unit, chr, tempch, succes, errmes);
    if (succes) return;
    input_file_notes::before_failure(unit, chr);
    write_line(" %% While searching unit number " + std::to_string(unit) + ",\\\\n  unable to find header '" +
               std::string(ftext::trim_right(chr)) + "'.");
    zqtun(unit);
    stop("POSFIL", "E-Header \"" + std::string(chr) + "\" not found", et_message);
}

// ---- reading arrays on a sequential unit ----

void r1c1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<ftext> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, ftext& tfilpb, ftext& errmes)
{
    read_strings({"R1C1BD", unit, dimarr, dimnam, arrst, arr.size(), filpb, tfilpb, errmes}, arr, total);
}

void r1i1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<std::int32_t> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, ftext& tfilpb, ftext& errmes)
{
    read_array({"R1I1BD", unit, dimarr, dimnam, arrst, arr.size(), filpb, tfilpb, errmes}, 4, numbers_into(arr),
               total, bytes_of(arr));
}

void r1r1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<float> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, ftext& tfilpb, ftext& errmes)
{
    read_array({"R1R1BD", unit, dimarr, dimnam, arrst, arr.size(), filpb, tfilpb, errmes}, 4, numbers_into(arr),
               total, bytes_of(arr));
}

void rd1c1b(std::int32_t unit, std::int32_t dimarr, std::span<ftext> arr, std::int32_t arrst, std::int32_t& total,
            std::string_view filpb, ftext& tfilpb, ftext& errmes)
{
    read_strings({"RD1C1B", unit, dimarr, std::nullopt, arrst, arr.size(), filpb, tfilpb, errmes}, arr, total);
}

void rd1i1b(std::int32_t unit, std::int32_t dimarr, std::span<std::int32_t> arr, std::int32_t arrst,
            std::int32_t& total, std::string_view filpb, ftext& tfilpb, ftext& errmes)
{
    read_array({"RD1I1B", unit, dimarr, std::nullopt, arrst, arr.size(), filpb, tfilpb, errmes}, 4,
               numbers_into(arr), total, bytes_of(arr));
}

// ---- reading a character array on a stream unit ----

namespace {

[[noreturn]] void corrupted(std::string_view what) { stop("XMRCBD", "Header Corrupted: " + std::string(what), et_message); }

void check_xmrcbd_arguments(std::int32_t unit, std::int32_t dimarr, std::span<const ftext> arr, std::int32_t arrst,
                            std::int32_t lentor, std::string_view filpb, const ftext& tfilpb)
{
    if (arrst < 1) corrupted("Array start too small");
    if (filpb.size() != tfilpb.len()) corrupted("Wrong size for fill string");
    if (arr.size() < static_cast<std::size_t>(std::max(dimarr, 0)))
        stop("XMRCBD", "E-Array smaller than its dimension", et_internal);
    const auto length = static_cast<std::int64_t>(element_length(arr));
    if (dimarr > 0 && length < lentor) {
        write_line("\\\\n  **STOP because of attempt to read  more characters from unit " + std::to_string(unit) +
                   "\\\\n   than there is room for in the receiving character variables.");
        zq_output::zq_to_out_2("t", 0, "    LENTOREAD = ", std::to_string(lentor));
        zq_output::zq_to_out_2("t", 0, "    LEN(ARR(1)) = ", std::to_string(length));
        stop("XMRCBD", "E-ATTEMPT TO READ TOO MANY CHARACTERS", et_message);
    }
}

// Reads the record at pos; a record whose fields and stored strings do not
// fit its length words is refused as records whose lengths do not match.
array_record read_stream_array_record(std::int32_t unit, std::int64_t& pos, std::size_t plen, std::size_t lentor,
                                      std::int64_t room_from, std::int32_t dimarr, std::vector<std::uint8_t>& rec,
                                      std::size_t& take)
{
    std::int64_t next = 0;
    const std::int32_t ios = seq_records::read_stream_record(unit, pos, rec, next);
    if (ios == units::ios_corrupt_file) corrupted("record length do not match [1]");
    if (ios < 0) stop("XMRCBD", "E--END OF FILE DURING READ", et_end_of_file, ios, unit);
    if (ios > 0) stop("XMRCBD", "E--READ ERROR", et_read, ios, unit);
    pos = next;
    if (rec.size() < plen + 12) corrupted("record length do not match [1]");
    const array_record r = fields_of(rec, plen);
    take = static_cast<std::size_t>(room_for(r.nhere, room_from, dimarr));
    if (rec.size() - r.values_at < take * lentor) corrupted("record length do not match [1]");
    return r;
}

}  // namespace

void xmrcbd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<ftext> arr,
            std::int32_t arrst, std::int32_t lentor, std::int32_t& total, std::string_view filpb, ftext& tfilpb,
            ftext& errmes)
{
    check_xmrcbd_arguments(unit, dimarr, arr, arrst, lentor, filpb, tfilpb);
    const auto width = static_cast<std::size_t>(std::max(lentor, 0));
    std::int64_t pos = seq_records::stream_position(unit);
    std::int64_t nread = 0;
    std::int64_t newst = arrst;
    std::int32_t previous = 0;
    std::vector<std::uint8_t> rec;
    for (bool first = true;; first = false) {
        std::size_t take = 0;
        const array_record r = read_stream_array_record(unit, pos, filpb.size(), width, newst, dimarr, rec, take);
        tfilpb = std::string_view(reinterpret_cast<const char*>(rec.data()), filpb.size());
        if (take > 0) strings_into(arr, width)(static_cast<std::size_t>(newst - 1), rec.data() + r.values_at, take);
        if (r.nhere < 0) corrupted("NHERE too small");
        if (r.nhere > r.ntot) corrupted("NHERE too large");
        if (tfilpb.full() != filpb) corrupted("Non blanks at start");
        if (first) {
            total = r.ntot;
            incpar(saturated(static_cast<std::int64_t>(arrst) + r.ntot - 1), dimarr, dimnam, errmes);
        } else if (r.krec != previous - 1) {
            corrupted("Records missing");
        }
        if (r.ntot != total) corrupted("Different number of entries");
        nread += r.nhere;
        newst += r.nhere;
        if (r.krec <= 1) {
            if (nread != total) corrupted("Not enough data in Header");
            return;
        }
        previous = r.krec;
    }
}

// ---- writing a character array on a sequential unit ----

void wr1c1b(std::int32_t unit, std::int32_t dimarr, std::span<const ftext> arr, std::int32_t arrst,
            std::int32_t total, std::int32_t mrecl, std::string_view filpb, ftext& errmes)
{
    if (total > 0) {
        tstlei(1, arrst, "E 1 110", errmes);
        tstlei(arrst, dimarr, "E 1 120", errmes);
    }
    tstlei(0, total, "E 1 130", errmes);
    if (total > 0) {
        tstlei(saturated(static_cast<std::int64_t>(arrst) + total - 1), dimarr, "E 1 140", errmes);
        if (arr.size() < static_cast<std::size_t>(dimarr))
            stop("WR1C1B", "E-Array smaller than its dimension", et_internal);
    }
    const std::size_t length = element_length(arr);
    // Strings of no characters all fit in one record.
    const std::int32_t maxwrt = length == 0 ? std::max(total, 1) : saturated((static_cast<std::int64_t>(mrecl) - 4) / static_cast<std::int64_t>(length));
    tstlei(1, maxwrt, "E 1 150", errmes);
    std::int32_t krec = total == 0 ? 1 : (total - 1) / maxwrt + 1;
    std::int32_t left = total;
    std::size_t next = static_cast<std::size_t>(std::max(arrst, 1)) - 1;
    std::string rec;
    do {
        const std::int32_t nhere = std::min(maxwrt, left);
        rec.assign(filpb);
        for (const std::int32_t v : {krec, total, nhere})
            for (int b = 0; b < 4; ++b) rec.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * b)));
        for (std::int32_t k = 0; k < nhere; ++k) rec.append(arr[next + static_cast<std::size_t>(k)].full());
        const int ios = units::write_record(unit, rec.data(), rec.size());
        if (ios != 0) stop("WR1C1B", errmes.full(), et_write, ios, unit);
        next += static_cast<std::size_t>(nhere);
        left -= nhere;
        krec -= 1;
    } while (left > 0);
    tsteqi(krec, 0, "E 4 210", errmes);
}

// ---- skipping arrays ----

namespace {

constexpr std::string_view non_blank = "Header Corrupted: Non blank at start";

// The place of skarb in the unit: the next record to read (stream units) and
// the last record skipped.
struct skip_state {
    std::int32_t unit;
    bool stream;
    std::string_view filpb;
    ftext& tfilpb;
    ftext& errmes;
    std::int64_t pos = 0;
    std::int64_t last_pos = 0;
    std::int32_t last_length = 0;
};

// Reads the prefix and a count of count_width bytes of the next record.
std::int64_t next_count(skip_state& s, std::size_t count_width)
{
    const std::size_t plen = s.filpb.size();
    std::vector<std::uint8_t> head(4 + plen + count_width);
    int ios = 0;
    if (s.stream) {
        ios = units::read_at(s.unit, s.pos, head.data(), head.size());
        if (ios == 0) {
            s.last_pos = s.pos;
            s.last_length = int32_at(head, 0);
            if (s.last_length < 0) stop("SKARB ", "E-Record length mismatch ", et_message, 0, s.unit);
            s.pos += 8 + static_cast<std::int64_t>(s.last_length);
        }
    } else {
        ios = units::read_record(s.unit, head.data() + 4, plen + count_width);
    }
    if (ios != 0) stop_read("SKARB ", s.errmes.full(), ios, s.unit);
    s.tfilpb = std::string_view(reinterpret_cast<const char*>(head.data()) + 4, plen);
    return count_width == 8 ? seq_records::int64_at(head, 4 + plen) : int32_at(head, 4 + plen);
}

// The caller's error text when it holds an error, else a text that says what
// is wrong: the stop never ends with a blank reason.
std::string reason(const ftext& errmes, const std::string& own)
{
    return errmes.is_error() ? std::string(errmes.full()) : own;
}

[[noreturn]] void count_does_not_run_down(const skip_state& s, std::int64_t count, std::int64_t expected)
{
    stop("SKARB ",
         reason(s.errmes, "E-Records-to-come count " + std::to_string(count) + " in an array record, expected " +
                              std::to_string(expected)),
         et_message);
}

bool prefix_ok(const skip_state& s) { return s.tfilpb.full() == s.filpb; }

void check_first_prefix(const skip_state& s)
{
    if (!prefix_ok(s)) stop("SKARB ", std::string(non_blank) + ":" + std::string(s.tfilpb.full()), et_message);
}

// The records after the first of an array whose first count was first_count
// (counts of count_width bytes), each one less than the one before, the last 1.
void skip_rest(skip_state& s, std::int64_t first_count, std::size_t count_width)
{
    const bool v3 = count_width == 8;
    std::int64_t previous = first_count;
    for (std::int64_t k = 0; k < first_count - 2; ++k) {
        const std::int64_t count = next_count(s, count_width);
        if (!prefix_ok(s)) stop("SKARB ", non_blank, et_message);
        if (count != previous - 1) {
            if (v3) stop("SKARB ", "E-Expect KRECI8 to decrease by 1 [1]", et_internal);
            count_does_not_run_down(s, count, previous - 1);
        }
        previous = count;
    }
    const std::int64_t count = next_count(s, count_width);
    if (!prefix_ok(s)) {
        if (s.stream) stop("SKARB ", non_blank, et_message);
        stop("SKARB ", std::string(non_blank) + ":" + std::string(s.tfilpb.full()), et_message);
    }
    if (count != 1) {
        if (v3) stop("SKARB ", "E-Expect KRECI8=1 at the end", et_internal);
        count_does_not_run_down(s, count, 1);
    }
}

// An array whose first record counts -1: the next record's 8-byte count is
// the number of records that follow.
void skip_v3_array(skip_state& s)
{
    const std::int64_t n = next_count(s, 8);
    if (!prefix_ok(s)) stop("SKARB ", non_blank, et_message);
    if (n < 1) stop("SKARB ", "E-Expect NRECI8 to be at least 1", et_internal);
    if (n > 1) skip_rest(s, n, 8);
}

void skip_array(skip_state& s)
{
    const auto krec = static_cast<std::int32_t>(next_count(s, 4));
    check_first_prefix(s);
    if (krec == -1 && s.stream) return skip_v3_array(s);
    if (krec == -1) stop("SKARB ", "E-V3-Header not allowed on 4B file", et_internal);
    if (krec < 0) stop("SKARB ", "E-Unexpected negative NREC", et_internal);
    if (krec != 1) skip_rest(s, krec, 4);
}

}  // namespace

void skarb(std::int32_t unit, std::int32_t nskip, std::string_view filpb, ftext& tfilpb, ftext& errmes)
{
    if (filpb.size() != tfilpb.len()) stop("SKARB ", "File size is wrong", et_message);
    if (nskip < 1)
        stop("SKARB ", reason(errmes, "E-Number of arrays to skip " + std::to_string(nskip) + " is below 1"),
             et_message);
    skip_state s{unit, seq_records::is_stream_unit(unit), filpb, tfilpb, errmes};
    if (s.stream) s.pos = seq_records::stream_position(unit);
    for (std::int32_t k = 0; k < nskip; ++k) skip_array(s);
    if (!s.stream) return;
    std::uint8_t word[4];
    const int ios = units::read_at(unit, s.last_pos + 4 + s.last_length, word, 4);
    if (ios != 0) stop_read("SKARB ", errmes.full(), ios, unit);
}
