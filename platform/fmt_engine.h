// Inside of platform/fmt.h: the parsed form of a format, the control walk
// shared by writing and reading, and the number editing routines. Callers use
// platform/fmt.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fmt.h"

namespace platform::fmt {

enum class node_kind { group, data, literal, skip, slash, colon, scale };

struct format::node {
    node_kind kind = node_kind::data;
    char code = 'I';          // data: I F E S(ES) G A L
    int repeat = 1;
    int w = -1;               // -1: not given
    int d = -1;
    int e = -1;               // exponent digits, -1: not given
    int m = -1;               // I: minimum digits
    int k = 0;                // scale factor
    std::string text;         // literal
    std::size_t end = 0;      // group: index after its last node
};

using node = format::node;

// One data descriptor of a format's flat pass: the blanks of X held before
// it and the scale factor in force.
struct format::step {
    const node* data = nullptr;
    int blanks = 0;
    int scale = 0;
};

int parse_format(std::string_view text, std::vector<node>& nodes);

// What the control walk drives: one side of a transfer.
class transfer {
public:
    virtual ~transfer() = default;
    virtual bool more() const = 0;
    virtual std::size_t done_count() const = 0;
    virtual int data(const node& n) = 0;
    virtual int literal(std::string_view text) = 0;
    virtual void skip(int n) = 0;
    virtual int next_record() = 0;
    int scale = 0;
};

// Runs the format over the transfer: reversion, the stop at the first data
// descriptor without an item, the colon.
int run_format(const std::vector<node>& nodes, transfer& t);

// Number editing; each appends exactly w characters (w > 0) or the minimal
// text (w == 0).
void edit_integer(std::string& out, std::int64_t v, int w, int m);
void edit_f(std::string& out, double x, int w, int d, int k);
void edit_e(std::string& out, double x, int w, int d, int e, int k);
void edit_es(std::string& out, double x, int w, int d, int e);
void edit_g(std::string& out, double x, int w, int d, int e, int k);
// G editing into dst, which has room for w + 16 characters (w >= 1): the w
// characters that edit_g appends, where the bytes after them may be
// overwritten. Returns dst + w.
char* put_g(char* dst, double x, int w, int d, int e, int k);
// G editing without the fast paths (the digits of values a float holds, the
// layout of narrow F-form fields): the same characters, for checking those
// paths against it.
void edit_g_general(std::string& out, double x, int w, int d, int e, int k);
// The list-directed real field: w columns, nsig significant digits, e exponent digits.
void edit_list_real(std::string& out, double x, int w, int nsig, int e);
void edit_text(std::string& out, std::string_view s, int w);
void stars(std::string& out, int w);

// Reading: value texts of a field or a list item. Each returns 0 or 5010.
int read_integer(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& v);
// implied_decimals applies to a mantissa without a point (Fw.d reads); -1 none.
int read_real(std::string_view text, int implied_decimals, double& v);
int read_real(std::string_view text, int implied_decimals, float& v);
// The same without the one-step conversion of plain decimal texts
// (read_plain_real): every text taken apart and rebuilt.
int read_real_full(std::string_view text, int implied_decimals, double& v);
int read_real_full(std::string_view text, int implied_decimals, float& v);

}  // namespace platform::fmt
