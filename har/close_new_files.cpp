/*
 * Lists the headers of a file about to be closed and reports names that occur more than once
 * before the unit is given up. clnwhf tests the unit's flag and hands over to clnw4bh4, which
 * calls lsthd2 twice, first to count and then to fill an array of that size, and passes the names
 * to duphd. Headers are numbered from 1 in the order they are listed, and these are the positions
 * duphd prints. The duplicate policy runs after the report and before clseq, while the unit is
 * still open.
 */
#include "har/close_new_files.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "files/zq_close.h"
#include "files/zq_file_names.h"
#include "files/zq_unit_table.h"
#include "har/har_files.h"
#include "har/seq_records.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using seq_records::stop;
using termination::et_internal;

// Names in the listing have at least this many characters.
constexpr std::size_t name_length = 40;

void write_line(std::string_view text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// incpar gets the capacity the caller declares, mmhead, while the test after it looks at the array
// itself, so a declared capacity above the real one still stops the run before a name is written
// past the end. Callers therefore check before they store.
void check_capacity(std::int32_t nhead, std::int32_t mmhead, std::span<ftext> head, std::string_view dname,
                    ftext& errmes)
{
    incpar(nhead, mmhead, dname, errmes);
    if (static_cast<std::size_t>(nhead) > head.size()) stop("LSTHD2", "E-HEAD() array smaller than MMHEAD", et_internal);
}

void list_index(std::int32_t unit, bool counto, std::int32_t mmhead, std::string_view dname, std::span<ftext> head,
                std::int32_t& nhead, ftext& errmes)
{
    if (counto) {
        nhead = har_files::count_headers_on_file(unit);
        return;
    }
    std::vector<m_str::str> headers;
    har_files::get_headers_on_file(unit, headers);
    nhead = static_cast<std::int32_t>(headers.size());
    check_capacity(nhead, mmhead, head, dname, errmes);
    for (std::size_t k = 0; k < headers.size(); ++k) head[k] = headers[k].view();
}

// Reads the file from its start, taking the first four characters of each record as a possible
// header name. nhead is raised before the capacity check, so the check covers the slot about to be
// filled, and the name goes to index nhead - 1.
void list_records(std::int32_t unit, bool counto, std::int32_t mmhead, std::string_view dname, std::span<ftext> head,
                  std::int32_t& nhead, ftext& errmes)
{
    zqrew(unit, errmes);
    nhead = 0;
    std::string first(4, ' ');
    for (;;) {
        const int ios = units::read_record(unit, first.data(), first.size());
        if (ios < 0 || ios == units::ios_past_end_of_file) return;
        if (ios > 0) stop("LSTHD2", "E-Read error", termination::et_read, ios, unit);
        if (ftext::trim_right(first).empty()) continue;
        ++nhead;
        if (counto) continue;
        check_capacity(nhead, mmhead, head, dname, errmes);
        head[static_cast<std::size_t>(nhead - 1)] = first;
    }
}

constexpr std::size_t no_position = static_cast<std::size_t>(-1);

// The names of head grouped by equal name: first[k] tells whether position k
// holds the first occurrence of its name, next[k] the next position of the
// same name (no_position after the last).
struct name_groups {
    std::vector<bool> first;
    std::vector<std::size_t> next;
};

// Names are compared as iccheq compares them (same length, ASCII letters
// case-blind). The first position of each name is kept in an open-addressing
// table hashed on the lower-cased codes of the name without its trailing
// blanks (names equal to iccheq have equal such hashes), so that a listing
// of thousands of names takes no allocation per name.
name_groups group_names(std::span<const ftext> head)
{
    const std::size_t n = head.size();
    name_groups g{std::vector<bool>(n, false), std::vector<std::size_t>(n, no_position)};
    ftext scratch(70);
    // The table size is a power of two, so that the mask size - 1 can wrap the search, and at
    // least twice n, so that an empty slot always ends it. For 10 names it is 32.
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    std::vector<std::size_t> first_at(size, no_position);
    std::vector<std::size_t> last_of(n, no_position);  // by first position: the last position seen of its name
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view name = head[k].full();
        std::size_t s = static_cast<std::size_t>(m_str::joaat_hash_text(ftext::trim_right(name))) & (size - 1);
        for (;; s = (s + 1) & (size - 1)) {
            const std::size_t f = first_at[s];
            if (f == no_position) {
                first_at[s] = last_of[k] = k;
                g.first[k] = true;
                break;
            }
            bool same = false;
            iccheq(head[f].full(), name, same, scratch);
            if (!same) continue;
            // With the names AAAA, BBBB and aaaa, position 2 finds position 0, so next[0] becomes
            // 2 and last_of[0] moves to 2. A fourth AAAA is then hung on position 2, which keeps
            // each chain in file order.
            g.next[last_of[f]] = k;
            last_of[f] = k;
            break;
        }
    }
    return g;
}

