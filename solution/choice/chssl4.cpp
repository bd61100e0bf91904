/*
 * Decides whether the individual solutions, the cumulative solutions or both are printed, and
 * fills the kept component lists to match. The main routine first empties the kept lists and
 * checks itbcho, then lets report_contents or choose_kind set itbans. The value of itbans selects
 * the blocks that call chss through the keep lambda. For individual columns settle_subtotals has
 * to run before that, because indsbt decides which descriptions and which choice letter chss
 * receives. The three letters itbcho, itbans and indsbt are the caller's own texts, so they also
 * carry the decision back.
 */
#include "solution/choice/chssl4.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "core/zq_output.h"
#include "runctl/zqprompt.h"
#include "solution/choice/chss.h"

namespace {

using platform::ftext;

void write_t(std::string_view text) { zq_output::zq_to_out_1("t", 0, m_str::str(std::string(text))); }

const std::string plus_rule(65, '+');

// Trailing blanks of the value are ignored, so a padded "t  " matches "t"; leading blanks still
// count.
bool is(std::string_view value, std::string_view letters) { return ftext::trim_right(value) == letters; }
bool is(const ftext& value, std::string_view letters) { return value == letters; }

// Zeroes the smaller of the span's size and mmvnme: with 3 entries and a capacity of 5 it clears
// 3. A negative mmvnme is raised to 0 first, since the cast to an unsigned size would otherwise
// turn it into a huge count.
void clear_counts(std::span<std::int32_t> counts, std::int32_t mmvnme)
{
    const std::size_t n = std::min(counts.size(), static_cast<std::size_t>(std::max(mmvnme, 0)));
    std::fill_n(counts.begin(), n, 0);
}

// What the file holds, in report mode; sets the kind to it.
void report_contents(bool individual, bool cumulative, ftext& itbcho, ftext& itbans, ftext& errmes)
{
    write_t("\\\\n" + plus_rule);
    write_t("  Contents of Solution File :");
    write_t(plus_rule);
    if (individual && cumulative) {
        write_t("\\\\n Both INDIVIDUAL column solutions and cumulative");
        write_t("  solutions (i.e. TOTALS and SUBTOTALS) are available");
        itbans = "b";
    } else if (individual) {
        write_t("\\\\n Only INDIVIDUAL column solutions are available.");
        itbans = "i";
    } else if (cumulative) {
        write_t("\\\\n Only cumulative solutions (i.e. TOTALS and SUBTOTALS) are available.");
        itbans = "t";
    } else {
        write_t("\\\\n No solutions are available.");
        termination::stop_with_text("CHSSL4", "E--NO SOLUTIONS AVAILABLE", termination::et_message, errmes);
        return;
    }
    // Reached only when one of the kinds exists, so itbcho takes the kind found and not the one
    // asked for.
    itbcho = itbans.trimmed();
}

void write_kind_menu()
{
    write_t(" CHOICE           MEANING");
    write_t("   t       Print TOTAL/SUBTOTALS already stored on the Solution File");
    write_t("   i       Print INDIVIDUAL COLUMN solutions already on the Solution file");
}

// The question "t" or "i" (and "s" with its) when the file holds both kinds.
void ask_kind(bool with_subtotals, ftext& itbans, ftext& indsbt, ftext& errmes)
{
    write_kind_menu();
    if (with_subtotals)
        write_t("   s       SETUP and print new SUBTOTALS from the individual column\\\\n"
                "             solutions already on the Solution File");
    write_t("  Please enter your choice now.");
    ftext answer(1);
    ansck(answer, with_subtotals ? "tis" : "ti", errmes);
    const char a = answer.first();
    // One answer settles two letters: "t" gives itbans "t" and indsbt "n", "s" gives "i" and "s",
    // "i" gives "i" and "i". As indsbt is then filled, settle_subtotals does not ask a second
    // time.
    itbans = a == 't' ? "t" : "i";
    indsbt = a == 't' ? "n" : a == 's' ? "s" : "i";
}

// The kind to print, in choice mode.
void choose_kind(bool individual, bool cumulative, const ftext& itbcho, ftext& itbans, ftext& indsbt,
                 ftext& errmes)
{
    if (individual && cumulative) {
        write_t("\\\\n Both INDIVIDUAL column solutions and");
        write_t("  cumulative solution(s) (i.e. TOTALS and SUBTOTALS)  are available");
        write_t("   in this SOLUTION file.");
        // A definite letter is taken over as it stands and indsbt keeps the caller's value, so a
        // blank there still leads to the question in settle_subtotals.
        if (is(itbcho, "b") || is(itbcho, "i") || is(itbcho, "t")) itbans = itbcho.trimmed();
        if (is(itbcho, "it")) ask_kind(false, itbans, indsbt, errmes);
        if (is(itbcho, "its")) ask_kind(true, itbans, indsbt, errmes);
    } else if (individual) {
        write_t("\\\\n Only INDIVIDUAL column solutions are available \\\\n   in this SOLUTION file.");
        // With a single kind on the file itbcho is not consulted: a request for "t" also ends as
        // "i" here, and no question is asked about the kind.
        itbans = "i";
    } else if (cumulative) {
        write_t("\\\\n Only cumulative solutions (i.e. TOTALS and SUBTOTALS) are available");
        write_t("   in this SOLUTION file.");
        itbans = "t";
    } else {
        termination::stop_with_text("CHSSL4", "E--NO SOLUTIONS AVAILABLE", termination::et_message, errmes);
    }
}

// What is done with the individual columns: "i", "s" or "n".
void settle_subtotals(bool report, std::string_view mode, ftext& indsbt, ftext& errmes)
{
    // Mode "a" is tested first and so wins over report mode and over a letter that indsbt already
    // holds. Outside these two cases a filled indsbt is left alone and only a blank one leads to
    // the question.
    if (is(mode, "a")) {
        indsbt = "i";
    } else if (report) {
        indsbt = "n";
    } else if (indsbt.is_blank()) {
        write_t(" CHOICE           MEANING");
        write_t("   i       Print individual column solutions already on the Solution file");
        write_t("   s       Setup and print new subtotals from the individual column\\\\n"
                "             solutions already on the Solution File");
        write_t("  Please enter your choice now.");
        ftext answer(1);
        ansck(answer, "is", errmes);
        indsbt = answer.trimmed();
    }
}

}  // namespace

