// The "4b" form: a sequential file of length-framed records. A header is a
// record holding its name; the records that follow it are count records
// (4 blanks, a count), position records (4 blanks, variable, component),
// single records of their own layout, and classic arrays: records of 4
// blanks, the records still to come (1 on the last), the array's total, the
// elements in this record, and those elements.
#include "tools/solution_fixture/solution_fixture_write.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace solution_fixture {

namespace {

constexpr std::string_view prefix = "    ";

void put_i32(std::string& out, std::int32_t v)
{
    // Shifts on the unsigned value give the same low-byte-first order as framed(), also for
    // negative numbers.
    const auto u = static_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(u >> (8 * b)));
}

void put_f32(std::string& out, float v)
{
    std::uint32_t u = 0;
    // Copies the bit pattern of the float, so that it passes through put_i32 without being
    // converted to a whole number.
    std::memcpy(&u, &v, 4);
    put_i32(out, static_cast<std::int32_t>(u));
}

// The records go to the file through a buffer of about a megabyte, so that
// large models are written without holding the whole file.
class seq_file {
public:
    seq_file(const options& o, const std::filesystem::path& path)
        : o_(o), path_(path), out_(path, std::ios::binary | std::ios::trunc)
    {
        if (!out_) throw std::runtime_error("cannot write " + path.string());
    }
    void finish()
    {
        // The last records are still in bytes_, and no destructor writes them, so a file without
        // finish() lacks its tail. The stream is closed before it is tested, because a write may
        // fail only when the stream's own buffer is emptied.
        flush();
        out_.close();
        if (!out_) throw std::runtime_error("cannot write " + path_.string());
    }

    // Starts a header; the header and all its records are dropped when the
    // options leave it out.
    seq_file& name(std::string_view header)
    {
        // The answer holds until the next name(), so callers write a header's records without
        // asking again whether it is wanted.
        on_ = written(o_, header);
        record(std::string(header));
        return *this;
    }
    void record(const std::string& payload)
    {
        if (!on_) return;
        bytes_ += framed(payload);
        // Tested after the record is added, so a single record larger than the buffer is still
        // written whole.
        if (bytes_.size() >= buffer_size) flush();
    }
    void count(std::int32_t n) { record(with_prefix({n})); }
    void position(std::int32_t variable, std::int32_t component) { record(with_prefix({variable, component})); }

    seq_file& strings(const std::vector<std::string>& values, std::size_t len)
    {
        return array(values.size(), [&](std::string& out, std::size_t k) { out += fixed(values[k], len); });
    }
    seq_file& letters(const std::string& values)
    {
        return array(values.size(), [&](std::string& out, std::size_t k) { out.push_back(values[k]); });
    }
    seq_file& integers(const std::vector<std::int32_t>& values)
    {
        return array(values.size(), [&](std::string& out, std::size_t k) { put_i32(out, values[k]); });
    }
    seq_file& reals(const std::vector<float>& values)
    {
        return array(values.size(), [&](std::string& out, std::size_t k) { put_f32(out, values[k]); });
    }
private:
    static constexpr std::size_t buffer_size = 1 << 20;

    void flush()
    {
        out_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
        bytes_.clear();
    }

    static std::string with_prefix(std::initializer_list<std::int32_t> values)
    {
        std::string out(prefix);
        for (const std::int32_t v : values) put_i32(out, v);
        return out;
    }

    template <class Put>
    seq_file& array(std::size_t total, Put put)
    {
        // With no limit in the options the whole array goes into one record. The max with 1 keeps
        // the division below from dividing by zero when the array is empty.
        const std::size_t per = o_.items_per_record > 0 ? static_cast<std::size_t>(o_.items_per_record)
                                                        : std::max<std::size_t>(total, 1);
        // Rounded up. An empty array still gets one record, with the numbers 1, 0, 0, so a reader
        // finds an array there. Ten elements at 4 per record give three records that begin 3, 10,
        // 4, then 2, 10, 4, then 1, 10, 2.
        const std::size_t nrec = total == 0 ? 1 : (total + per - 1) / per;
        std::size_t next = 0;
        for (std::size_t r = 0; r < nrec; ++r) {
            const std::size_t here = std::min(per, total - next);
            std::string rec = with_prefix({static_cast<std::int32_t>(nrec - r), static_cast<std::int32_t>(total),
                                           static_cast<std::int32_t>(here)});
            // put gets the index in the whole array, not in the record, so the callers' lambdas
            // need not know how the array is split.
            for (std::size_t k = 0; k < here; ++k) put(rec, next + k);
            next += here;
            record(rec);
        }
        return *this;
    }

