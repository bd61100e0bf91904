/*
 * Builds small header-array files as in-memory strings for a reader to be tested on. Writers such
 * as write_real, write_matrix and write_v3 fill rec payloads field by field and pass them to
 * file_writer::record, which frames them in the flavour chosen at construction and appends them to
 * out. Bytes land in call order, so the order of the record calls is the file layout: name,
 * descriptor, label records where the type has them, then data. features_file and de_v3_file run
 * these writers over fixed headers and return the finished string.
 */
#include "telvorn_csv_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace harfix {

// Byte 0 takes 6 bits of v and further bytes add 8 bits apiece. For 300, n is 1, byte 0 is (44 <<
// 2) | 1 = 0xB1 and the next is 300 >> 6 = 4; reversed gives 04 B1, so a backward reader meets the
// count byte first. The longest form holds 30 bits, so v must stay below 2^30.
std::string lahey_field(uint32_t v, bool reversed)
{
    int n = v < 64 ? 0 : v < 16384 ? 1 : v < 4194304 ? 2 : 3;
    std::string f(1, static_cast<char>(((v & 63u) << 2) | static_cast<uint32_t>(n)));
    for (int k = 1; k <= n; ++k) f += static_cast<char>((v >> (6 + 8 * (k - 1))) & 0xFFu);
    if (reversed) return std::string(f.rbegin(), f.rend());
    return f;
}

void file_writer::record(const std::string& payload)
{
    const auto len = static_cast<uint32_t>(payload.size());
    if (lahey_) {
        const std::string prefix = lahey_field(len, false);
        // The trailing field counts the prefix as well as the payload, so stepping back that far
        // from it lands on the record's first byte. The two fields can differ in width: a 63-byte
        // payload has a 1-byte prefix, but its trailing value 64 takes 2 bytes.
        out += prefix + payload + lahey_field(len + static_cast<uint32_t>(prefix.size()), true);
    } else {
        const std::string word = rec().i32(static_cast<int32_t>(len)).bytes;
        out += word + payload + word;
    }
}

rec desc_record(const std::string& code, const std::string& storage, const std::string& long_name,
                const std::vector<int32_t>& ints)
{
    rec r;
    r.blank4().text(code, 2).text(storage, 4).text(long_name, 70);
    for (int32_t v : ints) r.i32(v);
    return r;
}

// The leading number counts the records left, this one included. With 250 strings and 100 per
// record, the records start with 3, 2, 1 and hold 100, 100 and 50 strings. An empty list still
// gives one record with a count of 0. per_record must not be 0.
void write_strings(file_writer& w, const std::vector<std::string>& strings, int32_t len,
                   std::size_t per_record)
{
    const std::size_t n = strings.size();
    const std::size_t records = n == 0 ? 1 : (n + per_record - 1) / per_record;
    for (std::size_t k = 0; k < records; ++k) {
        const std::size_t first = k * per_record;
        const std::size_t here = std::min(per_record, n - first);
        rec r;
        r.blank4().i32(static_cast<int32_t>(records - k)).i32(static_cast<int32_t>(n)).i32(static_cast<int32_t>(here));
        for (std::size_t i = 0; i < here; ++i) r.text(strings[first + i], static_cast<std::size_t>(len));
        w.record(r);
    }
}

void write_set_record(file_writer& w, const real_header& h)
{
    std::vector<std::string> blocks;
    std::set<std::string> seen;
    rec r;
    int32_t n_e = 0;
    for (const auto& d : h.dims) {
        // A set shared by two dimensions gets one block, because insert succeeds for the first of
        // them alone.
        if (d.status == 'k' && seen.insert(d.set).second) blocks.push_back(d.set);
        if (d.status == 'e') ++n_e;
    }
    r.blank4().i32(static_cast<int32_t>(blocks.size())).i32(1).i32(static_cast<int32_t>(h.dims.size()));
    r.text(h.coeff, 12).i32(1);
    for (const auto& d : h.dims) r.text(d.set, 12);
    for (const auto& d : h.dims) r.byte(static_cast<uint8_t>(d.status));
    for (const auto& d : h.dims) r.i32(d.status == 'e' ? 1 : 0);
    r.i32(n_e);
    for (const auto& d : h.dims)
        if (d.status == 'e') r.text(d.elements.at(0), 12);
    w.record(r);
    // This pass repeats the test of the first one, so the blocks that follow match the announced
    // count. The elements come from the first dimension that names the set.
    seen.clear();
    for (const auto& d : h.dims)
        if (d.status == 'k' && seen.insert(d.set).second) write_strings(w, d.elements, 12);
}

// Both put_value and the count record of sparse data take the width from here, so the stated and
// the written widths agree.
int32_t value_width(const real_header& h)
{
    return (h.code == "DE" || h.code == "DL") ? 8 : 4;
}

void put_value(rec& r, const real_header& h, double v)
{
    if (value_width(h) == 8) r.f64(v);
    else r.f32(static_cast<float>(v));
}

