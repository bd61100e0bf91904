// The text header-array format, defined once for its writers and readers.
//
// A file is a sequence of arrays; each is preceded by a "how much data"
// statement such as
//     2 3  real row_order;
// (sizes first, then the type, the order, an optional header and long name
// in double quotes and a coefficient with its argument sets, ended by ";")
// and followed by its values: matrices of n1 rows by n2 columns, third index
// fastest, a blank line after each. Everything from a single "!" to the end
// of a line is a comment ("!!" stands for one "!"), so the label lines that
// the writers put between the values are skipped by the readers.
//
// Value lines of row and column order begin with one blank and hold 5 values
// (4 when label lines are written), each in the field of the edit
// descriptors below: 4-byte reals in 15 characters, 8-byte reals in 20, with
// one blank between fields; integers in decimal after two blanks each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/fmt.h"

namespace text_format {

// Keywords of the "how much data" statement, compared without regard to case.
inline constexpr std::string_view kw_real = "real";
inline constexpr std::string_view kw_integer = "integer";
inline constexpr std::string_view kw_strings = "strings";
inline constexpr std::string_view kw_string = "string";
inline constexpr std::string_view kw_length = "length";
inline constexpr std::string_view kw_row_order = "row_order";
inline constexpr std::string_view kw_col_order = "col_order";
inline constexpr std::string_view kw_spreadsheet = "spreadsheet";
inline constexpr std::string_view kw_header = "header";
inline constexpr std::string_view kw_longname = "longname";
inline constexpr std::string_view kw_coefficient = "coefficient";
inline constexpr std::string_view end_word = ";";
inline constexpr char comment_char = '!';
inline constexpr char quote_char = '"';

// The order values (dftopt) of the readers and writers.
inline constexpr std::string_view order_row = "row";
inline constexpr std::string_view order_col = "col";
inline constexpr std::string_view order_sso = "sso";   // spreadsheet, values only
inline constexpr std::string_view order_sse = "sse";   // spreadsheet with element names

// The order value of an order keyword (already lower case), empty for
// another word; and the keyword written for an order value.
constexpr std::string_view order_of_keyword(std::string_view word)
{
    if (word == kw_row_order) return order_row;
    if (word == kw_col_order) return order_col;
    if (word == kw_spreadsheet) return order_sso;
    return {};
}
constexpr std::string_view keyword_of_order(std::string_view dftopt)
{
    if (dftopt == order_row) return kw_row_order;
    if (dftopt == order_col) return kw_col_order;
    if (dftopt == order_sso || dftopt == order_sse) return kw_spreadsheet;
    return {};
}

// Line limits: the statement reader takes this many characters of a line and
// refuses a non-blank character before the comment after the last statement
// column; the writers' lines are at most written_line_length long.
inline constexpr std::size_t read_line_length = 512;
inline constexpr std::size_t last_statement_column = 500;
inline constexpr std::size_t written_line_length = 256;
// At most this many sizes in a statement; header and long-name lengths as
// read through the array driver.
inline constexpr std::int32_t max_sizes = 12;
inline constexpr std::size_t header_name_length = 4;
inline constexpr std::size_t long_name_length = 70;

// Values per line, without and with label lines.
inline constexpr std::int64_t values_per_line = 5;
inline constexpr std::int64_t values_per_labelled_line = 4;

// Value fields.
inline constexpr std::string_view real4_edit = "(1PG15.8E2,4(1X,1PG15.8E2))";
inline constexpr std::string_view real8_edit = "(1PG20.11E3,4(1X,1PG20.11E3))";
inline constexpr std::size_t real4_field_width = 15;
inline constexpr std::size_t real8_field_width = 20;
// Integers: the first value from position 3, two blanks before each.
inline constexpr std::size_t integer_gap = 2;

// Label lines: numbered column labels, centred in 12 characters, with and
// without the digit of the dimension; named labels left-aligned in at least
// these widths, each followed by one blank.
inline constexpr std::string_view numbered_labels_edit = "('! %',a,'=',1x,a12,3x,a12,2x,2(2x,a12,2x),1x,a12)";
inline constexpr std::string_view numbered_labels_nodim_edit = "('! ',    1x,a12,3x,a12,2x,2(2x,a12,2x),1x,a12)";
inline constexpr std::size_t number_label_width = 12;
inline constexpr std::size_t real_name_label_width = 15;
inline constexpr std::size_t integer_name_label_width = 11;
// The column and row label prefixes: "! %" + digit + "=" and " ! %" + digit + "=".
inline constexpr std::string_view column_label_prefix = "! %";
inline constexpr std::string_view row_label_prefix = " ! %";

// The edit descriptors above, each parsed once.
const platform::fmt::format& real4_values();
const platform::fmt::format& real8_values();
const platform::fmt::format& numbered_labels();
const platform::fmt::format& numbered_labels_nodim();

}  // namespace text_format
