// The opener that the system uses: type words, conversion hooks, header-array
// recognition and index, echo lines, creation information and the failure
// explanation.
#include "files/zq_open.h"

#include <cctype>
#include <string>
#include <utility>

#include "core/termination.h"
#include "core/termination_types.h"
#include "core/zq_callinfo.h"
#include "files/har_services.h"
#include "files/zq_binary.h"
#include "files/zq_close.h"
#include "files/zq_creation.h"
#include "files/zq_file_names.h"
#include "files/zq_files_common.h"
#include "files/zq_unit_table.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"

namespace {

using zq_files_common::same_word;
using zq_files_common::type_letter;

namespace units = platform::units;
using platform::ftext;
using zq_files_common::write_t;

// Equals the capacity of convnm and convor in zqcvnm_record. Change them together, or the length
// check in opsfpn no longer prevents a cut name.
constexpr std::size_t name_capacity = 512;

// o, n, w, k (for "nwk") or blank.
char status_letter(std::string_view status)
{
    if (same_word(status, "old")) return 'o';
    if (same_word(status, "new")) return 'n';
    if (same_word(status, "wro")) return 'w';
    if (same_word(status, "nwk")) return 'k';
    return ' ';
}

// The word for messages, where 'u' reads "binary" and 'f' reads "text"; type_word below gives the
// word passed to rcrepw instead.
std::string_view type_text(char type)
{
    switch (type) {
    case 'h': return "header";
    case 'u': return "binary";
    case 'f': return "text";
    default: return "print";
    }
}

// Print files have no word of their own here and count as "formatted".
std::string_view type_word(char type)
{
    return type == 'h' ? "header" : type == 'u' ? "unformatted" : "formatted";
}

// Used when omess is 0, that is when the failure has no known cause beyond a possible status code.
void general_explanation()
{
    write_t(" This may be because this file does not exist, or\\\\n  because this is not a legal file name,\\\\n  or an "
            "existing version of this file may be in use\\\\n  in another application. [If so, you will need to");
    write_t("  close the file in that application before\\\\n  proceeding here.]");
    write_t(" Alternatively, perhaps the file is owned by another \\\\n  user, or is read only.");
}

// new_file_pass sets omess to 3 or 5 only, so apart from 0 any other value means that the codes
// and these texts no longer agree, which is an internal error. A new code needs a case here.
void explain_new_failure(const std::string& name, ftext& errmes)
{
    write_t("\\\\n %% UNABLE TO CREATE NEW FILE \\\\b'" + name + "'.");
    switch (oseq.omess) {
    case 3:
        write_t(" Unable to write to new file \\\\n" + name);
        write_t(" Is this file open in another application or\\\\n is writing not permitted in this directory?");
        break;
    case 5: write_t(" This program has this file open for reading, so it will not replace it."); break;
    case 0: general_explanation(); break;
    default:
        termination::stop_with_text("OPSFPN", "E-Expect OMESS=0. new/nwk cases", termination::et_internal, errmes);
    }
}

// Covers "old" and "wro". Codes 1 and 4 come from old_file_pass and 22 stands for a foreign binary
// layout; an unexpected code is printed before the internal stop.
void explain_old_failure(const std::string& name, ftext& errmes)
{
    write_t("\\\\n %% UNABLE TO OPEN FILE \\\\b'" + name + "'.");
    switch (oseq.omess) {
    case 1:
        write_t(" It seems that the file may be in use in another application.");
        write_t(" [If so, you will need to close the file in \\\\n  that application before proceeding here.]");
        write_t(" Alternatively, perhaps the file is owned by another \\\\n  user, or is read only.");
        break;
    case 4: write_t("  It seems that the file does not exist."); break;
    case 22:
        write_t("This file is a Lahey binary file. You need to convert it\\\\n to a Fujitsu binary file before this "
                "program read it.");
        break;
    case 0: general_explanation(); break;
    default:
        write_t(" [OMESS=" + std::to_string(oseq.omess) + "]");
        termination::stop_with_text("OPSFPN", "E-Expect OMESS=0. old/wro cases", termination::et_internal, errmes);
    }
}

// Shows the caller's name even when a converted copy was being opened, so the user sees the file
// that was asked for.
void explain_failure(char status, std::string_view fname, ftext& errmes)
{
    const std::string name(ftext::trim_right(fname));
    if (status == 'n' || status == 'k')
        explain_new_failure(name, errmes);
    else
        explain_old_failure(name, errmes);
    // Set only when opseq or opseq_held recorded a status code; otherwise the IOSTAT line would
    // show a value that means nothing.
    if (!oseq.openiostatset) return;
    zqtios(oseq.openiostat);
    write_t("     [IOSTAT value is " + std::to_string(oseq.openiostat) + (oseq.inqerr ? ", an Inquire error.]" : ".]"));
}

// A converted copy that could not be opened is of no use: it goes.
void drop_unused_copy(units::held_file& copy)
{
    if (copy.holds()) copy.close(units::close_status::remove);
}

// The first open, on the handle of a converted copy when there is one.
void open_first(std::int32_t unit, units::held_file& copy, std::string_view status, std::string_view form,
                std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, ftext& errmes)
{
    if (copy.holds())
        opseq_held(unit, copy, form, openok, errmes);
    else
        opseq(unit, zqcvnm.convnm.full(), status, form, dsrecl, acrecl, openok, errmes);
}

// An old binary file that is not a header-array file goes on as unformatted
// sequential records: closed and opened again, or, for a converted copy,
// taken off its unit and given back to it on the same handle.
bool reopen_unformatted(std::int32_t unit, ftext& errmes)
{
    std::int32_t acrecl = 0;
    bool openok = false;
    if (zqcvnm.convch != 'y') {
        // The stream connection must be closed first, because the same unit is opened again under
        // another form.
        clseq(unit, "keep", errmes);
        opseq(unit, zqcvnm.convnm.full(), "old", "unformatted", 0, acrecl, openok, errmes);
        return openok;
    }
    units::held_file copy;
    units::detach(unit, copy);
    // The entry made by the first opseq_held goes, since the second call registers the unit again.
    termination_types::delete_file_handle(unit);
    opseq_held(unit, copy, "unformatted", openok, errmes);
    // If the handle cannot be given back, the copy is removed here; the handle held in opsfpn was
    // already handed to the unit.
    if (!openok) drop_unused_copy(copy);
    return openok;
}

void mark_temporary_copy(std::int32_t unit, ftext& errmes)
{
    ftext mark(6);
    std::int32_t u = unit;
    zquni2("tempcopy", u, mark, errmes);
    zquni2("tempc?", u, mark, errmes);
    // The mark is read back after it was set, and anything but 'y' is an internal error: a
    // converted copy must be known as temporary in the unit table.
    if (mark.first() != 'y')
        termination::stop_with_text("OPSFPN", "E-Expect UNDESC=y but found UNDESC=" + mark.str(), termination::et_internal,
                              errmes);
}

// A file without readable creation information is still usable. The error text is replaced by a
// warning and openok is not touched, so the open counts as successful.
void read_creation_information(std::int32_t unit, char type, bool echo, ftext& errmes)
{
    rcrepw(unit, type_word(type), echo, 0, errmes);
    if (!errmes.is_error()) return;
    errmes = "W-Problem reading Creation Information";
    termination::zqwrn("in", 1);
    write_t("\\\\n  %% WARNING. Problem in reading the Creation Information from this file..");
    if (type == 'h') write_t("    (Is this file really a Header Array file?)");
    write_t(" Despite that, continue executing the program.");
}

// Everything after a successful open; false when the reopening of an old
// unformatted file failed (explained here).
bool after_open(std::int32_t unit, std::string_view fname, char status, char& type, ftext& errmes)
{
    // Gives the unit a definite state at once. For an old unformatted file that is false, so a
    // true value read back below can only come from setishaifmaybe.
    zqbas1_procedures::setzqishafile(unit, type == 'h', errmes);
    if (type == 'u' && status == 'o') {
        setishaifmaybe(unit, fname, errmes);
        bool isha = false;
        zqbas1_procedures::getzqishafile(unit, isha, errmes);
        if (isha) {
            // type is a reference: the caller goes on with 'h', so the echo line, the creation
            // information and the final rewind treat the file as header-array.
            type = 'h';
        } else if (!reopen_unformatted(unit, errmes)) {
            explain_failure(status, fname, errmes);
            return false;
        }
    }
    // Comes after the recognition above, so that a file passed as "unformatted" but found to be
    // header-array is indexed too.
    if (type == 'h') har_services::create_har_file_index(unit);
    // Comes after a possible reopening, so the mark is set on the connection that remains.
    if (zqcvnm.convch == 'y') mark_temporary_copy(unit, errmes);
    return true;
}

// New files are only announced. Files opened with "wro" are announced and, if header-array,
// rewound. For "old" the creation information is read as well.
void echo_and_finish(std::int32_t unit, char status, char type, ftext& errmes)
{
    bool efo = false;
    bool eci = false;
    zqefo(efo, errmes);
    zqeci(eci, errmes);
    const std::string text(type_text(type));
    if (status == 'n' || status == 'k') {
        if (efo) zqiefn(0, unit, "Opened new " + text + " file", errmes);
        return;
    }
    if (status == 'w') {
        if (efo) zqiefn(0, unit, "Opened, for writing, " + text + " file", errmes);
        if (type == 'h') zqrew(unit, errmes);
        return;
    }
    if (efo) zqiefn(0, unit, "Opened, as " + text + ", existing file", errmes);
    // The information is read whatever the switches say; it is echoed only when both the file echo
    // and the creation information echo are on.
    read_creation_information(unit, type, efo && eci, errmes);
    // Reading the creation information moves the position in the file, so a header-array file is
    // put back to its start for the caller.
    if (type == 'h') zqrew(unit, errmes);
}

}  // namespace

