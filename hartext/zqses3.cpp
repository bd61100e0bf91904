/*
 * Builds the argument text of a submatrix with templates shared by the 4-byte and 8-byte forms.
 * Each entry point packs its tables into a set_tables value, opens a call trace under its own name
 * and goes on to checked_text, which tests the argument count before set_element_text runs. There
 * put_item writes each item straight into sech, and the width it returns decides where the
 * separator and the next item go.
 */
#include "hartext/zqses3.h"

#include <algorithm>
#include <array>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "hartext/text_fields.h"

namespace {

using platform::ftext;

// Element names are taken through a work text of this length.
constexpr std::size_t element_name_room = 40;

// The set and element tables of one call; Addr is the type of the element
// numbers and addresses (4 or 8 bytes).
template <class Addr>
struct set_tables {
    std::string_view caller;
    std::int32_t mmnst;
    std::span<const ftext> stnm;
    std::span<const char> stelst;
    std::span<const Addr> elad;
    std::int64_t mmel;
    std::span<const ftext> stel;
    bool eight_byte;

    // put_item uses one row index for all three tables, so the shortest one sets the limit given
    // to set_number_ok.
    std::size_t set_rows() const { return std::min({stnm.size(), stelst.size(), elad.size()}); }
};

// Writes the item of one argument from position pos of sech; returns its width.
template <class Addr>
std::size_t put_item(const set_tables<Addr>& t, std::int32_t s, std::int64_t e, std::int32_t& nfree, ftext& sech,
                     std::size_t pos, ftext& errmes)
{
    // Free arguments share nfree across the whole text, so the second one gives %2 wherever it
    // stands. Their set number is not looked at.
    if (e < 0) {
        nfree += 1;
        sech.set_sub(pos, "%");
        return 1 + static_cast<std::size_t>(text_fields::put_number(sech, pos + 1, nfree, false, errmes));
    }
    if (!text_fields::set_number_ok(t.caller, s, t.mmnst, t.set_rows(), errmes)) return 0;
    const auto k = static_cast<std::size_t>(s - 1);
    if (e == 0) {
        const std::string_view name = t.stnm[k].trimmed();
        sech.set_sub(pos, name.empty() ? std::string_view(" ") : name);
        return std::max<std::size_t>(name.size(), 1);
    }
    if (t.stelst[k] != 'k')
        return static_cast<std::size_t>(text_fields::put_number(sech, pos, e, t.eight_byte, errmes));
    // elad counts from 1: a set starting at 11 has its element 3 at 13. The sum is taken in 64
    // bits so that 4-byte addresses cannot overflow.
    const std::int64_t at = static_cast<std::int64_t>(t.elad[k]) + e - 1;
    const ftext* element = text_fields::element_at(t.caller, at, t.mmel, t.stel, errmes);
    if (element == nullptr) return 0;
    // Trimmed after the cut at 40 characters, so blanks left by the cut do not end up inside the
    // quotes. The work array has two more places for the quotes themselves.
    std::string_view name = ftext::trim_right(element->full().substr(0, element_name_room));
    if (name.empty()) name = " ";
    std::array<char, element_name_room + 2> quoted{};
    quoted[0] = '"';
    std::copy(name.begin(), name.end(), quoted.begin() + 1);
    quoted[name.size() + 1] = '"';
    sech.set_sub(pos, std::string_view(quoted.data(), name.size() + 2));
    return name.size() + 2;
}

template <class Addr>
void set_element_text(const set_tables<Addr>& t, std::int32_t actdim, std::string_view sep,
                      std::span<const std::int32_t> stn, std::span<const Addr> eln, ftext& sech, std::int32_t& lsech,
                      ftext& errmes)
{
    if (actdim == 0) {
        sech.blank();
        lsech = 1;
        return;
    }
    const char separator = sep.empty() ? ' ' : sep[0];
    sech = "(";
    std::size_t length = 1;
    std::int32_t nfree = 0;
    bool failed = false;
    for (std::int32_t i = 1; i <= actdim; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const std::size_t w = put_item(t, stn[k], static_cast<std::int64_t>(eln[k]), nfree, sech, length + 1, errmes);
        // The comparison is strict because the separator or closing parenthesis needs one more
        // place. For (COM,"FOOD",%1,3) length goes 1, 5, 12, 15, 17, so sech must hold at least 17
        // characters.
        if (length + w < sech.len()) {
            length += w + 1;
            sech[length - 1] = i < actdim ? separator : ')';
        } else {
            // length stays where it was, so a later item may be written over this one. The flag
            // keeps the failure, and the remaining items still go through their own checks before
            // the stop.
            failed = true;
        }
    }
    if (failed) return text_fields::stop_with(t.caller, "E-SECH too small", termination::et_internal, errmes);
    lsech = static_cast<std::int32_t>(length);
}

// Tests the count against both the declared length and the real spans, because set_element_text
// indexes stn and eln without a test of its own. A count of 0 passes and gives the blank text.
template <class Addr>
void checked_text(const set_tables<Addr>& t, std::int32_t actdim, std::string_view sep,
                  std::int32_t dimstnelnarrays, std::span<const std::int32_t> stn, std::span<const Addr> eln,
                  ftext& sech, std::int32_t& lsech, ftext& errmes)
{
    const auto n = static_cast<std::size_t>(actdim);
    if (actdim < 0 || actdim > dimstnelnarrays || n > stn.size() || n > eln.size())
        return text_fields::stop_with(t.caller, "E-ACTDIM is out of range", termination::et_internal, errmes);
    set_element_text(t, actdim, sep, stn, eln, sech, lsech, errmes);
}

}  // namespace

