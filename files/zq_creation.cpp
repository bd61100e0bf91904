/*
 * Stamps files with creation information and time-date texts, and finds them again. wrcref fills
 * three texts (program, release, time) and hands them to the writer for the file's type; rcrepw
 * rewinds, runs the matching reader, and prints the texts or rewinds again when there are none.
 * wrtmdt and rdtmdt do the same for one stamp, kept either as a character header or as a label
 * line followed by the stamp line. Each writer and its reader must agree on record lengths and
 * order. The header writers share the flag putcv_write_log_report, which is lowered around their
 * putcv calls and set to true afterwards.
 */
#include "files/zq_creation.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "core/zqbas1_variables.h"
#include "files/har_services.h"
#include "files/zq_close.h"
#include "files/zq_files_common.h"
#include "platform/units.h"
#include "runctl/zq_time.h"
#include "runctl/zqstrt.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using zq_files_common::type_letter;
using zq_files_common::write_t;

// Sizes the records and the offsets in split_texts; the putcv and getcvc calls pass 70 as a
// literal, so the two must change together.
constexpr std::size_t text_length = 70;
// wrtmdt and rdtmdt refuse a stamp text of another length.
constexpr std::size_t stamp_length = 40;

using creation_texts = std::array<ftext, 3>;

// The length given here is what makes write_records produce full 70-character fields, which
// split_texts later cuts at fixed offsets.
creation_texts blank_texts() { return {ftext(text_length), ftext(text_length), ftext(text_length)}; }

void write_line_or_stop(std::int32_t unit, std::string_view text, ftext& errmes)
{
    const int ios = units::write_line(unit, text);
    if (ios != 0) termination::error_stop("WRCREF", errmes.full(), termination::et_write, ios, unit);
}

// Texts 1 and 2 go under XXCR (start 1, count 2) and text 3 under XXCD (start 3, count 1);
// read_headers uses the same numbers to put them back in place. The log flag is true on leaving,
// whatever it was on entry.
void write_headers(std::int32_t unit, const creation_texts& t, ftext& errmes)
{
    zqbas1_variables::putcv_write_log_report = false;
    har_services::putcv(unit, "XXCR", t, 3, 1, 2, 70, "CREATION INFORMATION", errmes);
    har_services::putcv(unit, "XXCD", t, 3, 3, 1, 70, "CREATION INFORMATION", errmes);
    const std::array<ftext, 1> compiler{ftext(6, zq_files_common::compiler_name())};
    har_services::putcv(unit, "XXCP", compiler, 1, 1, 1, 6, "Fortran compiler used to make EXE which created this file", errmes);
    zqbas1_variables::putcv_write_log_report = true;
}

// Two records: the 4-byte marker, then 4 + 3 * 70 = 214 bytes. The second is written only when the
// first succeeded, so ios belongs to the record that failed.
void write_records(std::int32_t unit, const creation_texts& t, ftext& errmes)
{
    int ios = units::write_record(unit, "CREI", 4);
    if (ios == 0) {
        // The four leading blanks are part of the layout: split_texts skips them and
        // read_unformatted checks them.
        const std::string texts = "    " + std::string(t[0].full()) + std::string(t[1].full()) + std::string(t[2].full());
        ios = units::write_record(unit, texts.data(), texts.size());
    }
    if (ios != 0) termination::error_stop("WRCREF", errmes.full(), termination::et_write, ios, unit);
}

}  // namespace