// The leading numbers 3, 2, 1 count the records down as in write_strings. A 2 by 3 array has the
// slice pairs 1-2 and 1-3, then five times 1-1. The number of values is not checked against the
// sizes, so the caller must supply their product.
void write_full_data(file_writer& w, const real_header& h, const std::vector<int32_t>& sizes)
{
    rec d;
    d.blank4().i32(3).i32(7);
    for (int32_t s : sizes) d.i32(s);
    w.record(d);
    rec s;
    s.blank4().i32(2);
    for (int32_t z : sizes) s.i32(1).i32(z);
    w.record(s);
    rec v;
    v.blank4().i32(1);
    for (double x : h.values) put_value(v, h, x);
    w.record(v);
}

// The values {1.25, 0, 3.000000001, 0, 0, 1e-3} give a count of 3, the positions 1, 3, 6 and then
// the three values. Negative zero equals 0.0 and is dropped, while not-a-number differs from it
// and is kept.
void write_sparse_data(file_writer& w, const real_header& h)
{
    std::vector<int32_t> pos;
    for (std::size_t i = 0; i < h.values.size(); ++i)
        if (h.values[i] != 0.0) pos.push_back(static_cast<int32_t>(i + 1));
    const auto nnz = static_cast<int32_t>(pos.size());
    rec c;
    c.blank4().i32(nnz).i32(4).i32(value_width(h)).text("", 80);
    w.record(c);
    rec e;
    e.blank4().i32(1).i32(nnz).i32(nnz);
    for (int32_t p : pos) e.i32(p);
    for (int32_t p : pos) put_value(e, h, h.values[static_cast<std::size_t>(p - 1)]);
    w.record(e);
}

void write_real(file_writer& w, const real_header& h)
{
    w.record(rec().text(h.name, 4));
    // Dimensions not in use stay at size 1, so a scalar gets seven ones.
    std::vector<int32_t> sizes(7, 1);
    for (std::size_t i = 0; i < h.dims.size(); ++i) sizes[i] = h.dims[i].size;
    std::vector<int32_t> ints{7};
    ints.insert(ints.end(), sizes.begin(), sizes.end());
    w.record(desc_record(h.code, h.sparse ? "SPSE" : "FULL", h.long_name, ints));
    // RL and DL go straight from descriptor to data; the labels have to come between the two.
    if (h.code == "RE" || h.code == "DE") write_set_record(w, h);
    if (h.sparse) write_sparse_data(w, h);
    else write_full_data(w, h, sizes);
}

void write_strings_header(file_writer& w, const std::string& name, const std::string& long_name,
                          const std::vector<std::string>& strings, int32_t len)
{
    w.record(rec().text(name, 4));
    // The len stated here must be the field width write_strings uses, so both get the same
    // argument.
    w.record(desc_record("1C", "FULL", long_name, {2, static_cast<int32_t>(strings.size()), len}));
    write_strings(w, strings, len);
}

void write_matrix(file_writer& w, const std::string& name, const std::string& code, int32_t rows,
                  int32_t cols, const std::vector<double>& values)
{
    w.record(rec().text(name, 4));
    w.record(desc_record(code, "FULL", name + " matrix", {2, rows, cols}));
    rec r;
    r.blank4().i32(1).i32(rows).i32(cols).i32(1).i32(rows).i32(1).i32(cols);
    for (double v : values) {
        if (code == "2I") r.i32(static_cast<int32_t>(v));
        else r.f32(static_cast<float>(v));
    }
    w.record(r);
}

void write_v3(file_writer& w, const v3_header& h)
{
    w.record(rec().text(h.name, 4));
    w.record(desc_record("03", "FULL", h.name + " in the 03 form", {}));
    w.record(rec().blank4().i32(5).i32(4).i32(70).i32(12).i32(12).i32(12));
    w.record(rec().blank4().i32(1).i32(0).i32(static_cast<int32_t>(h.dims.size())).i64(0));
    w.record(rec().blank4().i32(1).i32(0));
    w.record(rec().blank4().i32(0));
    w.record(rec().blank4().text(h.name, 4));
    rec t;
    t.blank4().text(h.dtype, 2).text("FULL", 4).i32(static_cast<int32_t>(h.dims.size()));
    for (const auto& d : h.dims) t.i64(d.size);
    w.record(t);
    w.record(rec().blank4().text(h.name + " long name", 70));
    const bool dbl = h.dtype[0] == 'd';
    w.record(rec().blank4().i32(dbl ? 8 : 4));
    // The second letter of dtype decides on labels and the first on the value width, so "de" is
    // labelled with 8-byte values.
    const bool labelled = h.dtype[1] == 'e';
    if (labelled) {
        rec r;
        std::set<std::string> seen;
        int32_t blocks = 0;
        for (const auto& d : h.dims)
            if (d.status == 'k' && seen.insert(d.set).second) ++blocks;
        r.blank4().i32(blocks).i32(1).i32(static_cast<int32_t>(h.dims.size())).text(h.coeff, 12).i32(1);
        for (const auto& d : h.dims) r.text(d.set, 12);
        for (const auto& d : h.dims) r.byte(static_cast<uint8_t>(d.status));
        for (std::size_t i = 0; i < h.dims.size(); ++i) r.i64(0);
        r.i32(0);
        w.record(r);
        seen.clear();
        for (const auto& d : h.dims) {
            if (d.status != 'k' || !seen.insert(d.set).second) continue;
            w.record(rec().blank4().i32(0));
            w.record(rec().blank4().i64(0).i32(1).i64(static_cast<int64_t>(d.elements.size())));
            rec s;
            // The second number is the byte length of the names that follow, 12 per element: c1
            // and c2 give 24. Unlike write_strings, this puts the whole set in one record.
            s.blank4().i64(1).i64(static_cast<int64_t>(d.elements.size()) * 12).i64(0);
            for (const auto& e : d.elements) s.text(e, 12);
            w.record(s);
        }
    }
    w.record(rec().blank4().i32(0));
    rec sizes;
    sizes.blank4().i64(0).i32(static_cast<int32_t>(h.dims.size()));
    for (const auto& d : h.dims) sizes.i64(d.size);
    w.record(sizes);
    rec v;
    v.blank4().i64(1).i64(static_cast<int64_t>(h.values.size())).i64(0);
    for (double x : h.values) {
        if (dbl) v.f64(x);
        else v.f32(static_cast<float>(x));
    }
    w.record(v);
}

