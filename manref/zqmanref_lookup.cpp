// Looking up a topic id and printing or returning its reference lines.
#include "manref/zqmanref.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"

namespace zqmanref {

namespace {

// The flag is set after the loader has come back, and reset() clears it, so the first lookup after
// a reset loads the table again.
void load_once(platform::ftext& errmes)
{
    if (!zqrefinitialised) {
        zqimanrefs(errmes);
        zqrefinitialised = true;
    }
}

void print_line(std::string_view text)
{
    zq_output::zq_to_out_1("t", 0, m_str::str(platform::ftext::trim_right(text)));
}

// Section number, title and note lines of one id.
struct lookup {
    platform::ftext secno{manref_sectionno_length};
    platform::ftext longtext{manref_text_length};
    bool haveextramess = false;
    // The note lines exist from the start, because zqwhichmanref fills them in place and limits
    // itself to the size of this vector.
    std::vector<platform::ftext> extramess = std::vector<platform::ftext>(mmextramess, platform::ftext(llen2));
};

// Looks the id up when the table is in use (loading it on the first call).
// False when the caller's fixed text stands in: the table is off, or the
// entry has a blank section number or title and so no reference of its own.
bool look_up(std::string_view manrefid, lookup& found, platform::ftext& errmes)
{
    // This test has to come first, since zqwhichmanref ends the run when the table is off. An id
    // missing from the built-in table does not lead to false either: zqfindmanrefid stops the run
    // for it.
    if (!use_zqmanref) return false;
    load_once(errmes);
    zqwhichmanref(manrefid, found.secno, found.longtext, found.haveextramess, mmextramess, found.extramess,
                  errmes);
    return !found.secno.is_blank() && !found.longtext.is_blank();
}

// Fills the note lines of the three cases that carry notes.
enum class notes { no_copy, not_held, differs };

// Writes to entries 0 to 5 without a size check, so the caller must supply at least six lines. The
// no_copy case fills four and leaves the last two as they were, blank after the clearing in
// zqwhichmanref.
void write_notes(notes kind, std::vector<platform::ftext>& extramess)
{
    const std::string date(mr_cd_pstring.full().substr(0, len_mr_cd_pstring));
    const std::string web(zqmanwebaddress);
    extramess[0] = "  The reference given above is for the version of ZQMANUAL.HTM dated";
    if (kind == notes::no_copy) {
        extramess[1] = "  " + date + ". A local copy of ZQMANUAL.HTM was not found. Download";
        extramess[2] = "  the appropriate version at:";
        extramess[3] = "    " + web + ".";
        return;
    }
    // The local date and file name are read from here on, past the no_copy return, because they
    // describe a local file that was read completely.
    const std::string local_date(htm_mr_cd_pstring.full().substr(0, len_htm_mr_cd_pstring));
    extramess[1] = "  " + date + ". The local file";
    extramess[2] = "    " + std::string(fullnamezqhtmmanfile.full().substr(0, lenfullnamezqhtm));
    if (kind == notes::not_held) {
        extramess[3] = "  is dated " + local_date + " and does not contain the reference given above.";
        extramess[4] = "  Download the appropriate version at:";
    } else {
        extramess[3] = "  is dated " + local_date + " and may be significantly different at the";
        extramess[4] = "  given reference. Download the appropriate version at:";
    }
    extramess[5] = "    " + web + ".";
}

// The local entry that stands for built-in entry k, by entry number when the
// local table has the built-in date and holds the same id there (0 if not).
std::int32_t same_date_entry(std::int32_t k)
{
    // Equal dates alone are not enough; the ids at position k must agree as well. If the local
    // table is shorter or holds another id there, 0 sends the caller on to the search by id.
    if (htm_manref_creation_date != manref_creation_date || k > htm_nmanref) return 0;
    return htm_manref_id[k - 1].trimmed() == manref_id[k - 1].trimmed() ? k : 0;
}

}  // namespace

// Linear search that gives a 1-based entry number, so users index the columns with idaddress - 1.
// Trailing blanks of the id are ignored, case counts, and the first of several equal ids wins. An
// unknown id ends the run.
void zqfindmanrefid(std::string_view id, std::int32_t& idaddress, platform::ftext&)
{
    idaddress = 0;
    const std::string_view wanted = platform::ftext::trim_right(id);
    for (std::int32_t i = 0; i < nmanref; ++i) {
        if (manref_id[i].trimmed() == wanted) {
            idaddress = i + 1;
            return;
        }
    }
    detail::stop("ZQFindManRefID", "E-ManRef identifier not found:" + std::string(id),
                 termination::et_internal);
}

// Unlike the built-in search, a missing id is an ordinary result here, reported by foundid false
// and address 0.
void zqfindhtmmanrefid(std::string_view id, bool& foundid, std::int32_t& idaddress, platform::ftext&)
{
    foundid = false;
    idaddress = 0;
    const std::string_view wanted = platform::ftext::trim_right(id);
    // The header reader stores the count before it is compared with the table size, so a rejected
    // file can leave a count above mmnmanref; the minimum keeps the loop inside the arrays.
    for (std::int32_t i = 0; i < std::min(htm_nmanref, mmnmanref); ++i) {
        if (htm_manref_id[i].trimmed() == wanted) {
            foundid = true;
            idaddress = i + 1;
            return;
        }
    }
}

// Starts from the built-in entry and lets the local manual override it where the two can be
// matched. Where they cannot, the built-in reference stands and a note tells the reader why his
// copy may not agree.
void zqwhichmanref(std::string_view manrefid, platform::ftext& secno, platform::ftext& longtext,
                   bool& haveextramess, std::int32_t count, std::vector<platform::ftext>& extramess,
                   platform::ftext& errmes)
{
    if (!use_zqmanref) detail::stop("ZQWhichManRef", "E-USE_ZQMANREF is FALSE", termination::et_internal);
    haveextramess = false;
    // A negative count is taken as 0, and a count beyond the vector is cut to its size.
    const std::size_t lines = std::min<std::size_t>(std::max(count, 0), extramess.size());
    for (std::size_t i = 0; i < lines; ++i) extramess[i].blank();
    std::int32_t k = 0;
    zqfindmanrefid(manrefid, k, errmes);
    secno = manref_sectionno[k - 1].full();
    longtext = manref_text[k - 1].full();
    std::optional<notes> kind;
    if (!havehtmmanrefs) {
        kind = notes::no_copy;
    } else if (const std::int32_t same = same_date_entry(k); same != 0) {
        // The same edition holds the same entry, so section number and title both come from the
        // local file and no note is needed.
        secno = htm_manref_sectionno[same - 1].full();
        longtext = htm_manref_text[same - 1].full();
    } else {
        bool found = false;
        std::int32_t j = 0;
        zqfindhtmmanrefid(manrefid, found, j, errmes);
        bool equal = false;
        if (found) icceq2(htm_manref_text[j - 1].full(), manref_text[k - 1].full(), equal, errmes);
        if (!found) {
            kind = notes::not_held;
        } else if (equal) {
            // The title matches but the section may have moved between editions: if the built-in
            // table has 40.3 and the local file 41.2, the reader is sent to 41.2.
            secno = htm_manref_sectionno[j - 1].full();
        } else {
            kind = notes::differs;
        }
    }
    // With fewer than six lines the note is left out and haveextramess stays false, even for the
    // shorter no_copy text.
    if (kind && lines >= 6) {
        haveextramess = true;
        write_notes(*kind, extramess);
    }
}

// Prints the reference at the default line length with margins of 2 and 3, then the notes. When
// look_up gives false, the caller's own text is printed instead.
void manreftt(std::string_view manrefid, std::string_view oldmess, platform::ftext& errmes)
{
    platform::ftext manrefmess1(llen1);
    platform::ftext manrefmess2(llen1);
    bool writetwolines = false;
    if (lookup found; look_up(manrefid, found, errmes)) {
        std::int32_t len1 = 0;
        std::int32_t len2 = 0;
        zqfmtmrtts(manrefid, found.secno.full(), found.longtext.full(), zqmanref_writetopicid,
                   defaultmaxll, 2, manrefmess1, len1, 3, manrefmess2, len2, writetwolines, errmes);
        print_line(manrefmess1.sub(1, static_cast<std::size_t>(len1)));
        if (writetwolines) print_line(manrefmess2.sub(1, static_cast<std::size_t>(len2)));
        for (const auto& note : found.extramess) {
            // Blank entries are skipped because the notes differ in length; no_copy leaves two of
            // the six unused.
            if (found.haveextramess && !note.is_blank()) print_line(note.trimmed());
        }
        return;
    }
    const std::string old = detail::trimmed_at_least_one(oldmess);
    if (static_cast<std::int32_t>(old.size()) > defaultmaxll) {
        detail::stop("MANREFTT", "E-Old manual reference string too long", termination::et_internal);
    }
    print_line("  " + old);
}

// Returns the lines that manreftt would print, but for a line length and margins chosen by the
// caller. The notes found by the lookup are not passed on.
void manrefr2l(std::string_view manrefid, std::string_view oldmess, std::int32_t reqmaxll,
               std::int32_t lhmargin1, platform::ftext& manrefmess1, std::int32_t& lenmanrefmess1,
               std::int32_t lhmargin2, platform::ftext& manrefmess2, std::int32_t& lenmanrefmess2,
               platform::ftext& errmes)
{
    manrefmess1.blank();
    manrefmess2.blank();
    lenmanrefmess1 = lenmanrefmess2 = 0;
    if (lookup found; look_up(manrefid, found, errmes)) {
        bool writetwolines = false;
        zqfmtmrtts(manrefid, found.secno.full(), found.longtext.full(), zqmanref_writetopicid, reqmaxll,
                   lhmargin1, manrefmess1, lenmanrefmess1, lhmargin2, manrefmess2, lenmanrefmess2,
                   writetwolines, errmes);
        return;
    }
    const std::string old = detail::trimmed_at_least_one(oldmess);
    // The fixed text is not wrapped. It is measured with its margin against defaultmaxll; reqmaxll
    // plays no part in this branch.
    if (lhmargin1 + static_cast<std::int32_t>(old.size()) > defaultmaxll) {
        detail::stop("MANREFR2L", "E-Old manual ref string longer than defaultMaxLL", termination::et_internal);
    }
    manrefmess1 = detail::margin(lhmargin1) + old;
    lenmanrefmess1 = static_cast<std::int32_t>(std::max<std::size_t>(manrefmess1.len_trim(), 1));
}

}  // namespace zqmanref
