/*
 * Gives the file routines small helpers without state of their own: message lines, text
 * measurements, word matching and wrappers round the run-control queries. Lines for the terminal
 * pass through write_t to write and on to zq_output, and type_letter rests on same_word. The
 * wrappers take a result into a local variable and return it as a plain value; the error text of
 * the compiler and system queries is dropped.
 */
#include "files/zq_files_common.h"

#include <algorithm>
#include <cctype>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_output.h"
#include "runctl/zq_system.h"
#include "runctl/zqrcon.h"

namespace zq_files_common {

void write(std::string_view mode, std::int32_t unit, std::string_view text)
{
    zq_output::zq_to_out_1(mode, unit, m_str::str(std::string(text)));
}

void write_t(std::string_view text) { write("t", 0, text); }

std::string rjust(std::int64_t value, int width)
{
    // A minus sign takes a column too: 42 in width 6 gives four blanks and 42, while -123456 has
    // seven characters and gives six asterisks.
    std::string digits = std::to_string(value);
    const auto w = static_cast<std::size_t>(width);
    if (digits.size() > w) return std::string(w, '*');
    return std::string(w - digits.size(), ' ') + digits;
}

std::size_t length_at_least_1(std::string_view text)
{
    return std::max<std::size_t>(platform::ftext::trim_right(text).size(), 1);
}

std::size_t last_suffix_dot(std::string_view name, std::size_t n)
{
    const std::string_view used = name.substr(0, std::min(n, name.size()));
    const std::size_t dot = used.find_last_of('.');
    if (dot == std::string_view::npos) return 0;
    // A dot in a directory name is no suffix: "dir.a/file" has its dot at index 3 and the slash at
    // 5, so the result is 0, while "a/b.har" gives 4.
    const std::size_t sep = used.find_last_of("/\\");
    if (sep != std::string_view::npos && sep > dot) return 0;
    return dot + 1;
}

void inquire_error_lines(std::int32_t unit, std::int32_t ios)
{
    write_t("");
    write_t("   ** INQUIRE ERROR on unit number " + rjust(unit, 6) + ".");
    write_t("      (IOSTAT value is " + rjust(ios, 6) + ".)");
}

bool same_word(std::string_view given, std::string_view word)
{
    if (given.size() != word.size()) return false;
    // Only given is lowered, so a capital in word could never match. The cast is needed because
    // tolower is undefined for negative char values.
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(given[i])) != word[i]) return false;
    return true;
}

char type_letter(std::string_view ftype)
{
    if (same_word(ftype, "header")) return 'h';
    if (same_word(ftype, "formatted")) return 'f';
    if (same_word(ftype, "unformatted")) return 'u';
    if (same_word(ftype, "print")) return 'p';
    return ' ';
}

bool stop_in_progress()
{
    bool isstop = false;
    zqistp(isstop);
    return isstop;
}

std::string compiler_name()
{
    platform::ftext cmpile(6);
    platform::ftext errmes(70);
    zqccmp(cmpile, errmes);
    return cmpile.str();
}

std::string os_word()
{
    platform::ftext word(7);
    platform::ftext errmes(70);
    zqwopsys(word, errmes);
    return word.str();
}

}  // namespace zq_files_common
