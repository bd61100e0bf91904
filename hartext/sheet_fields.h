// Label fields of RAVLIN's spreadsheet lines, shared by the text array
// writer (rwr7txs) and the block writer of the main program (rvwrtx).
//
// A spreadsheet line begins with one blank; labels (element names, matrix
// labels, row labels of components) are padded to their fields and each
// field is followed by the separator. With a comma or a tab as separator, a
// label that holds the separator, a double quote, CR or LF is written in
// double quotes, each double quote doubled. Such a field is the quoted text
// alone, so that a reader of delimited text takes it as one field: no
// padding after the closing quote, the separator right after it, and when
// the label begins the line the line's leading blank is left out. Every
// other label is written as it stands, with its blanks and its padding.
//
//     std::string line;
//     sheet_fields::start_line(line);                       // " "
//     sheet_fields::append_label(line, "a,b", 12, ',');     // "\"a,b\","
//     sheet_fields::append_label(line, "c", 12, ',');       // + "c           ,"
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace sheet_fields {

// Starts a spreadsheet line in line, keeping its storage: one blank.
void start_line(std::string& line);

// True when label, without its trailing blanks, goes into double quotes on a
// line separated by datsep.
bool needs_quotes(std::string_view label, char datsep);

// Appends the field of label and the separator datsep to line. A label that
// needs no quotes is appended as it stands and padded with blanks to width;
// one that does is appended quoted, without its trailing blanks and without
// padding, and takes the place of the line's leading blank when line holds
// nothing else.
void append_label(std::string& line, std::string_view label, std::size_t width, char datsep);
// The same, with needs_quotes(label, datsep) known to the caller as quoted
// (a label joined from parts whose answers it keeps).
void append_label(std::string& line, std::string_view label, std::size_t width, char datsep, bool quoted);

// The lines of one unit gathered and handed to it in blocks of about 32 KiB
// (below the unit's first buffer, so that they go through it), with the
// bytes and statuses of one write per line. What is gathered goes
// out only through add, end and flush: flush before anything else writes to
// the unit or the run may stop.
class line_block {
public:
    explicit line_block(int unit) : unit_(unit) {}
    // Adds line; the unit's status when a full block went out (0 when it
    // went well, and when nothing went out).
    int add(std::string_view line);
    // A line composed in place: begin gives room for `room` characters at
    // the end of the block, end takes the line as ending at `end` (within
    // that room) and adds it, with add's status.
    char* begin(std::size_t room);
    int end(const char* end);
    // Hands over what is gathered; the unit's status.
    int flush();
    // Room for about `bytes` of lines (at most a block's worth is taken), for
    // a writer that knows what it will add: the block then does not grow
    // line by line.
    void reserve(std::size_t bytes);

private:
    void grow(std::size_t capacity);

    int unit_;
    // The block's storage, left unset where nothing was put: its first used_
    // bytes are the lines. It grows as lines need, so a block of a few
    // lines costs no more than they do.
    std::unique_ptr<char[]> lines_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

// A spreadsheet line begun in place in block: the leading blank and the
// field of label with its separator, as start_line and append_label make
// them, with room after them for `room` characters more; returns the end of
// what it holds, for line_block::end.
char* start_line_in_place(line_block& block, std::string_view label, std::size_t width, char datsep, bool quoted,
                          std::size_t room);
// The same for a line without a label: the blank alone.
char* start_line_in_place(line_block& block, std::size_t room);

}  // namespace sheet_fields