real_header abcd_header()
{
    real_header h;
    h.name = "ABCD";
    h.long_name = "Sales";
    h.coeff = "sales";
    h.dims = {{2, "COM", {"c1", "c2"}, 'k'}, {3, "REG", {"r1", "r2", "r3"}, 'k'}};
    // The first dimension runs fastest, so c1 and c2 of r1 are 1 and 2.5, and r2 starts at -3.
    h.values = {1, 2.5, -3, 0, 0.1, 1e10};
    return h;
}

std::string features_file(bool lahey)
{
    file_writer w(lahey);
    real_header zeros = abcd_header();
    zeros.name = "ZERO";
    zeros.long_name = "Zeros and odd values";
    zeros.coeff = "zcoef";
    // The last value is a multiple of 1/128, so it survives the cast to a 4-byte real unchanged.
    zeros.values = {0, -0.0, std::nan(""), 7, 0, -76347.3203125};
    write_real(w, zeros);
    write_strings_header(w, "XXCD", "Creation Date and Time", {"at noon"}, 70);
    real_header scalar;
    scalar.name = "scal";
    scalar.long_name = "One value";
    scalar.coeff = "scoef";
    scalar.values = {42.5};
    write_real(w, scalar);
    real_header plain;
    plain.name = "IDX";
    plain.code = "RL";
    plain.long_name = "No labels";
    plain.dims = {{2, "", {}, 'u'}, {2, "", {}, 'u'}};
    plain.values = {1, 2, 3, 4};
    write_real(w, plain);
    write_strings_header(w, "STRS", "Strings", {"alpha", "beta"}, 12);
    write_matrix(w, "INTS", "2I", 2, 2, {1, 2, 3, 4});
    write_matrix(w, "MAT2", "2R", 2, 3, {1, 2, 3, 4, 5, 6});
    real_header xx;
    xx.name = "XXAB";
    xx.long_name = "Moves first";
    xx.coeff = "xcoef";
    xx.dims = {{2, "COM", {"c1", "c2"}, 'k'}};
    xx.values = {5, 6};
    write_real(w, xx);
    return w.out;
}

std::string de_v3_file(bool lahey)
{
    file_writer w(lahey);
    real_header de = abcd_header();
    de.name = "DFUL";
    de.code = "DE";
    de.long_name = "Doubles in full";
    // 3.000000001 would become 3 as a 4-byte real, so it shows whether the full 8 bytes were kept.
    de.values = {1.25, 0, 3.000000001, 0, 0, 1e-3};
    write_real(w, de);
    de.name = "DSPS";
    de.long_name = "Doubles sparse";
    de.sparse = true;
    write_real(w, de);
    real_header dl;
    dl.name = "DL1";
    dl.code = "DL";
    dl.long_name = "Doubles unlabelled";
    dl.dims = {{3, "", {}, 'u'}};
    dl.values = {0.5, 0, 2};
    write_real(w, dl);
    v3_header v;
    v.name = "V3RL";
    v.dtype = "rl";
    // Sizes are enough here, since type rl writes no set names or statuses.
    v.dims = {{2}, {2}};
    v.values = {1, 2, 0, 4};
    write_v3(w, v);
    v.name = "V3RE";
    v.dtype = "re";
    v.coeff = "v3coef";
    v.dims = {{2, "COM", {"c1", "c2"}, 'k'}, {2, "IND", {"i1", "i2"}, 'k'}};
    v.values = {9, 8, 7, 6};
    write_v3(w, v);
    // The dimensions and coefficient name of V3RE carry over; name, type and values change.
    v.name = "V3DE";
    v.dtype = "de";
    v.values = {0.25, 0, 0, 1e20};
    write_v3(w, v);
    return w.out;
}

}  // namespace harfix
