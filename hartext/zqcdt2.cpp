/*
 * Compares the type letter expected with the one found and reports a mismatch on the terminal in
 * words, while a letter it does not know is an internal stop.
 */
#include "hartext/zqcdt2.h"

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"

namespace {

using platform::ftext;

// The word of a type letter in the mismatch message; empty when unknown.
std::string_view type_word(std::string_view letter)
{
    // The empty result doubles as the test for an unknown letter, so a new type needs its word
    // here to be accepted.
    const std::string_view t = ftext::trim_right(letter);
    if (t == "r") return "real";
    if (t == "d") return "double precision";
    if (t == "i") return "integer";
    if (t == "c") return "character";
    return {};
}

// The two real precisions are the only types that may stand in for each other.
bool is_real_letter(std::string_view letter)
{
    const std::string_view t = ftext::trim_right(letter);
    return t == "r" || t == "d";
}

}  // namespace

// With extp "r" and newtp "d", dtok is true if needexact is false; otherwise it is false and the
// message names real and double precision. An unknown extp stops before dtok is set.
void zqcdt2(bool needexact, std::string_view extp, std::string_view newtp, bool& dtok, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCDT2";
    const zq_callinfo::scope trace(name);
    const std::string_view expected = type_word(extp);
    if (expected.empty()) {
        text_fields::stop_with(name, "E-Unexpected EXTP: " + std::string(extp), termination::et_internal, errmes);
        return;
    }
    dtok = ftext::trim_right(newtp) == ftext::trim_right(extp);
    if (!dtok && !needexact) dtok = is_real_letter(extp) && is_real_letter(newtp);
    if (dtok) return;
    // The found letter is checked only after a mismatch, since one equal to a known expected
    // letter is itself known.
    const std::string_view found = type_word(newtp);
    if (found.empty()) {
        text_fields::stop_with(name, "E-Unexpected NEWTP: " + std::string(newtp), termination::et_internal, errmes);
        return;
    }
    zq_output::zq_to_out_5("t", 0, " \\\\nExpected ", expected, " data but found ", found, " data on the file.");
}

// Exact form for r, i and c only: "d" stops here although zqcdt2 accepts it.
void zqcdt(std::string_view extp, std::string_view newtp, bool& dtok, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCDT ";
    const zq_callinfo::scope trace(name);
    const std::string_view t = ftext::trim_right(extp);
    if (t != "r" && t != "i" && t != "c") {
        text_fields::stop_with(name, "E-Unexpected EXTP: " + std::string(extp), termination::et_internal, errmes);
        return;
    }
    zqcdt2(true, extp, newtp, dtok, errmes);
}
