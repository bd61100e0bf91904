/*
 * Joins set names into one parenthesised text. Each set number picks a name, and each name is
 * written together with the character that follows it, while lchar tracks the end of the text.
 */
#include "solution/lists/zqagst.h"

#include <string>

#include "core/zq_callinfo.h"
#include "solution/lists/table_checks.h"

void zqagst(std::int32_t narg, std::int32_t dim, std::span<const std::int32_t> agsetn, std::int32_t start,
            std::int32_t mmnst, std::span<const platform::ftext> stnam, std::string_view sep, platform::ftext& chr,
            std::int32_t& lchar, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQAGST";
    const zq_callinfo::scope trace(name);
    using table_checks::position_ok;
    using table_checks::room;
    lchar = 0;
    chr.blank();
    if (narg <= 0) return;
    const std::int64_t agsetn_room = room(dim, agsetn);
    // Checking the first and last positions covers all those between, so the loop can index agsetn
    // without a further check.
    if (!position_ok(start, agsetn_room, name, "E-Position outside AGSETN", errmes) ||
        !position_ok(std::int64_t{start} + narg - 1, agsetn_room, name, "E-Position outside AGSETN", errmes))
        return;
    const char separator = sep.empty() ? ' ' : sep[0];
    chr.set_sub(1, "(");
    lchar = 1;
    for (std::int32_t i = 1; i <= narg; ++i) {
        const std::int32_t s = agsetn[static_cast<std::size_t>(start + i - 2)];
        if (!position_ok(s, room(mmnst, stnam), name, "E-Bad SETNO", errmes)) return;
        std::string piece(platform::ftext::trim_right(stnam[static_cast<std::size_t>(s - 1)].full()));
        if (piece.empty()) piece = " ";
        // The extra 1 is for the separator or closing parenthesis added below. For "(REG,COM)"
        // lchar goes from 1 to 5 to 9, so chr needs 9 characters.
        if (!table_checks::within_code(std::int64_t{lchar} + static_cast<std::int64_t>(piece.size()) + 1,
                                       static_cast<std::int64_t>(chr.len()), name, "E 3 110", errmes))
            return;
        piece += i < narg ? separator : ')';
        chr.set_sub(static_cast<std::size_t>(lchar + 1), piece);
        lchar += static_cast<std::int32_t>(piece.size());
    }
}
