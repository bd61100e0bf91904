#include "files/zq_files_common.h"

#include <algorithm>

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
    const std::size_t sep = used.find_last_of("/\\");
    if (sep != std::string_view::npos && sep > dot) return 0;
    return dot + 1;
}

void stop(std::string_view caller, std::string_view text, std::int32_t kind, platform::ftext& errmes)
{
    errmes = text;
    termination::error_stop(caller, errmes.full(), kind);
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
