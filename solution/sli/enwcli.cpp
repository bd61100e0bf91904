/*
 * Writes the sets, variables, closure and subsets of a model to one unit as text sections, each
 * opened by a line such as "#SETS". The action chooses one of three modes, which differ in how
 * sizes and statuses are read and in how much of the closure is written. Tables are checked
 * against their capacity before a loop runs through them, and a failed check or write ends the
 * run. Indexed lines are laid out by column in a blank work line and then trimmed, while plain
 * records go straight to the unit. The order of the sections is fixed.
 */
#include "solution/sli/enwcli.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "files/zq_report_lines.h"
#include "har/seq_records.h"
#include "platform/fmt.h"
#include "platform/process_end.h"
#include "platform/units.h"
#include "solution/lists/table_checks.h"

namespace {

namespace fmt = platform::fmt;
namespace units = platform::units;
using platform::ftext;

constexpr std::string_view routine = "ENWCLI";
constexpr std::string_view out_of_range = "E-Table position out of range";
// Length of the line in which fields are placed by column before its trailing blanks are cut.
constexpr std::size_t work_length = 200;
constexpr std::size_t letters_per_record = 40;
constexpr std::size_t most_arguments = 7;
// Sets the column layout when the table of variable names is empty and has no first name to
// measure.
constexpr std::size_t default_name_length = 15;

// Only cli writes closure letters and exogenous components. Only min takes set sizes by their
// status and fetches element names from a unit instead of from memory.
enum class mode { cli, svi, min };

using sli_records::closure;
using sli_records::sets;
using sli_records::subsets;
using sli_records::variables;

// The unit written and the caller's error text, which every stop passes on.
struct writer {
    mode m;
    std::int32_t unit;
    // Held by reference, so a stop uses the text as the latest check or read left it; the writer
    // must not outlive the caller's variable.
    ftext& errmes;
};

mode mode_of(std::string_view action)
{
    // Only the first three characters of the action count.
    const ftext three(3, action);
    if (three == "cli") return mode::cli;
    if (three == "svi") return mode::svi;
    if (three == "min") return mode::min;
    seq_records::stop(routine, "E-Unexpected ACTION", termination::et_internal);
}

// ---- checks of table positions ----

void check_in(std::int64_t position, std::int64_t room, ftext& errmes)
{
    if (!table_checks::position_ok(position, room, routine, out_of_range, errmes)) platform::end_process(4);
}

template <class T>
void check_position(std::int64_t position, std::int64_t capacity, std::span<T> table, ftext& errmes)
{
    check_in(position, table_checks::room(capacity, table), errmes);
}

// Positions first .. first + count - 1 (none when count < 1).
template <class T>
void check_range(std::int64_t first, std::int64_t count, std::int64_t capacity, std::span<T> table, ftext& errmes)
{
    // An empty range must leave before the checks, because its start may lie one past the table's
    // end. Otherwise the two ends are enough: first 4 and count 3 test positions 4 and 6.
    if (count < 1) return;
    check_position(first, capacity, table, errmes);
    check_position(first + count - 1, capacity, table, errmes);
}

// The entries 1 .. count of every table, each of the capacity.
template <class... T>
void check_tables(std::int64_t count, std::int64_t capacity, ftext& errmes, std::span<T>... tables)
{
    (check_range(1, count, capacity, tables, errmes), ...);
}

// ---- records ----

// One record as it stands; a failed write stops the run.
void direct(const writer& w, std::string_view text)
{
    const int ios = units::write_line(w.unit, text);
    if (ios != units::ios_ok) seq_records::stop(routine, w.errmes.full(), termination::et_write, ios, w.unit);
}

void direct(const writer& w, std::string_view format, fmt::items values) { direct(w, fmt::write(format, values)); }

// A built line: cut after its last non-blank and written as one record, its
// characters as they stand.
void built(const writer& w, const ftext& line)
{
    std::string out(line.trimmed());
    // One byte replaces one byte, so the columns of the line stay where they are.
    if (out.find('\0') != std::string::npos) {
        zq_output::zq_to_out_1("t", 0, m_str::str("Found control character NULL in the following line. "
                                                  "Replaced them with \xA4"));
        std::replace(out.begin(), out.end(), '\0', '\xA4');
    }
    direct(w, out);
}

// A value written with format into the work line from 1-based column col.
void put(ftext& line, std::size_t col, std::string_view format, fmt::items values)
{
    line.set_sub(col, fmt::write(format, values));
}

// ---- sets ----

std::int32_t written_size(const writer& w, const sets& s, std::size_t k)
{
    // The size -1 stands for one that is not known. In min mode ssz counts only with the status
    // 'f'; in the other modes a negative size such as -5 is also written as -1.
    if (w.m == mode::min) return s.stszst[k] == 'f' ? s.ssz[k] : -1;
    return s.ssz[k] >= 0 ? s.ssz[k] : -1;
}

char status_letter(const writer& w, const sets& s, std::size_t k)
{
    // In min mode the status is reduced to two letters, 'k' for 'K' and 'u' for anything else; the
    // other modes pass it on unchanged.
    if (w.m == mode::min) return s.stelst[k] == 'K' ? 'k' : 'u';
    return s.stelst[k];
}

void write_elements(const writer& w, const sets& s, std::size_t k, std::int32_t size)
{
    // Sizes of 0 and -1 have no element lines, and elad is then not looked at.
    if (size <= 0) return;
    const bool known = w.m == mode::min ? s.stelst[k] == 'K' : s.stelst[k] == 'k';
    if (!known) return;
    // k counts from 0 but table positions from 1. The value in elad is the position of the set's
    // first element: 11 with size 3 means the elements at 11, 12 and 13.
    check_position(static_cast<std::int64_t>(k) + 1, s.stnam.capacity(), s.elad, w.errmes);
    const std::int64_t first = s.elad[k];
    if (w.m != mode::min) {
        check_range(first, size, s.stel.capacity(), s.stel.values(), w.errmes);
        for (std::int64_t j = first; j < first + size; ++j) direct(w, s.stel(static_cast<std::int32_t>(j)).full());
        return;
    }
    // The element names come from the direct-access unit, record j for the
    // element at position j, read into stel(1).
    check_position(1, s.stel.capacity(), s.stel.values(), w.errmes);
    // The loop narrows each record number to 32 bits, so both ends are tested against that limit
    // first; the sum is formed in 64 bits and cannot wrap before the test.
    check_in(first, std::numeric_limits<std::int32_t>::max(), w.errmes);
    check_in(first + size - 1, std::numeric_limits<std::int32_t>::max(), w.errmes);
    for (std::int64_t j = first; j < first + size; ++j) {
        // Each read overwrites the name before it, so a name must be written before the next one
        // is fetched.
        krgtrc(s.eltun, static_cast<std::int32_t>(j), s.stel(1), w.errmes);
        direct(w, s.stel(1).full());
    }
}

void write_sets(const writer& w, const sets& s)
{
    direct(w, "#SETS");
    direct(w, "(I5)", {s.numst});
    // One check covers the whole loop for the tables that all modes use; stszst is read only in
    // min mode and is checked only there.
    check_tables(s.numst, s.stnam.capacity(), w.errmes, s.stnam.values(), s.ssz, s.stlb, s.stelst);
    if (w.m == mode::min) check_tables(s.numst, s.stnam.capacity(), w.errmes, s.stszst);
    ftext line(work_length);
    for (std::int32_t i = 1; i <= s.numst; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const std::int32_t size = written_size(w, s, k);
        // Blanked for each set so that nothing of the line before shows through. The number takes
        // columns 1 to 5, the name starts at 7, the size takes 19 to 28, and the status letter
        // stands at 31.
        line.blank();
        put(line, 1, "(I5)", {i});
        line.set_sub(7, s.stnam(i).full());
        // The size goes over the name's end when the name is longer than 12.
        put(line, 19, "(I10)", {size});
        line.set_sub(31, std::string(1, status_letter(w, s, k)));
        line.set_sub(32, s.stlb[k].full());
        built(w, line);
        write_elements(w, s, k, size);
    }
}

// ---- variables ----

char closure_letter(const writer& w, const variables& v, const closure& c, std::size_t k)
{
    // The other modes must leave here, since orexco has been checked only for cli.
    if (w.m != mode::cli) return '?';
    // The full count is tested before zero, so a variable without components gets 'X', not 'N'.
    // With 5 components, a count of 5 gives 'X', 0 gives 'N' and 2 gives 'x'.
    if (c.orexco[k] == v.vectle[k]) return 'X';
    return c.orexco[k] == 0 ? 'N' : 'x';
}

// The argument set numbers of a variable, "(7I5)", as the second built line.
void write_arguments(const writer& w, const variables& v, std::int64_t first, std::int32_t count)
{
    check_range(first, count, v.vcstn.capacity(), v.vcstn.values(), w.errmes);
    std::vector<fmt::item> numbers;
    for (std::int64_t p = first; p < first + count; ++p) numbers.emplace_back(v.vcstn(static_cast<std::int32_t>(p)));
    // More than seven arguments would need a second record of the work line.
    if (numbers.size() > most_arguments)
        seq_records::stop(routine, w.errmes.full(), termination::et_internal_write, units::ios_end_of_record);
    static const fmt::format seven("(7I5)");
    std::string text;
    seven.write(text, numbers.data(), numbers.size());
    ftext line(work_length, text);
    built(w, line);
}

// The exogenous components of a variable as runs of consecutive numbers, each
// "(2I9)" first and last, after their count and before "0 0".
void write_exogenous(const writer& w, const closure& c, std::int64_t first, std::int32_t count)
{
    check_range(first, count, c.orexli.capacity(), c.orexli.values(), w.errmes);
    static const fmt::format pair("(2I9)");
    direct(w, "(I9)", {count});
    std::string text;
    const auto at = [&](std::int64_t p) { return c.orexli(static_cast<std::int32_t>(p)); };
    // Components 2, 3, 4, 7 give the count 4, then the pairs 2 4 and 7 7. The inner loop tests the
    // bound first, so it does not read into the next variable's entries.
    for (std::int64_t p = first; p < first + count;) {
        std::int64_t last = p;
        while (last + 1 < first + count && at(last + 1) == at(last) + 1) ++last;
        text.clear();
        pair.write(text, {at(p), at(last)});
        direct(w, text);
        p = last + 1;
    }
    text.clear();
    pair.write(text, {0, 0});
    direct(w, text);
}

void write_variables(const writer& w, const variables& v, const closure& c)
{
    direct(w, "#VARIABLES");
    direct(w, "(I10)", {v.numvc});
    const std::int32_t mmtvec = v.vcnam.capacity();
    check_tables(v.numvc, mmtvec, w.errmes, v.vcnam.values(), v.vcnind, v.vclb, v.vectle);
    if (w.m == mode::cli) check_tables(v.numvc, mmtvec, w.errmes, c.orexco);
    // The columns after the name move with its length. For a length of 15 the component count is
    // in 23 to 32, the argument count in 34 to 38, the closure letter at 40, and vclb starts at
    // 41.
    const std::size_t l = v.vcnam.values().empty() ? default_name_length : v.vcnam(1).len();
    ftext line(work_length);
    // Both positions run through flat tables shared by all the variables, so the variables must be
    // taken in order. Argument counts 2, 0, 1 make the first variable start at 1 and the third at
    // 3.
    std::int64_t at_vcstn = 1;
    std::int64_t at_orexli = 1;
    for (std::int32_t i = 1; i <= v.numvc; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        line.blank();
        put(line, 1, "(I5)", {i});
        line.set_sub(7, v.vcnam(i).full());
        put(line, l + 8, "(I10)", {v.vectle[k]});
        put(line, l + 19, "(I5)", {v.vcnind[k]});
        line.set_sub(l + 25, std::string(1, closure_letter(w, v, c, k)));
        line.set_sub(l + 26, v.vclb[k].full());
        built(w, line);
        if (v.vcnind[k] > 0) write_arguments(w, v, at_vcstn, v.vcnind[k]);
        at_vcstn += v.vcnind[k];
        // Variables with none or all of their components exogenous take no entries from orexli, so
        // its position moves only here. With 2 of 5, 5 of 5 and 1 of 3, the lists start at 1 and
        // 3, and the middle variable has none.
        if (w.m == mode::cli && c.orexco[k] > 0 && c.orexco[k] < v.vectle[k]) {
            write_exogenous(w, c, at_orexli, c.orexco[k]);
            at_orexli += c.orexco[k];
        }
    }
}

// ---- closure status, change type, subsets ----

// The letters in records of 40, "(40A)".
void write_letters(const writer& w, std::string_view letters)
{
    // The last record holds what is left: 90 letters give records of 40, 40 and 10.
    for (std::size_t at = 0; at < letters.size(); at += letters_per_record)
        direct(w, letters.substr(at, letters_per_record));
}

void write_status(const writer& w, std::int32_t mmtvec, std::int32_t numvc, std::span<const char> vcstat,
                  std::span<const char> vctp)
{
    check_position(1, mmtvec, vcstat, w.errmes);
    // The first letter speaks for the whole list: '?' there leaves out the "#VCSTAT" section,
    // while "#VCTP" is written in either case.
    if (vcstat[0] != '?') {
        check_tables(numvc, mmtvec, w.errmes, vcstat);
        // The letters are changed in a copy, as the caller's are read-only; a 'B' goes out as 's'.
        std::string copy(vcstat.data(), static_cast<std::size_t>(numvc));
        std::replace(copy.begin(), copy.end(), 'B', 's');
        direct(w, "#VCSTAT");
        write_letters(w, copy);
    }
    check_tables(numvc, mmtvec, w.errmes, vctp);
    direct(w, "#VCTP");
    write_letters(w, std::string_view(vctp.data(), static_cast<std::size_t>(numvc)));
}

void write_subsets(const writer& w, const subsets& s)
{
    direct(w, "#SUBSETS");
    direct(w, "(I6)", {s.numss});
    // With no subsets the checks pass at once, and the section is just its heading and the count
    // 0.
    check_tables(s.numss, s.mmnss, w.errmes, s.ssltsn, s.ssbgsn);
    static const fmt::format three("(3I6)");
    std::string text;
    for (std::int32_t i = 1; i <= s.numss; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        text.clear();
        three.write(text, {i, s.ssltsn[k], s.ssbgsn[k]});
        direct(w, text);
    }
}

}  // namespace

void enwcli(std::string_view action, std::int32_t cliun, const sli_records::sets& sets,
            const sli_records::variables& vars, const sli_records::closure& closure,
            const sli_records::subsets& subsets, ftext& errmes)
{
    const zq_callinfo::scope trace("ENWCLI");
    // An unknown action stops the run here, before anything is written.
    const writer w{mode_of(action), cliun, errmes};
    write_sets(w, sets);
    write_variables(w, vars, closure);
    // Without variables there is no first letter for write_status to test, so that case must be
    // kept out here.
    if (vars.numvc > 0 && closure.wrstat)
        write_status(w, vars.vcnam.capacity(), vars.numvc, closure.vcstat, closure.vctp);
    if (subsets.wrss) write_subsets(w, subsets);
    // What is still in the unit's buffer is written now, so that a full
    // device is reported here as the write error it is.
    const int ios = units::flush(cliun);
    if (ios != units::ios_ok) seq_records::stop(routine, errmes.full(), termination::et_write, ios, cliun);
}
