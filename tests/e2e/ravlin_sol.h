// The headers of a results file (.sol) as the project's header-array reader
// reads them back, and the headers RAVLIN must write for a fixture model,
// derived from the model's description alone by the rules of the conversion:
// the chosen columns (individual, subtotals, cumulative total), 0.0 for the
// exogenous components of the original closure, the stored results, the
// shocks, 1.0E10 where nothing is known; the four-digit header names, long
// names, coefficient names, argument sets and the solutions set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/solution_fixture/solution_fixture.h"

namespace ravlin_sol {

struct set_info {
    std::string name;
    std::vector<std::string> elements;  // empty for a set without names
    bool operator==(const set_info&) const = default;
};

struct header {
    std::string name;
    std::string type;                // "RE", "RL", "1C", ...
    std::vector<std::int64_t> dims;  // as indexed
    std::string long_name;
    std::string coefficient;
    std::vector<set_info> sets;
    std::vector<std::uint32_t> bits;  // the values of a real header, bit for bit
    std::vector<std::string> strings; // the values of a character header
    bool operator==(const header&) const = default;
};

// Every header of the file in file order.
std::vector<header> read_headers(const std::filesystem::path& file);

// One column the conversion writes.
struct column {
    char kind = 't';        // 'i' individual, 's' subtotal, 't' cumulative total
    std::int32_t number = 0;  // individual column or subtotal number
};

// The columns of a choice from the command line: default, -alltsbt, -subt=N.
std::vector<column> chosen_columns(const solution_fixture::model& m, bool alltsbt, std::int32_t subt);

// One expected header per variable written, in order, with its summary
// numbers.
struct expected_variable {
    header h;
    std::int32_t undefined = 0;
};
// pc: only variables of change type 'p'; homo: only those whose code is
// not 'u' and whose change type is 'p' (the levels flags are all 'n').
std::vector<expected_variable> expected_variables(const solution_fixture::model& m,
                                                  const std::vector<column>& columns, bool pc = false,
                                                  bool homo = false);

// A float's bits.
std::uint32_t bits_of(float value);

// A readable listing of a header, for failure messages.
std::string describe(const header& h);

}  // namespace ravlin_sol
