/*
 * Builds the label of one element combination, such as "(a,b)", from element positions. The public
 * routines pack their arguments into a label_request, and build_label gets each argument's text
 * from element_piece and adds it through label_text. The status character of an argument's set
 * decides between a name and the bare position. A failed check returns false up the chain, so
 * nothing more is added after it.
 */
#include "solution/lists/zqatc2.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "core/zq_conversion.h"
#include "hartext/text_fields.h"
#include "solution/lists/table_checks.h"

namespace {

using platform::ftext;
using table_checks::position_ok;
using table_checks::room;

// What one call of the label builders was given; Pos is the integer type of
// the element positions.
template <class Pos>
struct label_request {
    std::string_view routine;
    std::int32_t narg;
    std::span<const Pos> arg;
    std::span<const std::int32_t> argset;
    bool use_info;  // false: every element as its position
    // Declared capacity only; room takes the smaller of this and the actual array length, and the
    // same goes for mmel.
    std::int64_t mmnst;
    std::span<const char> stelst;
    // For each set, the 1-based position in stel of its first element.
    std::span<const Pos> elad;
    std::int64_t mmel;
    std::span<const ftext> stel;
    std::string_view sep;
    // Applies to names only; positions written as digits get no quotes.
    bool addquo;
    bool single_elements;  // status 'e' is known (the later variants)
    bool use_eltnam;
    // Holds one name per argument with status 'e', in argument order, not one per argument.
    std::span<const ftext> eltnam;
};

// The label text being built into chr.
struct label_text {
    std::string_view routine;
    ftext& chr;
    std::int32_t& lchar;
    ftext& errmes;

    // Adds the piece whole or not at all. With lchar 8 and a chr of 10 characters, a piece of 3 is
    // refused because 11 exceeds 10.
    bool append(std::string_view piece)
    {
        if (static_cast<std::size_t>(lchar) + piece.size() > chr.len()) {
            text_fields::stop_with(routine, "E-CHAR too short", termination::et_message, errmes);
            return false;
        }
        chr.set_sub(static_cast<std::size_t>(lchar + 1), piece);
        lchar += static_cast<std::int32_t>(piece.size());
        return true;
    }
};

// A blank name still yields one blank, so its argument keeps a visible place between the
// separators. Quotes go around the trimmed name.
std::string name_piece(const ftext& element, bool addquo)
{
    std::string name(element.trimmed());
    if (name.empty()) name = " ";
    return addquo ? "\"" + name + "\"" : name;
}

// Returns true in every case so that element_piece can pass the result straight on.
template <class Pos>
bool position_piece(Pos position, std::string& piece, ftext& errmes)
{
    ftext digits(24);
    std::int32_t length = 0;
    // Chosen at compile time, so each instance contains only the conversion that matches its
    // position type.
    if constexpr (sizeof(Pos) == 8)
        zqpi8tc(position, false, digits, length, errmes);
    else
        zqpitc(position, digits, length, errmes);
    piece = digits.trimmed();
    return true;
}

// The text of argument i (1-based); eltnam_used counts the single-element
// arguments met so far.
template <class Pos>
bool element_piece(const label_request<Pos>& r, std::int32_t i, std::int32_t& eltnam_used, std::string& piece,
                   ftext& errmes)
{
    const Pos position = r.arg[static_cast<std::size_t>(i - 1)];
    // Leaves before argset is read, so without set information argset may be empty.
    if (!r.use_info) return position_piece(position, piece, errmes);
    const std::int32_t s = r.argset[static_cast<std::size_t>(i - 1)];
    // s indexes both stelst and elad, so it must lie within the shorter of them.
    if (!position_ok(s, std::min(room(r.mmnst, r.stelst), room(r.mmnst, r.elad)), r.routine, "E-Bad SETNO", errmes))
        return false;
    const char status = r.stelst[static_cast<std::size_t>(s - 1)];
    if (status == 'k') {
        // Both numbers count from 1, hence the - 1: a set starting at 11 has its element 3 at 13.
        // The cast makes the sum 64-bit even for 32-bit positions.
        const std::int64_t at = static_cast<std::int64_t>(r.elad[static_cast<std::size_t>(s - 1)]) + position - 1;
        if (!position_ok(at, room(r.mmel, r.stel), r.routine, "E-Element position outside STEL", errmes))
            return false;
        piece = name_piece(r.stel[static_cast<std::size_t>(at - 1)], r.addquo);
        return true;
    }
    // When single_elements is false, status 'e' passes this test by and ends as a plain position
    // below.
    if (status == 'e' && r.single_elements) {
        if (!r.use_eltnam) {
            text_fields::stop_with(r.routine, "E-STELST=\"e\" not allowed here", termination::et_internal, errmes);
            return false;
        }
        // Raised only for 'e' arguments: with statuses k, e, e, the second and third arguments
        // take names 1 and 2.
        ++eltnam_used;
        if (!position_ok(eltnam_used, static_cast<std::int64_t>(r.eltnam.size()), r.routine,
                         "E-Position outside ARGELTNAMARRAY", errmes))
            return false;
        piece = name_piece(r.eltnam[static_cast<std::size_t>(eltnam_used - 1)], r.addquo);
        return true;
    }
    return position_piece(position, piece, errmes);
}

// Without arguments the label is "1". One argument stands bare, and only two or more get
// parentheses.
template <class Pos>
void build_label(const label_request<Pos>& r, ftext& chr, std::int32_t& lchar, ftext& errmes)
{
    lchar = 0;
    chr.blank();
    label_text text{r.routine, chr, lchar, errmes};
    if (r.narg <= 0) {
        text.append("1");
        return;
    }
    const auto n = static_cast<std::size_t>(r.narg);
    // Without set information n stands in for the argset length, so that only arg limits narg.
    if (!position_ok(r.narg, static_cast<std::int64_t>(std::min(r.arg.size(), r.use_info ? r.argset.size() : n)),
                     r.routine, "E-NARG beyond ARG or ARGSET", errmes))
        return;
    if (r.narg >= 2 && !text.append("(")) return;
    std::int32_t eltnam_used = 0;
    for (std::int32_t i = 1; i <= r.narg; ++i) {
        std::string piece;
        // The order matters: a piece is appended only once element_piece has succeeded.
        if (!element_piece(r, i, eltnam_used, piece, errmes) || !text.append(piece)) return;
        if (i < r.narg && !text.append(r.sep)) return;
    }
    if (r.narg >= 2) text.append(")");
}

// The full length of the first string stands for all of them; an empty table gives 0 and so passes
// the length check.
std::int64_t name_length(std::span<const ftext> stel) { return stel.empty() ? 0 : static_cast<std::int64_t>(stel[0].len()); }

template <class Pos>
label_request<Pos> request_of(std::string_view routine, std::int32_t narg, std::span<const Pos> arg, bool use_info,
                              std::span<const std::int32_t> argset, const atc3_sets<Pos>& sets,
                              const atc3_style& style)
{
    return {routine, narg, arg, argset, use_info, sets.mmnst, sets.stelst, sets.elad, sets.mmel, sets.stel, style.sep,
            style.addquo, true, style.useargeltnam, style.argeltnamarray};
}

// Here the caller states the name length, while zqatc2 takes it from stel itself. r carries the
// public routine's name, so a stop here is reported under that name.
template <class Pos>
void zqatc3(label_request<Pos> r, std::int32_t lenstringsinstel, ftext& chr, std::int32_t& lchar, ftext& errmes)
{
    if (lenstringsinstel > 40) {
        text_fields::stop_with(r.routine, "E-ELTNAM is too short", termination::et_internal, errmes);
        return;
    }
    build_label(r, chr, lchar, errmes);
}

}  // namespace

