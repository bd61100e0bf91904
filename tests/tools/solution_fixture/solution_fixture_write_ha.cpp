// The "ha" form: ordinary headers written through the library's header
// writers on a stream unit taken from the unit table, XXWT first.
#include "tools/solution_fixture/solution_fixture_write.h"

#include <array>
#include <stdexcept>

#include "files/zq_unit_table.h"
#include "har/create_header_methods.h"
#include "har/har_classic_common.h"
#include "har/har_classic_put.h"
#include "har/har_data_write.h"
#include "har/har_files.h"
#include "har/marker_headers.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"

namespace solution_fixture {

namespace {

namespace units = platform::units;
using platform::ftext;

// One open "ha" file on a unit of the unit table, its echo lines off.
class ha_file {
public:
    ha_file(const std::filesystem::path& path, const options& o) : o_(o)
    {
        // The unit number is taken from the table first, because opening the file and setting up
        // its index both need it.
        zqunit("new", unit_, errmes_);
        const units::open_spec spec{.name = path.string(),
                                    .status = units::file_status::replace,
                                    .access = units::file_access::stream,
                                    .form = units::file_form::unformatted};
        if (units::open(unit_, spec) != 0) {
            // The destructor does not run for an object whose constructor throws, so the unit must
            // be handed back here.
            zqunit("end", unit_, errmes_);
            throw std::runtime_error("cannot write " + path.string());
        }
        zqbas1_procedures::setzqishafile(unit_, true, errmes_);
        har_files::ensure_har_file_index(unit_);
        // The current echo setting is kept before echo is turned off, so that the destructor can
        // put it back. In the other order "off" would be what is restored.
        zqeha(echo_, errmes_);
        zqseha("off", errmes_);
        ftext form(2, "ha");
        // Done in the constructor so that no other header can get ahead of it. Unlike the headers
        // written by the methods below, it is not tested against the options.
        zqflwt("wr", unit_, form, errmes_);
    }
    ~ha_file()
    {
        // Undoes the constructor's steps: the index goes and the file is closed while the unit is
        // still reserved, and only then is the unit given back for others to take. It also runs
        // when a header writer throws, so the echo setting is restored in that case too.
        har_files::remove_har_file_index(unit_);
        units::close(unit_);
        zqbas1_procedures::setzqishafile(unit_, false, errmes_);
        zqunit("end", unit_, errmes_);
        zqseha(echo_.full(), errmes_);
    }
    // A copy would close the same unit and hand it back a second time.
    ha_file(const ha_file&) = delete;
    ha_file& operator=(const ha_file&) = delete;