// The type is checked before anything is written, and the three texts are gathered before the
// switch so that each layout can take what it needs from them.
void wrcref(std::int32_t unit, std::string_view prognv, std::string_view ftype, platform::ftext& errmes)
{
    zq_callinfo::scope trace("WRCREF");
    const char type = type_letter(ftype);
    if (type == ' ') return termination::stop_with_text("WRCREF", "E-UNEXPECTED FILE TYPE", termination::et_internal, errmes);
    creation_texts t = blank_texts();
    t[0] = prognv;
    relinf(t[1], errmes);
    zqtdc(t[2], errmes);
    switch (type) {
    case 'h': return write_headers(unit, t, errmes);
    // The text layout carries no time and date, so reading it back leaves the third text blank.
    case 'f':
        write_line_or_stop(unit, "CREI", errmes);
        write_line_or_stop(unit, t[0].full(), errmes);
        return write_line_or_stop(unit, t[1].full(), errmes);
    case 'u': return write_records(unit, t, errmes);
    // Reached by the print type, whose information is a set of comment lines that rcrepw refuses
    // to read back.
    default:
        zq_output::zq_to_out_1("f", unit,
                               m_str::str("\\\\n ! This file was created " + t[2].str() + " by the program\\\\n !  " +
                                          t[0].str() +
                                          "\\\\n ! which accesses some of the routines in the MODLARK software "
                                          "release\\\\n !  " +
                                          t[1].str() + "\\\\n"));
    }
}

namespace {

// Stops the run (a stop of the message kind returns only for an ignorable-error marker).
void read_error_report(std::string_view ftype, int ios, ftext& errmes)
{
    write_t("\\\\n **ERROR reading Creation Information from this file.");
    write_t("    (FILE TYPE IS '" + std::string(ftext::trim_right(ftype)) + "'.)");
    write_t(" (IOSTAT value is " + std::to_string(ios) + ".)");
    // When this stop returns, the readers answer true, so that rcrepw does not go on to say that
    // the file has no creation information.
    termination::stop_with_text("RCREPW", "E--ERROR READING CREATION INFORMATION", termination::et_message, errmes);
}

// Reads a record of n bytes into bytes; the status.
int read_bytes(std::int32_t unit, std::string& bytes, std::size_t n)
{
    // The buffer must have its n bytes before the read, which fills it in place.
    bytes.assign(n, ' ');
    return units::read_record(unit, bytes.data(), n);
}

// Text k starts at 4 + 70k, thus at 4, 74 and 144, and three texts end at 214. With a count of 2
// the third text keeps its blanks.
void split_texts(const std::string& block, std::size_t count, creation_texts& t)
{
    for (std::size_t k = 0; k < count; ++k) t[k] = std::string_view(block).substr(4 + k * text_length, text_length);
}

// The block of an unformatted file; false when the file has none.
bool read_unformatted(std::int32_t unit, std::string_view ftype, creation_texts& t, ftext& errmes)
{
    std::string first;
    // A failed read or another first record just means a file without the block; rcrepw then
    // rewinds it.
    if (read_bytes(unit, first, 4) != 0 || first != "CREI") return false;
    std::string block;
    int ios = read_bytes(unit, block, 4 + 3 * text_length);
    // A negative status is the end of the file: the marker stands there with nothing after it,
    // which is an error and not a reason to try the shorter block.
    if (ios < 0) {
        read_error_report(ftype, ios, errmes);
        return true;
    }
    if (ios == 0) {
        split_texts(block, 3, t);
    } else {
        // The older block of two texts.
        units::rewind(unit);
        // After the rewind the marker has to be read once more to bring the unit back to the
        // second record, now asked for with 4 + 2 * 70 = 144 bytes.
        if (read_bytes(unit, first, 4) != 0 || first != "CREI")
            termination::stop_with_text("RCREPW", "E-Expected CREI", termination::et_internal, errmes);
        ios = read_bytes(unit, block, 4 + 2 * text_length);
        if (ios != 0) {
            read_error_report(ftype, ios, errmes);
            return true;
        }
        split_texts(block, 2, t);
    }
    // Both block lengths begin with the same four blanks, so one check after the branches serves
    // them both.
    tsteqc(std::string_view(block).substr(0, 4), "    ", "E 3 210", errmes);
    return true;
}

bool read_formatted(std::int32_t unit, std::string_view ftype, creation_texts& t, ftext& errmes)
{
    std::string line;
    // Just the first four characters are compared, so a marker line padded with blanks is
    // accepted; an empty line gives an empty piece and counts as no block.
    if (units::read_line(unit, line) != 0 || line.substr(0, 4) != "CREI") return false;
    for (std::size_t k = 0; k < 2; ++k) {
        const int ios = units::read_line(unit, line);
        if (ios != 0) {
            read_error_report(ftype, ios, errmes);
            return true;
        }
        t[k] = line;
    }
    return true;
}

// Without printing there is nothing to fetch, so the answer is false at once and rcrepw merely
// rewinds. XXCR decides whether the information exists; XXCD is optional, and without it the time
// text stays blank.
bool read_headers(std::int32_t unit, bool write, creation_texts& t, ftext& errmes)
{
    if (!write || !har_services::file_has_header(unit, "XXCR")) return false;
    ftext lname(70);
    har_services::getcvc(unit, "XXCR", t, 3, 1, 2, 70, lname, errmes);
    if (har_services::file_has_header(unit, "XXCD")) har_services::getcvc(unit, "XXCD", t, 3, 3, 1, 70, lname, errmes);
    return true;
}

void print_information(std::int32_t unit, bool header, std::int32_t outun, const creation_texts& t, ftext& errmes)
{
    zq_output::zq_to_out_1(
        "u", outun,
        m_str::str("\\\\n !  This file was created " + t[2].str() + " by the program\\\\n !    " + t[0].str() +
                   "\\\\n !  which accesses some of the routines in the MODLARK software release\\\\n !    " +
                   t[1].str()));
    // The header flag is tested first, so that a text or unformatted file is not searched for
    // headers. Without a compiler name a blank line closes the notice instead.
    if (header && har_services::file_has_header(unit, "XXCP")) {
        std::array<ftext, 1> compiler{ftext(6)};
        ftext lname(70);
        har_services::getcvc(unit, "XXCP", compiler, 1, 1, 1, 6, lname, errmes);
        zq_output::zq_to_out_1("u", outun,
                               m_str::str(" !  [The program which created this file was compiled with " +
                                          compiler[0].str() + ".]\\\\n"));
        return;
    }
    zq_output::zq_to_out_1("u", outun, m_str::str(std::string(" ")));
}

}  // namespace

