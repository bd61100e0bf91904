// Formatted I/O: writing and reading values with Fortran edit descriptors, and
// the list-directed forms. One implementation, used everywhere.
//
//   std::string s = platform::fmt::write("(1PG15.7E2)", {x});        // "   1.500000    "
//   platform::fmt::format row("(1PG15.8E2,4(1X,1PG15.8E2))");      // parsed once
//   row.write(out, {a, b, c});          // appends records, '\n' between them
//   std::string t = platform::fmt::list_write({n, x});               // " 11-column int..."
//   int ios = platform::fmt::read_list(" 12, 3*0 1.5", {&i, &j, &k, &l, &r});
//   int ios = platform::fmt::read("  42", "(I8)", {&level});
//
// Descriptors: Iw, Iw.m, I0; Fw.d; Ew.d, Ew.dEe; ESw.d[Ee]; Gw.d[Ee]; kP; A,
// Aw; Lw; nX; quoted literals; repeat counts and groups; '/'; ':'. Output
// follows the rules of the run-time the files were made with: rounding to
// nearest on the exact binary value with ties to even, asterisks filling a
// field whose value does not fit, NaN and Infinity right-justified, format
// reversion to the last top-level group when items remain, and the end of
// the statement at the first data descriptor that has no item left. Reals are
// written from their own binary value (a float is not widened to more digits).
//
// Status codes are those of platform/units.h: 0 ok, -1 end of the text, -2 a
// record longer than an internal output text, 5006 a malformed format or an
// item that does not suit its descriptor, 5010 a value that does not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ftext.h"

namespace platform::fmt {

// One value to write.
struct item {
    std::variant<std::int32_t, std::int64_t, float, double, std::string_view, bool> value;
    item(std::int32_t v) : value(v) {}
    item(std::int64_t v) : value(v) {}
    item(long long v) : value(static_cast<std::int64_t>(v)) {}
    item(float v) : value(v) {}
    item(double v) : value(v) {}
    item(bool v) : value(v) {}
    item(std::string_view v) : value(v) {}
    item(const char* v) : value(std::string_view(v)) {}
    item(const std::string& v) : value(std::string_view(v)) {}
    item(const ftext& v) : value(v.full()) {}
};

// One variable to read into.
struct target {
    std::variant<std::int32_t*, std::int64_t*, float*, double*, ftext*, std::string*> place;
    target(std::int32_t* p) : place(p) {}
    target(std::int64_t* p) : place(p) {}
    target(float* p) : place(p) {}
    target(double* p) : place(p) {}
    target(ftext* p) : place(p) {}
    target(std::string* p) : place(p) {}
};

using items = std::initializer_list<item>;
using targets = std::initializer_list<target>;

// A parsed format. A malformed text gives a format whose status() is 5006;
// every transfer through it then fails with that status.
class format {
public:
    explicit format(std::string_view text);
    ~format();
    format(format&&) noexcept;
    format& operator=(format&&) noexcept;

    int status() const;
    // Appends the records written to out, '\n' between two records.
    int write(std::string& out, items values) const;
    int write(std::string& out, const item* values, std::size_t count) const;
    // What write(out, {value}) appends for one real value, without the
    // control walk: for value fields written one at a time in bulk.
    int write_real(std::string& out, double value) const;
    // What write_real appends, for each of count values (values[0],
    // values[stride], ...) followed by the character after: a row of value
    // fields and their separators, composed in place.
    int write_reals(std::string& out, const float* values, std::ptrdiff_t stride, std::size_t count, char after) const;
    // The room put_reals needs for count values, or 0 when the value field
    // (the first step of the flat pass) is not a G field of 1 to 64 columns
    // without blanks before it; then write_reals is the way.
    std::size_t reals_room(std::size_t count) const;
    // What write_reals appends, put at dst (room: reals_room(count) > 0);
    // returns the end.
    char* put_reals(char* dst, const float* values, std::ptrdiff_t stride, std::size_t count, char after) const;
    // Reads from the records of text ('\n' separates records).
    int read(std::string_view text, targets places) const;

    struct node;
    const std::vector<node>& nodes() const;
    struct step;

private:
    // One real through the first step of steps_ (which the format has).
    int write_first_step(std::string& out, double value) const;
    std::unique_ptr<std::vector<node>> nodes_;
    // One pass over the format as a flat list of data descriptors, when it
    // has no literal, record end or colon: writes of at most that many items
    // take it instead of walking the nodes.
    std::unique_ptr<std::vector<step>> steps_;
    int status_ = 0;
};

// The fields of kPGw.dEe (1 <= w <= 64) for count values (values[0],
// values[stride], ...), each followed by the character after, put at dst,
// which has room for count * (w + 1) + 16 characters (the last 16 may be
// overwritten); returns the end of the last one. What write_reals appends
// through that descriptor, for rows composed in place.
char* put_g_row(char* dst, const float* values, std::ptrdiff_t stride, std::size_t count, char after, int w, int d,
                int e, int k);

// Writes with a format text; on failure the text written before it.
std::string write(std::string_view format_text, items values);
int write(std::string& out, std::string_view format_text, items values);
// Internal write into a fixed-length text: blank-padded; -2 when the record is
// longer than the text or there is more than one record.
int write(ftext& out, std::string_view format_text, items values);

// List-directed output: a leading blank, then each value (4-byte integers in
// 11 columns, 8-byte in 20, reals in the run-time's G form, texts as they are).
std::string list_write(items values);

int read(std::string_view text, std::string_view format_text, targets places);
// List-directed reading from text; '\n' separates records.
int read_list(std::string_view text, targets places);
// A plain decimal number, "[sign]digits[.digits][E[sign]digits]" with at
// most blanks or tabs around it, read to the value that the free-form reader
// gives; false (v untouched) for any other text, which the full reader takes.
bool read_plain_real(std::string_view text, float& v);
bool read_plain_real(std::string_view text, double& v);
// The plain number at the front of text, which starts with it: the count of
// characters it takes, or 0 (v untouched) when the front is no plain number.
// The value is the free-form reader's only where the number ends the text
// or is followed by what ends the item (a blank, a comma, ...).
std::size_t read_plain_real_front(std::string_view text, float& v);
std::size_t read_plain_real_front(std::string_view text, double& v);

// Reads values list-directed across records given one at a time.
class list_reader {
public:
    explicit list_reader(targets places);
    list_reader(const target* places, std::size_t count);
    // Takes one record: 0 when the list is complete (or a slash ended it), 1
    // when more records are needed, a status code on a bad value.
    int take(std::string_view record);

    bool complete() const { return done_ || next_ >= places_.size(); }

private:
    int assign(std::size_t place, std::string_view value);
    std::vector<target> places_;
    std::size_t next_ = 0;
    bool done_ = false;
    bool after_value_ = false;
};

// Transfers on units (platform/units.h): each record written is one line;
// reads take as many lines as the format or the list needs.
int write_unit(int unit, const format& f, items values);
int write_unit(int unit, std::string_view format_text, items values);
int read_unit(int unit, const format& f, targets places);
int read_unit(int unit, std::string_view format_text, targets places);
int read_list_unit(int unit, targets places);

}  // namespace platform::fmt