    void strings(std::string_view header, const std::vector<std::string>& values, std::size_t len,
                 std::string_view lname)
    {
        if (!written(o_, header)) return;
        std::vector<ftext> arr;
        for (const auto& v : values) arr.emplace_back(len, v);
        // An empty list still passes one element of width len, so that there is an array to hand
        // over, while n stays 0 and says that none of it counts.
        if (arr.empty()) arr.emplace_back(len);
        const auto n = static_cast<std::int32_t>(values.size());
        putcv(unit_, header, arr, static_cast<std::int32_t>(arr.size()), 1, n, static_cast<std::int32_t>(len), lname,
              errmes_);
    }
    void letters(std::string_view header, const std::string& values, std::string_view lname)
    {
        std::vector<std::string> each;
        // One string for each character, so "kd" goes on file as two elements of length 1. The
        // test against the options is left to strings().
        for (const char c : values) each.emplace_back(1, c);
        strings(header, each, 1, lname);
    }
    void integers(std::string_view header, const std::vector<std::int32_t>& values, std::int32_t rows,
                  std::int32_t cols, std::string_view lname)
    {
        std::vector<std::int32_t> arr = values;
        // Makes the array fit its shape: missing values become 0 and surplus ones are cut off. At
        // least one element is kept even for a header without rows or columns, whose shape is
        // still passed on as given.
        arr.resize(static_cast<std::size_t>(std::max(rows * cols, 1)), 0);
        matrix(header, 'i', data_container_types::data_array::int4(arr), rows, cols, lname);
    }
    void column(std::string_view header, const std::vector<std::int32_t>& values, std::string_view lname)
    {
        integers(header, values, static_cast<std::int32_t>(values.size()), 1, lname);
    }
    void reals(std::string_view header, const std::vector<float>& values, std::int32_t rows, std::int32_t cols,
               std::string_view lname)
    {
        std::vector<float> arr = values;
        // Same fitting as in integers(), with a copy so that the caller's values stay as they are.
        arr.resize(static_cast<std::size_t>(std::max(rows * cols, 1)), 0.0f);
        matrix(header, 'r', data_container_types::data_array::real4(arr), rows, cols, lname);
    }

private:
    // A 2-dimensional header (2I or 2R, also of no rows or columns) built in
    // the unit's index and written; it lets go of the caller's array once on file.
    void matrix(std::string_view header, char type, const data_container_types::data_array& array, std::int32_t rows,
                std::int32_t cols, std::string_view lname)
    {
        // Tested before anything is entered in the unit's index, so a header that is left out
        // leaves no trace there.
        if (!written(o_, header)) return;
        data_container_types::set_data_args args;
        args.array = array;
        args.data_dim = {rows, cols};
        create_header_methods::set_header_data_obj(unit_, header, type, std::nullopt, args);
        m_str::str sub;
        create_header_methods::set_header_lname_via_hname(unit_, header, lname, sub);
        create_header_methods::add_header_friend(unit_, header, m_str::str("DATA"), sub);
        har_data_write::write_header_to_file(unit_, header);
        // The array is a local of integers() or reals() and ends when they return. It must be
        // released before that, but only after the write above has used it.
        har_classic::release_caller_array(unit_, header);
    }

