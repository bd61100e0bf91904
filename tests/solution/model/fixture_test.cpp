// The solution-file fixture builder: the files it writes parse as
// header-array files of the storage form asked for, holding every header of
// the description with the values the derived tables say, and the derived
// tables agree with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "../../core/conv_test_util.h"
#include "files/zq_open.h"
#include "files/zq_close.h"
#include "files/zq_unit_table.h"
#include "har/har_classic_get.h"
#include "har/har_files.h"
#include "har/header_queries.h"
#include "har/marker_headers.h"
#include "har/seq_records.h"
#include "platform/process_end.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"
#include "support/process.h"
#include "tools/solution_fixture/solution_fixture.h"
#include "tools/solution_fixture/solution_fixture_write.h"

namespace {

namespace sf = solution_fixture;
namespace units = platform::units;
using platform::ftext;

// Passed to the library calls throughout the file. The tests judge those calls by the values they
// return and do not look at this text.
ftext errmes(80);
// Receives the long name of a header as the array readers return it; its content is not compared.
ftext lname(70);

// ---- what each header must hold, derived from the tables ----

// One array as it must read back: integers, reals or strings of len.
struct array_value {
    // Selects the vector in use: 'i' ints, 'r' reals, 'c' strings, and 'x' one raw record in
    // strings[0]. The checking functions choose their reader by it.
    char kind = 'i';
    std::vector<std::int32_t> ints;
    std::vector<float> reals;
    std::vector<std::string> strings;
    // Length of each string in the file, padding included; used for kind 'c'.
    std::size_t len = 0;
    std::int32_t rows = 0;  // "ha": the shape
    std::int32_t cols = 1;
};

// Integer array in column order. Rows follow from the size, so 6 values in 2 columns give 3 rows;
// a caller passes rows itself where the size cannot tell them, as for INC2 with 2 rows and no
// columns.
array_value ints(std::vector<std::int32_t> v, std::int32_t cols = 1, std::int32_t rows = -1)
{
    array_value a{'i', std::move(v), {}, {}, 0, rows, cols};
    // An array of no columns would divide by zero here, so it gets 0 rows unless the caller named
    // a number.
    if (rows < 0) a.rows = cols == 0 ? 0 : static_cast<std::int32_t>(a.ints.size()) / cols;
    return a;
}
// Like ints(), but the rows are derived from the size without a way to state them.
array_value reals(std::vector<float> v, std::int32_t cols = 1)
{
    array_value a{'r', {}, std::move(v), {}, 0, 0, cols};
    a.rows = cols == 0 ? 0 : static_cast<std::int32_t>(a.reals.size()) / cols;
    return a;
}
array_value strings(std::vector<std::string> v, std::size_t len)
{
    // Pads to the stored length, because the strings read back are compared with their trailing
    // blanks.
    for (auto& s : v) s = sf::fixed(s, len);
    array_value a{'c', {}, {}, std::move(v), len};
    a.rows = static_cast<std::int32_t>(a.strings.size());
    return a;
}
// Turns a text of status letters into an array of one-character strings, the shape in which such
// tables are read back: "ku" becomes "k" and "u".
array_value letters(const std::string& v)
{
    std::vector<std::string> each;
    for (const char c : v) each.emplace_back(1, c);
    return strings(each, 1);
}

// A header of the "ha" form: one array. Of the "4b" form: its arrays, or
// raw records (kind 'x', the payload in strings[0]).
struct header_value {
    std::string name;
    std::vector<array_value> arrays;
};

// The payload includes the four leading blanks where the record has them; the caller must supply
// them.
array_value raw(std::string payload) { return {'x', {}, {}, {std::move(payload)}, 0}; }

// Payload of a "4b" record of integers: four blanks, then four bytes per value, lowest byte first.
// i32s({3, 3}) is 12 bytes long, and i32s({}) is just the blanks.
std::string i32s(std::initializer_list<std::int32_t> values)
{
    std::string out = "    ";
    for (const std::int32_t v : values)
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * b)));
    return out;
}

