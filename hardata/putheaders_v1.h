// Data records of classic (version-1) headers of types 1C (strings), 2I
// (integer matrix) and 2R (real matrix), on a stream unit already positioned
// after the header's meta record (writers) or at its first data record
// (readers). Every record is assembled in one buffer and written with one
// call, and checked at once.
//
// Writers take the sub-header: its on-file dimensions give the matrix shape
// (2I, 2R; 1 x 1 without them) and its data container the values and the
// indexer. Readers take the memory array and the indexer that yields the
// positions to fill in file order; counts read from the file are checked
// against the record's length word and the reader's buffer before use.
// Every routine leaves the indexer restarted.
#pragma once

#include <cstdint>
#include <span>

#include "core/m_str.h"
#include "hardata/header_info_types.h"
#include "platform/ftext.h"
#include "hardata/indexing_types.h"

namespace putheaders_v1 {

// 4-byte reals on file from the container's memory array: 4-byte reals as
// they are, 8-byte reals and 4-byte integers rounded to the nearest 4-byte
// real (a tie to the even one).
void write_header_2r(std::int32_t unitnr, header_info_types::header_info& hinfo);
void write_header_2i(std::int32_t unitnr, header_info_types::header_info& hinfo);
// Character data: the indexer has the characters of a string as dimension 1
// and the strings as dimension 2. A record holds 29996 / string length
// strings; a string length of 0 counts as 1 and one above 29996 gives one
// string a record.
void write_header_1c(std::int32_t unitnr, header_info_types::header_info& hinfo);
// `str` data written as strings of exactly len_out characters (cut or
// padded); the indexer has the strings as dimension 1.
void write_header_1c_s(std::int32_t unitnr, header_info_types::header_info& hinfo, std::int32_t len_out);
// write_header_1c_s for data that never changes once stored and is shared
// by the sub-headers that hold it (the element lists of labelled headers):
// the records of the last lists written are kept and written again for the
// next sub-header of the same list, walk and length.
void write_shared_header_1c_s(std::int32_t unitnr, header_info_types::header_info& hinfo, std::int32_t len_out);
// The same records for names given as they stand (each without its
// trailing blanks, cut or padded to len_out), as write_header_1c_s writes
// them from `str` data holding those names.
void write_names_1c(std::int32_t unitnr, std::span<const platform::ftext> names, std::int32_t len_out);

void read_header_2r(std::int32_t unitnr, std::span<float> array, indexing_types::indexer& index);
// 2R records into 8-byte reals, each value widened exactly.
void read_header_2r_d(std::int32_t unitnr, std::span<double> array, indexing_types::indexer& index);
void read_header_2i(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index);
// 1C records into single characters (dimension 1 the characters of a string,
// dimension 2 the strings); the strings on file have the memory length.
void read_header_1c(std::int32_t unitnr, std::span<char> cvec, indexing_types::indexer& index);
// 1C records of strings of ch_len characters into `str` values, trailing
// blanks removed; the indexer has the strings as dimension 1.
void read_header_1c_s(std::int32_t unitnr, std::span<m_str::str> svec, indexing_types::indexer& index,
                      std::int32_t ch_len);

}  // namespace putheaders_v1