    const options& o_;
    std::int32_t unit_ = 0;
    ftext errmes_{80};
    ftext echo_{5};
};

void write_stamps(ha_file& f, const model& m)
{
    if (!m.creation.empty()) {
        f.strings("XXCR", {m.creation[0], m.creation[1]}, 70, "CREATION INFORMATION");
        f.strings("XXCD", {m.creation[2]}, 70, "CREATION INFORMATION");
    }
    if (!m.stamp.empty()) f.strings("XXTT", {m.stamp}, 40, "Time and date of the simulation");
}

void write_description(ha_file& f, const model& m, const expected_tables& t)
{
    // The header holds texts of one width, so the version goes in as digits here, where the other
    // form stores a binary word.
    f.strings("MODL", {m.model_name, std::to_string(m.model_version), m.model_id}, 60, "Model name, version, identifier");
    f.strings("VDSC", m.description, 79, "Verbal description of the simulation");
    f.strings("VARS", t.var, 15, "Variable names");
    f.column("VNCP", t.vectle, "Components per variable");
    f.column("VCNA", t.vcnind, "Arguments per variable");
    f.column("VCAR", t.vcstn, "Argument sets of the variables");
    f.strings("VCLB", t.vclb, 80, "Variable labels");
    f.letters("VCST", t.vcstat, "Closure status");
    f.letters("VCTP", t.vctp, "Change types");
    f.letters("VPQT", t.vpqt, "Variable codes");
    f.strings("STNM", t.stnam, 12, "Set names");
    // The trailing blank brings the name up to the four characters of a header name.
    f.column("SSZ ", t.ssz, "Set sizes");
    f.strings("STLB", t.stlb, 80, "Set labels");
    f.letters("ELST", t.stelst, "Element status");
}

void write_sets(ha_file& f, const options& o, const expected_tables& t)
{
    if (o.elad) f.column("ELAD", t.elad, "First element positions");
    // Written without a look at o.stel: that choice between one header and one per set is made
    // only in the 4b form.
    f.strings("STEL", t.stel, 12, "Element names");
    f.letters("STTP", t.sttp, "Set types");
    f.column("SSLS", t.ssltsn, "Subset: smaller sets");
    f.column("SSBS", t.ssbgsn, "Subset: bigger sets");
    f.column("SSIO", t.ssios, "Subset: offsets");
    f.column("SSMS", t.ssmpst, "Subset: map starts");
    f.column("SSMP", t.ssmp, "Subset maps");
}

void write_list(ha_file& f, std::string_view header, const component_list& l)
{
    f.column(header, l.numcom, "Component counts");
    // The second header takes the first three letters and an L: OREX gives OREL, and SHCK gives
    // SHCL.
    f.column(std::string(header.substr(0, 3)) + "L", l.list, "Component list");
}

void write_lists(ha_file& f, const model& m, const expected_tables& t)
{
    write_list(f, "OREX", t.orex);
    write_list(f, "ORND", t.ornd);
    write_list(f, "SHCK", t.shck);
    // Here the shocks have a header of their own, so they can be kept or left out independently of
    // SHCK.
    f.reals("SHOC", m.shocks, static_cast<std::int32_t>(m.shocks.size()), 1, "Shocks");
    write_list(f, "CMND", t.cmnd);
    write_list(f, "INEX", t.inex);
    write_list(f, "INND", t.innd);
    f.reals("UVAL", {m.uvalue}, 1, 1, "Value of U");
    f.letters("CINA", m.cina, "Cumulative and individual results");
}

void write_subtotals(ha_file& f, const model& m, const options& o, const expected_tables& t)
{
    const std::vector<subtotal_desc> blocks = stls_blocks(m);
    const auto n = static_cast<std::int32_t>(blocks.size());
    // The test sits here, so write_results can call this function without a condition.
    if (!has_stls(m)) return;
    f.column("STLS", {n, t.tcre}, "Subtotals, cumulatively retained");
    // The loop below steps by this number, so a value of 0 or less in the options is raised to 1;
    // otherwise the loop would not move on.
    const std::int32_t nsub1 = std::max(o.nsub1, 1);
    f.integers("NS1A", {nsub1}, 1, 1, "Subtotals per array");
    std::vector<std::int32_t> lengths;
    std::vector<std::string> descriptions;
    for (const auto& b : blocks) {
        // One length per subtotal. Since the lists are joined end to end further down, these
        // lengths tell where one stops and the next starts.
        lengths.push_back(to_component_list(m, b.components).totlis);
        descriptions.push_back(b.description);
    }
    // A single subtotal owns the whole list, so its length is not written apart.
    if (n > 1) f.column("STNL", lengths, "Subtotal list lengths");
    // Subtotals are written in groups of nsub1, h numbering the groups from 1. Five subtotals at 2
    // per group give first = 0, 2, 4 and counts 2, 2, 1, with headers 001C, 001L and 001S, and so
    // on up to 003S.
    for (std::int32_t first = 0, h = 1; first < n; first += nsub1, ++h) {
        const std::int32_t count = std::min(nsub1, n - first);
        std::vector<std::int32_t> counts, lists;
        std::vector<float> values;
        for (std::int32_t k = first; k < first + count; ++k) {
            const component_list l = to_component_list(m, blocks[static_cast<std::size_t>(k)].components);
            // Each subtotal adds its counts as one further column, which gives the nvar by count
            // shape named when the header is written.
            counts.insert(counts.end(), l.numcom.begin(), l.numcom.end());
            lists.insert(lists.end(), l.list.begin(), l.list.end());
            std::vector<float> v = blocks[static_cast<std::size_t>(k)].values;
            // Brings each subtotal to exactly tcre values. A shorter one would shift the columns
            // after it in the joined array.
            v.resize(static_cast<std::size_t>(t.tcre), 0.0f);
            values.insert(values.end(), v.begin(), v.end());
        }
        const std::string hhh = three_digits(h);
        f.integers(hhh + "C", counts, t.nvar, count, "Subtotal counts");
        // The lists differ in length from one subtotal to the next, so they go out as one long
        // column and not as a matrix.
        f.column(hhh + "L", lists, "Subtotal lists");
        f.reals(hhh + "S", values, t.tcre, count, "Subtotal values");
    }
    f.strings("STDS", descriptions, 77, "Subtotal descriptions");
}

void write_individual(ha_file& f, const model& m, const options& o, const expected_tables& t)
{
    // At least 1 for the same reason as nsub1: it is the step of the loop over the arrays.
    const std::int32_t nper = std::max(o.nper, 1);
    f.column("INC1", {t.nind, nper, t.tire}, "Individual columns: number, per array, rows");
    std::vector<std::int32_t> where;
    const std::vector<std::int32_t> vectle = t.vectle;
    for (std::size_t v = 0; v < m.variables.size(); ++v) {
        const std::vector<std::int32_t> comps = v < m.inex.size() ? m.inex[v] : std::vector<std::int32_t>{};
        // Two numbers per column, variable first and counted from 1: component 5 of the third
        // variable adds 3, 5. The order is that of m.inex, and the columns of m.individual must
        // follow it.
        for (const std::int32_t c : comps) where.insert(where.end(), {static_cast<std::int32_t>(v) + 1, c});
    }
    f.integers("INC2", where, 2, t.nind, "Individual columns: variable and component");
    // Seven columns at 3 per array give 001I with columns 0 to 2, 002I with 3 to 5 and 003I with
    // column 6 alone.
    for (std::int32_t first = 0, h = 1; first < t.nind; first += nper, ++h) {
        const std::int32_t count = std::min(nper, t.nind - first);
        std::vector<float> values;
        for (std::int32_t s = first; s < first + count; ++s) {
            std::vector<float> col = static_cast<std::size_t>(s) < m.individual.size()
                                         ? m.individual[static_cast<std::size_t>(s)]
                                         : std::vector<float>{};
            // A column that the model lacks or holds only in part is filled up with zeros to tire
            // rows, so those after it keep their place in the matrix.
            col.resize(static_cast<std::size_t>(t.tire), 0.0f);
            values.insert(values.end(), col.begin(), col.end());
        }
        f.reals(three_digits(h) + "I", values, t.tire, count, "Individual columns");
    }
}

void write_results(ha_file& f, const model& m, const options& o, const expected_tables& t)
{
    const char first = m.cina.empty() ? ' ' : m.cina[0];
    if (first == 'y' || first == 'b')
        f.reals("CUMS", m.cums, static_cast<std::int32_t>(m.cums.size()), 1, "Cumulative totals");
    write_subtotals(f, m, o, t);
    if (m.cina.size() > 1 && m.cina[1] == 'y') write_individual(f, m, o, t);
    if (m.levels) {
        f.letters("LVOK", t.vclvc1, "Levels results on file");
        if (m.lv61) f.letters("LV61", "y", "Levels held apart");
        f.reals("LEVB", m.pre, static_cast<std::int32_t>(m.pre.size()), 1, "Pre-simulation levels");
        f.reals("LEVA", m.post, static_cast<std::int32_t>(m.post.size()), 1, "Post-simulation levels");
    }
    // The lines form one array whose element length is the longest trimmed line, so no separate
    // size record is needed as in the other form.
    if (!m.ncvr.empty()) f.strings("NCVR", m.ncvr, stored_line_length(m.ncvr), "[Written by ZQDT4B]");
}

}  // namespace

void write_ha(const model& m, const options& o, const std::filesystem::path& path)
{
    const expected_tables t = expect(m, o);
    // Opened after the tables are worked out, as it replaces an existing file. The destructor
    // closes it when this function returns, which has to happen before write_solution reads the
    // file back for replacements.
    ha_file f(path, o);
    write_stamps(f, m);
    write_description(f, m, t);
    write_sets(f, o, t);
    write_lists(f, m, t);
    write_results(f, m, o, t);
}

}  // namespace solution_fixture
