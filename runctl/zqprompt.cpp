/*
 * Asks for a single answer and repeats the request until the answer is acceptable. zqbet puts
 * bounds around the integer reader zqinnt, and ansck puts a list of permitted characters around
 * the string reader zqincs. In both loops a bad answer is explained first; then recovery mode asks
 * again, while batch mode sets an error text and stops.
 */
#include "runctl/zqprompt.h"

#include <array>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/termination_reports.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "runctl/zqinput.h"
#include "runctl/zqnumlist.h"
#include "runctl/zqrcon.h"

namespace {

using platform::ftext;
using termination::error_stop;

// A list of more characters is not shown when an answer is refused.
constexpr std::size_t choice_list_shown = 20;
// The line that shows the list: character i at position 3i.
constexpr std::size_t choice_line_length = 200;

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

bool is_recovery(ftext& errmes)
{
    bool isrec = true;
    zqrec(isrec, errmes);
    return isrec;
}

// The explanation of a value out of bounds; false when it is within them.
bool out_of_bounds(std::int32_t low, std::int32_t high, std::int32_t value)
{
    // Both bounds belong to the range: with 1 and 5, the values 0 and 6 are refused.
    if (value < low) {
        write_t("\\\\n Your input " + std::to_string(value) + " is lower than expected.\\\\n  It must be at least " +
                std::to_string(low) + ".");
        return true;
    }
    if (value > high) {
        write_t("\\\\n Your input " + std::to_string(value) + " is larger than expected.\\\\n  It must not be more than " +
                std::to_string(high) + ".");
        return true;
    }
    return false;
}

// The listed form of the answer, or false when it is not in the list.
bool listed_choice(ftext& choice, std::string_view chlist, ftext& errmes)
{
    const char answer = choice.first();
    // The answer as typed is looked for first, so a list that holds both forms of a letter keeps
    // them apart. Only then is the form from chcs1 tried, and choice is changed to it so that
    // callers compare with listed characters only.
    if (chlist.find(answer) != std::string_view::npos) return true;
    char swapped = answer;
    chcs1(answer, swapped, errmes);
    if (chlist.find(swapped) == std::string_view::npos) return false;
    choice = std::string_view(&swapped, 1);
    return true;
}

void explain_choice(const ftext& choice, std::string_view chlist)
{
    write_t(" Your choice '" + choice.str() + "' is not one of those expected.");
    if (chlist.size() > choice_list_shown) return;
    write_t(" Your choice must be one of the following:");
    ftext shown(choice_line_length);
    // The index counts from 0, so the first character lands at index 2 and the twentieth at 59,
    // well inside the line.
    for (std::size_t i = 0; i < chlist.size(); ++i) shown[3 * (i + 1) - 1] = chlist[i];
    write_t(shown.str());
}

}  // namespace

void zqincs(ftext& chstr, ftext& errmes)
{
    zq_callinfo::scope guard("ZQINCS");
    bool doneok = false;
    zqinc2(0, chstr, doneok, errmes);
    if (doneok) return;
    errmes = "E-DONEOK problem";
    error_stop("ZQINCS", errmes.full(), termination::et_internal);
}

void zqinnt(std::int32_t& value, ftext& errmes)
{
    zq_callinfo::scope guard("ZQINNT");
    std::array<std::int32_t, 1> read{};
    zqinia(1, read, 1, 1, 1, errmes);
    // read starts as zero, so value becomes 0 if no number was stored.
    value = read[0];
}

void zqbet(std::int32_t low, std::int32_t high, std::int32_t& value, ftext& errmes)
{
    zq_callinfo::scope guard("ZQBET");
    // Tested before the first question, because with low above high no answer could pass and
    // recovery mode would ask without end.
    tstlei(low, high, "E 1 110", errmes);
    if (errmes.is_error()) error_stop("ZQBET", errmes.full(), termination::et_message);
    while (true) {
        zqinnt(value, errmes);
        if (!out_of_bounds(low, high, value)) return;
        // The mode is asked for only after a refusal. In batch mode value still holds the refused
        // number on return.
        if (!is_recovery(errmes)) {
            errmes = "E-INVALID INPUT IN NON-RECOVERY MODE";
            error_stop("ZQBET", errmes.full(), termination::et_message);
            return;
        }
        write_t("\\\\n Please input the integer again.\\\\n  (It must be between " + std::to_string(low) + " and " +
                std::to_string(high) + ".)");
    }
}

void ansck(ftext& choice, std::string_view chlist, ftext& errmes)
{
    // Only the first character of choice is compared with the list, so a longer variable would
    // carry text that nobody checks.
    tsteqi(static_cast<std::int32_t>(choice.len()), 1, "E 1 130", errmes);
    while (true) {
        zqincs(choice, errmes);
        if (listed_choice(choice, chlist, errmes)) return;
        explain_choice(choice, chlist);
        if (!is_recovery(errmes)) {
            errmes = "E-Unexpected choice in batch";
            error_stop("ANSCK", errmes.full(), termination::et_message);
            peret("ANSCK");
            return;
        }
        write_t("Please enter your choice again.");
    }
}
