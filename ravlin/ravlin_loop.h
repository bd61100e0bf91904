// The steps of the conversion loop that every output kind takes: the
// solutions set, a variable's values gathered for the chosen columns, its
// undefined values and dimensions (ravlin_program_loop.cpp). Each step takes
// the model it reads or fills and the choice of columns; the loop's own
// state lives in loop_state, one per pass.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Where the m kept values of a variable of n components go: listed, the m
// component numbers of the kept list (none when the variable keeps all its
// components), and from, the first component of them when they are one run
// of consecutive components (0 otherwise), which a column then takes in one
// copy.
struct kept_places {
    const std::int32_t* listed = nullptr;
    std::int32_t from = 1;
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
    // The non-zero values of the chosen columns, vctor[counted_first ..
    // counted_first + counted_size), counted with the undefined ones
    // (count_undefined): the writer takes them instead of scanning again.
    std::optional<std::int64_t> nonzero;
    std::size_t counted_first = 0;
    std::size_t counted_size = 0;
    ftext header{4};
    // The places of its kept individual and cumulative values, once found.
    std::optional<kept_places> individual_places, cumulative_places;
};

// Entries of a table of names grouped by the variable whose name they carry:
// those of variable k (1-based) are entry[start[k-1]..start[k]), each a
// 0-based position in the table, in table order.
struct name_groups {
    std::vector<std::int32_t> start, entry;
};

// The size texts of the summary table (summary_size), the last one kept:
// variables one after another mostly have the same dimensions. While calls
// are traced each text is made afresh, so that the trace shows every call.
class summary_sizes {
public:
    std::string_view of(const item& v);

private:
    bool known_ = false;
    std::array<std::int64_t, 7> dims_{};
    std::string text_;
};

// What the loop of a pass keeps from one variable to the next.
struct loop_state {
    loop_offsets offsets;
    // Per variable, the shocked components and the individual columns that
    // carry its name (group_by_variable, once per loop).
    name_groups shocks_of, columns_of;
    // Variables written past 9999 without a header mapping file.
    std::int32_t starred = 0;
    summary_sizes sizes;
};

// The number of columns colsta..colend of the choice.
std::int32_t columns(const choice& c);
// Appends the solutions set before the first variable when one is needed.
void append_solutions_set(const program& p, sl4_model::model& t, const choice& c, solutions_set& s);
// Entry (column, comp) of a variable of ncompv components in vctor.
float& cell(sl4_model::model& t, std::int32_t column, std::int32_t ncompv, std::int32_t comp);
// Groups the shocked components and the individual columns by the variable
// whose name they carry, for gather_ordinary.
void group_by_variable(const sl4_model::model& t, loop_state& s);
// Whether two variables with shocked components share a name. gather_ordinary
// then gives each the shocks of the other and reads its subtotal flags at the
// other's shocked components, so the flags must be there for every
// component, not only at the variable's own shocked ones.
bool shocked_variables_share_a_name(const sl4_model::model& t);
// The values of columns colsta..colend, from the running offsets of s,
// which move past the variable.
void gather_ordinary(sl4_model::model& t, const choice& c, loop_state& s, item& v);
void gather_levels(sl4_model::model& t, const choice& c, const item& v, const running& r);
// The running sums past variable v.
void advance(const sl4_model::model& t, const item& v, running& r);
// Sets the cells of the chosen columns (colsta..colend) of variable v in
// vctor to the undefined value, before its values are gathered from the
// offsets of s; a column that the gather of ordinary results writes whole
// is left for it. The first step for each variable: it forgets the places
// of v's kept values that an earlier variable left in v.
void mark_undefined(sl4_model::model& t, const choice& c, const loop_state& s, item& v);
// Counts the undefined values; false when the variable is all undefined.
// With a header mapping file only the levels files after the first (while
// the levels columns go to files of their own, sh4lev) are scanned, where a
// variable without levels results is all undefined.
bool count_undefined(const program& p, const sl4_model::model& t, const choice& c, item& v);
void dimensions(const program& p, const sl4_model::model& t, const choice& c, item& v);
// A variable written with the solutions set as one more argument may have
// at most six of its own: stops the run for one of seven.
void check_argument_room(const sl4_model::model& t, std::int32_t kvar, const solutions_set& sol);
// The coefficient name a variable's header carries: its name, cut to ten
// characters and ".." past twelve. The view is of the name itself, or of
// text where it is cut (text then holds it).
std::string_view coefficient_name(const sl4_model::model& t, std::int32_t kvar, std::string& text);
std::string coefficient_name(const sl4_model::model& t, std::int32_t kvar);
// The size text of the summary table: the sizes up to the last one above 1,
// in 20 characters.
std::string summary_size(const item& v);

// The loop of text and spreadsheet outputs (ravlin_program_textloop.cpp).
void text_conversion_loop(const program& p, sl4_model::model& t, const choice& c, loop_state& s);

}  // namespace ravlin_program
