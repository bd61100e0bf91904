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
// The name of a unit set again is not asked for again while the unit stays
// as it was then, or as keep_file_name saw it last.
void set_error_info(std::int32_t unitnr, std::string_view header);
// After a writer's own writes to the unit of the last set_error_info: the
// file on it is the one named, so that the next header's set_error_info
// need not ask for its name.
void keep_file_name(std::int32_t unitnr);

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
