/*
 * Announces one matrix of a larger array in a comment line and, with names, builds the label for
 * its headings. Both texts come from the same argument list; what changes between them is the mark
 * in meln for the two running dimensions, -1 for the comment line and 0 for the label. The marks
 * are set in the caller's table, so the comment line must be finished before the label is built.
 * The set tables are checked first, and only when names are used.
 */
#include "hartext/txsmhd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/termination.h"
#include "hartext/text_fields.h"
#include "hartext/zqcpsz.h"
#include "hartext/zqses3.h"

namespace {

using platform::ftext;

constexpr std::string_view routine = "TXSMHD";
constexpr std::size_t line_width = 78;
// The limits for a single line lie below the full width, which leaves room for the blanks and a
// visible tail of "+".
constexpr std::size_t one_line_with_names = 72;
constexpr std::size_t one_line_with_positions = 70;
// Room in an argument list for the longest item: a quoted element name of 40
// characters and its separator.
constexpr std::size_t item_room = 43;

// Bundles the caller's tables as views for the helpers; nothing is copied, so a mark put in meln
// after this is built is seen by the next argument list.
struct matrix_call {
    std::int32_t csdim;
    std::string_view sep;
    std::span<const std::int32_t> stn;
    std::span<std::int32_t> meln;
    std::span<const std::int32_t> rqmap;
    std::int32_t mmnst;
    std::span<const ftext> stnm;
    std::span<const char> stelst;
    std::span<const std::int32_t> elad;
    std::int32_t mmel;
    std::span<const ftext> stel;
};

// Converts without a check: a negative number would become a huge index, so numbers must be
// checked beforehand.
std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k); }

// The argument list in names, such as (%1,%2,"FOOD").
std::string argument_list(const matrix_call& c, ftext& errmes)
{
    // Two characters for the brackets and 43 for each argument, so 88 for two arguments. A csdim
    // of 0 gets the room of one.
    ftext sech(2 + item_room * static_cast<std::size_t>(std::max(c.csdim, 1)));
    std::int32_t lsech = 0;
    // Entry 0 belongs to shaped dimensions without an original one, so the list is taken from
    // entry 1 on.
    zqses3(c.csdim, c.sep, 15, c.stn.subspan(1, 15), c.meln.subspan(1, 15), c.mmnst, c.stnm, c.stelst, c.elad, c.mmel,
           c.stel, sech, lsech, errmes);
    return std::string(sech.sub(1, static_cast<std::size_t>(lsech)));
}

// Every set number used for names lies in the set table; false after a stop.
bool sets_ok(const matrix_call& c, ftext& errmes)
{
    // The shortest of the three tables sets the bound, because one set number indexes them all.
    const std::size_t rows = std::min({c.stnm.size(), c.stelst.size(), c.elad.size()});
    for (std::int32_t i = 1; i <= std::min(c.csdim, 15); ++i)
        if (!text_fields::set_number_ok(routine, c.stn[at(i)], c.mmnst, rows, errmes)) return false;
    // The running dimensions are checked apart from the arguments, as rqmap may point past csdim
    // or to entry 0. The comment line looks up their set names too.
    for (const std::int32_t d : {c.rqmap[0], c.rqmap[1]})
        if (!text_fields::set_number_ok(routine, c.stn[at(d)], c.mmnst, rows, errmes)) return false;
    return true;
}

// The line filled with "+" to the width, from after the given blanks.
std::string filled(std::string line, std::size_t blanks)
{
    // The tail is measured after the blanks are added: a line of 60 with 1 blank gets 17 "+" and
    // ends at 78. A line with no room for even one "+" comes back unchanged.
    if (line.size() + blanks < line_width) {
        line.append(blanks, ' ');
        line.append(line_width - line.size(), '+');
    }
    return line;
}