void zqatc2(std::int32_t narg, std::int32_t darg, std::span<const std::int32_t> arg,
            std::span<const std::int32_t> argset, std::int32_t mmnst, std::span<const char> stelst,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const platform::ftext> stel,
            std::string_view sep, bool addquo, platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQATC2";
    if (!table_checks::within_code(narg, darg, name, "E 1 110", errmes) ||
        !table_checks::within_code(name_length(stel), 40, name, "E 1 120", errmes))
        return;
    // Cutting arg to darg entries makes the later narg check respect the declared size. A negative
    // darg is raised to 0 first, since it would otherwise convert to a huge unsigned count.
    const std::span<const std::int32_t> first_darg = arg.first(std::min<std::size_t>(arg.size(), std::max(darg, 0)));
    // The closing false, false and {} switch off names for status 'e', so such arguments appear as
    // positions.
    build_label(label_request<std::int32_t>{name, narg, first_darg, argset, true, mmnst, stelst, elad, mmel, stel, sep,
                                            addquo, false, false, {}},
                chr, lchar, errmes);
}

void zqatc3i4(std::int32_t narg, std::span<const std::int32_t> argposi4, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, const atc3_sets<std::int32_t>& sets, const atc3_style& style,
              platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes)
{
    zqatc3(request_of("ZQATC3I4", narg, argposi4, usesetandeltinfo, argset, sets, style), sets.lenstringsinstel, chr,
           lchar, errmes);
}

// Differs from zqatc3i4 only in the reported name and in its 64-bit positions, which also apply to
// the set starts in elad.
void zqatc3i8(std::int32_t narg, std::span<const std::int64_t> argposi8, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, const atc3_sets<std::int64_t>& sets, const atc3_style& style,
              platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes)
{
    zqatc3(request_of("ZQATC3I8", narg, argposi8, usesetandeltinfo, argset, sets, style), sets.lenstringsinstel, chr,
           lchar, errmes);
}
