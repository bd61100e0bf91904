/*
 * Builds and prints the one-line note that an array was read or written. rprwhsv3 joins the verb,
 * the type text, the sizes, an optional header name and the closing, and prints nothing when the
 * echo is off. rprwhs takes 32-bit sizes, widens them and passes the call on.
 */
#include "hartext/rprwhsv3.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"
#include "hartext/zqcxsz.h"
#include "runctl/zqrcon.h"

namespace {

constexpr std::size_t max_sizes = 15;
constexpr std::size_t work_length = 200;

// The text after "(Read " or "(Written " for a type letter; empty when unknown.
std::string type_text(char type, std::int32_t stringlength)
{
    switch (type) {
    case 'r': return "real array, size ";
    case 's': return "real (single) array, size ";
    case 'd': return "real (double) array, size ";
    case 'i': return "integer array, size ";
    case 'c': return "array of strings, each of length " + std::to_string(stringlength) + ", size ";
    // The empty text signals an unknown letter, which rprwhsv3 turns into a stop.
    default: return {};
    }
}

bool echo_is_off()
{
    platform::ftext eha(5);
    platform::ftext own(80);
    zqeha(eha, own);
    return eha == "off";
}

// The size text of the first nsize sizes, the rest 1, in at most room characters.
std::string sizes_text(std::int32_t nsize, std::span<const std::int64_t> size, std::size_t room,
                       platform::ftext& errmes)
{
    std::array<std::int64_t, max_sizes> table{};
    table.fill(1);
    // The smallest of the three bounds keeps the copy inside both tables, and a negative nsize
    // counts as 0. With nsize 2 and sizes 3 and 4, the table holds 3, 4 and thirteen 1s.
    const std::size_t n = std::min({nsize > 0 ? static_cast<std::size_t>(nsize) : 0, size.size(), max_sizes});
    std::copy_n(size.begin(), n, table.begin());
    platform::ftext text(room);
    std::int32_t acdim = -1;
    std::int32_t length = 0;
    zqcxsz2i8(acdim, table, text, length, errmes);
    return text.str();
}

}  // namespace

void rprwhsv3(std::string_view act, std::string_view type, std::int32_t nsize, std::span<const std::int64_t> size,
              std::int32_t stringlength, bool rphead, std::string_view header, std::int32_t linwid,
              platform::ftext& errmes)
{
    static constexpr std::string_view name = "RPRWHSV3";
    const zq_callinfo::scope trace(name);
    if (echo_is_off()) return;
    // Messages go into this buffer, so the caller's errmes is not written here; only its length is
    // used.
    platform::ftext own(errmes.len() > 80 ? errmes.len() : 80);
    if (act.size() != 1 || type.size() != 1) {
        text_fields::stop_with(name, "E-length error", termination::et_internal, own);
        return;
    }
    const bool act_ok = act == "r" || act == "w";
    std::string line = act == "r" ? "(Read " : "(Written ";
    const std::string what = type_text(type[0], stringlength);
    if (what.empty() || !act_ok) {
        text_fields::stop_with(name, "E-ACT or TYPE incorrect", termination::et_internal, own);
        return;
    }
    line += what;
    // The sizes get what is left of 200 characters: "(Read real array, size " takes 23, which
    // leaves 177. The inner min keeps the unsigned difference from wrapping.
    line += sizes_text(nsize, size, work_length - std::min(line.size(), work_length), own);
    if (rphead) {
        const std::string_view trimmed = platform::ftext::trim_right(header);
        const std::string shown = trimmed.empty() ? std::string(" ") : std::string(trimmed);
        // linwid matters only when a header is shown. A line of 30 characters with a 4-character
        // header gives 35, so linwid must be at least 36.
        if (static_cast<std::int64_t>(line.size() + 1 + shown.size()) >= linwid) {
            text_fields::stop_with(name, "E-LINWID too small", termination::et_internal, own);
            return;
        }
        line += ", header \"" + shown + "\"";
    }
    line += ".)";
    if (line.size() > work_length) line.resize(work_length);
    zq_output::zq_to_out_1("t", 0, m_str::str_from_line_char(platform::ftext::trim_right(line)));
}

void rprwhs(std::string_view act, std::string_view type, std::int32_t nsize, std::span<const std::int32_t> size,
            bool rphead, std::string_view header, std::int32_t linwid, platform::ftext& errmes)
{
    static constexpr std::string_view name = "RPRWHS";
    const zq_callinfo::scope trace(name);
    const std::string_view t = platform::ftext::trim_right(type);
    // This check runs even with the echo off, while rprwhsv3 looks at the echo before its own
    // checks.
    if (t != "r" && t != "i") {
        platform::ftext own(80);
        text_fields::stop_with(name, "E-Unexpected TYPE: " + std::string(type), termination::et_internal, own);
        return;
    }
    std::array<std::int64_t, max_sizes> table{};
    table.fill(1);
    const std::size_t n = std::min({nsize > 0 ? static_cast<std::size_t>(nsize) : 0, size.size(), max_sizes});
    std::copy(size.begin(), size.begin() + static_cast<std::ptrdiff_t>(n), table.begin());
    // The whole table is passed, so nsize is 15 and unused places count as 1. The string length 1
    // has no effect, as only type "c" shows it.
    rprwhsv3(act, type, static_cast<std::int32_t>(max_sizes), table, 1, rphead, header, linwid, errmes);
}
