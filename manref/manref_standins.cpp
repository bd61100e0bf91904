/*
 * Looks up the suite directory through a process-wide cache of an environment variable, joins
 * directory and file names within the length of the result field, and reads text files line by
 * line.
 */
#include "manref/manref_standins.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zqmanref::standin {

bool envvaluezqdirknown = false;
platform::ftext envvaluezqdirasstring(512);

void getzqdir(platform::ftext& env, std::int32_t& lenv, platform::ftext&)
{
    if (!envvaluezqdirknown) {
        const char* value = std::getenv("ZQDIR");
        envvaluezqdirasstring = value ? std::string_view(value) : std::string_view();
        // Set even when ZQDIR is missing, so a blank result is cached too.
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
    // A directory of "/" becomes empty here and the join below puts the separator back, giving
    // "/name".
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    const std::string joined = dir + "/" + std::string(platform::ftext::trim_right(relativename));
    if (joined.size() > fullname.len()) {
        fullname.blank();
        errmes = "E-Output name too long";
        return;
    }
    fullname = joined;
}

bool text_reader::open(const std::string& name)
{
    // Binary mode leaves line ends as stored; read_line drops the carriage return itself.
    in_.open(name, std::ios::in | std::ios::binary);
    return in_.is_open();
}

std::int32_t text_reader::read_line(platform::ftext& line)
{
    std::string text;
    // A last line without a line end still counts as a record; the call after it gives -1.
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
