// Building the reference lines and wrapping them to the caller's line length.
#include "manref/zqmanref.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "core/zq_output.h"

namespace zqmanref {

namespace {

// These three characters are the 3 in the length sums below; a test written as len1 + 2 + lentitle
// < maxll counts the same three.
constexpr std::string_view closing = "\".]";

// The parts every wrapping rule works with; lengths are those of the texts.
struct layout {
    std::string head;      // margin, "[See Section 40.3.1 of the MODLARK Manual, " and a quote
    std::string title;     // trimmed title, at least one character
    std::string topic;     // "[TopicID:...]"
    std::string margin1;
    std::string margin2;
    int maxll = 0;

    int len1() const { return static_cast<int>(head.size()); }
    int lentitle() const { return static_cast<int>(title.size()); }
    int lentopic() const { return static_cast<int>(topic.size()); }
    int lenmargin2() const { return static_cast<int>(margin2.size()); }
};

struct lines {
    std::string line1;
    std::string line2;
    bool two = false;
};

// Position (1-based) of the last blank among the title characters that fit
// on line 1, or 0.
int break_position(const layout& l)
{
    // Only the part of the title that can stand after the head counts. With maxll 79 and a head of
    // 46 characters that is 33, so a blank at index 24 gives 25. A head that already fills the
    // line leaves no room and gives 0.
    const int count = std::min(l.lentitle(), l.maxll - l.len1());
    if (count <= 0) return 0;
    const auto pos = l.title.find_last_of(' ', static_cast<std::size_t>(count - 1));
    return pos == std::string::npos ? 0 : static_cast<int>(pos) + 1;
}

// A line 2 longer than the maximum ends in "..." and the closing mark at maxll - 1.
std::string shortened(const std::string& line2, int maxll)
{
    // The cut keeps maxll - 7 characters and adds three dots and the three of the closing mark.
    // For maxll 79 that is 72 + 6 = 78. The old closing mark falls away with the cut, so it has to
    // be added again.
    if (static_cast<int>(platform::ftext::trim_right(line2).size()) <= maxll) return line2;
    return line2.substr(0, static_cast<std::size_t>(maxll - 7)) + "..." + std::string(closing);
}

// Line 1 up to the title character before the blank at breakpos, line 2 from
// the character after it.
lines break_at_blank(const layout& l, int breakpos, std::string_view tail)
{
    // The blank itself is dropped: "Solver options" with breakpos 7 gives "Solver" and "options".
    // A breakpos of 0 would wrap round in the subtraction, so callers deal with that case first.
    return {l.head + l.title.substr(0, static_cast<std::size_t>(breakpos - 1)),
            l.margin2 + l.title.substr(static_cast<std::size_t>(breakpos)) + std::string(closing) +
                std::string(tail),
            true};
}

lines without_topic_id(const layout& l)
{
    if (l.len1() + 2 + l.lentitle() < l.maxll) return {l.head + l.title + std::string(closing), "", false};
    const int breakpos = break_position(l);
    lines out;
    if (breakpos == 0) {
        out = {l.head.substr(0, l.head.size() - 3), l.margin2 + "\"" + l.title + std::string(closing), true};
    } else {
        out = break_at_blank(l, breakpos, "");
    }
    out.line2 = shortened(out.line2, l.maxll);
    return out;
}

// The whole title moves to line 2; line 1 ends "Manual,".
lines title_on_line2(const layout& l)
{
    const std::string body = l.margin2 + "\"" + l.title + std::string(closing);
    const int length = l.lenmargin2() + 1 + l.lentitle() + 3;
    std::string line2 = body;
    // The topic id is added when it still fits. A body that fits without it goes out alone, and
    // one that is too long by itself is shortened, so the title takes precedence over the id.
    if (length + l.lentopic() <= l.maxll) {
        line2 += l.topic;
    } else if (length > l.maxll) {
        line2 = shortened(body, l.maxll);
    }
    return {l.head.substr(0, l.head.size() - 1), line2, true};
}

// Tries three layouts in order of readability: a break at the blank with the topic id, a cut
// inside a word with the topic id, and a break at the blank without the id.
lines split_title(const layout& l, int breakpos)
{
    const int rest = l.lentitle() - breakpos;
    if (l.lenmargin2() + rest + 3 + l.lentopic() <= l.maxll) return break_at_blank(l, breakpos, l.topic);
    const int w = l.maxll - l.len1();
    if (l.lenmargin2() + (l.lentitle() - w) + 3 + l.lentopic() <= l.maxll) {
        const std::string after = w < l.lentitle() ? l.title.substr(static_cast<std::size_t>(w)) : "";
        return {l.head + l.title.substr(0, static_cast<std::size_t>(w)),
                l.margin2 + after + std::string(closing) + l.topic, true};
    }
    lines out = break_at_blank(l, breakpos, "");
    out.line2 = shortened(out.line2, l.maxll);
    return out;
}

lines with_topic_id(const layout& l)
{
    if (l.len1() + l.lentitle() + 3 + l.lentopic() <= l.maxll) {
        return {l.head + l.title + std::string(closing) + l.topic, "", false};
    }
    if (l.len1() + 2 + l.lentitle() < l.maxll) {
        return {l.head + l.title + std::string(closing), l.margin1 + l.topic, true};
    }
    const int breakpos = break_position(l);
    return breakpos == 0 ? title_on_line2(l) : split_title(l, breakpos);
}

std::int32_t trimmed_length(const platform::ftext& text)
{
    return static_cast<std::int32_t>(std::max<std::size_t>(text.len_trim(), 1));
}

void report_too_long(const platform::ftext& line1, std::int32_t len1, const platform::ftext& line2,
                     std::int32_t len2)
{
    zq_output::zq_to_out_1("t", 0, m_str::str("lenManRefMess1=" + std::to_string(len1) +
                                              "\\\\nManRefMess1=" + line1.str()));
    zq_output::zq_to_out_1("t", 0, m_str::str("lenManRefMess2=" + std::to_string(len2) +
                                              "\\\\nManRefMess2=" + line2.str()));
    detail::stop("ZQFMTMRTTS", "E-lenManReffMess1/2 too big, something went wrong",
                 termination::et_internal);
}

}  // namespace

namespace detail {

std::string margin(std::int32_t width)
{
    // A width outside 0 to 21 is clipped without a message: -3 gives no margin, 30 gives that of
    // 21.
    return std::string(nspaces.substr(0, static_cast<std::size_t>(std::clamp(width, 0, 21))));
}

// A text of blanks keeps its first blank, while an empty text stays empty.
std::string trimmed_at_least_one(std::string_view text)
{
    const std::string_view t = platform::ftext::trim_right(text);
    return std::string(t.empty() ? text.substr(0, 1) : t);
}

}  // namespace detail

void zqfmtmrtts(std::string_view manrefid, std::string_view secno, std::string_view longtext,
                bool writetopicid, std::int32_t reqmaxll, std::int32_t lhmargin1,
                platform::ftext& manrefmess1, std::int32_t& lenmanrefmess1, std::int32_t lhmargin2,
                platform::ftext& manrefmess2, std::int32_t& lenmanrefmess2, bool& writetwolines,
                platform::ftext&)
{
    // A request of 0 stands for the default length; other values must lie between defaultminll and
    // defaultmaxll.
    const std::int32_t maxll = reqmaxll == 0 ? defaultmaxll : reqmaxll;
    if (maxll < defaultminll || maxll > defaultmaxll) {
        zq_output::zq_to_out_1("t", 0, m_str::str("ZQFMTMRTTS: ReqMaxLL=" + std::to_string(reqmaxll)));
        detail::stop("ZQFMTMRTTS", "E-ReqMaxLL out of allowed range", termination::et_internal);
    }
    writetwolines = false;
    manrefmess1.blank();
    manrefmess2.blank();
    lenmanrefmess1 = lenmanrefmess2 = 0;
    const auto room = static_cast<std::size_t>(maxll);
    // Both buffers must hold a full line, even when the reference turns out to need one line.
    if (manrefmess1.len() < room || manrefmess2.len() < room) {
        detail::stop("ZQFMTMRTTS", "E-length of ManRefMess1/2 too small", termination::et_internal);
    }
    const std::string section = detail::trimmed_at_least_one(secno);
    // A dot in the number makes the difference: "40.3.1" is cited as a Section, "40" as a Chapter.
    const std::string chapsec = section.find('.') != std::string::npos ? "Section" : "Chapter";
    const platform::ftext topicidmess(lentidm, "[TopicID:" + detail::trimmed_at_least_one(manrefid) + "]");
    const layout l{detail::margin(lhmargin1) + "[See " + chapsec + " " + section + " of the MODLARK Manual, \"",
                   detail::trimmed_at_least_one(longtext), topicidmess.str(),
                   detail::margin(lhmargin1), detail::margin(lhmargin2), maxll};
    const lines out = writetopicid ? with_topic_id(l) : without_topic_id(l);
    manrefmess1 = out.line1;
    manrefmess2 = out.line2;
    writetwolines = out.two;
    lenmanrefmess1 = trimmed_length(manrefmess1);
    lenmanrefmess2 = trimmed_length(manrefmess2);
    // The wrapping rules do not measure a head that alone exceeds maxll, nor margin1 plus the
    // topic id on a line of its own. Such lines are caught here and end the run.
    if (lenmanrefmess1 > maxll || lenmanrefmess2 > maxll) {
        report_too_long(manrefmess1, lenmanrefmess1, manrefmess2, lenmanrefmess2);
    }
}

}  // namespace zqmanref
