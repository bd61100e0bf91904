// make_solution NAME|--seed N --form ha|4b [options] OUT.sl4: writes a
// solution file of a named or a seeded random model through the fixture
// builder. Options:
//   --nsub1 N, --nper N        subtotals / individual columns per array ("ha")
//   --no-elad                  leave out ELAD
//   --e-headers                one E-header per set instead of STEL ("4b")
//   --no-xxwt                  no XXWT marker ("4b")
//   --items-per-record N       array elements per record ("4b")
//   --no-description-prefix    subtotal descriptions without the 4 blanks ("4b")
//   --omit HEADER              leave a header out (repeatable)
//   --replace HEADER=FILE      write the bytes of FILE instead of the header's records
//   --sheet-maps STEM          also write two spreadsheet mapping files of the model:
//                              STEM-blocks.map (every variable by name, with argument lines,
//                              joined names and component lines) and STEM-sets.map (the
//                              %set lines of the variables whose other sets have known elements)
// Exit code 0 when written, 1 when the file cannot be written as asked, 2 for
// a bad command line.
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "har/har_install.h"
#include "modelgen/base_install.h"
#include "tools/solution_fixture/solution_fixture.h"
#include "tools/solution_fixture/solution_fixture_write.h"

namespace {

namespace sf = solution_fixture;

int usage(const std::string& why)
{
    std::cerr << "make_solution: " << why << "\n"
              << "usage: make_solution NAME|--seed N --form ha|4b [--nsub1 N] [--nper N] [--no-elad] [--e-headers]\n"
              << "       [--no-xxwt] [--items-per-record N] [--no-description-prefix] [--omit HEADER]...\n"
              << "       [--replace HEADER=FILE]... [--sheet-maps STEM] OUT.sl4\n"
              << "models:";
    for (const auto& name : sf::model_names()) std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
}

bool number(const std::string& text, std::int64_t& out)
{
    if (text.empty() || text.size() > 10) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoll(text);
    return true;
}

struct command {
    std::string name;
    bool seeded = false;
    std::int64_t seed = 0;
    sf::options options;
    std::string out;
    std::string sheet_maps;
};

// Parses the words; an empty text when they make a command, else the reason.
std::string parse(const std::vector<std::string>& w, command& c)
{
    bool form_given = false;
    for (std::size_t k = 0; k < w.size(); ++k) {
        const std::string& a = w[k];
        const auto value = [&]() -> const std::string* { return k + 1 < w.size() ? &w[++k] : nullptr; };
        const auto count = [&](std::int32_t& into) {
            const std::string* v = value();
            std::int64_t n = 0;
            if (!v || !number(*v, n) || n > 1000000) return false;
            into = static_cast<std::int32_t>(n);
            return true;
        };
        if (a == "--seed") {
            const std::string* v = value();
            if (!v || !number(*v, c.seed) || c.seed > 4294967295LL) return "--seed needs a number";
            c.seeded = true;
        } else if (a == "--form") {
            const std::string* v = value();
            if (!v || (*v != "ha" && *v != "4b")) return "--form needs ha or 4b";
            c.options.form = *v;
            form_given = true;
        } else if (a == "--nsub1") {
            if (!count(c.options.nsub1)) return "--nsub1 needs a number";
        } else if (a == "--nper") {
            if (!count(c.options.nper)) return "--nper needs a number";
        } else if (a == "--items-per-record") {
            if (!count(c.options.items_per_record)) return "--items-per-record needs a number";
        } else if (a == "--no-elad") {
            c.options.elad = false;
        } else if (a == "--e-headers") {
            c.options.stel = false;
        } else if (a == "--no-xxwt") {
            c.options.xxwt = false;
        } else if (a == "--no-description-prefix") {
            c.options.description_prefix = false;
        } else if (a == "--omit") {
            const std::string* v = value();
            if (!v || v->size() != 4) return "--omit needs a header name of 4 characters";
            c.options.omit.push_back(*v);
        } else if (a == "--replace") {
            const std::string* v = value();
            if (!v || v->size() < 6 || (*v)[4] != '=') return "--replace needs HEADER=FILE";
            c.options.replace[v->substr(0, 4)] = sf::read_all(v->substr(5));
        } else if (a == "--sheet-maps") {
            const std::string* v = value();
            if (!v || v->empty()) return "--sheet-maps needs a file stem";
            c.sheet_maps = *v;
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option " + a;
        } else if (c.name.empty() && !c.seeded && k + 1 < w.size()) {
            c.name = a;
        } else if (c.out.empty()) {
            c.out = a;
        } else {
            return "unexpected word " + a;
        }
    }
    if (!form_given) return "--form is required";
    if (c.out.empty()) return "no output file";
    if (c.name.empty() == !c.seeded) return "give a model name or --seed, not both";
    return "";
}

// A set name as a mapping line names it, and an element quoted: false when
// the text cannot stand there (a quote, a comment mark or a control byte).
bool plain_text(const std::string& s)
{
    if (s.empty()) return false;
    for (const char c : s)
        if (c == '"' || c == '!' || static_cast<unsigned char>(c) < 32 || c == 127) return false;
    return true;
}

std::string trimmed(const std::string& s)
{
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

bool known(const sf::model& m, std::int32_t set)
{
    const sf::set_desc& s = m.sets[static_cast<std::size_t>(set - 1)];
    return s.status == 'k' && s.size > 0 && s.elements.size() == static_cast<std::size_t>(s.size);
}

std::string set_name(const sf::model& m, std::int32_t set) { return trimmed(m.sets[static_cast<std::size_t>(set - 1)].name); }

// The first subset of the set that the model declares, or the set itself.
std::int32_t subset_of(const sf::model& m, std::int32_t set)
{
    for (const sf::subset_desc& s : m.subsets)
        if (s.big == set && s.small != set) return s.small;
    return set;
}

// The lines of both mapping files: names alone, each variable with its
// argument sets (subsets where the model has them, the first argument an
// element on every other variable), neighbours with the same sets joined
// by ":", component lines under a variable; and the %set layout of each
// variable whose unmarked sets have known elements, one or two sets marked.
void write_sheet_maps(const sf::model& m, const std::string& stem)
{
    std::ofstream blocks(stem + "-blocks.map");
    std::ofstream sets(stem + "-sets.map");
    blocks << "! Spreadsheet blocks of the model\n";
    bool any_set_line = false;
    for (std::size_t v = 0; v < m.variables.size(); ++v) {
        const sf::variable_desc& var = m.variables[v];
        const std::string name = trimmed(var.name);
        if (!plain_text(name)) continue;
        blocks << name << "\n";
        if (v % 4 == 1 && sf::vectles(m)[v] >= 2) blocks << "  2, 1 ;\n";
        bool sound = true;
        for (const std::int32_t a : var.args) sound = sound && plain_text(set_name(m, a));
        if (!sound || var.args.empty()) continue;
        std::string line = name + "(";
        for (std::size_t i = 0; i < var.args.size(); ++i) {
            const std::int32_t a = var.args[i];
            if (i > 0) line += ",";
            const sf::set_desc& s = m.sets[static_cast<std::size_t>(a - 1)];
            if (i == 0 && v % 2 == 1 && known(m, a) && plain_text(s.elements.back())) line += "\"" + trimmed(s.elements.back()) + "\"";
            else line += set_name(m, subset_of(m, a));
        }
        blocks << line << ")\n";
        if (v + 1 < m.variables.size() && m.variables[v + 1].args == var.args && plain_text(trimmed(m.variables[v + 1].name)))
            blocks << name << " : " << trimmed(m.variables[v + 1].name) << "\n";
        for (const std::size_t marked : {std::size_t{1}, std::size_t{2}}) {
            if (marked > var.args.size()) break;
            bool others_known = true;
            for (std::size_t i = marked; i < var.args.size(); ++i) others_known = others_known && known(m, var.args[i]);
            if (!others_known) continue;
            std::string set_line = name + "(";
            for (std::size_t i = 0; i < var.args.size(); ++i) {
                if (i > 0) set_line += ", ";
                const std::int32_t a = var.args[i];
                set_line += i < marked ? "%" + set_name(m, i == 0 ? subset_of(m, a) : a) : set_name(m, a);
            }
            sets << set_line << ")\n";
            any_set_line = true;
        }
    }
    if (!any_set_line && !m.variables.empty()) sets << trimmed(m.variables[0].name) << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    base_install::install();
    har_install::install();
    try {
        command c;
        const std::string why = parse(std::vector<std::string>(argv + 1, argv + argc), c);
        if (!why.empty()) return usage(why);
        const sf::model m = c.seeded ? sf::random_model(static_cast<std::uint32_t>(c.seed)) : sf::named_model(c.name);
        sf::write_solution(m, c.options, c.out);
        if (!c.sheet_maps.empty()) write_sheet_maps(m, c.sheet_maps);
    } catch (const std::exception& e) {
        std::cerr << "make_solution: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
