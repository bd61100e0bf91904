#include "hartext/zqptcs.h"

#include <cstddef>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "hartext/text_fields.h"

namespace {

char first_of(std::string_view s) { return s.empty() ? ' ' : s[0]; }

// The text up to its last non-blank; a blank text counts as one blank.
std::string_view used_part(std::string_view incs)
{
    const std::string_view t = platform::ftext::trim_right(incs);
    return t.empty() ? std::string_view(" ") : t;
}

// A text of n > w characters shortened to w with two dots; false when
// posellipsis names no rule that applies (the field is then left as it was).
bool shorten(std::string_view text, std::size_t w, char posellipsis, platform::ftext& outcs)
{
    const std::size_t n = text.size();
    const std::size_t keep = w - 2;
    std::string out;
    out.reserve(w);
    switch (posellipsis) {
    case 'r': out.append(text.substr(0, keep)).append(".."); break;
    case 'l': out.append("..").append(text.substr(n - keep)); break;
    case 'c': {
        const std::size_t left = (keep + 1) / 2;
        out.append(text.substr(0, left)).append("..").append(text.substr(n - (keep - left)));
        break;
    }
    case 'd': {
        // The part from the first point on is kept whole; the dots replace
        // the middle of the part before it.
        const std::size_t p = text.find('.');
        if (p == std::string_view::npos || n - p <= 3) return false;
        const std::size_t tail = n - p;
        if (tail + 2 > w) return false;
        out.append(text.substr(0, w - tail - 2)).append("..").append(text.substr(p));
        break;
    }
    default: return false;
    }
    outcs = out;
    return true;
}

}  // namespace

void zqptcs2(std::string_view posch, std::string_view incs, platform::ftext& outcs, std::string_view posellipsis,
             platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQPTCS2";
    const zq_callinfo::scope trace(name);
    const std::size_t w = outcs.len();
    if (w <= 2) return text_fields::stop_with(name, "E-WIDTH too small", termination::et_internal, errmes);
    const std::string_view text = used_part(incs);
    const std::size_t n = text.size();
    if (n > w) {
        shorten(text, w, first_of(posellipsis), outcs);
        return;
    }
    switch (first_of(posch)) {
    case 'c':
        outcs.blank();
        outcs.set_sub((w - n) / 2 + 1, text);
        break;
    case 'l': outcs = incs; break;
    case 'r':
        outcs.blank();
        outcs.set_sub(w - n + 1, text);
        break;
    default: text_fields::stop_with(name, "E-Unexpected POSCH", termination::et_internal, errmes);
    }
}

void zqptcs(std::string_view posch, std::string_view incs, platform::ftext& outcs, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQPTCS";
    const zq_callinfo::scope trace(name);
    zqptcs2(posch, incs, outcs, "r", errmes);
}
