// Joining a directory and a relative name, and the suite directory.
#include "files/zq_file_names.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "files/zq_constants.h"
#include "files/zq_files_common.h"
#include "runctl/zq_system.h"

namespace zq_file_names {

// The next getzqdir then asks the environment again instead of using the remembered text.
void reset()
{
    zqbas1_variables::envvaluezqdirknown = false;
    zqbas1_variables::envvaluezqdirasstring.blank();
}

}  // namespace zq_file_names

namespace {

using platform::ftext;
using zq_files_common::write_t;

// Both the least length of env in getzqdir and the floor for the maximum length of a joined name.
constexpr std::size_t path_capacity = 512;
constexpr std::string_view zqflpn_name = "ZQFLPN";

// One join: the separator, the operating-system word and the allowed maximum.
struct join_context {
    char sep;
    std::string os;
    std::size_t maximum;
    // References, so the result and the error text reach the caller although the context itself is
    // passed as const.
    ftext& fullname;
    ftext& errmes;
};

void too_long(const join_context& c, std::size_t length, std::size_t maximum)
{
    // Blanked before the stop, so that no earlier name is left in fullname if the stop returns.
    c.fullname.blank();
    write_t("Length " + std::to_string(length) + " of output name is larger than the allowed maximum of " +
            std::to_string(maximum) + ".");
    termination::stop_with_text(zqflpn_name, "E-Output name too long", termination::et_message, c.errmes);
}

// The two limits differ: with a 70-character fullname the maximum is still 512, so a result of 200
// characters passes the first test and is refused by the second.
void put_result(const join_context& c, const std::string& result)
{
    if (result.size() > c.maximum) return too_long(c, result.size(), c.maximum);
    // A name is never cut to fit: a cut name opens or replaces another file.
    if (result.size() > c.fullname.len()) return too_long(c, result.size(), c.fullname.len());
    c.fullname = result;
}

// Declared ahead because dot_step and join call each other.
void join(const join_context& c, std::string dir, std::string rel);

// A relative name that begins with ".": the "." and ".." steps, else the
// illegal combination (on Windows first with "/" turned into "\").
void dot_step(const join_context& c, const std::string& dir, std::size_t d, const std::string& rel, std::size_t r)
{
    // A "." step is dropped and the directory stays as it is.
    if (rel.size() > 1 && rel[1] == c.sep) return join(c, dir.substr(0, d), rel.substr(2));
    // Saved before an error text is put in place, since the retry with backslashes has to start
    // from the caller's own text.
    const std::string incoming(c.errmes.full());
    if (rel.size() > 2 && rel[1] == '.' && rel[2] == c.sep) {
        // A ".." step cuts the directory at its last separator: "/a/b" with "../c" gives k = 2, so
        // the join goes on with "/a" and "c". A directory without a separator has no parent to go
        // to.
        const std::size_t k = dir.substr(0, d).find_last_of(c.sep);
        if (k != std::string::npos) return join(c, dir.substr(0, k), rel.substr(3));
        c.errmes = std::string("E-Expect ") + c.sep + " in DirectoryName here";
    } else {
        c.errmes = "E-Unexpected RelativeName starting with .";
    }
    const std::string dir_used = dir.substr(0, d);
    const std::string rel_used = rel.substr(0, r);
    // The retry happens at most once per name: after the replacement neither part holds a "/", so
    // this condition cannot be true again further down.
    if (c.os == "windows" && (dir_used.find('/') != std::string::npos || rel_used.find('/') != std::string::npos)) {
        // The step is legal with forward slashes: the text of the first try is no error.
        c.errmes = incoming;
        std::string dir2 = dir_used;
        std::string rel2 = rel_used;
        std::replace(dir2.begin(), dir2.end(), '/', '\\');
        std::replace(rel2.begin(), rel2.end(), '/', '\\');
        return join(c, dir2, rel2);
    }
    write_t("\\\\n Making full path name. Illegal combination:\\\\n DirectoryName=\"" + dir_used +
            "\", \\\\n RelativeName=\"" + rel_used + "\"\\\\n");
    termination::error_stop(zqflpn_name, c.errmes.full(), termination::et_internal);
}

// Answers true when the relative name is absolute and the result is set.
bool absolute_name(const join_context& c, const std::string& dir, const std::string& rel, std::size_t r)
{
    if (c.os == "unix") {
        if (rel[0] != c.sep) return false;
        put_result(c, rel.substr(0, r));
        return true;
    }
    if (c.os == "windows") {
        if (rel[0] == c.sep) {
            // A Windows name that starts with the separator lacks a drive, so the first two
            // characters of the directory supply it: "C:\work" with "\tmp" gives "C:\tmp".
            put_result(c, dir.substr(0, std::min<std::size_t>(2, dir.size())) + rel.substr(0, r));
            return true;
        }
        if (rel.size() > 1 && rel[1] == ':') {
            put_result(c, rel.substr(0, r));
            return true;
        }
        return false;
    }
    termination::stop_with_text(zqflpn_name, "E-Unexpected operating system: " + c.os, termination::et_internal, c.errmes);
    // True keeps join from building a name after the stop for an unknown system, should that stop
    // return.
    return true;
}

// Each call moves one component of the relative name into the directory, so dot steps in the
// middle are resolved too: "/a" with "b/../c" becomes "/a/b" with "../c", then "/a" with "c", and
// ends as "/a/c".
void join(const join_context& c, std::string dir, std::string rel)
{
    zq_callinfo::scope trace(zqflpn_name);
    const std::size_t trimmed_dir = ftext::trim_right(dir).size();
    // Takes off one trailing separator per call, so "/a//" comes down to "/a" and "/" to an empty
    // directory.
    if (trimmed_dir > 0 && dir[trimmed_dir - 1] == c.sep) return join(c, dir.substr(0, trimmed_dir - 1), rel);
    // The root directory: the separator alone, never a blank before it.
    const std::size_t d = std::max<std::size_t>(trimmed_dir, 1);
    if (dir.size() < d) dir.resize(d, ' ');
    const std::size_t r = zq_files_common::length_at_least_1(rel);
    // An empty relative name becomes one blank, because the tests below read its first character.
    if (rel.size() < r) rel.resize(r, ' ');
    if (absolute_name(c, dir, rel, r)) return;
    if (rel[0] == '.') return dot_step(c, dir, d, rel, r);
    const std::string head = trimmed_dir == 0 ? std::string() : dir.substr(0, d);
    const std::size_t f = rel.substr(0, r).find(c.sep);
    // No separator left means the last component, and only here is the full name stored.
    if (f == std::string::npos) return put_result(c, head + c.sep + rel.substr(0, r));
    const std::string next = head + c.sep + rel.substr(0, f);
    // Tested at each step, so an overlong name stops early instead of growing through the
    // remaining components.
    if (next.size() > c.maximum) return too_long(c, next.size(), c.maximum);
    join(c, next, rel.substr(f + 1));
}

}  // namespace

