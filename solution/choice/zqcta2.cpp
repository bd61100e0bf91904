/*
 * Builds a component's label from its variable's name and the elements that the component number
 * selects. The variable's argument sets are located in the shared vcstn list and their sizes
 * collected; zqcnta then works out the argument positions from these, and zqatc2 turns them into
 * text. Positions are checked before each table read, and a failed check returns with chr and
 * lchar unset.
 */
#include "solution/choice/zqcta2.h"

#include <array>
#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "hartext/text_fields.h"
#include "solution/lists/table_checks.h"
#include "solution/lists/zqatc2.h"
#include "solution/lists/zqcnta.h"

void zqcta2(std::int32_t vcno, std::int32_t cmpno, std::int32_t mmnvc, std::int32_t numvc,
            std::span<const platform::ftext> vcnam, const choice_support::set_tables& sets, std::string_view sep,
            bool addquo, platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCTA2";
    const std::span<const std::int32_t> vcnind = sets.vcnind.values();
    const std::int32_t dvcstn = sets.vcstn.capacity();
    const std::span<const std::int32_t> vcstn = sets.vcstn.values();
    const std::int32_t mmnst = sets.stnam.capacity();
    const std::span<const std::int32_t> ssz = sets.ssz;
    const zq_callinfo::scope trace(name);
    using table_checks::position_ok;
    using table_checks::room;
    if (vcno < 1 || vcno > numvc)
        return text_fields::stop_with(name, "E-VCNO out of range", termination::et_internal, errmes);
    const std::int64_t variables = std::min(room(mmnvc, vcnind), room(mmnvc, vcnam));
    if (!position_ok(vcno, variables, name, "E-Position outside VCNIND", errmes)) return;
    const auto v = static_cast<std::size_t>(vcno - 1);
    // The argument sets of all variables lie end to end in vcstn, so the start is the sum of the
    // earlier counts. With counts 2, 0, 1 and vcno 3, before is 2 and the argument is at position
    // 3.
    std::int64_t before = 0;
    for (std::size_t j = 0; j < v; ++j) before += vcnind[j];
    const std::int32_t narg = vcnind[v];
    // The three work arrays hold seven entries, so this must be tested before the loop fills them.
    if (narg > 7) return text_fields::stop_with(name, "E-NARG too big", termination::et_internal, errmes);
    std::array<std::int32_t, 7> argset{};
    std::array<std::int32_t, 7> sizes{};
    std::array<std::int32_t, 7> arg{};
    for (std::int32_t j = 1; j <= narg; ++j) {
        if (!position_ok(before + j, room(dvcstn, vcstn), name, "E-Position outside VCSTN", errmes)) return;
        const std::int32_t s = vcstn[static_cast<std::size_t>(before + j - 1)];
        if (!position_ok(s, room(mmnst, ssz), name, "E-Bad SETNO", errmes)) return;
        argset[static_cast<std::size_t>(j - 1)] = s;
        sizes[static_cast<std::size_t>(j - 1)] = ssz[static_cast<std::size_t>(s - 1)];
    }
    zqcnta(cmpno, narg, 7, sizes, arg, errmes);
    platform::ftext elements(100);
    std::int32_t lelements = 0;
    zqatc2(narg, 7, arg, argset, mmnst, sets.stelst, sets.elad, sets.stel.capacity(), sets.stel.values(), sep, addquo,
           elements, lelements, errmes);
    std::string label(platform::ftext(20, vcnam[v].full()).trimmed());
    // A blank name still gives a label of one blank, never an empty one.
    if (label.empty()) label = " ";
    const std::string_view text = elements.sub(1, static_cast<std::size_t>(lelements));
    // A single element is bracketed here; for two or more the text is appended as zqatc2 delivers
    // it.
    if (narg == 1) label += "(" + std::string(text) + ")";
    if (narg >= 2) label += text;
    // Tested before the assignment, so that a long label stops the run and is not cut; a label
    // exactly as long as chr still fits.
    if (label.size() > chr.len())
        return text_fields::stop_with(name, "E-CHAR too short", termination::et_message, errmes);
    chr = label;
    lchar = static_cast<std::int32_t>(label.size());
}
