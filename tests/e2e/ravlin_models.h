// Fixture models of the conversion tests beside the builder's named ones:
// each a small description with the shape that a case needs, its results
// drawn by the builder.
#pragma once

#include <string>

#include "tools/solution_fixture/solution_fixture.h"

namespace ravlin_models {

namespace sf = solution_fixture;

// Every component of each variable endogenous and cumulatively retained,
// except those the exogenous list names; the exogenous ones all shocked.
inline void close_all(sf::model& m, const sf::members& exogenous)
{
    const auto vectle = sf::vectles(m);
    m.orex = exogenous;
    m.orex.resize(vectle.size());
    m.shck = m.orex;
    m.ornd.assign(vectle.size(), {});
    for (std::size_t v = 0; v < vectle.size(); ++v)
        for (std::int32_t c = 1; c <= vectle[v]; ++c)
            if (std::find(m.orex[v].begin(), m.orex[v].end(), c) == m.orex[v].end()) m.ornd[v].push_back(c);
    m.cmnd = m.ornd;
}

// The writing options of a storage form: "4b" files spread their arrays
// over several records and carry no storage-form marker.
inline sf::options storage_form(const std::string& storage)
{
    sf::options o;
    o.form = storage;
    if (storage == "4b") {
        o.items_per_record = 3;
        o.xxwt = false;
    }
    return o;
}

inline sf::set_desc known(std::string name, std::vector<std::string> elements)
{
    const auto n = static_cast<std::int32_t>(elements.size());
    return {std::move(name), n, "Set " + name, 'k', 'n', std::move(elements)};
}

// The tiny model with individual columns: both components of its second
// variable retained individually, every endogenous component individually
// retained.
inline sf::model individual()
{
    sf::model m = sf::named_model("tiny");
    // A name of 15 characters: cut before the component number in the
    // solutions set, to 10 characters and ".." as the coefficient name.
    m.variables[1].name = "quantity_demand";
    m.cina = "yy";
    m.inex = {{}, {1, 2}, {}};
    m.innd = m.cmnd;
    sf::fill_results(m, 5);
    return m;
}

// The bundled model with subtotals but no cumulative totals.
inline sf::model subtotals_only()
{
    sf::model m = sf::named_model("sim");
    m.cina = "sn";
    sf::fill_results(m, 9);
    return m;
}

// A variable over seven sets, a scalar, a set without element names, and a
// variable with no components, over a set of size 0.
inline sf::model shapes()
{
    sf::model m;
    m.sets = {known("A", {"a1", "a2"}), known("B", {"b1"}), {"N", 2, "No names", 'u', 'n', {}},
              {"EMPTY", 0, "Empty", 'u', 'n', {}}};
    m.variables = {{"seven", {1, 2, 1, 3, 2, 1, 2}, "Seven arguments", 'n', 'p', 'p', 'n'},
                   {"sc", {}, "A scalar", 'n', 'c', 'p', 'n'},
                   {"an", {1, 3}, "Over A and N", 'n', 'p', 'p', 'n'},
                   {"ae", {1, 4}, "Over A and EMPTY", 'n', 'p', 'p', 'n'}};
    close_all(m, {{1}, {}, {2, 3}, {}});
    m.cina = "yn";
    sf::fill_results(m, 3);
    return m;
}

// Names: seven variables, the seventh with a 13-character name; labels that
// make long names of exactly 70 and of 71 characters; a variable of which no
// component is known (all endogenous, none retained).
inline sf::model names()
{
    sf::model m;
    m.sets = {known("S", {"s1", "s2"})};
    const std::string label70(70 - std::string("v70 #").size() - 2, 'L');
    const std::string label71(71 - std::string("v71 #").size() - 2, 'L');
    m.variables = {{"v1", {1}, "One", 'n', 'p', 'p', 'n'},   {"v70", {1}, label70, 'n', 'p', 'p', 'n'},
                   {"v71", {1}, label71, 'n', 'p', 'p', 'n'}, {"gone", {1}, "Not held", 'n', 'p', 'p', 'n'},
                   {"v5", {}, "Five", 'n', 'c', 'p', 'n'},    {"v6", {1}, "Six", 'n', 'c', 'p', 'n'},
                   {"thirteen_char", {1}, "Thirteen", 'n', 'p', 'p', 'n'}};
    close_all(m, {{1}});
    m.cmnd[3].clear();  // "gone": no component held
    m.cmnd[5] = {2};    // "v6": its first component not held
    m.cina = "yn";
    sf::fill_results(m, 13);
    return m;
}

// Two variables over a set of size 0 beside one of four components, three
// of them shocked and in the one subtotal: the exogenous, shocked and
// subtotal lists of that variable hold three entries, more than the
// model's components less its variables.
inline sf::model without_components()
{
    sf::model m;
    m.sets = {known("COM", {"c1", "c2", "c3", "c4"}), {"EMPTY", 0, "Empty", 'u', 'n', {}}};
    m.variables = {{"none1", {2}, "Over EMPTY", 'n', 'p', 'p', 'n'},
                   {"x", {1}, "Over COM", 'm', 'p', 'p', 'n'},
                   {"none2", {2}, "Over EMPTY too", 'n', 'c', 'p', 'n'}};
    close_all(m, {{}, {1, 2, 3}, {}});
    m.cina = "bn";
    m.subtotals = {{"The three shocks", {}, {}}};
    sf::fill_results(m, 21);
    return m;
}

// n scalar variables, each endogenous and retained.
inline sf::model many(std::int32_t n)
{
    sf::model m;
    m.sets = {known("S", {"s1"})};
    for (std::int32_t k = 1; k <= n; ++k) m.variables.push_back({"v" + std::to_string(k), {}, "Scalar", 'n', 'p', 'p', 'n'});
    close_all(m, {});
    m.cina = "yn";
    sf::fill_results(m, 17);
    return m;
}

// The writing options of a storage form, "ha" or "4b".
inline sf::options in_form(const std::string& storage)
{
    sf::options o;
    o.form = storage;
    return o;
}

}  // namespace ravlin_models
