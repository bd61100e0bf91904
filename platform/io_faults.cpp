/*
 * Makes a chosen unit operation fail on demand. One static state holds the armed fault, set by arm
 * or taken from the environment at the first check, and the count of operations that matched it.
 * check_armed filters each operation by kind, unit and file, counts the matches and gives the
 * fault's status from the nth on. Whoever changes the armed fault must call note_armed afterwards,
 * or the flag that lets callers skip the check goes stale.
 */
#include "platform/io_faults.h"

#include <charconv>
#include <cstdlib>
#include <vector>

namespace platform::io_faults {

namespace {

struct state {
    bool from_environment_read = false;
    std::optional<fault> armed;
    std::int64_t seen = 0;
};

state& current()
{
    static state s;
    return s;
}

std::vector<std::string_view> fields(std::string_view text)
{
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const std::size_t colon = text.find(':', at);
        out.push_back(text.substr(at, colon == std::string_view::npos ? std::string_view::npos : colon - at));
        if (colon == std::string_view::npos) return out;
        at = colon + 1;
    }
}

template <class T>
bool number(std::string_view text, T& value)
{
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    return err == std::errc() && end == text.data() + text.size();
}

std::optional<operation> operation_named(std::string_view name)
{
    if (name == "open") return operation::open;
    if (name == "read") return operation::read;
    if (name == "write") return operation::write;
    if (name == "close") return operation::close;
    if (name == "alloc") return operation::allocate;
    return std::nullopt;
}

bool names_file(std::string_view wanted, std::string_view name)
{
    if (name == wanted) return true;
    // The character before the ending must be a slash: "out.sol" matches "run/out.sol" but not
    // "myout.sol".
    return name.size() > wanted.size() && name.substr(name.size() - wanted.size()) == wanted &&
           name[name.size() - wanted.size() - 1] == '/';
}

void note_armed()
{
    detail::may_fail = !current().from_environment_read || current().armed.has_value();
}

}  // namespace

// Starts true so that the first check gets through to check_armed, which reads the environment.
bool detail::may_fail = true;

void arm(const fault& f)
{
    // Marked as read so that a later check does not replace this fault with the environment's.
    current().from_environment_read = true;
    current().armed = f;
    current().seen = 0;
    note_armed();
}

void disarm()
{
    current().from_environment_read = true;
    current().armed.reset();
    note_armed();
}

std::optional<fault> parse(std::string_view text)
{
    const auto f = fields(text);
    if (f.size() != 4 && f.size() != 5) return std::nullopt;
    const auto op = operation_named(f[0]);
    fault out;
    // A status of 0 is refused because it would mean that the operation passes.
    if (!op || f[1].empty() || !number(f[2], out.nth) || out.nth < 1 || !number(f[3], out.status) || out.status == 0)
        return std::nullopt;
    if (f.size() == 5) {
        if (f[4] == "*")
            out.count = 0;
        else if (!number(f[4], out.count) || out.count < 1)
            return std::nullopt;
    }
    out.op = *op;
    if (f[1] != "*" && !number(f[1], out.unit)) out.file = std::string(f[1]);
    return out;
}

int detail::check_armed(operation op, int unit, std::string_view file_name)
{
    state& s = current();
    if (!s.from_environment_read) {
        s.from_environment_read = true;
        if (const char* text = std::getenv("MODLARK_IO_FAULT")) s.armed = parse(text);
        note_armed();
    }
    if (!s.armed || s.armed->op != op) return 0;
    const fault& f = *s.armed;
    if (f.unit >= 0 && f.unit != unit) return 0;
    if (!f.file.empty() && !names_file(f.file, file_name)) return 0;
    const std::int64_t k = ++s.seen;
    if (k < f.nth) return 0;
    // With nth 3 and count 2, matches 3 and 4 fail and the fifth passes. Comparing the difference
    // avoids an overflow of nth + count.
    return f.count == 0 || k - f.nth < f.count ? f.status : 0;
}

}  // namespace platform::io_faults
