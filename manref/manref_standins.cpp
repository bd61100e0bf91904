#include "manref/manref_standins.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/termination.h"
#include "platform/process_end.h"

namespace zqmanref::standin {

bool envvaluezqdirknown = false;
platform::ftext envvaluezqdirasstring(512);

void getzqdir(platform::ftext& env, std::int32_t& lenv, platform::ftext&)
{
    if (!envvaluezqdirknown) {
        const char* value = std::getenv("ZQDIR");
        envvaluezqdirasstring = value ? std::string_view(value) : std::string_view();
        envvaluezqdirknown = true;
    }
    env = envvaluezqdirasstring.full();
    lenv = static_cast<std::int32_t>(std::max<std::size_t>(envvaluezqdirasstring.len_trim(), 1));
}

void reset_suite_dir_cache()
{
    envvaluezqdirknown = false;
    envvaluezqdirasstring.blank();
}

void zqflfn(std::string_view directoryname, std::string_view relativename,
            platform::ftext& fullname, platform::ftext& errmes)
{
    std::string dir(platform::ftext::trim_right(directoryname));
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    const std::string joined = dir + "/" + std::string(platform::ftext::trim_right(relativename));
    if (joined.size() > fullname.len()) {
        fullname.blank();
        errmes = "E-Output name too long";
        return;
    }
    fullname = joined;
}

void zqfileexists(std::string_view name, bool& knowresult, bool& fileexists, platform::ftext&)
{
    knowresult = true;
    std::string_view trimmed = platform::ftext::trim_right(name);
    if (trimmed.empty()) trimmed = name.substr(0, 1);
    std::error_code ec;
    const auto status = std::filesystem::status(std::string(trimmed), ec);
    fileexists = !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

void zqpitc(std::int32_t posint, platform::ftext& chars, std::int32_t& length, platform::ftext&)
{
    if (posint < 0) {
        termination::error_stop("ZQPITC", "E-At line __LINE__: Negative integer not allowed in zqpitc",
                                termination::et_internal);
        platform::end_process(4);
    }
    const std::string digits = std::to_string(posint);
    if (digits.size() > chars.len()) {
        termination::error_stop("ZQPITC", "E-At line __LINE__: input character string not long enough",
                                termination::et_internal);
        platform::end_process(4);
    }
    chars = digits;
    length = static_cast<std::int32_t>(digits.size());
}

void icceq2(std::string_view name1, std::string_view name2, bool& answer, platform::ftext&)
{
    auto at_least_one = [](std::string_view s) {
        const std::string_view t = platform::ftext::trim_right(s);
        return t.empty() ? s.substr(0, 1) : t;
    };
    const std::string_view a = at_least_one(name1);
    const std::string_view b = at_least_one(name2);
    answer = a.size() == b.size();
    for (std::size_t i = 0; answer && i < a.size(); ++i) {
        answer = std::tolower(static_cast<unsigned char>(a[i])) ==
                 std::tolower(static_cast<unsigned char>(b[i]));
    }
}

bool text_reader::open(const std::string& name)
{
    in_.open(name, std::ios::in | std::ios::binary);
    return in_.is_open();
}

std::int32_t text_reader::read_line(platform::ftext& line)
{
    std::string text;
    if (!std::getline(in_, text)) return in_.bad() ? 5001 : -1;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    line = text;
    return 0;
}

void text_reader::close()
{
    if (in_.is_open()) in_.close();
}

}  // namespace zqmanref::standin
