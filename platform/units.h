// Units: the table from unit number to open file, as the old code had it from
// its compiler's run-time library.
//
// Every statement-like call returns an I/O status code: 0 success, -1 end of
// file, -2 end of record, positive an error (an operating-system error number,
// or one of the codes below); iomsg() gives the text of the last failure.
//
//   units::open_spec spec{.name = "a.har", .status = units::file_status::old,
//                         .access = units::file_access::sequential,
//                         .form = units::file_form::unformatted};
//   int ios = units::open(10, spec);
//   std::vector<std::uint8_t> rec;
//   ios = units::read_record(10, rec);          // one framed record
//   ios = units::close(10);
//
// Forms:
// - formatted sequential: lines (write_line/write_text, read_line); an optional
//   maximum record length (recl) refuses longer records with end of record.
//   A line read drops one carriage return before its end.
// - unformatted sequential: records framed by a 4-byte little-endian length
//   before and after the data (write_record, read_record, backspace).
// - stream: bytes at 1-based positions (read_at, write_at, read_bytes,
//   write_bytes, size).
// - direct: fixed-length records of recl bytes by 1-based number
//   (read_direct, write_direct); a short write is padded (blanks for a
//   formatted unit, zero bytes otherwise).
// Units 5 (standard input, read line by line), 6 (standard output) and 0
// (standard error) are always connected; set_console() redirects them.
// Data moves through one large buffer per unit: one system call per buffer,
// positioned reads inside the buffered window do not touch the system. A
// read of many bytes (a record of a large array) goes from the system
// straight into the caller's memory, the few bytes after it into the buffer.
// The table is meant for one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::units {

// Status codes beyond the operating system's error numbers.
inline constexpr int ios_ok = 0;
inline constexpr int ios_end_of_file = -1;
inline constexpr int ios_end_of_record = -2;
inline constexpr int ios_wrong_form = 5001;       // formatted/unformatted read of the other kind
inline constexpr int ios_bad_option = 5002;       // bad value in an open or transfer
inline constexpr int ios_already_open = 5004;     // the file is connected to another unit
inline constexpr int ios_not_connected = 5005;    // a transfer on a unit that is not open, or a negative unit
inline constexpr int ios_bad_format = 5006;       // malformed format text
inline constexpr int ios_bad_action = 5007;       // read on a write-only unit or the reverse
inline constexpr int ios_past_end_of_file = 5008; // read again after the end of file
inline constexpr int ios_bad_value = 5010;        // a value that does not read as its type
inline constexpr int ios_value_overflow = 5011;   // a value read that does not fit its type
inline constexpr int ios_allocation = 5014;       // memory could not be allocated
inline constexpr int ios_direct_overflow = 5015;  // write longer than a direct record
inline constexpr int ios_short_record = 5016;     // read more data than the record holds
inline constexpr int ios_corrupt_file = 5017;     // record length words that do not match

enum class file_status { old, new_file, replace, scratch, unknown };
enum class file_access { sequential, direct, stream };
enum class file_form { formatted, unformatted };
enum class file_action { read, readwrite, write };
enum class file_position { asis, rewind, append };
enum class close_status { keep, remove };

struct open_spec {
    std::string name;                                 // ignored for scratch
    file_status status = file_status::unknown;
    file_access access = file_access::sequential;
    file_form form = file_form::formatted;
    file_action action = file_action::readwrite;
    file_position position = file_position::asis;
    std::int64_t recl = 0;                            // direct: record length; formatted: max line (0 none)
    bool temporary = false;                           // created exclusively, owner-only permissions
};

// Standard unit numbers.
inline constexpr int stdin_unit = 5;
inline constexpr int stdout_unit = 6;
inline constexpr int stderr_unit = 0;

int open(int unit, const open_spec& spec);
// Closing, rewinding, backspacing or flushing a unit that is not open does nothing.
int close(int unit, close_status how = close_status::keep);
int rewind(int unit);
int backspace(int unit);
int flush(int unit);
// Flushes every unit (the standard streams included); closes none.
void flush_all();
// Closes every file unit with keep (scratch files go), for the end of a run and for tests.
void close_all();

// An open file taken off its unit, to be connected to a unit again without
// opening its name anew: a temporary file is created, written and then read
// through the one handle that created it. A held file that is never attached
// is closed when it goes, and stays on disk.
class held_file {
public:
    held_file();
    ~held_file();
    held_file(held_file&& other) noexcept;
    held_file& operator=(held_file&& other) noexcept;

    bool holds() const;
    // The name it was opened under (blank when it holds nothing).
    const std::string& name() const;
    // Closes the handle; close_status::remove also deletes the file.
    int close(close_status how = close_status::keep);

private:
    struct state;
    std::unique_ptr<state> state_;
    friend int detach(int unit, held_file& file);
    friend int attach(int unit, held_file& file, const open_spec& spec);
};

