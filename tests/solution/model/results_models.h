// Models and writing options shared by the tests of the results readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/solution_fixture/solution_fixture.h"

namespace results_models {

namespace sf = solution_fixture;

inline sf::options form(const std::string& f, std::int32_t nsub1 = 1, std::int32_t nper = 1)
{
    sf::options o;
    o.form = f;
    o.nsub1 = nsub1;
    o.nper = nper;
    return o;
}

// sim with 7 individual columns and individually retained endogenous
// components of four variables.
inline sf::model individual7()
{
    sf::model m = sf::named_model("sim");
    m.cina = "yy";
    m.subtotals.clear();
    m.inex = {{1, 2}, {}, {4}, {1, 2, 3}, {1}, {}};
    m.innd = {{3, 4, 5}, {}, {1, 2, 3}, {}, {1, 2}, {1}};
    sf::fill_results(m, 77);
    return m;
}

inline sf::column_choice choose(bool individual, bool totals, bool getlev = false, bool percent = false)
{
    sf::column_choice c;
    c.individual = individual;
    c.totals = totals;
    c.getlev = getlev;
    c.chrespcifchvar = percent;
    return c;
}

}  // namespace results_models
