// Reading a solution file's experiment and results with the library's
// readers, in the order the main program reads them after the model
// description: rdtsl4, rdlsl4 for the levels flags, rdssl4 for the chosen
// columns and rdlsl4 "Lbac" when the file holds levels, into the tables the
// builder derives, so that the two can be compared whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "solution_fixture.h"

namespace solution_fixture {

struct results_read {
    expected_tables tables;  // the description, and the six lists with tshock
    std::string model_name, model_id;
    std::int32_t model_version = 0;
    std::vector<std::string> description;
    std::vector<float> shocks;
    std::string cina;  // the two letters as read
    float uvalue = 0;
    std::string vclvc1;
    std::int32_t tlval = 0;
    std::int32_t tcndre = 0;
    expected_columns columns;
    std::vector<float> lbac;  // rdlsl4's levels columns (empty without levels)
};

// Capacities and counts the main program would pass, changed to test the
// readers' stops (negative: as the file gives them).
struct read_overrides {
    std::int32_t nsubtoonfile = -1;
    std::int32_t mmshck = -1;
    std::string levels_letters = "Lbac";  // rdlsl4's letters for the levels columns
    std::int32_t mmsol = -1;              // room in allsol (-1: the columns' own and one more)
};

// The kept lists come from choice over model m (an empty members, or no
// model, keeps the whole list on file). The columns are read only when
// choice asks for some.
results_read read_results(const std::filesystem::path& path, const column_choice& choice, const model* m = nullptr,
                          const read_overrides& overrides = {});

// The lists, experiment and columns as text, one "name=value" per line.
std::string describe_results(const results_read& r);

}  // namespace solution_fixture
