/*
 * Loads the element names of a solution file's sets in three steps: the status letters, the
 * position of a set's first name, then the names themselves. Letters and sizes decide which sets
 * have names and, when the file has no "ELAD", where those names start. The names come from one
 * "STEL" header or, in a "4b" file without it, from a header per set. Too few names stop the run,
 * while a missing "ELST" or per-set header in a "4b" file just leaves avail false.
 */
#include "solution/rdste2.h"

#include <cstdio>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "har/har_classic_get.h"
#include "solution/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

namespace {

constexpr std::string_view routine = "RDSTE2";

// The tables of one call.
struct set_tables {
    std::int32_t lunit;
    std::string form;
    std::int32_t mmnst;
    std::string_view dname;
    std::int32_t numst;
    std::span<const std::int32_t> stsz;
    std::span<std::int32_t> elad;
    std::span<char> stelst;
    std::int32_t mmel;
    std::string_view dname2;
    std::span<ftext> stel;

    // Sets and name positions are numbered from 1, the spans from 0, hence the - 1.
    std::int32_t size(std::int32_t set) const { return stsz[static_cast<std::size_t>(set - 1)]; }
    std::int32_t first(std::int32_t set) const { return elad[static_cast<std::size_t>(set - 1)]; }
    char status(std::int32_t set) const { return stelst[static_cast<std::size_t>(set - 1)]; }
    // A known set of size 0 counts as having names, because its own header is still read in the
    // per-set form; a negative size does not.
    bool has_names(std::int32_t set) const { return size(set) >= 0 && status(set) == 'k'; }
};

void write_line(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

[[noreturn]] void no_room(std::int32_t set)
{
    write_line("Set number " + std::to_string(set));
    sl4::stop(routine, "E-Not room for elements of set in STEL", et_internal);
}

// The element status from "ELST"; false when a "4b" file lacks it.
bool read_status(set_tables& t)
{
    std::vector<ftext> status = sl4::letters(t.mmnst);
    std::int32_t count = 0;
    if (t.form == "4b") {
        if (!sl4::find_4b(t.lunit, "ELST")) return false;
        count = sl4::read_4b_strings(t.lunit, t.mmnst, t.dname, status);
    } else {
        count = sl4::read_ha_strings(routine, t.lunit, "ELST", status, t.mmnst, 1, "E-NCRead problem");
    }
    if (count != t.numst) sl4::stop(routine, "N1 /= NUMST", et_internal);
    sl4::copy_letters(status, t.numst, t.stelst);
    return true;
}

// False means the file has no "ELAD", which is no error: elad is untouched and the caller computes
// it from sizes and letters.
bool read_first_positions(set_tables& t)
{
    if (t.form == "4b") {
        if (!sl4::find_4b(t.lunit, "ELAD")) return false;
        sl4::read_4b_ints_exact(routine, t.lunit, "ELAD", t.numst, t.mmnst, t.dname, t.elad);
        return true;
    }
    if (!sl4::has_header(t.lunit, "ELAD")) return false;
    sl4::read_ha_column(routine, t.lunit, "ELAD", t.numst, t.elad, t.mmnst);
    return true;
}

// Packs the names of the known sets without gaps in set order; 'u' sets take no room and get 0.
// Sizes 3, 2, 4 with letters k, u, k give starts 1, 0, 4, and next ends at 8. An empty known set
// gets the same start as the next known set.
void compute_first_positions(set_tables& t)
{
    std::int64_t next = 1;
    for (std::int32_t i = 1; i <= t.numst; ++i) {
        auto& first = t.elad[static_cast<std::size_t>(i - 1)];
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
    sl4::fit_int32(routine, next - 1);
}

// The last position of set i's names, refused when it has names and no start.
std::int32_t last_position(const set_tables& t, std::int32_t i)
{
    if (t.size(i) > 0 && t.first(i) < 1) no_room(i);
    return sl4::fit_int32(routine, static_cast<std::int64_t>(t.first(i)) + t.size(i) - 1);
}

// All names from "STEL".
void read_one_header(set_tables& t, bool eladfound, std::int32_t& sizestel)
{
    const std::int32_t found = t.form == "4b" ? sl4::peek_4b_count(routine, t.lunit, "STEL")
                                              : sl4::ha_items(routine, t.lunit, "STEL");
    // The file may hold more names than the known sets need, but not fewer; sizestel reports the
    // number on file.
    const std::int64_t expect = sl4::known_elements(t.numst, t.stsz, t.stelst);
    sizestel = found;
    if (found < expect) {
        write_line("NEltExpect=" + std::to_string(expect) + ", NEltFound=" + std::to_string(found));
        sl4::stop(routine, "E-NEltExpect too large", et_internal);
    }
    if (t.mmel < found) {
        write_line("MMEL=" + std::to_string(t.mmel) + ", NEltFound=" + std::to_string(found));
        sl4::stop(routine, "E-MMEL not large enough", et_internal);
    }
    if (t.form == "4b") {
        sl4::read_4b_strings(t.lunit, t.mmel, t.dname2, t.stel);
    } else {
        ftext lname(70);
        ftext errmes(80);
        getcvc(t.lunit, "STEL", t.stel, t.mmel, 1, found, 12, lname, errmes);
        sl4::stop_on_error(routine, errmes);
    }
    // Computed starts are packed from 1, so only starts read from the file can leave gaps and
    // point past the names found. A set with start 4 and size 3 ends at 6 and needs at least 6
    // names.
    if (!eladfound) return;
    for (std::int32_t i = 1; i <= t.numst; ++i)
        if (t.has_names(i) && (t.first(i) > 0 || t.size(i) > 0) && last_position(t, i) > found) no_room(i);
}

// Header names have four characters: set 7 gives "E007". snprintf returns the full length of the
// text, so set 1000 would give 5 and stop here.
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
    // The count is taken before reading, so a header that disagrees with stsz stops the run before
    // its names reach stel.
    const std::int32_t count = sl4::peek_4b_count(routine, t.lunit, header);
    if (count != t.size(i)) sl4::stop(routine, "N1 /= STSZ(I)", et_internal);
    if (t.size(i) == 0) {
        // No names: read the empty array without a place in stel.
        std::vector<ftext> none(1, ftext(12));
        sl4::read_4b_strings(t.lunit, 1, t.dname2, none);
        return 0;
    }
    ftext errmes(80);
    incpar(last_position(t, i), t.mmel, t.dname2, errmes);
    return sl4::read_4b_strings(t.lunit, t.mmel, t.dname2, t.stel, t.first(i));
}

// The names from one header per set; false when one is missing.
bool read_per_set(set_tables& t, std::int32_t& sizestel)
{
    std::int64_t total = 0;
    for (std::int32_t i = 1; i <= t.numst; ++i) {
        if (!t.has_names(i)) continue;
        // The test comes after the skip, so sets past 999 are accepted as long as they have no
        // names.
        if (i > 999) {
            write_line("Unable to write header Eddd for set " + std::to_string(i));
            sl4::stop(routine, "E - too many sets", et_internal);
        }
        const std::string header = set_header(i);
        if (!sl4::find_4b(t.lunit, header)) return false;
        total += read_set_names(t, i, header);
        // Updated after each set read, so when a later header is missing sizestel still tells how
        // many names were read before the false return. It counts names, not the highest position
        // used.
        sizestel = sl4::fit_int32(routine, total);
    }
    return true;
}

}  // namespace

void rdste2(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
            std::string_view dname, std::int32_t& numst, std::span<const std::int32_t> stsz,
            std::span<std::int32_t> elad, bool& eladfound, bool& avail, std::span<char> stelst, std::int32_t mmel,
            std::string_view dname2, std::span<ftext> stel, std::int32_t& sizestel, ftext& errmes)
{
    const zq_callinfo::scope trace("RDSTE2");
    errmes.blank();
    avail = false;
    eladfound = false;
    sizestel = 0;
    set_tables t{lunit, sl4::storage_form(lunit, knowreadtype, readtype), mmnst, dname, numst, stsz, elad,
                 stelst, mmel, dname2, stel};
    if (t.form != "4b" && t.form != "ha") return;
    if (!read_status(t)) return;
    eladfound = read_first_positions(t);
    if (!eladfound) compute_first_positions(t);
    if (t.form == "ha" || sl4::find_4b(lunit, "STEL")) {
        read_one_header(t, eladfound, sizestel);
        avail = true;
        return;
    }
    avail = read_per_set(t, sizestel);
}
