/*
 * Two ways to the same header records: read_headers takes them from a file through the
 * header-array library, and expected_variables works them out from a fixture model, so that a test
 * can compare the two with ==. Reading opens one fixed unit, indexes it, turns each key into a
 * record, then drops the index and closes the unit. Working out starts with chosen_columns, whose
 * result the caller passes on to expected_variables. Column, component and set numbers count from
 * 1, variable indexes from 0. Real values are held as bit patterns on both sides, so equality is
 * exact.
 */
#include "ravlin_sol.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "har/create_header_methods.h"
#include "har/har_files.h"
#include "har/har_install.h"
#include "modelgen/base_install.h"
#include "har/read_header_methods.h"
#include "platform/units.h"
#include "tools/harlist/har_friends.h"

namespace ravlin_sol {

namespace sf = solution_fixture;

std::uint32_t bits_of(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

namespace {

constexpr std::int32_t unit = 77;

using har_friends::first_string;
using har_friends::friend_by_role;

std::string trimmed(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// Needs the file open and indexed on unit, which read_headers sees to. A header without a DATA
// entry comes back with its name alone.
header read_one(const m_str::str& key)
{
    header out;
    header_index_types::header_index_ptr h;
    har_files::get_header_index(unit, key.view(), h, false);
    out.name = std::string(h->header_name.view());
    const auto data = h->hinfo_dict->get(m_str::str("DATA"));
    if (!data) return out;
    out.type = trimmed(data->onfile_dtype.full());
    for (const auto d : data->onfile_dim.value_or(data_container_types::shape{})) out.dims.push_back(d);
    out.long_name = trimmed(first_string(friend_by_role(*h, *data, "LongName")));
    out.coefficient = trimmed(first_string(friend_by_role(*h, *data, "SymName")));
    if (const auto structure = friend_by_role(*h, *data, "SetElStruc")) {
        // A flat list of pairs, set name then the key of that set's elements: entries 0 and 1 make
        // the first set, 2 and 3 the second. An odd last entry is ignored.
        const auto& pairs = structure->in_data.str_dat();
        for (std::size_t j = 0; j + 1 < pairs.size(); j += 2) {
            set_info s;
            s.name = trimmed(pairs[j].view());
            if (const auto link = h->hinfo_dict->get(pairs[j + 1]))
                for (const auto& e : link->in_data.str_dat()) s.elements.push_back(trimmed(e.view()));
            out.sets.push_back(s);
        }
    }
    // Has to come before the two loops, which read what it puts into the DATA entry. Strings keep
    // their blanks, unlike the names above.
    create_header_methods::store_data_from_file(unit, h, m_str::str("DATA"));
    for (const float v : data->in_data.r_dat()) out.bits.push_back(bits_of(v));
    for (const auto& s : data->in_data.str_dat()) out.strings.push_back(std::string(s.view()));
    return out;
}

}  // namespace

std::vector<header> read_headers(const std::filesystem::path& file)
{
    static const bool installed = [] {
        base_install::install();
        har_install::install();
        return true;
    }();
    (void)installed;
    platform::units::open_spec spec;
    spec.name = file.string();
    spec.status = platform::units::file_status::old;
    spec.access = platform::units::file_access::stream;
    spec.form = platform::units::file_form::unformatted;
    std::vector<header> out;
    // A file that cannot be opened gives the same empty list as a file without headers, so callers
    // have to check for emptiness.
    if (platform::units::open(unit, spec) != 0) return out;
    read_header_methods::create_har_file_index(unit);
    std::vector<m_str::str> keys;
    har_files::get_headers_on_file(unit, keys);
    for (const auto& key : keys) out.push_back(read_one(key));
    har_files::remove_har_file_index(unit);
    platform::units::close(unit);
    return out;
}

std::string describe(const header& h)
{
    std::ostringstream o;
    o << h.name << " " << h.type << " dims";
    for (auto d : h.dims) o << " " << d;
    o << " | " << h.long_name << " | " << h.coefficient << " |";
    for (const auto& s : h.sets) {
        o << " " << s.name << "(";
        for (const auto& e : s.elements) o << e << ",";
        o << ")";
    }
    o << " values";
    for (auto b : h.bits) {
        float f;
        std::memcpy(&f, &b, sizeof f);
        o << " " << f;
    }
    for (const auto& s : h.strings) o << " \"" << s << "\"";
    return o.str();
}

// The first letter of cina decides on totals and subtotals, a 'y' as second letter on individual
// columns. With "bn" and one subtotal, alltsbt gives subtotal 1 and the total, and without it the
// total alone; with "by" the subtotals come in either way. A positive subt overrides all this and
// gives that one column.
std::vector<column> chosen_columns(const sf::model& m, bool alltsbt, std::int32_t subt)
{
    const bool individual = m.cina.size() > 1 && m.cina[1] == 'y';
    const char first = m.cina.empty() ? 'n' : m.cina[0];
    const bool subtotals = first == 'b' || first == 's';
    const auto ns = subtotals ? static_cast<std::int32_t>(m.subtotals.size()) : 0;
    std::vector<column> out;
    if (subt > 0) return {{'s', subt}};
    const bool totals = first != 'n';
    if (individual) {
        std::int32_t j = 0;
        for (const auto& l : m.inex)
            for (std::size_t k = 0; k < l.size(); ++k) out.push_back({'i', ++j});
    }
    if (totals && (individual || alltsbt)) {
        for (std::int32_t s = 1; s <= ns; ++s) out.push_back({'s', s});
    }
    if (totals) out.push_back({'t', 0});
    return out;
}

namespace {

// Position of component c of variable v in the flat order of a list (all
// components of the variables before it that the list holds), or -1.
std::int64_t position(const sf::members& list, std::size_t v, std::int32_t c)
{
    // In the list {{}, {2, 5}, {1}}, component 5 of variable 1 is at 1 and component 1 of variable
    // 2 at 2.
    std::int64_t at = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        for (const std::int32_t comp : list[k]) {
            if (k == v && comp == c) return at;
            ++at;
        }
    }
    return -1;
}

bool member(const sf::members& list, std::size_t v, std::int32_t c) { return position(list, v, c) >= 0; }

// The INEX component of individual column j (1-based): variable and component.
std::pair<std::size_t, std::int32_t> inex_component(const sf::model& m, std::int32_t j)
{
    // A number past the last individual column gives component 0, which matches no component since
    // they count from 1.
    std::int32_t n = 0;
    for (std::size_t v = 0; v < m.inex.size(); ++v)
        for (const std::int32_t c : m.inex[v])
            if (++n == j) return {v, c};
    return {0, 0};
}

// The component must be in shck, which the callers test first: position gives -1 otherwise, and
// that is no valid index.
float shock_of(const sf::model& m, std::size_t v, std::int32_t c)
{
    return m.shocks[static_cast<std::size_t>(position(m.shck, v, c))];
}

std::vector<std::string> solutions_elements(const sf::model& m, const std::vector<column>& columns)
{
    std::vector<std::string> out;
    std::int32_t subtotals = 0;
    for (const column& col : columns) {
        if (col.kind == 'i') {
            const auto [v, c] = inex_component(m, col.number);
            const std::string number = std::to_string(c);
            std::string name = m.variables[v].name.substr(0, 15);
            name = trimmed(name);
            // Room is kept for the number within 12 characters: "consumption" with component 123
            // becomes "consumpti123".
            if (name.size() > 12 - number.size()) name.resize(12 - number.size());
            out.push_back(name + number);
        } else if (col.kind == 's') {
            // Counts the subtotal columns present, not the subtotal's own number: a single column
            // for subtotal 2 is named SubTot1.
            out.push_back("SubTot" + std::to_string(++subtotals));
        } else {
            out.push_back("Cumulative");
        }
    }
    return out;
}

}  // namespace

std::vector<expected_variable> expected_variables(const sf::model& m, const std::vector<column>& columns, bool pc,
                                                  bool homo)
{
    const sf::expected_tables t = sf::expect(m, sf::options{});
    const bool stav = t.stav && t.stelav && t.vcalav;
    const std::vector<std::int32_t> vectle = sf::vectles(m);
    const auto ncols = static_cast<std::int32_t>(columns.size());
    const bool no_cumulative = !m.cina.empty() && m.cina[0] == 's';
    std::vector<expected_variable> out;
    for (std::size_t v = 0; v < m.variables.size(); ++v) {
        const sf::variable_desc& var = m.variables[v];
        if (pc && var.change_type != 'p') continue;
        if (homo && (var.vpqt == 'u' || var.change_type != 'p')) continue;
        const std::int32_t n = vectle[v];
        // Stored column by column: with 4 components, component 3 of the second column is at 1 * 4
        // + 2 = 6. What no rule below fills stays undefined.
        std::vector<float> values(static_cast<std::size_t>(n) * static_cast<std::size_t>(ncols), sf::undefined_value);
        for (std::int32_t q = 0; q < ncols; ++q) {
            const column& col = columns[static_cast<std::size_t>(q)];
            for (std::int32_t c = 1; c <= n; ++c) {
                float& cell = values[static_cast<std::size_t>(q) * static_cast<std::size_t>(n) + static_cast<std::size_t>(c - 1)];
                const bool shocked = member(m.shck, v, c);
                // Later assignments win: zero for the exogenous component, then a stored result,
                // then the shock.
                if (member(m.orex, v, c)) cell = 0.0f;
                if (col.kind == 'i') {
                    const auto at = position(m.innd, v, c);
                    if (at >= 0) cell = m.individual[static_cast<std::size_t>(col.number - 1)][static_cast<std::size_t>(at)];
                    const auto [iv, ic] = inex_component(m, col.number);
                    // An individual column belongs to one component, so the shock of another one
                    // does not show up in it.
                    if (shocked && iv == v && ic == c) cell = shock_of(m, v, c);
                } else if (col.kind == 's') {
                    const auto at = position(m.cmnd, v, c);
                    const auto& s = m.subtotals[static_cast<std::size_t>(col.number - 1)];
                    if (at >= 0) cell = s.values[static_cast<std::size_t>(at)];
                    if (shocked && member(s.components, v, c)) cell = shock_of(m, v, c);
                } else {
                    const auto at = position(m.cmnd, v, c);
                    // With 's' the total column is still there, but holds only zeros, shocks and
                    // undefined values.
                    if (at >= 0 && !no_cumulative) cell = m.cums[static_cast<std::size_t>(at)];
                    if (shocked) cell = shock_of(m, v, c);
                }
            }
        }
        expected_variable e;
        e.undefined = static_cast<std::int32_t>(std::count(values.begin(), values.end(), sf::undefined_value));
        // A variable with no known value gets no header. The test on n keeps a variable without
        // components, whose count of zero would otherwise equal its size of zero.
        if (n >= 1 && e.undefined == static_cast<std::int32_t>(values.size())) continue;
        header& h = e.h;
        const std::string digits = std::to_string(v + 1);
        // Numbered by place in the model, so variables skipped above leave gaps: the seventh is
        // "0007" whatever came before it.
        h.name = v + 1 > 9999 ? "****" : std::string(4 - std::min<std::size_t>(4, digits.size()), '0') + digits;
        const std::string name = trimmed(var.name.substr(0, std::min<std::size_t>(15, var.name.size())));
        std::string lname = name + " #" + trimmed(var.label.substr(0, std::min<std::size_t>(80, var.label.size()))) + " #";
        // At most 70 characters: 67 of the text and the three of " ..".
        if (lname.size() > 70) lname = lname.substr(0, 67) + " ..";
        h.long_name = lname;
        for (float f : values) h.bits.push_back(bits_of(f));
        if (stav) {
            h.type = "RE";
            // At most 12 characters: a name of 13 keeps its first 10 and gets two dots.
            h.coefficient = name.size() <= 12 ? name : name.substr(0, 10) + "..";
            for (const std::int32_t a : var.args) {
                const sf::set_desc& s = m.sets[static_cast<std::size_t>(a - 1)];
                set_info info{s.name, {}};
                if (s.status == 'k') info.elements = s.elements;
                h.sets.push_back(info);
                h.dims.push_back(s.size);
            }
            if (ncols >= 2) {
                h.sets.push_back({"SOLUTIONS", solutions_elements(m, columns)});
                h.dims.push_back(ncols);
            }
        } else {
            h.type = "RL";
            h.dims = {n, ncols};
        }
        out.push_back(e);
    }
    return out;
}

}  // namespace ravlin_sol
