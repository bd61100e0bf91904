// Record helpers for header-array files read and written record by record,
// without the header index: the older sequential ("4b") form, and a few
// places that read such records on a stream unit.
//
// A header is a record that begins with its name; the records of one or more
// classic arrays follow it. Each array record holds, in order: a blank prefix
// (as long as the caller's filpb, as a rule four blanks), the int32 count of
// records to come (1 on the last record), the int32 total number of elements
// of the array, the int32 number of elements in this record, and the
// elements (strings of the array's length, or int32 or real4 values).
//
// Failures end the run through the error stop, naming the routine in upper
// case; the assertions use the codes "E 1 110" and so on. Only posfil pushes
// its name on the call-information stack.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/zqbas1_variables.h"
#include "platform/ftext.h"

// Searches the unit for a record whose first characters (as many as tempch
// has, which must be as many as chr has) equal chr: from the current place to
// the end, then once more from the start. Found: the unit stands just after
// that record. Not found: succes false and the unit rewound.
void psfils(std::int32_t unit, std::string_view chr, platform::ftext& tempch, bool& succes,
            platform::ftext& errmes);
// As psfils, but a header that is missing stops the run.
void posfil(std::int32_t unit, std::string_view chr, platform::ftext& tempch, platform::ftext& errmes);

// Read one array on a sequential unit into arr (dimarr elements) from the
// 1-based element arrst on; total receives the array's number of elements;
// tfilpb (as long as filpb) the prefix of the last record read. The r1...
// readers report a too small array as a parameter problem naming dimnam, the
// rd1... readers as an assertion. Character elements take strings of their
// own declared length, which must be the string length on the file.
void r1c1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<platform::ftext> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, platform::ftext& tfilpb,
            platform::ftext& errmes);
void r1i1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<std::int32_t> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, platform::ftext& tfilpb,
            platform::ftext& errmes);
void r1r1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<float> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, platform::ftext& tfilpb,
            platform::ftext& errmes);
void rd1c1b(std::int32_t unit, std::int32_t dimarr, std::span<platform::ftext> arr, std::int32_t arrst,
            std::int32_t& total, std::string_view filpb, platform::ftext& tfilpb, platform::ftext& errmes);
void rd1i1b(std::int32_t unit, std::int32_t dimarr, std::span<std::int32_t> arr, std::int32_t arrst,
            std::int32_t& total, std::string_view filpb, platform::ftext& tfilpb, platform::ftext& errmes);

// Reads one character array of strings of lentor characters on a stream
// unit, from its current position, into the first lentor characters of
// arr(arrst) onward; leaves the unit after the array's last record.
void xmrcbd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<platform::ftext> arr,
            std::int32_t arrst, std::int32_t lentor, std::int32_t& total, std::string_view filpb,
            platform::ftext& tfilpb, platform::ftext& errmes);

// Writes total strings from element arrst on to a sequential unit, as many
// in a record as (mrecl - 4) / the element length allow; no strings give one
// record with total 0.
void wr1c1b(std::int32_t unit, std::int32_t dimarr, std::span<const platform::ftext> arr, std::int32_t arrst,
            std::int32_t total, std::int32_t mrecl, std::string_view filpb, platform::ftext& errmes);

// Skips the records of the next nskip arrays, on a sequential or a stream
// unit; on a stream unit also arrays whose first record counts -1, followed
// by records with 8-byte counts. Leaves the unit at the next record.
void skarb(std::int32_t unit, std::int32_t nskip, std::string_view filpb, platform::ftext& tfilpb,
           platform::ftext& errmes);

namespace seq_records {

// Reads the whole record that begins at the 1-based position pos of a stream
// unit: 0 with its payload and next the position of the record after it; or
// the I/O status of a failed read (negative at the end of the file); or
// platform::units::ios_corrupt_file when its length words are negative or
// differ. The length is checked against the file before anything is read.
std::int32_t read_stream_record(std::int32_t unit, std::int64_t pos, std::vector<std::uint8_t>& payload,
                                std::int64_t& next);

// The current 1-based position of a stream unit, and whether the unit is one.
std::int64_t stream_position(std::int32_t unit);
bool is_stream_unit(std::int32_t unit);

// A little-endian int32 or int64 at bytes[at]; the caller has checked the room.
std::int32_t int32_at(std::span<const std::uint8_t> bytes, std::size_t at);
std::int64_t int64_at(std::span<const std::uint8_t> bytes, std::size_t at);

// Ends the run through the error stop; never returns.
[[noreturn]] void stop(std::string_view caller, std::string_view message, std::int32_t error_type,
                       std::int32_t iostatus = 0, std::int32_t unit_nr = 0);
// A failed read: the end of the file (negative status) or a read error.
[[noreturn]] void stop_read(std::string_view caller, std::string_view message, std::int32_t ios,
                            std::int32_t unit);

}  // namespace seq_records
