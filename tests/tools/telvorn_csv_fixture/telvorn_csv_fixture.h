// A small writer of header-array files for telvorn's tests and benchmarks, in
// both record flavours, written from the file format: records framed by
// length words (New Fujitsu) or by the variable-length fields of the Old Lahey
// flavour, version-1 headers of every type and headers in the earlier "03"
// form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace harfix {

// The payload of one record, built field by field (little-endian).
class rec {
public:
    rec& i32(int32_t v) { return raw(&v, 4); }
    rec& i64(int64_t v) { return raw(&v, 8); }
    rec& f32(float v) { return raw(&v, 4); }
    rec& f64(double v) { return raw(&v, 8); }
    rec& byte(uint8_t v) { return raw(&v, 1); }
    rec& blank4() { return text("", 4); }
    // A text in a field of the given width, blank padded (cut when longer).
    rec& text(const std::string& s, std::size_t width)
    {
        std::string f = s.substr(0, width);
        f.resize(width, ' ');
        bytes += f;
        return *this;
    }
    rec& str(const std::string& s)
    {
        bytes += s;
        return *this;
    }
    std::string bytes;

private:
    rec& raw(const void* p, std::size_t n)
    {
        // Values are stored least significant byte first.
        uint8_t b[8];
        std::memcpy(b, p, n);
        for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>(b[i]);
        return *this;
    }
};

// Old Lahey length field of V: byte 0 holds the further-byte count in bits
// 0-1 and bits 0-5 of V; further byte k holds the next 8 bits.
std::string lahey_field(uint32_t v, bool reversed);

class file_writer {
public:
    explicit file_writer(bool lahey) : lahey_(lahey)
    {
        if (lahey_) out.push_back(static_cast<char>(0xFD));
    }
    // One record in the file's flavour.
    void record(const std::string& payload);
    void record(const rec& r) { record(r.bytes); }
    std::string out;

private:
    bool lahey_;
};

// One dimension of a labelled header.
struct dim {
    int32_t size = 1;
    std::string set = {};  // set name (empty: unknown set)
    std::vector<std::string> elements = {};  // empty: no element names
    char status = 'k';  // k, u or e
};

// A real header of up to 7 dimensions; values in file order (first
// dimension fastest).
struct real_header {
    std::string name;
    std::string long_name;
    std::string code = "RE";  // RE, RL, DE or DL
    std::string coeff;
    std::vector<dim> dims;
    std::vector<double> values;
    bool sparse = false;
};

rec desc_record(const std::string& code, const std::string& storage, const std::string& long_name,
                const std::vector<int32_t>& ints);

// A block of strings in version-1 data records of at most per_record strings.
void write_strings(file_writer& w, const std::vector<std::string>& strings, int32_t len,
                   std::size_t per_record = 100);

void write_set_record(file_writer& w, const real_header& h);

int32_t value_width(const real_header& h);

void put_value(rec& r, const real_header& h, double v);

// Full storage: the dimension record, then one slice of the whole array.
void write_full_data(file_writer& w, const real_header& h, const std::vector<int32_t>& sizes);

// Sparse storage: the non-zero values with their 1-based positions.
void write_sparse_data(file_writer& w, const real_header& h);

void write_real(file_writer& w, const real_header& h);

void write_strings_header(file_writer& w, const std::string& name, const std::string& long_name,
                          const std::vector<std::string>& strings, int32_t len);

// A 2I or 2R matrix in one slice; values column-major.
void write_matrix(file_writer& w, const std::string& name, const std::string& code, int32_t rows,
                  int32_t cols, const std::vector<double>& values);

// A header in the earlier "03" form: a real array of type rl, dl, re or de.
struct v3_header {
    std::string name;
    std::string dtype;  // rl, dl, re, de
    std::vector<dim> dims;
    std::vector<double> values;
    std::string coeff;
};

void write_v3(file_writer& w, const v3_header& h);

// The example header: COM (c1, c2) by REG (r1, r2, r3), long name "Sales".
real_header abcd_header();

// Headers of the common kinds: labelled with zeros, not-a-number and
// negative zero; a scalar; one without labels; strings and integers that
// are not written; a 2R matrix; an XX header that moves to the front and a
// creation header that is kept aside.
std::string features_file(bool lahey);

// 8-byte reals in full and sparse storage, and headers in the "03" form.
std::string de_v3_file(bool lahey);

}  // namespace harfix
