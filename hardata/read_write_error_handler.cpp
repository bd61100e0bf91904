#include "hardata/read_write_error_handler.h"

#include <limits>
#include <string>

#include "core/input_file_notes.h"
#include "core/termination.h"
#include "core/zq_output.h"
#include "hardata/har_records.h"
#include "platform/ftext.h"
#include "platform/process_end.h"

using termination::internal_error;

namespace read_write_error_handler {

namespace {

// The file and the header being worked on, without their trailing blanks;
// the reports show each in double quotes. Their storage is kept from one
// header to the next.
std::string filename;
std::string headname;

// The unit of the file being read, for the report of a failed read.
std::int32_t error_unit = 0;

void set_bare(std::string& target, std::string_view text) { target.assign(platform::ftext::trim_right(text)); }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

void where_line(std::string_view caller, std::int32_t line)
{
    zq_output::zq_to_out_1("t", 0,
                           m_str::str("         This happened in routine " +
                                      std::string(platform::ftext::trim_right(caller)) + " at line " +
                                      std::to_string(line)));
}

// The read report: which file and header, which routine and where in it.
void report_place(std::string_view caller, std::int32_t line)
{
    input_file_notes::before_failure(error_unit);
    zq_output::zq_to_out_1("t", 0,
                           m_str::str(" %%Error-Encountered error while reading file \\\\b" +
                                      quoted(filename) + "\\\\b at header " + quoted(headname)));
    where_line(caller, line);
}
}  // namespace

void set_error_info(std::int32_t unitnr, std::string_view header)
{
    set_error_info_named(unitnr, har_records::stream_file_name(unitnr), header);
}

void set_error_info_named(std::int32_t unitnr, std::string_view file_name, std::string_view header)
{
    set_bare(filename, file_name.substr(0, 300));
    set_bare(headname, header);
    error_unit = unitnr;
}

void refuse_record(std::string_view caller, std::int32_t line, std::string_view message)
{
    report_place(caller, line);
    internal_error(caller, message);
}
void refuse_header(std::string_view caller, std::int32_t line, std::string_view message)
{
    report_place(caller, line);
    termination::error_stop(caller, message, termination::et_message);
    platform::end_process(1);
}

void check_shape_fits(std::string_view caller, std::int32_t line, std::span<const std::int32_t> dims)
{
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 16;
    std::int64_t n = 1;
    for (const auto d : dims) {
        if (d < 0 || (d > 0 && n > limit / d)) refuse_header(caller, line, "Header dimensions too large");
        n *= d;
    }
}


void check_read(std::string_view caller, std::int32_t line, std::int32_t ios, std::int32_t rec_len,
                std::int32_t rec_len1, std::string_view blanks)
{
    // A failed read is the file's read error, not a fault of the program or of
    // the file's contents.
    if (ios > 0) {
        report_place(caller, line);
        termination::error_stop(caller, "E-Error in read", termination::et_read, ios, error_unit);
        platform::end_process(1);
    }
    if (ios < 0) return refuse_record(caller, line, "E-End of file during read");
    if (rec_len != rec_len1) return refuse_record(caller, line, length_mismatch);
    if (blanks.find_first_not_of(' ') != std::string_view::npos)
        return refuse_record(caller, line, "E-Nonblank at start of record ");
}

void check_write(std::string_view caller, std::int32_t line, std::int32_t ios, std::int32_t unitnr)
{
    if (ios <= 0) return;
    where_line(caller, line);
    termination::error_stop(caller, "E-Error in write", termination::et_write, ios, unitnr);
    platform::end_process(1);
}

}  // namespace read_write_error_handler
