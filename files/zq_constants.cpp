/*
 * Looks up constants by text key in small compile-time tables, after dropping the key's trailing
 * blanks; letter case counts. zqbnf1 goes through the fixed integers first and asks for the
 * operating-system word just for the two keys whose value depends on it, so the other keys do not
 * need that word. An unknown key ends in an error stop, so a caller has no status to test.
 */
#include "files/zq_constants.h"

#include <array>
#include <string>
#include <utility>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "runctl/zq_system.h"

namespace {

constexpr std::array<std::pair<std::string_view, std::int32_t>, 14> fixed_integers{{
    {"ff", 12},
    {"tab", 9},
    {"ctrlz", 26},
    {"max read length", 512},
    {"mxrecl", 32000},
    {"page width", 132},
    {"page length", 58},
    {"mmrli", 8000},
    {"mmrlr", 8000},
    {"mmrlch", 30000},
    {"mmrdr", 200},
    {"chprl", 4},
    {"chpi", 4},
    {"machf", 6},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> text_constants{{
    {"npch", "\x01"},
    {"max real", "3.39E38"},
    {"min real", "-3.39E38"},
    {"max int", "2147483647"},
    {"min int", "-2147483647"},
}};

// The constants that depend on the operating-system word: the value for
// "windows" and for "unix".
bool system_integer(std::string_view key, std::int32_t& value, platform::ftext& errmes)
{
    // For "dirsep" the values are character codes: 92 is the backslash and 47 the slash, and
    // zqflpn casts the result to a character.
    std::pair<std::int32_t, std::int32_t> choice;
    if (key == "dirsep") {
        choice = {92, 47};
    } else if (key == "case-sensitive file names") {
        choice = {0, 1};
    } else {
        // False means that the key is unknown here; a known key under an unexpected system word
        // stops the run instead.
        return false;
    }
    platform::ftext opsystem(7);
    zqwopsys(opsystem, errmes);
    if (opsystem == "windows") {
        value = choice.first;
    } else if (opsystem == "unix") {
        value = choice.second;
    } else {
        termination::error_stop("ZQBNF1", "E-Unexpected OpSystem:" + std::string(opsystem.full()),
                                termination::et_internal);
    }
    return true;
}

}  // namespace

void zqbnf1(std::string_view key, std::int32_t& value, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQBNF1");
    const std::string_view used = platform::ftext::trim_right(key);
    for (const auto& [name, number] : fixed_integers) {
        if (used == name) {
            value = number;
            return;
        }
    }
    if (system_integer(used, value, errmes)) return;
    termination::error_stop("ZQBNF1", "E-Unexpected key", termination::et_internal);
}

void zqbnfc(std::string_view key, platform::ftext& chst, std::int32_t& length, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQBNFC");
    const std::string_view used = platform::ftext::trim_right(key);
    for (const auto& [name, text] : text_constants) {
        if (used == name) {
            chst = text;
            // The length is that of the constant, not of chst: "min int" gives 11 even when an
            // 8-character chst holds just "-2147483".
            length = static_cast<std::int32_t>(text.size());
            return;
        }
    }
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n Unexpected KEY '" + std::string(used) + "'."));
    errmes = "E-Unexpected key";
    termination::error_stop("ZQBNFC", errmes.full(), termination::et_message);
}