// Refuses the print type and unknown types before touching the unit. The three readers expect the
// unit at its start, hence the rewind ahead of them.
void rcrepw(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun, platform::ftext& errmes)
{
    char type = type_letter(ftype);
    if (type == 'p') return termination::stop_with_text("RCREPW", "E-Print file creation read error", termination::et_internal, errmes);
    if (type == ' ')
        return termination::stop_with_text("RCREPW", "E-UNEXPECTED FILE TYPE " + std::string(ftype), termination::et_message,
                                     errmes);
    zqrew(inun, errmes);
    creation_texts t = blank_texts();
    bool found = false;
    // A sequential file whose first record is XXCR is a header-array file in
    // the older form: such a unit has no index, so it counts as a file
    // without creation information.
    if (type == 'u') found = read_unformatted(inun, ftype, t, errmes);
    if (type == 'f') found = read_formatted(inun, ftype, t, errmes);
    if (type == 'h') found = read_headers(inun, write, t, errmes);
    if (!found) {
        // The reader may already have taken a record or line while looking for the marker; this
        // puts the unit back at its start. When the block was found the unit is left where reading
        // ended.
        zqrew(inun, errmes);
        if (write)
            zq_output::zq_to_out_1("u", outun,
                                   m_str::str(std::string("\\\\n !  (There is no CREATION information on this file.)\\\\n")));
        return;
    }
    if (write) print_information(inun, type == 'h', outun, t, errmes);
}

void rwcre2(std::int32_t inun, std::int32_t outun, std::string_view ftype, platform::ftext& errmes)
{
    rcrepw(inun, ftype, true, outun, errmes);
}