// Needs the running entries of meln at -1 and set numbers that passed sets_ok, since it indexes
// the name table directly.
void named_line(const matrix_call& c, std::int32_t actun, std::string_view csname, ftext& errmes)
{
    const std::string first = "! The matrix " + text_fields::trimmed_at_least_one(csname) + argument_list(c, errmes) + " ";
    // Two steps lead to a name: rqmap gives the original dimension and stn its set number. That
    // number counts from 1, hence the 1 taken off for the table index.
    const std::string rest = " with %1 in " + text_fields::trimmed_at_least_one(c.stnm[at(c.stn[at(c.rqmap[0])] - 1)].full()) +
                             " and %2 in " + text_fields::trimmed_at_least_one(c.stnm[at(c.stn[at(c.rqmap[1])] - 1)].full()) + ".";
    std::string line = first + rest;
    // A long text is split between the argument list and the explanation of %1 and %2. Only the
    // second line is cut to the width and filled; the first is handed over whole.
    if (line.size() > one_line_with_names) {
        text_fields::write_u(routine, actun, first, false, false, errmes);
        line = "!  " + rest;
        line.resize(std::min(line.size(), line_width));
    }
    text_fields::write_u(routine, actun, filled(line, 1), false, false, errmes);
}

// Uses no set tables, so it also serves arrays whose sets are unknown.
void position_line(const matrix_call& c, std::int32_t actun, std::span<const std::int32_t> rqsz, ftext& errmes)
{
    // Without argument sets the shown dimensions give the list.
    std::int32_t acdim = c.csdim;
    // The highest original dimension in use sets the length of the list: an rqmap of 1,3 followed
    // by zeros gives 3.
    if (acdim == 0) acdim = *std::max_element(c.rqmap.begin(), c.rqmap.begin() + 15);
    const std::vector<std::int32_t> counts(15, 1);
    ftext list(4 + 14 * static_cast<std::size_t>(std::max(acdim, 1)));
    std::int32_t length = 0;
    zqcpsz2(acdim, 15, c.meln.subspan(1, 15), counts, list, length, errmes);
    const std::string line = "! The " + std::string(list.sub(1, static_cast<std::size_t>(length))) +
                             " submatrix with %1=1-" + std::to_string(rqsz[0]) + ", %2=1-" + std::to_string(rqsz[1]) +
                             ".";
    // A line too long for its "+" tail is written whole.
    text_fields::write_u(routine, actun, line.size() > one_line_with_positions ? line : filled(line, 2), false, false,
                         errmes);
}

}  // namespace

// Writes the comment line if dowrite is set, then builds csexp if usesei is set. Without usesei,
// csexp and lcsexp are left untouched.
void txsmhd(bool dowrite, std::int32_t actun, std::int32_t csdim, bool usesei, std::string_view csname,
            std::string_view sep, std::span<const std::int32_t> stn, std::span<std::int32_t> meln,
            std::span<const std::int32_t> rqmap, std::span<const std::int32_t> rqsz, const smhd_sets& sets,
            ftext& csexp, std::int32_t& lcsexp, ftext& errmes)
{
    const auto& [mmnst, stnm, stelst, elad, mmel, stel] = sets;
    // The rqmap entries are used as indexes into stn and meln, so their range of 0 to 15 and the
    // 16 entries of both tables must be settled before anything else.
    if (stn.size() < 16 || meln.size() < 16 || rqmap.size() < 15 || rqsz.size() < 2 || csdim < 0 || csdim > 15 ||
        std::any_of(rqmap.begin(), rqmap.begin() + 15, [](std::int32_t d) { return d < 0 || d > 15; }))
        return text_fields::stop_with(routine, "E-Bad call of TXSMHD", termination::et_internal, errmes);
    const matrix_call c{csdim, sep, stn, meln, rqmap, mmnst, stnm, stelst, elad, mmel, stel};
    if (usesei && !sets_ok(c, errmes)) return;
    if (dowrite) {
        // Marks the two dimensions as running, so that the list shows them as %1 and %2. A shaped
        // dimension without an original one puts its mark in entry 0.
        meln[at(rqmap[0])] = -1;
        meln[at(rqmap[1])] = -1;
        if (usesei) named_line(c, actun, csname, errmes);
        else position_line(c, actun, rqsz, errmes);
    }
    if (!usesei) return;
    // The label names whole sets where the comment line had %1 and %2, so the marks change to 0
    // before the list is built again.
    meln[at(rqmap[0])] = 0;
    meln[at(rqmap[1])] = 0;
    const std::string label = text_fields::trimmed_at_least_one(csname) + argument_list(c, errmes);
    // Checked before the assignment, so a label that does not fit leaves csexp and lcsexp as they
    // were.
    if (label.size() > csexp.len())
        return text_fields::stop_with(routine, "E-CSEXP too short", termination::et_internal, errmes);
    csexp = label;
    lcsexp = static_cast<std::int32_t>(label.size());
}
