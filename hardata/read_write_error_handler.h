// Checks of every header-array record written or read, and the one report
// form that names the file, the header, the routine and the place in it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/m_str.h"

namespace read_write_error_handler {

// Stores the unit's file name (cut to 300 characters, trailing blanks
// removed) and the header name, each shown in double quotes by the reports.
void set_error_info(std::int32_t unitnr, std::string_view header);
// The same with the name of the unit's file given by the caller, who has
// it from the unit already (as har_records::stream_file_name gives it).
void set_error_info_named(std::int32_t unitnr, std::string_view file_name, std::string_view header);

// After a read: stops on a read error, the end of the file, differing length
// words or a non-blank in blanks (in that order); returns when all is well.
void check_read(std::string_view caller, std::int32_t line, std::int32_t ios, std::int32_t rec_len,
                std::int32_t rec_len1, std::string_view blanks);

// After a write: a positive status stops the run as a write error on the
// unit ("E-Error in write"), so that the error path treats the unit's file
// by its recorded action. A negative status is not a failure.
void check_write(std::string_view caller, std::int32_t line, std::int32_t ios, std::int32_t unitnr);

// Refuses a record whose contents contradict themselves (counts that do not
// fit the length word or the reader's buffers, positions outside the array)
// with the read report and the given stop message.
[[noreturn]] void refuse_record(std::string_view caller, std::int32_t line, std::string_view message);

// Refuses a header whose records describe a shape or count that cannot be
// used (dimensions, argument counts, lengths): the read report naming the
// file and the header, then a stop explained by the message.
[[noreturn]] void refuse_header(std::string_view caller, std::int32_t line, std::string_view message);
// Refuses (as refuse_header) a shape read from a file whose element count,
// or the bytes of its elements, would not fit in 64 bits.
void check_shape_fits(std::string_view caller, std::int32_t line, std::span<const std::int32_t> dims);

// Stop messages of refused records.
inline constexpr std::string_view length_mismatch = "E-Record length mismatch ";
inline constexpr std::string_view count_out_of_range = "E-Record count out of range ";

}  // namespace read_write_error_handler