void wrtmdt(std::int32_t outun, std::string_view filtyp, std::string_view tmdate, std::string_view header,
            std::string_view lname, platform::ftext& errmes)
{
    zq_callinfo::scope trace("WRTMDT");
    // The stamp must be exactly 40 characters, blanks included, because it is stored and read back
    // with that width.
    if (tmdate.size() != stamp_length)
        return termination::stop_with_text("WRTMDT", "E-Unexpected TMDATE length", termination::et_internal, errmes);
    const std::string_view word = ftext::trim_right(filtyp);
    if (word == "unformatted") {
        // Headers that begin with XX in either letter case are written with the log report off, as
        // wrcref does for its own. The casts keep toupper defined for characters above 127.
        const bool reserved = header.size() >= 2 && std::toupper(static_cast<unsigned char>(header[0])) == 'X' &&
                              std::toupper(static_cast<unsigned char>(header[1])) == 'X';
        if (reserved) zqbas1_variables::putcv_write_log_report = false;
        const std::array<ftext, 1> stamp{ftext(stamp_length, tmdate)};
        har_services::putcv(outun, header, stamp, 1, 1, 1, static_cast<std::int32_t>(stamp_length), lname, errmes);
        zqbas1_variables::putcv_write_log_report = true;
        return;
    }
    if (word != "formatted")
        return termination::stop_with_text("WRTMDT", "E-Unexpected FILTYP", termination::et_internal, errmes);
    // The label goes first, since rdtmdt looks for the label and takes the line after it.
    for (const std::string_view line : {header, tmdate}) {
        const int ios = units::write_line(outun, line);
        if (ios != 0) return termination::error_stop("WRTMDT", errmes.full(), termination::et_write, ios, outun);
    }
}

void rdtmdt(std::int32_t rdunit, std::string_view filtyp, std::string_view header, bool& found,
            platform::ftext& tmdate, platform::ftext& lname, platform::ftext& errmes)
{
    zq_callinfo::scope trace("RDTMDT");
    if (tmdate.len() != stamp_length)
        return termination::stop_with_text("RDTMDT", "E-Unexpected TMDATE length", termination::et_internal, errmes);
    // The "not found" answers are set before any search, so each return below that finds nothing
    // leaves them in place. For a text file lname stays "?" even when the stamp is found.
    tmdate = "??";
    lname = "?";
    found = false;
    const std::string_view word = ftext::trim_right(filtyp);
    if (word == "unformatted") {
        found = har_services::file_has_header(rdunit, header);
        std::array<ftext, 1> stamp{ftext(stamp_length)};
        if (found) har_services::getcvc(rdunit, header, stamp, 1, 1, 1, static_cast<std::int32_t>(stamp_length), lname, errmes);
        if (found) tmdate = stamp[0].full();
        return;
    }
    if (word != "formatted")
        return termination::stop_with_text("RDTMDT", "E-Unexpected FILTYP", termination::et_internal, errmes);
    zqrew(rdunit, errmes);
    const std::string_view label = ftext::trim_right(header);
    // A label may have 79 characters while 80 of each line are compared. The extra column tells a
    // 79-character label from a longer line that merely starts with it.
    if (label.size() > 79) return termination::stop_with_text("RDTMDT", "E-TEMPLN too short", termination::et_internal, errmes);
    std::string line;
    for (;;) {
        const int ios = units::read_line(rdunit, line);
        // The end of the file during the search means that there is no such label, which is a
        // normal answer; other nonzero statuses stop the run.
        if (ios < 0) return;
        if (ios != 0) return termination::error_stop("RDTMDT", errmes.full(), termination::et_read, ios, rdunit);
        if (ftext::trim_right(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 80))) == label) break;
    }
    const int ios = units::read_line(rdunit, line);
    // Here the label has been found, so a file that ends before its stamp line is an error.
    if (ios < 0) return termination::error_stop("RDTMDT", errmes.full(), termination::et_end_of_file, 0, rdunit);
    if (ios != 0) return termination::error_stop("RDTMDT", errmes.full(), termination::et_read, ios, rdunit);
    tmdate = line;
    found = true;
}
