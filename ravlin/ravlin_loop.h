// The steps of the conversion loop that every output kind takes: the
// solutions set, a variable's values gathered for the chosen columns, its
// undefined values and dimensions (ravlin_program_loop.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ravlin/ravlin_program.h"

namespace ravlin_program {

// Storage position of a 1-based position.
inline std::size_t at(std::int64_t one_based) { return static_cast<std::size_t>(one_based - 1); }

// The set the loop appends for the solutions of a variable written with
// several columns.
struct solutions_set {
    bool used = false;
    std::int32_t number = 0;  // its position in the set tables
};

// Running sums over the variables before the current one.
struct running {
    std::int64_t nrskip = 0;   // components
    std::int64_t levskip = 0;  // components of the variables with levels values
    std::int64_t orend = 0;    // entries of the endogenous list
    std::int64_t cmnd = 0;     // entries of the cumulatively retained list
    std::int64_t nargs = 0;    // arguments
};

// Per variable.
struct item {
    std::int32_t kvar = 0;
    std::int32_t ncompv = 0;
    std::array<std::int64_t, 7> dims{1, 1, 1, 1, 1, 1, 1};
    std::int32_t nodims = 0;
    std::array<std::int64_t, 7> wdims{1, 1, 1, 1, 1, 1, 1};
    std::int32_t wrdims = 0;
    std::int32_t nbigv = 0;
    ftext header{4};
};

std::int32_t columns(const program& p);
// Appends the solutions set before the first variable when one is needed.
void append_solutions_set(program& p, solutions_set& s);
// Entry (column, comp) of a variable of ncompv components in vctor.
float& cell(program& p, std::int32_t column, std::int32_t ncompv, std::int32_t comp);
// Groups the shocked components and the individual columns by the variable
// whose name they carry, for gather_ordinary.
void group_by_variable(program& p);
// The values of columns colsta..colend, from the running offsets of p.
void gather_ordinary(program& p, const item& v);
void gather_levels(program& p, const item& v, running& r);
// The running sums past variable v.
void advance(program& p, const item& v, running& r);
// Sets the cells of the chosen columns (colsta..colend) of variable v in
// vctor to the undefined value, before its values are gathered.
void mark_undefined(program& p, const item& v);
// Counts the undefined values; false when the variable is all undefined.
// With a header mapping file only the levels files after the first (while
// the levels columns go to files of their own, sh4lev) are scanned, where a
// variable without levels results is all undefined.
bool count_undefined(program& p, item& v);
void dimensions(program& p, item& v);
// A variable written with the solutions set as one more argument may have
// at most six of its own: stops the run for one of seven.
void check_argument_room(const program& p, std::int32_t kvar, const solutions_set& sol);
std::string coefficient_name(const program& p, std::int32_t kvar);
// The size text of the summary table: the sizes up to the last one above 1,
// in 20 characters.
std::string summary_size(const item& v);

}  // namespace ravlin_program
