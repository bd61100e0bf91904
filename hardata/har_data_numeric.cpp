/*
 * Splits a block of values into records and puts or checks the head that each record carries. A
 * writer takes its capacity from record_capacity, sizes the block with plan_block, puts a head per
 * record and ends with check_write_totals. The record count in the head falls to 1 at the last
 * record, which is how a reader knows that the block ends.
 */
#include "hardata/har_data_numeric.h"

#include "core/termination.h"
#include "files/zq_constants.h"
#include "platform/ftext.h"

namespace har_data_numeric {

std::int64_t record_capacity(std::string_view key)
{
    std::int32_t value = 0;
    // Asked for every array written: the error text is made once per thread.
    thread_local platform::ftext errmes(80);
    // errmes outlives the call, so text from an earlier one is cleared first.
    errmes.blank();
    zqbnf1(key, value, errmes);
    return value;
}

block_plan plan_block(std::int64_t capacity, std::int64_t total)
{
    block_plan p;
    p.maxwrt = capacity < total ? capacity : total;
    // An empty block still gets one record, and the division below needs a divisor of at least 1.
    if (p.maxwrt < 1) p.maxwrt = 1;
    // Rounds up: capacity 7996 and total 20000 give 19999 / 7996 + 1 = 3 records.
    p.nrec = (total > 1 ? total - 1 : 0) / p.maxwrt + 1;
    return p;
}

void put_v3_head(har_records::record_buffer& rec, std::int64_t nrec, std::int64_t count, std::int64_t first)
{
    rec.put_blanks(8);
    rec.put_i64(nrec);
    rec.put_i64(count);
    rec.put_i64(first);
}

v3_head_fields take_v3_head(har_records::record_reader& in, std::string_view caller, std::int32_t line,
                            std::int64_t max_count)
{
    v3_head_fields h;
    in.skip(8);
    h.nrec = in.i64();
    h.count = in.i64();
    in.i64();
    // nrec counts the record itself, so it is at least 1.
    if (h.count < 0 || h.count > max_count || h.nrec < 1)
        read_write_error_handler::refuse_record(caller, line, read_write_error_handler::count_out_of_range);
    return h;
}

void check_write_totals(std::string_view caller, std::int64_t written, std::int64_t expected, std::int64_t nrec)
{
    if (written != expected) termination::internal_error(caller, "Total output /= WriteSize");
    if (nrec != 0) termination::internal_error(caller, "Nrec /= 0 at end of write");
}

v3_head_fields read_numeric_record(std::int32_t unit, std::string_view caller, std::int32_t line,
                                   std::int64_t item_width, std::int64_t capacity, std::vector<std::byte>& payload,
                                   har_records::record_reader& in)
{
    har_records::read_record(unit, caller, line, 8, v3_head + item_width * capacity, payload);
    in = har_records::record_reader(payload);
    // The head must be complete before its fields are taken.
    if (payload.size() < static_cast<std::size_t>(v3_head))
        read_write_error_handler::refuse_record(caller, line, read_write_error_handler::length_mismatch);
    const v3_head_fields h = take_v3_head(in, caller, line, capacity);
    // An exact match lets callers take count items without running past the payload.
    if (v3_head + item_width * h.count != static_cast<std::int64_t>(payload.size()))
        read_write_error_handler::refuse_record(caller, line, read_write_error_handler::length_mismatch);
    return h;
}

har_records::record_reader read_v1_record(std::int32_t unit, std::string_view caller, std::int32_t line,
                                          std::int64_t max_payload, std::vector<std::byte>& payload)
{
    har_records::read_record(unit, caller, line, 4, max_payload, payload);
    har_records::record_reader in(payload);
    in.skip(4);
    return in;
}

}  // namespace har_data_numeric