void chssl4(const chssl4_choice& c, ftext& itbcho, ftext& itbans, ftext& indsbt, const choice_support::variables& vars,
            const chssl4_file_lists& file, chssl4_kept& kept, std::int32_t llinew, sized_table<char> bset,
            sized_table<char> sset, const choice_support::set_tables& sets, choice_support::choice_order& order,
            ftext& errmes)
{
    const bool report = c.report;
    // Emptied before the checks, so that an early return, or a kind that is not printed, leaves
    // zero counts and a zero total and not the results of an earlier call.
    for (const choice_support::list_out* k : {&kept.iex, &kept.ind, &kept.cnd}) {
        clear_counts(k->counts.values(), k->counts.capacity());
        k->total = 0;
    }
    kept.tiexke = kept.tindke = kept.tcndke = 0;

    // The letter is checked in report mode too, although report_contents replaces it afterwards;
    // the caller must pass one of the five values in both modes.
    if (!(is(itbcho, "it") || is(itbcho, "b") || is(itbcho, "its") || is(itbcho, "i") || is(itbcho, "t"))) {
        termination::stop_with_text("CHSSL4", "E--UNEXPECTED ITBCHOICE", termination::et_message, errmes);
        return;
    }
    // A letter other than "y" reads as "n", as the availability reader takes it.
    const bool individual = is(c.indivc, "y");
    // The two letters are read with opposite defaults: a blank cumans counts as available, whereas
    // a blank indivc counts as not available.
    const bool cumulative = !is(c.cumans, "n");
    if (report)
        report_contents(individual, cumulative, itbcho, itbans, errmes);
    else
        choose_kind(individual, cumulative, itbcho, itbans, indsbt, errmes);

    // One choice of a kept list from a retained list of the file.
    const auto keep = [&](std::string_view olddes, std::string_view newdes, std::string_view globan,
                          const choice_support::list_view& old, choice_support::list_out& out, std::int32_t& totalc,
                          bool remord) {
        // Each list gets its own remember flag while vord and nvch come from the caller's order.
        // That is how the exogenous list can pass false and stay out of the order of choice.
        choice_support::choice_order keep_order{remord, order.vord, order.nvch};
        chss(olddes, newdes, globan, vars, old, out, totalc, llinew, bset, sset, sets, keep_order, errmes);
    };
    // The note is for choice mode with letter "a", where chss keeps the whole list without asking;
    // report mode prints its own summary instead.
    const auto all_kept = [&](std::string_view choice, std::string_view line) {
        if (!report && is(choice, "a")) write_t(line);
    };

    // The value "b" satisfies this test and the one for "t" below, so both blocks run, the
    // individual lists before the cumulative one.
    if (is(itbans, "i") || is(itbans, "b")) {
        settle_subtotals(report, c.mode, indsbt, errmes);
        const bool subtotals = is(indsbt, "s");
        // With "n" neither individual list is copied, and their counts and totals stay at the
        // zeros set above.
        if (is(indsbt, "i") || subtotals) {
            // New subtotals take the exogenous list with letter "a" whatever c.iexcho says, which
            // is why the note after it is dropped in that case. The endogenous list changes only
            // its description and still follows c.iendch.
            keep("individually-retained exogenous", subtotals ? "subtotal variables" : c.iexkpd,
                 subtotals ? "a" : c.iexcho, file.iex, kept.iex, kept.tiexke, false);
            if (!subtotals) all_kept(c.iexcho, "\\\\n All individually-retained exogenous columns kept.");
            keep("individually-retained endogenous", subtotals ? "printed in subtotal columns" : c.indkpd, c.iendch,
                 file.ind, kept.ind, kept.tindke, order.remord);
            all_kept(c.iendch, "\\\\n All individually-retained endogenous variables kept.");
        }
    }
    if (is(itbans, "t") || is(itbans, "b")) {
        // Does not depend on indsbt: the cumulative list is kept by c.cendch alone.
        keep("cumulatively-retained endogenous", c.cndkpd, c.cendch, file.cnd, kept.cnd, kept.tcndke, order.remord);
        all_kept(c.cendch, "\\\\n All cumulatively-retained endogenous variables kept.");
    }
}