// Joins columns first to first + n - 1 into one array in column order, as the "ha" form stores
// several result columns in one header.
std::vector<float> column_values(const std::vector<std::vector<float>>& cols, std::size_t first, std::size_t n,
                                 std::size_t rows)
{
    std::vector<float> out;
    for (std::size_t k = first; k < first + n; ++k) {
        std::vector<float> c = cols[k];
        // Brings the column to exactly rows values, filling with zeros, so that the next column
        // starts where the shape says. A column of 2 values in 3 rows takes one 0.
        c.resize(rows, 0.0f);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

// A component list is two headers in the "ha" form, the second named by an L in the fourth place
// (OREX and OREL), but one header with two arrays in the "4b" form.
void add_list(std::vector<header_value>& out, const std::string& name, const sf::component_list& l, bool ha)
{
    if (ha) {
        out.push_back({name, {ints(l.numcom)}});
        out.push_back({name.substr(0, 3) + "L", {ints(l.list)}});
    } else {
        out.push_back({name, {ints(l.numcom), ints(l.list)}});
    }
}

// The headers up to CINA, in file order. The variant test compares the sequence of names with the
// file, so a header added here must stand where the builder writes it.
std::vector<header_value> description_headers(const sf::model& m, const sf::options& o, const sf::expected_tables& t)
{
    const bool ha = o.form == "ha";
    std::vector<header_value> h;
    // Optional in the "4b" form only; without it the file begins with MODL.
    if (ha || o.xxwt) h.push_back({"XXWT", {strings({o.form}, 2)}});
    // The "ha" form holds three strings of 60. The "4b" form holds one record of 4 + 8 + 4 + 60 =
    // 76 bytes with a binary version number; substr(4) drops the blanks that i32s would put in its
    // middle.
    if (ha)
        h.push_back({"MODL", {strings({m.model_name, std::to_string(m.model_version), m.model_id}, 60)}});
    else
        h.push_back({"MODL", {raw(i32s({}) + sf::fixed(m.model_name, 8) + i32s({m.model_version}).substr(4) +
                                  sf::fixed(m.model_id, 60))}});
    h.push_back({"VDSC", {strings(m.description, 79)}});
    // The pattern seen in several places below: what "ha" spreads over headers of one array each,
    // "4b" puts into one header as consecutive arrays.
    if (ha) {
        h.push_back({"VARS", {strings(t.var, 15)}});
        h.push_back({"VNCP", {ints(t.vectle)}});
    } else {
        h.push_back({"VARS", {strings(t.var, 15), ints(t.vectle)}});
    }
    h.push_back({"VCNA", {ints(t.vcnind)}});
    h.push_back({"VCAR", {ints(t.vcstn)}});
    h.push_back({"VCLB", {strings(t.vclb, 80)}});
    h.push_back({"VCST", {letters(t.vcstat)}});
    h.push_back({"VCTP", {letters(t.vctp)}});
    if (ha) h.push_back({"VPQT", {letters(t.vpqt)}});
    h.push_back({"STNM", {strings(t.stnam, 12)}});
    // The blank in "SSZ " belongs to the name, which must have four characters to match the record
    // in the file.
    h.push_back({ha ? "SSZ " : "STSZ", {ints(t.ssz)}});
    h.push_back({"STLB", {strings(t.stlb, 80)}});
    h.push_back({"ELST", {letters(t.stelst)}});
    if (o.elad) h.push_back({"ELAD", {ints(t.elad)}});
    if (ha || o.stel) {
        h.push_back({"STEL", {strings(t.stel, 12)}});
    } else {
        // Without STEL the names stand in one header per set, numbered by the set: the third set
        // gives E003. Sets without status 'k' or with a negative size get none, so the numbers can
        // have gaps.
        for (std::size_t i = 0; i < m.sets.size(); ++i)
            if (m.sets[i].status == 'k' && m.sets[i].size >= 0)
                h.push_back({"E" + sf::three_digits(static_cast<std::int32_t>(i) + 1),
                             {strings(m.sets[i].elements, 12)}});
    }
    h.push_back({"STTP", {letters(t.sttp)}});
    if (ha) {
        for (const auto& [name, v] : {std::pair{"SSLS", &t.ssltsn}, std::pair{"SSBS", &t.ssbgsn},
                                      std::pair{"SSIO", &t.ssios}, std::pair{"SSMS", &t.ssmpst}})
            h.push_back({name, {ints(*v)}});
    } else {
        h.push_back({"SSI1", {ints(t.ssltsn), ints(t.ssbgsn), ints(t.ssios), ints(t.ssmpst)}});
    }
    h.push_back({"SSMP", {ints(t.ssmp)}});
    add_list(h, "OREX", t.orex, ha);
    add_list(h, "ORND", t.ornd, ha);
    add_list(h, "SHCK", t.shck, ha);
    // The shocks are a header of their own in "ha" but the third array of SHCK in "4b". h.back()
    // is SHCK there because add_list has just pushed that single header, so nothing may come
    // between the two steps.
    if (ha)
        h.push_back({"SHOC", {reals(m.shocks)}});
    else
        h.back().arrays.push_back(reals(m.shocks));
    add_list(h, "CMND", t.cmnd, ha);
    add_list(h, "INEX", t.inex, ha);
    add_list(h, "INND", t.innd, ha);
    std::string uval = "    ";
    // Copies the four bytes of the real as they lie in memory, after the four blanks of the
    // record.
    uval.append(reinterpret_cast<const char*>(&m.uvalue), 4);
    h.push_back({"UVAL", {ha ? reals({m.uvalue}) : raw(uval)}});
    h.push_back({"CINA", {ha ? letters(m.cina) : raw("    " + m.cina)}});
    return h;
}

// Appends the blocks of STLS or STLV to h: two records with the number of blocks and with tcre,
// then five pieces per block. They are read back one after the other, so their order must be that
// of the file.
void add_blocks_4b(header_value& h, const sf::model& m, const sf::options& o, const sf::expected_tables& t,
                   const std::vector<sf::subtotal_desc>& blocks)
{
    h.arrays.push_back(raw(i32s({static_cast<std::int32_t>(blocks.size())})));
    h.arrays.push_back(raw(i32s({t.tcre})));
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const sf::component_list l = sf::to_component_list(m, blocks[k].components);
        // Blocks are numbered from 1, after a 0.
        h.arrays.push_back(raw(i32s({0, static_cast<std::int32_t>(k) + 1})));
        // The record is 4 + 77 = 81 bytes with the blank prefix and 77 without it.
        h.arrays.push_back(raw((o.description_prefix ? "    " : "") + sf::fixed(blocks[k].description, 77)));
        h.arrays.push_back(ints(l.numcom));
        h.arrays.push_back(ints(l.list));
        h.arrays.push_back(reals(blocks[k].values));
    }
}

// The "ha" form packs up to nsub1 subtotals into a trio of headers ending in C, L and S, framed by
// STLS, NS1A and STNL before them and STDS after them.
void add_subtotals_ha(std::vector<header_value>& h, const sf::model& m, const sf::options& o,
                      const sf::expected_tables& t)
{
    const std::vector<sf::subtotal_desc> blocks = sf::stls_blocks(m);
    const auto n = static_cast<std::int32_t>(blocks.size());
    h.push_back({"STLS", {ints({n, t.tcre})}});
    h.push_back({"NS1A", {ints({o.nsub1})}});
    // Total list length of each subtotal. The L headers join the lists of several subtotals, and
    // these lengths tell where one ends.
    std::vector<std::int32_t> lengths;
    std::vector<std::string> descriptions;
    std::vector<std::vector<float>> values;
    for (const auto& b : blocks) {
        lengths.push_back(sf::to_component_list(m, b.components).totlis);
        descriptions.push_back(b.description);
        values.push_back(b.values);
    }
    // A single subtotal has no STNL header.
    if (n > 1) h.push_back({"STNL", {ints(lengths)}});
    // Steps through the subtotals in groups. Four of them with nsub1 = 3 give a group of 3 named
    // 001 and a group of 1 named 002.
    for (std::int32_t first = 0; first < n; first += o.nsub1) {
        // The last group may be smaller, and its headers are then narrower.
        const std::int32_t count = std::min(o.nsub1, n - first);
        std::vector<std::int32_t> counts, lists;
        for (std::int32_t k = first; k < first + count; ++k) {
            const sf::component_list l = sf::to_component_list(m, blocks[static_cast<std::size_t>(k)].components);
            counts.insert(counts.end(), l.numcom.begin(), l.numcom.end());
            lists.insert(lists.end(), l.list.begin(), l.list.end());
        }
        const std::string hhh = sf::three_digits(first / o.nsub1 + 1);
        // One column per subtotal and one row per variable. The row count is passed explicitly,
        // not worked out from the size.
        h.push_back({hhh + "C", {ints(counts, count, t.nvar)}});
        h.push_back({hhh + "L", {ints(lists)}});
        h.push_back({hhh + "S", {reals(column_values(values, static_cast<std::size_t>(first),
                                                     static_cast<std::size_t>(count), static_cast<std::size_t>(t.tcre)),
                                       count)}});
    }
    // One header for the descriptions of all groups, so it follows the loop.
    h.push_back({"STDS", {strings(descriptions, 77)}});
}

// Expected headers of the individual columns. m.individual[s] belongs to the s-th kept component,
// counted through the variables in order.
void add_individual(std::vector<header_value>& h, const sf::model& m, const sf::options& o,
                    const sf::expected_tables& t)
{
    // Pairs of one-based variable number and component, in the same order as the columns of
    // m.individual; the loops below rely on that match.
    std::vector<std::pair<std::int32_t, std::int32_t>> where;
    for (std::size_t v = 0; v < m.inex.size(); ++v)
        for (const std::int32_t c : m.inex[v]) where.emplace_back(static_cast<std::int32_t>(v) + 1, c);
    // Here one header holds it all: a record with tire, then for each column a record with its
    // pair and an array of its values.
    if (o.form == "4b") {
        header_value inds{"INDS", {raw(i32s({t.tire}))}};
        for (std::size_t s = 0; s < where.size(); ++s) {
            inds.arrays.push_back(raw(i32s({where[s].first, where[s].second})));
            inds.arrays.push_back(reals(m.individual[s]));
        }
        h.push_back(inds);
        return;
    }
    h.push_back({"INC1", {ints({t.nind, o.nper, t.tire})}});
    std::vector<std::int32_t> inc2;
    // Pair after pair is column order for two rows: (1,4) and (2,1) are stored as 1, 4, 2, 1.
    for (const auto& [v, c] : where) inc2.insert(inc2.end(), {v, c});
    // The 2 rows are stated because with nind = 0 there are no values to derive them from, yet the
    // header is still written with shape 2 by 0.
    h.push_back({"INC2", {ints(inc2, t.nind, 2)}});
    // Groups of nper columns, as for the subtotals; with nind = 0 no such header is expected.
    for (std::int32_t first = 0; first < t.nind; first += o.nper) {
        const std::int32_t count = std::min(o.nper, t.nind - first);
        h.push_back({sf::three_digits(first / o.nper + 1) + "I",
                     {reals(column_values(m.individual, static_cast<std::size_t>(first), static_cast<std::size_t>(count),
                                          static_cast<std::size_t>(t.tire)),
                            count)}});
    }
}

// The headers after the description, again in file order. Flags in the tables and the model decide
// which are present, and the two forms differ in more than layout.
std::vector<header_value> results_headers(const sf::model& m, const sf::options& o, const sf::expected_tables& t)
{
    const bool ha = o.form == "ha";
    std::vector<header_value> h;
    if (t.cum) {
        if (ha)
            h.push_back({"CUMS", {reals(m.cums)}});
        else
            h.push_back({"CUMS", {raw(i32s({t.tcre})), raw(i32s({0, 0})), reals(m.cums)}});
    }
    // In "4b" the header is pushed empty and then filled through h.back(), which add_blocks_4b
    // needs to be that header.
    if (sf::has_stls(m)) {
        if (ha) {
            add_subtotals_ha(h, m, o, t);
        } else {
            h.push_back({"STLS", {}});
            add_blocks_4b(h.back(), m, o, t, sf::stls_blocks(m));
        }
    }
    if (t.ind) add_individual(h, m, o, t);
    if (m.levels) {
        h.push_back({"LVOK", {letters(t.vclvc1)}});
        if (m.lv61) h.push_back({"LV61", {letters("y")}});
        // STLV belongs to the "4b" form only; "ha" has LV61 without it.
        if (m.lv61 && !ha) {
            h.push_back({"STLV", {}});
            add_blocks_4b(h.back(), m, o, t, sf::levels_blocks(m));
        }
        h.push_back({"LEVB", {reals(m.pre)}});
        h.push_back({"LEVA", {reals(m.post)}});
    }
    // No LINS header is expected in the "ha" form.
    if (!ha) h.push_back({"LINS", {reals(t.linear)}});
    if (!m.ncvr.empty()) {
        // One length for all lines, that of the longest, so shorter lines are padded to it in both
        // forms.
        const std::size_t len = sf::stored_line_length(m.ncvr);
        if (ha) {
            h.push_back({"NCVR", {strings(m.ncvr, len)}});
        } else {
            h.push_back({"NCVR", {raw(i32s({static_cast<std::int32_t>(m.ncvr.size()), static_cast<std::int32_t>(len)}))}});
            for (const auto& line : m.ncvr) h.back().arrays.push_back(raw("    " + sf::fixed(line, len)));
        }
    }
    return h;
}

// Joins the two parts, description before results, into the full sequence that the file must show.
std::vector<header_value> all_headers(const sf::model& m, const sf::options& o)
{
    const sf::expected_tables t = sf::expect(m, o);
    std::vector<header_value> h = description_headers(m, o, t);
    for (auto& r : results_headers(m, o, t)) h.push_back(std::move(r));
    return h;
}

// ---- reading the file back through the library ----

class SolutionFixture : public testing::Test {
protected:
    // Library state outlives a test, so it is reset before the unit table is started with "begin".
    void SetUp() override
    {
        zqrcon::reset();
        zqseha("off", errmes);
        std::int32_t unit = 0;
        zqunit("begin", unit, errmes);
        // Drops any index still held for these unit numbers, so that a file opened under a number
        // used before does not meet an older file's index.
        for (std::int32_t u = 51; u <= 290; ++u) har_files::remove_har_file_index(u);
    }
    // Closes units left open by a test that ended before its own close().
    void TearDown() override { units::close_all(); }

    // Opens the file as the conversion program does; its terminal text is dropped.
    std::int32_t open_old(const std::filesystem::path& path)
    {
        // The unit number comes from the library's table, and close() must hand it back with
        // "end".
        std::int32_t unit = 0;
        zqunit("new", unit, errmes);
        bool openok = false;
        conv_test::terminal_text([&] { opflpn(unit, path.string(), "old", "unformatted", openok, errmes); });
        EXPECT_TRUE(openok) << path;
        return unit;
    }
    // Undoes open_old: the index goes first, then the file is closed, and the number is released
    // last, when nothing refers to it any more.
    void close(std::int32_t unit)
    {
        har_files::remove_har_file_index(unit);
        units::close(unit);
        zqunit("end", unit, errmes);
    }

    // Lives as long as one test object, so file names need to differ only within a test.
    testsupport::temp_dir dir_;
};

// Takes full(), not the trimmed text, so that padding and stored length take part in the
// comparison.
std::vector<std::string> ftexts_to_strings(const std::vector<ftext>& v)
{
    std::vector<std::string> out;
    for (const auto& s : v) out.emplace_back(s.full());
    return out;
}

// Checks type-independent facts first through hahmd7, then reads the array with the reader for its
// kind. The header is found by name, so this does not depend on the file position.
void check_ha_header(std::int32_t unit, const header_value& h)
{
    SCOPED_TRACE("header " + h.name);
    ASSERT_EQ(h.arrays.size(), 1u);
    const array_value& a = h.arrays[0];
    char type = ' ';
    std::int32_t numdim = 0;
    std::array<std::int32_t, max_query_dims> dims{};
    std::int32_t total = 0;
    hahmd7(unit, h.name, false, false, false, ' ', type, numdim, dims, total, errmes);
    if (a.kind == 'c') {
        EXPECT_EQ(total, a.rows);
        // At least one element, so the reader has room even for an empty array; the resize after
        // the call drops the spare one again. ns is compared separately, since the resize would
        // hide a wrong count.
        std::vector<ftext> got(std::max<std::size_t>(a.strings.size(), 1), ftext(a.len));
        std::int32_t ns = 0, chl = 0;
        getcvn(unit, h.name, got, static_cast<std::int32_t>(got.size()), 1, ns, chl, lname, errmes);
        got.resize(a.strings.size(), ftext(a.len));
        EXPECT_EQ(ns, a.rows);
        // The string length is checked only where there are strings.
        if (a.rows > 0) {
            EXPECT_EQ(chl, static_cast<std::int32_t>(a.len));
        }
        EXPECT_EQ(ftexts_to_strings(got), a.strings);
        return;
    }
    // Number arrays must be reported with two dimensions, even when they have a single column.
    EXPECT_EQ(numdim, 2);
    EXPECT_EQ(dims[0], a.rows);
    EXPECT_EQ(dims[1], a.cols);
    const auto n = static_cast<std::size_t>(std::max(a.rows * a.cols, 1));
    // For an empty array, such as INC2 with 2 rows and 0 columns, the shape checked above is the
    // whole test.
    if (a.rows * a.cols == 0) return;  // nothing to read back
    if (a.kind == 'i') {
        // Filled with -99 so that elements the reader leaves alone do not pass for expected zeros.
        std::vector<std::int32_t> got(n, -99);
        getimc(unit, h.name, got, std::max(a.rows, 1), std::max(a.cols, 1), 0, 0, lname, errmes);
        got.resize(a.ints.size());
        EXPECT_EQ(got, a.ints);
    } else {
        std::vector<float> got(n, -99.0f);
        getrmc(unit, h.name, got, std::max(a.rows, 1), std::max(a.cols, 1), 0, 0, lname, errmes);
        got.resize(a.reals.size());
        EXPECT_EQ(got, a.reals);
    }
}

// Reads the next array or record from where the unit stands, so calls must follow the order of the
// file. One read of the wrong kind throws off those after it in the same header.
void check_4b_array(std::int32_t unit, const array_value& a)
{
    std::int32_t total = 0;
    // Only the vector for the kind is filled, so the longest size is the array's size. The 1 gives
    // an empty array a buffer, which the resize below cuts back.
    const auto dim = static_cast<std::int32_t>(std::max<std::size_t>(
        {a.ints.size(), a.reals.size(), a.strings.size(), std::size_t{1}}));
    if (a.kind == 'x') {
        std::vector<std::uint8_t> rec;
        // Stops this check when the record cannot be read, because rec would then hold nothing
        // worth comparing.
        ASSERT_EQ(units::read_record(unit, rec), 0);
        EXPECT_EQ(std::string(rec.begin(), rec.end()), a.strings[0]);
    } else if (a.kind == 'c') {
        std::vector<ftext> got(static_cast<std::size_t>(dim), ftext(a.len));
        r1c1bd(unit, dim, "DIM", got, 1, total, "    ", zqbas1_variables::tfilpb, errmes);
        got.resize(a.strings.size(), ftext(a.len));
        EXPECT_EQ(ftexts_to_strings(got), a.strings);
    } else if (a.kind == 'i') {
        std::vector<std::int32_t> got(static_cast<std::size_t>(dim));
        r1i1bd(unit, dim, "DIM", got, 1, total, "    ", zqbas1_variables::tfilpb, errmes);
        got.resize(a.ints.size());
        EXPECT_EQ(got, a.ints);
    } else {
        std::vector<float> got(static_cast<std::size_t>(dim));
        r1r1bd(unit, dim, "DIM", got, 1, total, "    ", zqbas1_variables::tfilpb, errmes);
        got.resize(a.reals.size());
        EXPECT_EQ(got, a.reals);
    }
}

// psfils looks for the header by name and leaves the unit at its data, from which the arrays are
// read in turn.
void check_4b_header(std::int32_t unit, const header_value& h)
{
    SCOPED_TRACE("header " + h.name);
    ftext tempch(4);
    bool found = false;
    psfils(unit, h.name, tempch, found, errmes);
    // Without the header the position means nothing, so the arrays are not tried.
    ASSERT_TRUE(found);
    for (const array_value& a : h.arrays) check_4b_array(unit, a);
}

// The 4-byte records that begin with no blank: the header names in order.
std::vector<std::string> names_on_file(const std::filesystem::path& path)
{
    // Length and first character both matter: a four-byte record of blanks is data, and a
    // description without prefix starts with text but has 77 bytes. Names such as "SSZ " pass, as
    // only the first character is tested.
    std::vector<std::string> out;
    for (const std::string& r : sf::records_of(sf::read_all(path)))
        if (r.size() == 4 && r[0] != ' ') out.push_back(r);
    return out;
}

std::vector<std::string> names_of(const std::vector<header_value>& headers)
{
    std::vector<std::string> out;
    for (const auto& h : headers) out.push_back(h.name);
    return out;
}

// ---- the derived tables agree with each other ----

void check_tables(const sf::model& m, const sf::expected_tables& t)
{
    // The message part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(sf::problems(m).empty()) << sf::problems(m).front();
    // The loops below index by variable, so a wrong size must end the check here.
    ASSERT_EQ(t.vcstnp.size(), static_cast<std::size_t>(t.nvar));
    // Starting positions are running sums: with counts 2, 0, 1 and a first start of 1 they are 1,
    // 3, 3. A variable without arguments shares its start with the next one.
    for (std::int32_t v = 0; v + 1 < t.nvar; ++v) EXPECT_EQ(t.vcstnp[v + 1], t.vcstnp[v] + t.vcnind[v]);
    EXPECT_EQ(std::accumulate(t.vcnind.begin(), t.vcnind.end(), 0), t.nvarstn);
    EXPECT_EQ(std::accumulate(t.vectle.begin(), t.vectle.end(), 0), t.ncol);
    EXPECT_EQ(static_cast<std::int32_t>(t.linear.size()), t.ncol);
    for (std::int32_t s = 0; s < t.numst; ++s)
        if (t.stelst[s] == 'k' && t.ssz[s] >= 1) {
            // The last element of a known set must still lie in the element table: a set that
            // starts at 5 with 2 elements ends at 5 + 2 - 1 = 6. Empty sets have no last element
            // and are passed over.
            EXPECT_LE(t.elad[s] + t.ssz[s] - 1, t.sizestel);
        }
    // A variable of no components (a set of size 0) has no list entries either.
    std::int32_t partial_room = 0;
    // Allows n - 1 list entries for a variable of n components. Components of 4, 1 and 0 give room
    // for 3, and max keeps the 0 from taking one away.
    for (const std::int32_t n : t.vectle) partial_room += std::max(n - 1, 0);
    for (const sf::component_list* l : {&t.orex, &t.ornd, &t.shck, &t.cmnd, &t.inex, &t.innd}) {
        EXPECT_LE(l->totlis, partial_room);
        EXPECT_EQ(static_cast<std::int32_t>(l->list.size()), l->totlis);
    }
    // The counts must add up to the number of shocks, and likewise for the cumulatively retained
    // components and tcre.
    EXPECT_EQ(std::accumulate(t.shck.numcom.begin(), t.shck.numcom.end(), 0), t.tshock);
    EXPECT_EQ(std::accumulate(t.cmnd.numcom.begin(), t.cmnd.numcom.end(), 0), t.tcre);
    // Every component is exogenous or endogenous, never both.
    const sf::component_list& x = t.orex;
    for (std::int32_t v = 0; v < t.nvar; ++v) EXPECT_EQ(x.numcom[v] + t.ornd.numcom[v], t.vectle[v]);
}

// ---- the cases ----

struct variant {
    std::string name;
    sf::options options;
};

std::vector<variant> variants()
{
    sf::options ha;
    // Several result columns per header and no ELAD, so the grouping in add_subtotals_ha and
    // add_individual is exercised.
    sf::options ha_packed = ha;
    ha_packed.nsub1 = 3;
    ha_packed.nper = 3;
    ha_packed.elad = false;
    sf::options b4;
    b4.form = "4b";
    // Leaves out what the "4b" form can do without: E-headers replace STEL, ELAD and XXWT are
    // missing, and arrays are cut into records of two items.
    sf::options b4_bare = b4;
    b4_bare.stel = false;
    b4_bare.elad = false;
    b4_bare.xxwt = false;
    b4_bare.items_per_record = 2;
    // Block descriptions without the four leading blanks, and one item per record.
    sf::options b4_old = b4;
    b4_old.description_prefix = false;
    b4_old.items_per_record = 1;
    return {{"ha", ha}, {"ha_packed", ha_packed}, {"4b", b4}, {"4b_bare", b4_bare}, {"4b_old", b4_old}};
}

std::vector<std::pair<std::string, sf::model>> models()
{
    std::vector<std::pair<std::string, sf::model>> out;
    for (const auto& name : sf::model_names()) out.emplace_back(name, sf::named_model(name));
    // The range must include seed 9, which supplies the individual columns with none kept; a test
    // at the end holds that seed to it.
    for (std::uint32_t seed = 1; seed <= 25; ++seed) out.emplace_back("seed" + std::to_string(seed), sf::random_model(seed));
    return out;
}

TEST_F(SolutionFixture, EveryModelInEveryVariantReadsBackAsDerived)
{
    for (const auto& [model_name, m] : models()) {
        for (const variant& v : variants()) {
            SCOPED_TRACE(model_name + " " + v.name);
            // The same options go to expect, write_solution and all_headers; with different ones
            // the expected headers would not be those of the file.
            const sf::expected_tables t = sf::expect(m, v.options);
            check_tables(m, t);
            const auto path = dir_ / (model_name + "_" + v.name + ".sl4");
            sf::write_solution(m, v.options, path);
            const std::vector<header_value> headers = all_headers(m, v.options);
            // Compares the order as well as the presence of headers, which the lookups by name
            // further down cannot show.
            EXPECT_EQ(names_on_file(path), names_of(headers));
            const std::int32_t unit = open_old(path);
            ftext form(2);
            // The form must be recognised in the "4b_bare" variant too, where no XXWT header
            // states it.
            zqflwt("rd", unit, form, errmes);
            EXPECT_EQ(form.full(), v.options.form);
            for (const header_value& h : headers) {
                if (v.options.form == "ha")
                    check_ha_header(unit, h);
                else
                    check_4b_header(unit, h);
            }
            // This test opens five files per model, at least 125 for the seeds alone, so each unit
            // is given back before the next file.
            close(unit);
        }
    }
}

TEST_F(SolutionFixture, StoredTextLinesAreAsLongAsTheLongest)
{
    const sf::model m = sf::named_model("subsets");
    // The expected records below are spelled out for these three lines, so a change to the named
    // model should show here first.
    ASSERT_EQ(m.ncvr, (std::vector<std::string>{"abc", "", "de"}));
    sf::options o;
    o.form = "4b";
    const auto path = dir_ / "text.sl4";
    sf::write_solution(m, o, path);
    const std::vector<std::string> records = sf::records_of(sf::read_all(path));
    const auto at = std::find(records.begin(), records.end(), "NCVR");
    // at[0] is the name and at[1] to at[4] are read below, so five records must be there.
    ASSERT_LE(at + 5, records.end());
    // Three lines, the longest of 3 characters.
    EXPECT_EQ(at[1], i32s({3, 3}));
    EXPECT_EQ(at[2], "    abc");
    // The empty line still takes a full record: 4 blanks in front and 3 of padding.
    EXPECT_EQ(at[3], "       ");
    EXPECT_EQ(at[4], "    de ");
}

TEST_F(SolutionFixture, SetsThreeAndFiveInPerSetHeaders)
{
    const sf::model m = sf::named_model("sets35");
    sf::options o;
    o.form = "4b";
    o.stel = false;
    o.elad = false;
    const sf::expected_tables t = sf::expect(m, o);
    // The addresses are derived although the file has no ELAD: set 3 starts at 1 and set 5 at 5,
    // and sets without names keep 0. eladfound tells the two situations apart.
    EXPECT_EQ(t.elad, (std::vector<std::int32_t>{0, 0, 1, 0, 5}));
    EXPECT_EQ(t.sizestel, 6);
    EXPECT_EQ(t.numstel, 6);
    EXPECT_FALSE(t.eladfound);
    const auto path = dir_ / "sets35.sl4";
    sf::write_solution(m, o, path);
    const std::vector<std::string> names = names_on_file(path);
    EXPECT_EQ(std::count(names.begin(), names.end(), "E003"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "E005"), 1);
    // ELST starts with E as well and is left out of the count. ELAD would be counted, which is why
    // this relies on o.elad being false.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'E' && n != "ELST"; }), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "STEL"), 0);
}

TEST_F(SolutionFixture, OptionsLeaveOutAndReplaceHeaders)
{
    const sf::model m = sf::named_model("tiny");
    for (const std::string form : {"ha", "4b"}) {
        SCOPED_TRACE(form);
        sf::options o;
        o.form = form;
        o.omit = {"VCST", "LVOK"};
        // The text takes the place of the whole header, name included, so VARS is no longer among
        // the names.
        o.replace["VARS"] = "garbage";
        const auto path = dir_ / ("tiny_" + form + ".sl4");
        sf::write_solution(m, o, path);
        const std::vector<std::string> names = names_on_file(path);
        EXPECT_EQ(std::count(names.begin(), names.end(), "VCST"), 0);
        EXPECT_EQ(std::count(names.begin(), names.end(), "VARS"), 0);
        const std::string bytes = sf::read_all(path);
        EXPECT_NE(bytes.find("garbage"), std::string::npos);
        // The garbage stands where VARS stood: right after VDSC's records.
        const sf::expected_tables t = sf::expect(m, o);
        // The options touch variable headers and LVOK, and the set tables still count as
        // available.
        EXPECT_TRUE(t.stav);
    }
    sf::options e;
    // Without ELST the element tables count as unavailable, and without SSMP the subset tables;
    // the matching sizes must then be 0 and not those of the model.
    e.omit = {"ELST", "SSMP"};
    const sf::expected_tables t = sf::expect(m, e);
    EXPECT_FALSE(t.stelav);
    EXPECT_EQ(t.numstel, 0);
    EXPECT_FALSE(t.ssinav);
    EXPECT_EQ(t.numss, 0);
}

TEST_F(SolutionFixture, ASetPastNineHundredAndNinetyNineHasNoEHeader)
{
    sf::model m;
    // Sets 1 to 999 have status 'u' and need no E-header. Set 1000 alone has a named element, and
    // its number does not fit the three digits after the E.
    for (int s = 1; s <= 1000; ++s) m.sets.push_back({"S" + std::to_string(s), 1, "", s == 1000 ? 'k' : 'u', 'n', s == 1000 ? std::vector<std::string>{"e"} : std::vector<std::string>{}});
    sf::options o;
    o.form = "4b";
    o.stel = false;
    EXPECT_THROW(sf::write_solution(m, o, dir_ / "big.sl4"), std::invalid_argument);
}

// The expected columns of rdssl4 for the kinds of results a file holds.
TEST_F(SolutionFixture, ExpectedColumnsFollowTheKeptLists)
{
    const sf::model sim = sf::named_model("sim");
    sf::column_choice totals;
    for (const std::string form : {"ha", "4b"}) {
        sf::options o;
        o.form = form;
        const sf::expected_columns e = sf::expect_columns(sim, o, totals);
        const auto tcre = sim.cums.size();
        // Three columns of tcre values, one after the other: the two subtotals first, then the
        // cumulative results, which therefore start at 2 * tcre.
        ASSERT_EQ(e.allsol.size(), 3 * tcre);
        EXPECT_TRUE(std::equal(sim.subtotals[0].values.begin(), sim.subtotals[0].values.end(), e.allsol.begin()));
        EXPECT_TRUE(std::equal(sim.cums.begin(), sim.cums.end(), e.allsol.begin() + 2 * static_cast<long>(tcre)));
        EXPECT_EQ(e.nsubtoread, 2);
        // One entry per component and subtotal, over all ncol components and not just the retained
        // ones.
        EXPECT_EQ(e.sbtset.size(), 2 * static_cast<std::size_t>(sf::expect(sim, o).ncol));
        EXPECT_EQ(e.sbtdes[1], sf::fixed("Tax on services", 77));
    }
    // Keeping one cumulatively retained component of the first variable keeps
    // one value per column.
    sf::column_choice one = totals;
    // One empty list per variable, so nothing is kept until a component is put in.
    one.kept_cmnd = sf::members(sim.variables.size());
    // The second retained component of the first variable. Values are stored in the order of the
    // retained components, so it is at index 1 of each column, as the expected values show.
    one.kept_cmnd[0] = {sim.cmnd[0][1]};
    const sf::expected_columns e = sf::expect_columns(sim, sf::options{}, one);
    EXPECT_EQ(e.tcndke, 1);
    EXPECT_EQ(e.allsol, (std::vector<float>{sim.subtotals[0].values[1], sim.subtotals[1].values[1], sim.cums[1]}));

    const sf::model lev = sf::named_model("levels");
    sf::column_choice levels;
    levels.getlev = true;
    const sf::expected_columns l = sf::expect_columns(lev, sf::options{}, levels);
    const auto tcre = lev.cums.size();
    // With getlev set there are four columns, and the third must be the second less the first.
    ASSERT_EQ(l.allsol.size(), 4 * tcre);
    for (std::size_t k = 0; k < tcre; ++k) EXPECT_EQ(l.allsol[2 * tcre + k], l.allsol[tcre + k] - l.allsol[k]);
    // Variable x has no levels: its retained components are undefined.
    EXPECT_EQ(lev.cmnd[1].size(), 0u);
}

TEST(SolutionFixturePercent, ChangesOfThePart)
{
    struct change_case {
        float pre, post, expected;
    };
    // 2 to 3 is 100 * 1 / 2 = 50, and -4 to -2 is 100 * 2 / -4 = -50. Where the base is 0 or the
    // result is too large, 1.0E10 stands in: 1.0E-35 to 1 would be about 1.0E37, and 1 to 1.0E37
    // would be 1.0E39, beyond a float. 0 to 0 counts as no change.
    for (const change_case& c : std::vector<change_case>{{0, 0, 0},
                                                        {0, 5, 1.0E10f},
                                                        {2, 3, 50},
                                                        {1.0E-35f, 1, 1.0E10f},
                                                        {-4, -2, -50},
                                                        {1, 1.0E37f, 1.0E10f}})
        EXPECT_EQ(sf::percent_change(c.pre, c.post), c.expected) << c.pre << " " << c.post;
}

TEST(SolutionFixtureModels, SeededModelsRepeatAndDiffer)
{
    const sf::model a = sf::random_model(5);
    const sf::model b = sf::random_model(5);
    const sf::model c = sf::random_model(6);
    EXPECT_EQ(sf::expect(a, {}).var, sf::expect(b, {}).var);
    EXPECT_EQ(a.cums, b.cums);
    // Two seeds may agree in one of the two, so a difference in either is enough.
    EXPECT_TRUE(sf::expect(a, {}).var != sf::expect(c, {}).var || a.cums != c.cums);
    EXPECT_THROW(sf::named_model("nosuch"), std::invalid_argument);
}

// Seed 9 is the seeded model with individual columns of which none is kept:
// its INC2 has two rows and no columns (the variant test writes and reads it).
TEST(SolutionFixtureModels, SeedNineHasIndividualColumnsButNoneKept)
{
    const sf::model m = sf::random_model(9);
    // The second letter of cina says that there are individual columns, while nind counts the kept
    // ones; the case needs both facts at once. If random_model changes and seed 9 no longer gives
    // this, the failure here tells that the variant test has lost its 2 by 0 array.
    EXPECT_EQ(m.cina[1], 'y');
    EXPECT_EQ(sf::expect(m, {}).nind, 0);
}

}  // namespace