    // Held by reference: the options must outlive the seq_file, since name() and array() read them
    // on later calls.
    const options& o_;
    std::filesystem::path path_;
    std::ofstream out_;
    bool on_ = true;
    std::string bytes_;
};

void write_description(seq_file& f, const model& m, const expected_tables& t)
{
    f.name("MODL");
    std::string modl(prefix);
    modl += fixed(m.model_name, 8);
    // The version is a binary word between two texts, so MODL is one record of its own layout and
    // does not go through array().
    put_i32(modl, m.model_version);
    modl += fixed(m.model_id, 60);
    f.record(modl);
    f.name("VDSC").strings(m.description, 79);
    f.name("VARS").strings(t.var, 15);
    // A second array under VARS: no name() comes between, so it is kept or dropped together with
    // the variable names.
    f.integers(t.vectle);
    f.name("VCNA").integers(t.vcnind);
    f.name("VCAR").integers(t.vcstn);
    f.name("VCLB").strings(t.vclb, 80);
    f.name("VCST").letters(t.vcstat);
    f.name("VCTP").letters(t.vctp);
}

void write_elements(seq_file& f, const model& m, const options& o, const expected_tables& t)
{
    // Either one STEL header holds the elements of the sets together, or each set that qualifies
    // gets an E-header of its own; the two are not mixed.
    if (o.stel) {
        f.name("STEL").strings(t.stel, 12);
        return;
    }
    for (std::size_t i = 0; i < m.sets.size(); ++i) {
        const set_desc& s = m.sets[i];
        if (s.status != 'k' || s.size < 0) continue;
        // The header has room for three digits only. The test comes after the skip above, so a set
        // beyond 999 is refused only if it would need a header.
        if (i + 1 > 999) throw std::invalid_argument("set " + std::to_string(i + 1) + " cannot have an E-header");
        f.name("E" + three_digits(static_cast<std::int32_t>(i) + 1));
        // elad counts from 1. A set with elad 5 and size 3 takes the elements at indexes 4, 5 and
        // 6 of stel.
        const auto first = t.stel.begin() + (t.elad[i] - 1);
        f.strings(std::vector<std::string>(first, first + s.size), 12);
    }
}

void write_sets(seq_file& f, const model& m, const options& o, const expected_tables& t)
{
    f.name("STNM").strings(t.stnam, 12);
    f.name("STSZ").integers(t.ssz);
    f.name("STLB").strings(t.stlb, 80);
    f.name("ELST").letters(t.stelst);
    if (o.elad) {
        f.name("ELAD").integers(t.elad);
    }
    write_elements(f, m, o, t);
    f.name("STTP").letters(t.sttp);
    f.name("SSI1");
    // Four arrays follow one another under the single name SSI1. Nothing in the file tells them
    // apart but their order, so it must not change.
    for (const auto* v : {&t.ssltsn, &t.ssbgsn, &t.ssios, &t.ssmpst}) f.integers(*v);
    f.name("SSMP").integers(t.ssmp);
}

void write_list(seq_file& f, std::string_view header, const component_list& l)
{
    f.name(header).integers(l.numcom);
    // The component list shares the header of the counts and has to come second.
    f.integers(l.list);
}

void write_lists(seq_file& f, const model& m, const options& o, const expected_tables& t)
{
    write_list(f, "OREX", t.orex);
    write_list(f, "ORND", t.ornd);
    write_list(f, "SHCK", t.shck);
    // The shocks have no name record in this form: they are the third array under SHCK and must
    // directly follow its list. Leaving out SHOC drops just this array; leaving out SHCK drops it
    // as well, since the records are then switched off.
    if (written(o, "SHOC")) f.reals(m.shocks);
    write_list(f, "CMND", t.cmnd);
    write_list(f, "INEX", t.inex);
    write_list(f, "INND", t.innd);
    f.name("UVAL");
    std::string uval(prefix);
    put_f32(uval, m.uvalue);
    f.record(uval);
    f.name("CINA");
    f.record(std::string(prefix) + fixed(m.cina, 2));
}