void position_line(std::size_t p, const ftext& name)
{
    zq_output::zq_to_out_3("t", 0, "       " + std::to_string(p), std::string(18, ' '), name.trimmed());
}

// Runs at most once per duphd call: it clears disthd, which the caller tests, so one warning is
// counted however many names are repeated.
void warn_of_duplicates(bool& disthd, ftext& errmes)
{
    write_line("\\\\n %%WARNING.   This Header Array file contains two or more\\\\n  different arrays with headers "
               "which are identical (apart");
    write_line("   from possible differences between upper and lower case\\\\n    letters).");
    write_line("\\\\n NOTE that a Header Array file should not contain two such\\\\n  headers because results of "
               "reading data from such a file");
    write_line("   are unpredictable.\\\\n\\\\n Details of such duplicate headers are displayed below.");
    termination::zqwrn("in", 1);
    errmes = "W-Duplicate headers";
    disthd = false;
}

}  // namespace

void clnwhf(std::int32_t unit, std::string_view status, ftext& errmes)
{
    const zq_callinfo::scope trace("CLNWHF");
    bool ishafile = false;
    zqbas1_procedures::getzqishafile(unit, ishafile, errmes);
    if (!ishafile) stop("CLNWHF", "E-Expect IsHAFile to be true", et_internal);
    clnw4bh4(unit, status, true, errmes);
    // The flag is dropped only after a close without error, so a unit whose closing failed keeps
    // it.
    if (!errmes.is_error()) zqbas1_procedures::setzqishafile(unit, false, errmes);
}

void clnw4bh4(std::int32_t unit, std::string_view status, bool ishafile, ftext& errmes)
{
    const zq_callinfo::scope trace("CLNW4BH4");
    bool remove = false;
    // iccheq ignores letter case but wants equal length, so DELETE skips the listing too.
    iccheq(status, "delete", remove, errmes);
    if (remove) return clseq(unit, "delete", errmes);
    std::int32_t nhead = 0;
    lsthd2(unit, true, ishafile, 0, "MMHEAD", {}, nhead, errmes);
    // At least one name is allocated, so mmhead is 1 for a file without headers; the second
    // listing then leaves nhead at 0 and duphd has nothing to compare.
    std::vector<ftext> head(static_cast<std::size_t>(std::max(nhead, 1)), ftext(name_length));
    const auto mmhead = static_cast<std::int32_t>(head.size());
    lsthd2(unit, false, ishafile, mmhead, "MMHEAD", head, nhead, errmes);
    bool disthd = true;
    duphd(mmhead, nhead, head, disthd, errmes);
    if (!disthd) {
        zqiefn(0, unit, "Headers above are on file", errmes);
        ftext dupfat(1);
        ftext dupocc(1, "y");
        zqdphs("o", dupfat, dupocc, unit, errmes);
    }
    clseq(unit, status, errmes);
}

void lsthd2(std::int32_t unit, bool counto, bool ishafile, std::int32_t mmhead, std::string_view dname,
            std::span<ftext> head, std::int32_t& nhead, ftext& errmes)
{
    const zq_callinfo::scope trace("LSTHD2");
    if (!counto && !head.empty() && head.front().len() < name_length)
        stop("LSTHD2", "E-Strings in HEAD() array may be too short", et_internal);
    if (ishafile)
        list_index(unit, counto, mmhead, dname, head, nhead, errmes);
    else
        list_records(unit, counto, mmhead, dname, head, nhead, errmes);
    zqrew(unit, errmes);
}

void duphd(std::int32_t, std::int32_t nhead, std::span<const ftext> head, bool& disthd, ftext& errmes)
{
    const zq_callinfo::scope trace("DUPHD ");
    disthd = true;
    // A negative nhead counts as 0, and one above the array's size is cut to it.
    const auto n = std::min(static_cast<std::size_t>(std::max(nhead, 0)), head.size());
    const name_groups g = group_names(head.first(n));
    // Each name reported once, under its first position, with the later
    // positions in file order.
    for (std::size_t i = 0; i < n; ++i) {
        // For AAAA, BBBB, aaaa, AAAA the loop reports once, at i = 0, and the chain prints
        // positions 1, 3 and 4. BBBB has no next position, and the later two are not first
        // occurrences.
        if (!g.first[i] || g.next[i] == no_position) continue;
        if (disthd) warn_of_duplicates(disthd, errmes);
        write_line("\\\\n\\\\n **** Below are details of two (or more) identical headers. ***");
        write_line("\\\\n   POSITION ON FILE        HEADER\\\\n");
        position_line(i + 1, head[i]);
        for (std::size_t j = g.next[i]; j != no_position; j = g.next[j]) position_line(j + 1, head[j]);
    }
    if (!disthd) write_line("**** END OF WARNING about duplicate headers.  ********\\\\n");
}
