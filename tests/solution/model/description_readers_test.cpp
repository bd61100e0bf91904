// The readers of a solution file's model description and of what results it
// holds, over named and seeded random models written in every variant of
// both storage forms: they must give the tables that the fixture builder
// derives from the model's description.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ftext.h"
#include "runctl/zqrcon.h"
#include "support/process.h"
#include "tools/solution_fixture/description_reading.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace sf = solution_fixture;

struct reading_case {
    std::string model;  // a named model, or "seed<N>"
    sf::options options;
    bool knowreadtype = true;
    std::string name;
};

void PrintTo(const reading_case& c, std::ostream* os) { *os << c.name; }

sf::model model_of(const reading_case& c)
{
    if (c.model.rfind("seed", 0) == 0) return sf::random_model(static_cast<std::uint32_t>(std::stoul(c.model.substr(4))));
    return sf::named_model(c.model);
}

// Every way of writing a file: "ha" with or without ELAD; "4b" also with
// E-headers, without XXWT, and with short records.
std::vector<std::pair<std::string, sf::options>> variants()
{
    std::vector<std::pair<std::string, sf::options>> out;
    for (const bool elad : {true, false}) {
        sf::options o;
        o.form = "ha";
        o.elad = elad;
        out.emplace_back(std::string("ha") + (elad ? "" : "_noelad"), o);
        for (const bool stel : {true, false})
            for (const bool xxwt : {true, false})
                for (const std::int32_t items : {0, 1, 3}) {
                    sf::options b;
                    b.form = "4b";
                    b.elad = elad;
                    b.stel = stel;
                    b.xxwt = xxwt;
                    b.items_per_record = items;
                    out.emplace_back(std::string("4b") + (elad ? "" : "_noelad") + (stel ? "" : "_eheaders") +
                                         (xxwt ? "" : "_noxxwt") + "_items" + std::to_string(items),
                                     b);
                }
    }
    return out;
}

std::vector<reading_case> cases()
{
    std::vector<std::string> models = sf::model_names();
    for (int seed = 1; seed <= 12; ++seed) models.push_back("seed" + std::to_string(seed));
    std::vector<reading_case> out;
    for (const std::string& m : models)
        for (const auto& [vname, o] : variants())
            for (const bool know : {true, false})
                out.push_back({m, o, know, m + "_" + vname + (know ? "_known" : "_asked")});
    return out;
}

class DescriptionReaders : public ::testing::TestWithParam<reading_case> {
protected:
    void SetUp() override
    {
        platform::ftext errmes(80);
        zqseha("off", errmes);
    }
};

TEST_P(DescriptionReaders, GiveTheTablesOfTheDescription)
{
    const reading_case& c = GetParam();
    const sf::model m = model_of(c);
    testsupport::temp_dir dir;
    const auto path = dir / "model.sl4";
    sf::write_solution(m, c.options, path);
    const sf::expected_tables read = sf::read_description(path, c.knowreadtype);
    EXPECT_EQ(sf::describe(read), sf::describe(sf::expect(m, c.options)));
}

INSTANTIATE_TEST_SUITE_P(AllVariants, DescriptionReaders, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<reading_case>& info) { return info.param.name; });

}  // namespace
