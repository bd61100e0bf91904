/*
 * Fills the model with each set's element status, the position of its first name and the names
 * themselves. The entry point picks a table of reader functions by storage form, and the helpers
 * share one struct that refers to the caller's model, so results land there directly. The number
 * of sets and their sizes must already be in the model. Status is read first because it decides
 * which sets have names and, when the file gives no positions, how these are computed. Names come
 * last: one header for all sets is tried before the headers per set, which need the positions to
 * place their names.
 */
#include "solution/model/rdste2.h"

#include <cstdio>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "har/har_classic_get.h"
#include "solution/model/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

namespace {

constexpr std::string_view routine = "RDSTE2";

constexpr std::string_view mmnst_name = "MMNST";
constexpr std::string_view mmel_name = "MMEL";

// The file and the model of one call.
struct set_tables {
    const sl4_file::handle& file;
    sl4_model::model& m;

    std::int32_t lunit() const { return file.unit; }
    // Sets are numbered from 1 and the vectors from 0, hence the - 1 here and in the two accessors
    // below.
    std::int32_t size(std::int32_t set) const { return m.ssz[static_cast<std::size_t>(set - 1)]; }
    std::int32_t first(std::int32_t set) const { return m.elad[static_cast<std::size_t>(set - 1)]; }
    char status(std::int32_t set) const { return m.stelst[static_cast<std::size_t>(set - 1)]; }
    // A set of size 0 with status 'k' still counts as having names, so read_per_set expects a
    // header for it and reads its empty array.
    bool has_names(std::int32_t set) const { return size(set) >= 0 && status(set) == 'k'; }
};

void write_line(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

[[noreturn]] void no_room(std::int32_t set)
{
    write_line("Set number " + std::to_string(set));
    sl4::stop(routine, "E-Not room for elements of set in STEL", et_internal);
}

// What differs between the storage forms: where the status, the first
// positions and the names of one header "STEL" are found.
struct form_readers {
    // The status letters into status; false when the header is missing.
    bool (*status)(set_tables& t, std::vector<ftext>& status, std::int32_t& count);
    // False when the file has no "ELAD"; rdste2 then computes the positions from sizes and status.
    bool (*first_positions)(set_tables& t);
    bool (*has_one_header)(set_tables& t);
    std::int32_t (*names_count)(set_tables& t);
    void (*names)(set_tables& t, std::int32_t found);
};

bool read_4b_status(set_tables& t, std::vector<ftext>& status, std::int32_t& count)
{
    if (!sl4::find_4b(t.lunit(), "ELST")) return false;
    count = sl4::read_4b_strings(t.lunit(), t.m.mmnst, mmnst_name, status);
    return true;
}

bool read_ha_status(set_tables& t, std::vector<ftext>& status, std::int32_t& count)
{
    count = sl4::read_ha_strings(routine, t.lunit(), "ELST", status, t.m.mmnst, 1, "E-NCRead problem");
    return true;
}

bool read_4b_first_positions(set_tables& t)
{
    if (!sl4::find_4b(t.lunit(), "ELAD")) return false;
    sl4::read_4b_ints_exact(routine, t.lunit(), "ELAD", t.m.numst, t.m.mmnst, mmnst_name, t.m.elad);
    return true;
}

bool read_ha_first_positions(set_tables& t)
{
    if (!sl4::has_header(t.lunit(), "ELAD")) return false;
    sl4::read_ha_column(routine, t.lunit(), "ELAD", t.m.numst, t.m.elad, t.m.mmnst);
    return true;
}

bool has_4b_one_header(set_tables& t) { return sl4::find_4b(t.lunit(), "STEL"); }
// Returns true without looking, so an "ha" file does not reach read_per_set, whose reads are all
// of the "4b" kind.
bool has_ha_one_header(set_tables&) { return true; }

// The count is taken before the names are read, so that read_one_header can hold it against the
// expected number and the capacity mmel first.
std::int32_t count_4b_names(set_tables& t) { return sl4::peek_4b_count(routine, t.lunit(), "STEL"); }
std::int32_t count_ha_names(set_tables& t) { return sl4::ha_items(routine, t.lunit(), "STEL"); }

// The count passed in is ignored here, as the "4b" read takes just the capacity; the "ha" reader
// below needs it to say how many names to fetch.
void read_4b_names(set_tables& t, std::int32_t) { sl4::read_4b_strings(t.lunit(), t.m.mmel, mmel_name, t.m.stel); }

void read_ha_names(set_tables& t, std::int32_t found)
{
    ftext lname(70);
    ftext errmes(80);
    getcvc(t.lunit(), "STEL", t.m.stel, t.m.mmel, 1, found, 12, lname, errmes);
    sl4::stop_on_error(routine, errmes);
}

constexpr form_readers four_b_readers{read_4b_status, read_4b_first_positions, has_4b_one_header, count_4b_names,
                                      read_4b_names};
constexpr form_readers ha_readers{read_ha_status, read_ha_first_positions, has_ha_one_header, count_ha_names,
                                  read_ha_names};

// The element status from "ELST"; false when a "4b" file lacks it.
bool read_status(set_tables& t, const form_readers& f)
{
    // The letters go into a buffer of capacity mmnst and reach m.stelst after their count has
    // matched numst.
    std::vector<ftext> status = sl4::letters(t.m.mmnst);
    std::int32_t count = 0;
    if (!f.status(t, status, count)) return false;
    if (count != t.m.numst) sl4::stop(routine, "N1 /= NUMST", et_internal);
    sl4::copy_letters(status, t.m.numst, t.m.stelst);
    return true;
}

// Lays the names of the known sets end to end from position 1 and gives unknown sets position 0.
// Sizes 3, 2, 4 with status 'k', 'u', 'k' give positions 1, 0, 4, and next ends at 8.
void compute_first_positions(set_tables& t)
{
    // Kept in 64 bits so that adding a 32-bit size cannot overflow before the sum goes through
    // fit_int32.
    std::int64_t next = 1;
    for (std::int32_t i = 1; i <= t.m.numst; ++i) {
        auto& first = t.m.elad[static_cast<std::size_t>(i - 1)];
        if (t.size(i) < 0) sl4::stop(routine, "E-Expect STSZ at least zero", et_internal);
        if (t.status(i) == 'k') {
            first = sl4::fit_int32(routine, next);
            next += t.size(i);
        } else if (t.status(i) == 'u') {
            first = 0;
        } else {
            sl4::stop(routine, std::string("E-Unexpected STELST:") + t.status(i), et_internal);
        }
    }
    // The loop passes the start positions through fit_int32; this does the same for the last
    // position in use, 7 in the example above.
    sl4::fit_int32(routine, next - 1);
}

// The last position of set i's names, refused when it has names and no start.
std::int32_t last_position(const set_tables& t, std::int32_t i)
{
    // A start of 4 and a size of 4 give 7. An empty set gives the position before its start, so
    // callers must not take the result as an index without regard to size.
    if (t.size(i) > 0 && t.first(i) < 1) no_room(i);
    return sl4::fit_int32(routine, static_cast<std::int64_t>(t.first(i)) + t.size(i) - 1);
}

// All names from "STEL".
void read_one_header(set_tables& t, const form_readers& f)
{
    const std::int32_t found = f.names_count(t);
    const std::int64_t expect = sl4::known_elements(t.m.numst, t.m.ssz, t.m.stelst);
    t.m.sizestel = found;
    // Fewer names than the known sets need stops the run, while extra names are accepted and
    // counted in sizestel.
    if (found < expect) {
        write_line("NEltExpect=" + std::to_string(expect) + ", NEltFound=" + std::to_string(found));
        sl4::stop(routine, "E-NEltExpect too large", et_internal);
    }
    if (t.m.mmel < found) {
        write_line("MMEL=" + std::to_string(t.m.mmel) + ", NEltFound=" + std::to_string(found));
        sl4::stop(routine, "E-MMEL not large enough", et_internal);
    }
    f.names(t, found);
    // Positions taken from the file could point past the names found, so they are checked below;
    // computed ones skip this.
    if (!t.m.eladfound) return;
    // An empty set without a start is left out, since it refers to no name. An empty set with a
    // start of 5 is checked with last position 4.
    for (std::int32_t i = 1; i <= t.m.numst; ++i)
        if (t.has_names(i) && (t.first(i) > 0 || t.size(i) > 0) && last_position(t, i) > found) no_room(i);
}

// Set 7 gives "E007". A number of four digits would give five characters, which the length test
// refuses; read_per_set stops before that, at set 1000.
std::string set_header(std::int32_t set)
{
    char name[8];
    const int n = std::snprintf(name, sizeof name, "E%03d", set);
    if (n != 4) sl4::stop(routine, "E-INTERNAL WRITE ERROR", termination::et_internal_write);
    return std::string(name, 4);
}

// The names of set i from its own header into stel from elad(i) on.
std::int32_t read_set_names(set_tables& t, std::int32_t i, const std::string& header)
{
    const std::int32_t count = sl4::peek_4b_count(routine, t.lunit(), header);
    // The array must hold exactly as many names as the set's size, since the next set's names may
    // start right after it in stel.
    if (count != t.size(i)) sl4::stop(routine, "N1 /= STSZ(I)", et_internal);
    if (t.size(i) == 0) {
        // No names: read the empty array without a place in stel.
        std::vector<ftext> none(1, ftext(12));
        sl4::read_4b_strings(t.lunit(), 1, mmel_name, none);
        return 0;
    }
    ftext errmes(80);
    // The last position this set needs is checked against mmel before the read writes into stel.
    incpar(last_position(t, i), t.m.mmel, mmel_name, errmes);
    return sl4::read_4b_strings(t.lunit(), t.m.mmel, mmel_name, t.m.stel, t.first(i));
}

// The names from one header per set; false when one is missing.
bool read_per_set(set_tables& t)
{
    std::int64_t total = 0;
    for (std::int32_t i = 1; i <= t.m.numst; ++i) {
        // Sets without known names are passed over, and no header is looked for.
        if (!t.has_names(i)) continue;
        if (i > 999) {
            write_line("Unable to write header Eddd for set " + std::to_string(i));
            sl4::stop(routine, "E - too many sets", et_internal);
        }
        const std::string header = set_header(i);
        // A missing header ends the read with false. Names of earlier sets stay in stel, and
        // sizestel counts them.
        if (!sl4::find_4b(t.lunit(), header)) return false;
        total += read_set_names(t, i, header);
        t.m.sizestel = sl4::fit_int32(routine, total);
    }
    return true;
}

}  // namespace

void rdste2(const sl4_file::handle& file, sl4_model::model& m, ftext& errmes)
{
    const zq_callinfo::scope trace("RDSTE2");
    errmes.blank();
    // Cleared before anything is read, so that each early return below reports the elements as not
    // available.
    m.stelav = false;
    m.eladfound = false;
    m.sizestel = 0;
    if (!file.is_4b() && !file.is_ha()) return;
    const form_readers& f = file.is_4b() ? four_b_readers : ha_readers;
    set_tables t{file, m};
    if (!read_status(t, f)) return;
    m.eladfound = f.first_positions(t);
    if (!m.eladfound) compute_first_positions(t);
    if (f.has_one_header(t)) {
        read_one_header(t, f);
        m.stelav = true;
        return;
    }
    m.stelav = read_per_set(t);
}