// Checks the words, looks for a converted copy, opens, settles the header-array question and then
// echoes. A failed open is explained to the user here, so the caller only needs to test openok.
void opsfpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, platform::ftext& errmes)
{
    zq_callinfo::scope trace("OPSFPN");
    oseq.omess = 0;
    openok = false;
    const char s = status_letter(status);
    char type = type_letter(ftype);
    if (s == ' ' || type == ' ')
        return termination::stop_with_text("OPSFPN",
                                     "E-UNEXPECTED STATUS: " + std::string(status) + " OR TYPE: " + std::string(ftype),
                                     termination::et_internal, errmes);
    if (type == 'p' && (s == 'o' || s == 'w'))
        return termination::stop_with_text("OPSFPN", "E-PRINT FILES CANNOT BE OLD FILES", termination::et_internal, errmes);
    // A name is never cut: a cut name would open or replace another file.
    if (fname.size() > name_capacity)
        return termination::stop_with_text("OPSFPN", "E-CONVNM not long enough", termination::et_internal, errmes);
    const bool binary = type == 'h' || type == 'u';
    zqcvnm.convch = 'n';
    // The default is the caller's own name; zqcvbf below may put the name of a converted copy in
    // its place.
    zqcvnm.convnm = fname;
    units::held_file copy;
    if (binary && s == 'o') {
        bool isconv = false;
        zqcvbf(fname, isconv, zqcvnm.convnm, errmes);
        zqcvnm.convch = isconv ? 'y' : 'n';
        // The copy is taken over as an open handle, which makes open_first use opseq_held rather
        // than open the name again.
        if (isconv) copy = zq_binary::take_converted_copy(zqcvnm.convnm.full());
    }
    zqcvnm.convor = fname;
    // An old unformatted file is first opened as a stream, because it may turn out to be
    // header-array; after_open reopens it as unformatted if it is not. A new unformatted file
    // needs no such test and gets its final form directly.
    const std::string_view form = type == 'h' || (type == 'u' && s == 'o') ? "stream" : binary ? "unformatted" : "formatted";
    open_first(unit, copy, status, form, dsrecl, acrecl, openok, errmes);
    if (!openok) {
        explain_failure(s, fname, errmes);
        drop_unused_copy(copy);
        return;
    }
    if (!after_open(unit, fname, s, type, errmes)) {
        // The first open had set openok to true, so a failed reopening must take that back. The
        // explanation was already written by after_open.
        openok = false;
        return;
    }
    echo_and_finish(unit, s, type, errmes);
}

void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype, bool& openok,
            platform::ftext& errmes)
{
    // A desired length of 0 makes record_length choose none, so the value returned here is of no
    // interest and is dropped.
    std::int32_t acrecl = 0;
    opsfpn(unit, fname, status, ftype, 0, acrecl, openok, errmes);
}

void setishaifmaybe(std::int32_t thisunit, std::string_view, platform::ftext& errmes)
{
    zq_callinfo::scope trace("SetIsHAIfMaybe");
    ftext form(2);
    // The marker fills two characters and must be exactly "ha". Any other marker leaves the unit's
    // flag as it was; it is not cleared here.
    har_services::zqflwt("rd", thisunit, form, errmes);
    if (form.full() == "ha") zqbas1_procedures::setzqishafile(thisunit, true, errmes);
}