// Takes the open file off the unit, written out, into file (a file it held
// before is closed); the unit is then not connected.
int detach(int unit, held_file& file);
// Connects the held file to the unit, at its start, with the access, form,
// action, record length and position of spec; the name, status and temporary
// mark stay those the file was opened with. An action that its handle was not
// opened for is refused (ios_bad_action) and the file stays held; on success
// file holds nothing.
int attach(int unit, held_file& file, const open_spec& spec);

// Formatted sequential (and the standard units).
int write_line(int unit, std::string_view text);
// Text without ending the record (a prompt); the next write_line continues it.
int write_text(int unit, std::string_view text);
// Several lines, each ended by '\n', handed over in one transfer: the bytes,
// statuses and fault counts of one write_line per line, the unit's checks
// made once. A line that fails (its record length, a fault) is written with
// none after it, the lines before it are.
int write_lines(int unit, std::string_view lines);
int read_line(int unit, std::string& line);

// Unformatted sequential.
int write_record(int unit, const void* data, std::size_t n);
// A record made of several pieces, written as one.
struct piece {
    const void* data;
    std::size_t size;
};
int write_record(int unit, std::initializer_list<piece> pieces);
// Reads the next whole record.
int read_record(int unit, std::vector<std::uint8_t>& data);
// Reads the first n bytes of the next record (5016 when it holds fewer) and skips the rest.
int read_record(int unit, void* data, std::size_t n);
// Reads the next record without a copy of the whole of it: its first bytes
// (as many of head's as it holds) into head, then place(the bytes in head,
// the record's length) names the room that the bytes after them go to
// (those that fit; the rest are skipped). Nothing is placed from a record
// whose length words differ.
using record_place = std::function<std::span<std::uint8_t>(std::span<const std::uint8_t> head, std::size_t length)>;
int read_record(int unit, std::span<std::uint8_t> head, const record_place& place);

// Stream: 1-based byte positions.
int read_at(int unit, std::int64_t pos, void* data, std::size_t n);
// As read_at, for a few bytes (a record's length words): those bytes only are
// read from the system when they are not buffered, and the buffer keeps
// what it holds.
int read_few_at(int unit, std::int64_t pos, void* data, std::size_t n);
int write_at(int unit, std::int64_t pos, const void* data, std::size_t n);
int read_bytes(int unit, void* data, std::size_t n);
int write_bytes(int unit, const void* data, std::size_t n);

// Direct access: record numbers from 1.
int read_direct(int unit, std::int64_t rec, void* data, std::size_t n);
int write_direct(int unit, std::int64_t rec, const void* data, std::size_t n);

struct unit_info {
    bool opened = false;
    std::string name;                 // as given at open (blank for scratch and the standard units)
    file_access access = file_access::sequential;
    file_form form = file_form::formatted;
    file_action action = file_action::readwrite;
    std::int64_t recl = 0;
    std::int64_t size = -1;           // bytes, -1 when unknown (standard units)
    std::int64_t position = 0;        // next 1-based byte (stream) / 0-based byte offset + 1 otherwise
    std::int64_t next_record = 0;     // direct: next record number
};
int inquire(int unit, unit_info& info);
// What inquire gives but the name: a reader asks for the size and position
// at every record, and a writer for the end of the file at every header, and
// the name would be copied for nothing.
struct unit_place {
    bool opened = false;
    file_access access = file_access::sequential;
    file_form form = file_form::formatted;
    file_action action = file_action::readwrite;
    std::int64_t size = -1;           // as unit_info's size
    std::int64_t position = 0;        // as unit_info's position
};
int inquire_place(int unit, unit_place& place);
// The name of the file on the unit as inquire gives it, empty when none; the
// text stays valid until the unit is closed or opened again.
std::string_view file_name(int unit);

// A number that changes whenever the unit is opened, attached or written
// (0 for a unit that is not open or a standard unit): what was learnt about a
// file's contents holds while the unit's version stays the same.
std::uint64_t version(int unit);
// Places an unformatted sequential unit at the 1-based byte position pos, the
// start of a record (or one past the end of the file) that the caller knows.
int seek_record(int unit, std::int64_t pos);

struct name_info {
    bool exists = false;
    bool opened = false;
    int unit = -1;                    // -1 when not connected
};
int inquire(std::string_view name, name_info& info);

// The text of the last failure, or of a status code.
const std::string& iomsg();
// The status of the last operation that failed since clear_last_failure()
// (0: none); later successes leave it, so that a caller that learns of a
// failure only through an error text, after further calls, can report it.
int last_failure();
void clear_last_failure();
std::string message_for(int code);

// Redirects the standard units (nullptr restores the process's own streams).
void set_console(std::istream* in, std::ostream* out, std::ostream* err);
std::ostream& console_out();
std::ostream& console_err();
std::istream& console_in();

}  // namespace platform::units
