/*
 * Small checks on names, integers and text, with helpers for case translation and summing. The
 * test routines return quietly when the condition holds; otherwise they write a message and go
 * through termination::error_stop. The caller's errval should begin with "E", and dcdev spreads it
 * into the readable text put in errmes.
 */
#include "core/zq_checks.h"

#include <algorithm>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "core/zq_words.h"

namespace {

void write_line(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

std::string trimmed(std::string_view text) { return std::string(platform::ftext::trim_right(text)); }

// The warning for a code that does not begin with "E": written, counted, and
// the first character of errmes set to "E".
void warn_bad_code(std::string_view routine, std::string_view errval, platform::ftext& errmes)
{
    write_line(" %%WARNING in subroutine '" + std::string(routine) + "'\\\\n  ERRVAL is \\\\b'" + trimmed(errval) +
               "'.");
    termination::zqwrn("in", 1);
    // A zero-length errmes has no character to mark.
    if (errmes.len() > 0) errmes[0] = 'E';
}

// An empty code counts as bad, and so does a lower-case "e".
bool begins_with_e(std::string_view errval) { return !errval.empty() && errval[0] == 'E'; }

void stop_with_code(std::string_view routine, std::string_view errval, platform::ftext& errmes)
{
    // Fills errmes first, because the stop takes its message from there.
    dcdev(errval, errmes);
    termination::error_stop(routine, errmes.full(), termination::et_internal);
}

}  // namespace

void iccheq(std::string_view name1, std::string_view name2, bool& answer, platform::ftext& errmes)
{
    // Trailing blanks count here, so "AB" and "AB " differ. Equal lengths also make name2[i] valid
    // in the loop.
    answer = name1.size() == name2.size();
    for (std::size_t i = 0; answer && i < name1.size(); ++i) {
        char swapped = ' ';
        chcs1(name2[i], swapped, errmes);
        // A character matches as it stands or with the case of the other name's character changed.
        // The first mismatch ends the loop.
        answer = name1[i] == name2[i] || name1[i] == swapped;
    }
}

void icceq2(std::string_view name1, std::string_view name2, bool& answer, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ICCEQ2");
    const auto used = [](std::string_view s) {
        const std::size_t n = platform::ftext::trim_right(s).size();
        // An all-blank name keeps one character while an empty one keeps none, so the two are
        // unequal. "AB  " and "ab" both have length 2 and go on to the comparison.
        return n < 1 ? std::min<std::size_t>(1, s.size()) : n;
    };
    const std::size_t n1 = used(name1);
    const std::size_t n2 = used(name2);
    if (n1 != n2) {
        answer = false;
        return;
    }
    iccheq(name1.substr(0, n1), name2.substr(0, n2), answer, errmes);
}

void krtrcs(platform::ftext& text, std::string_view type, platform::ftext& errmes)
{
    // An empty text returns before TYPE is looked at, so a wrong TYPE goes unreported then.
    if (text.len() == 0) return;
    const std::string_view kind = platform::ftext::trim_right(type);
    // First letter of the case to be replaced: "UPPER" looks for 'a' to 'z'. Mixed spellings such
    // as "Upper" are refused.
    char from = 0;
    if (kind == "UPPER" || kind == "upper") {
        from = 'a';
    } else if (kind == "LOWER" || kind == "lower") {
        from = 'A';
    } else {
        errmes = type.empty() ? "E - Empty TYPE" : "E - Invalid TYPE of case translation";
        termination::error_stop("KRTRCS", errmes.full(), termination::et_message);
        return;
    }
    for (std::size_t i = 0; i < text.len(); ++i) {
        // Relies on the 26 letters being contiguous, as in ASCII; characters outside the range
        // stay as they are.
        if (text[i] >= from && text[i] <= from + 25) chcs1(text[i], text[i], errmes);
    }
}

void tsteqi(std::int32_t n1, std::int32_t n2, std::string_view errval, platform::ftext& errmes)
{
    // The code is tested before the integers, so a bad one is an error even when they are equal.
    // tstlei and tsteqc only warn about it.
    if (!begins_with_e(errval)) {
        errmes = "E-invalid third argument in TSTEQI";
        termination::error_stop("TSTEQI", errmes.full(), termination::et_message);
        return;
    }
    if (n1 == n2) return;
    write_line("\\\\n %% Two unequal integers should have been equal.\\\\n  Their values are " + std::to_string(n1) +
               " and " + std::to_string(n2) + ".\\\\n");
    stop_with_code("TSTEQI", errval, errmes);
}

void tstlei(std::int32_t n1, std::int32_t n2, std::string_view errval, platform::ftext& errmes)
{
    if (!begins_with_e(errval)) {
        // After this warning the integers are not compared.
        warn_bad_code("TSTLEI", errval, errmes);
        return;
    }
    if (n1 <= n2) return;
    write_line("\\\\n %% One integer with value " + std::to_string(n1) + "\\\\b  should not have been greater than " +
               std::to_string(n2) + ".\\\\n");
    stop_with_code("TSTLEI", errval, errmes);
}

void tsteqc(std::string_view ch1, std::string_view ch2, std::string_view errval, platform::ftext& errmes)
{
    // Different lengths give only a warning; the comparison further down ignores trailing blanks.
    if (ch1.size() != ch2.size()) {
        write_line(" %%WARNING in subroutine 'TSTEQC'\\\\n  Unequal lengths " + std::to_string(ch1.size()) + " and " +
                   std::to_string(ch2.size()) + ".");
        termination::zqwrn("in", 1);
        // An error already held in errmes is not overwritten by the weaker warning.
        if (!errmes.is_error()) errmes = "W-Warning in TSTEQC";
    }
    if (!begins_with_e(errval)) {
        warn_bad_code("TSTEQC", errval, errmes);
        return;
    }
    // Unlike iccheq, upper and lower case are different here.
    if (platform::ftext::trim_right(ch1) == platform::ftext::trim_right(ch2)) return;
    write_line("\\\\n %% Unequal character variables should have been equal.\\\\n  Their values are \\\\b'" +
               trimmed(ch1) + "' and \\\\b'" + trimmed(ch2) + "'.\\\\n");
    stop_with_code("TSTEQC", errval, errmes);
}

void incpar(std::int32_t testva, std::int32_t parval, std::string_view parnam, platform::ftext&)
{
    // testva is the size needed and parval the size available; equal values pass.
    if (testva <= parval) return;
    write_line("\\\\n (Parameter problem with '" + trimmed(parnam) + "'.)\\\\n " + "(Current value is " +
               std::to_string(parval) + " but should be at least " + std::to_string(testva) + ".)\\\\n");
    termination::error_stop("INCPAR", "E-Parameter value problem", termination::et_internal);
}

void inttot(std::int32_t, std::int32_t n, std::span<const std::int32_t> intarr, std::int32_t& total,
            platform::ftext& errmes)
{
    total = 0;
    // A negative n is reported here. The code "E 1 110" is spread by dcdev to "E--TYPE: 1
    // POSITION: 110".
    tstlei(0, n, "E 1 110", errmes);
    // Unsigned addition wraps without undefined behaviour: 2147483647 plus 1 comes back as
    // -2147483648.
    std::uint32_t sum = 0;
    // Never reads past the array, even if n is larger than its size; a negative n adds nothing.
    const std::size_t count = n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), intarr.size()) : 0;
    for (std::size_t i = 0; i < count; ++i) sum += static_cast<std::uint32_t>(intarr[i]);
    total = static_cast<std::int32_t>(sum);
}

void dcdev(std::string_view errval, platform::ftext& errmes)
{
    // An empty code leaves errmes as it was.
    if (errval.empty()) return;
    if (errval.size() == 1) {
        errmes = errval;
    } else if (errval.size() <= 3) {
        // Two or three characters hold only a type: "E12" becomes "E- TYPE:12".
        errmes = std::string(errval.substr(0, 1)) + "- TYPE:" + std::string(errval.substr(1));
    } else {
        // Longer codes have two characters of type and the rest as position: "E12345" becomes
        // "E--TYPE:12  POSITION:345".
        errmes = std::string(errval.substr(0, 1)) + "--TYPE:" + std::string(errval.substr(1, 2)) + "  POSITION:" +
                 std::string(errval.substr(3));
    }
}
