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
// Exit code 0 when written, 1 when the file cannot be written as asked, 2 for
// a bad command line.
#include <exception>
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
              << "       [--replace HEADER=FILE]... OUT.sl4\n"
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
    } catch (const std::exception& e) {
        std::cerr << "make_solution: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