void zqflpn(std::string_view directoryname, std::string_view relativename, platform::ftext& fullname,
            platform::ftext& errmes)
{
    std::int32_t sep = 0;
    // The lookup gets its own error text, so errmes reaches the join just as the caller passed it.
    ftext own(70);
    zqbnf1("dirsep", sep, own);
    const join_context c{static_cast<char>(sep), zq_files_common::os_word(),
                         std::max(path_capacity, fullname.len()), fullname, errmes};
    join(c, std::string(directoryname), std::string(relativename));
}

void zqflfn(std::string_view directoryname, std::string_view relativename, platform::ftext& fullname,
            platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQFLFN");
    zqflpn(directoryname, relativename, fullname, errmes);
}

// The environment is asked once; afterwards the remembered text is returned until reset. env must
// hold 512 characters, as many as are remembered.
void getzqdir(platform::ftext& env, std::int32_t& lenv, platform::ftext& errmes)
{
    zq_callinfo::scope trace("GETZQDIR");
    using zqbas1_variables::envvaluezqdirasstring;
    if (env.len() < path_capacity) {
        termination::stop_with_text("GETZQDIR", "E-ENV too short", termination::et_internal, errmes);
        return;
    }
    if (zqbas1_variables::envvaluezqdirknown) {
        env = envvaluezqdirasstring.full();
        lenv = static_cast<std::int32_t>(zq_files_common::length_at_least_1(env.full()));
        return;
    }
    zqgetenv("ZQDIR", env, lenv, errmes);
    // Windows alone has a default directory, 5 characters long; elsewhere an unset variable leaves
    // env blank.
    if (env.is_blank() && zq_files_common::os_word() == "windows") {
        env = "C:\\ZQ";
        lenv = 5;
    }
    // Set for a blank answer too, so an unset variable is not asked for again.
    zqbas1_variables::envvaluezqdirknown = true;
    envvaluezqdirasstring = env.full().substr(0, std::min<std::size_t>(static_cast<std::size_t>(lenv), 512));
}