void zqses3(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
            std::span<const std::int32_t> stnarray, std::span<const std::int32_t> elnarray, std::int32_t mmnst,
            std::span<const ftext> stnm, std::span<const char> stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<const ftext> stel, ftext& sech, std::int32_t& lsech, ftext& errmes)
{
    const set_tables<std::int32_t> t{"ZQSES3", mmnst, stnm, stelst, elad, mmel, stel, false};
    const zq_callinfo::scope trace(t.caller);
    checked_text(t, actdim, sep, dimstnelnarrays, stnarray, elnarray, sech, lsech, errmes);
}

void zqses3i8(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
              std::span<const std::int32_t> stnarray, std::span<const std::int64_t> elnarray, std::int32_t mmnst,
              std::span<const ftext> stnm, std::span<const char> stelst, std::span<const std::int64_t> elad,
              std::int64_t mmel, std::span<const ftext> stel, ftext& sech, std::int32_t& lsech, ftext& errmes)
{
    const set_tables<std::int64_t> t{"ZQSES3I8", mmnst, stnm, stelst, elad, mmel, stel, true};
    const zq_callinfo::scope trace(t.caller);
    checked_text(t, actdim, sep, dimstnelnarrays, stnarray, elnarray, sech, lsech, errmes);
}

void zqses2(std::int32_t actdim, std::string_view sep, const std::array<std::int32_t, 7>& stn,
            const std::array<std::int32_t, 7>& eln, std::int32_t mmnst, std::span<const ftext> stnm,
            std::span<const char> stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
            std::span<const ftext> stel, ftext& sech, std::int32_t& lsech, ftext& errmes)
{
    const set_tables<std::int32_t> t{"ZQSES2", mmnst, stnm, stelst, elad, mmel, stel, false};
    const zq_callinfo::scope trace(t.caller);
    // Tested ahead of checked_text, which would refuse 8 as well but with the general range
    // message.
    if (actdim > 7)
        return text_fields::stop_with(t.caller, "E-Cannot handle ACTDIM>7. Use ZQSES3 instead?",
                                      termination::et_internal, errmes);
    // The template argument is spelled out because it cannot be deduced from a std::array passed
    // for a span.
    checked_text<std::int32_t>(t, actdim, sep, 7, stn, eln, sech, lsech, errmes);
}