void write_blocks(seq_file& f, const model& m, const options& o, const expected_tables& t,
                  const std::vector<subtotal_desc>& blocks)
{
    // Two count records open the header: the number of blocks, then the retained components. The
    // caller must have called name() already, because STLS and STLV share this layout.
    f.count(static_cast<std::int32_t>(blocks.size()));
    f.count(t.tcre);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        // Variable 0 marks a position that belongs to no single variable; the second number is the
        // block's own, counted from 1.
        f.position(0, static_cast<std::int32_t>(k) + 1);
        // With description_prefix set, the record is four bytes longer and starts with blanks like
        // the others.
        f.record((o.description_prefix ? std::string(prefix) : std::string()) + fixed(blocks[k].description, 77));
        const component_list l = to_component_list(m, blocks[k].components);
        f.integers(l.numcom);
        f.integers(l.list);
        f.reals(blocks[k].values);
    }
}

void write_individual(seq_file& f, const model& m, const expected_tables& t)
{
    f.name("INDS");
    f.count(t.tire);
    // s counts columns across variables, so m.individual must follow the order of m.inex read
    // variable by variable. With two components for variable 1, the first one of variable 2 takes
    // m.individual[2].
    std::size_t s = 0;
    for (std::size_t v = 0; v < m.variables.size(); ++v) {
        if (v >= m.inex.size()) break;
        for (const std::int32_t c : m.inex[v]) {
            f.position(static_cast<std::int32_t>(v) + 1, c);
            // A component without a column in the model still gets its position record and an
            // empty array, so the pairs stay in step.
            f.reals(s < m.individual.size() ? m.individual[s] : std::vector<float>{});
            ++s;
        }
    }
}

void write_levels(seq_file& f, const model& m, const options& o, const expected_tables& t)
{
    f.name("LVOK").letters(t.vclvc1);
    // The name LV61 is followed by one letter; the levels blocks then go under STLV in the same
    // layout as the subtotals.
    if (m.lv61) {
        f.name("LV61").letters("y");
        f.name("STLV");
        write_blocks(f, m, o, t, levels_blocks(m));
    }
    f.name("LEVB").reals(m.pre);
    f.name("LEVA").reals(m.post);
}

void write_stored_text(seq_file& f, const std::vector<std::string>& lines)
{
    // The width is found before anything is written, because the size record with the line count
    // and width precedes the lines.
    const std::size_t len = stored_line_length(lines);
    f.name("NCVR");
    std::string size(prefix);
    put_i32(size, static_cast<std::int32_t>(lines.size()));
    put_i32(size, static_cast<std::int32_t>(len));
    f.record(size);
    for (const auto& line : lines) f.record(std::string(prefix) + fixed(line, len));
}

void write_results(seq_file& f, const model& m, const options& o, const expected_tables& t)
{
    // The first letter governs two headers: 'y' gives CUMS, 's' gives STLS and 'b' gives both. An
    // empty cina counts as a blank and asks for neither.
    const char first = m.cina.empty() ? ' ' : m.cina[0];
    if (first == 'y' || first == 'b') {
        f.name("CUMS");
        f.count(static_cast<std::int32_t>(m.cums.size()));
        f.position(0, 0);
        f.reals(m.cums);
    }
    if (has_stls(m)) {
        f.name("STLS");
        write_blocks(f, m, o, t, stls_blocks(m));
    }
    // The second letter is a separate switch, so individual results may be present with or without
    // the other two.
    if (m.cina.size() > 1 && m.cina[1] == 'y') write_individual(f, m, t);
    if (m.levels) write_levels(f, m, o, t);
    f.name("LINS").reals(t.linear);
    if (!m.ncvr.empty()) write_stored_text(f, m.ncvr);
}

}  // namespace

void write_4b(const model& m, const options& o, const std::filesystem::path& path)
{
    // Worked out before seq_file opens the path, since opening empties an existing file: an
    // exception here leaves that file untouched.
    const expected_tables t = expect(m, o);
    seq_file f(o, path);
    if (o.xxwt) {
        f.name("XXWT").strings({"4b"}, 2);
    }
    if (!m.creation.empty()) {
        // Indexes 0 to 2 hold because write_solution refuses a creation vector that is neither
        // empty nor of size 3.
        f.name("XXCR").strings({m.creation[0], m.creation[1]}, 70);
        f.name("XXCD").strings({m.creation[2]}, 70);
    }
    if (!m.stamp.empty()) f.name("XXTT").strings({m.stamp}, 40);
    write_description(f, m, t);
    write_sets(f, m, o, t);
    write_lists(f, m, o, t);
    write_results(f, m, o, t);
    // Must stay last: it writes out what is still buffered and reports a failed write.
    f.finish();
}

}  // namespace solution_fixture
