/*
 * Forwards core's calls to routines in higher folders through one shared table of function
 * pointers. A forwarder tests its entry, calls through it when set, and otherwise gives a fallback
 * or does nothing, so callers need no test of their own. install() has to run before the first
 * call whose real service matters, because earlier calls silently take the fallback. The functions
 * for the library globals bypass the table and use zqbas1_variables directly.
 */
#include "core/termination_seams.h"

#include "core/zqbas1_variables.h"
#include "platform/units.h"

namespace termination_seams {
namespace {

// Starts with null in each entry through the struct's default initialisers, so the tests below
// work even before install() runs.
table installed;
// The stop flag while run control is not installed.
bool stopping_alone = false;

// Without the closer, the unit layer closes the file as the status says.
void close_alone(std::int32_t unit, std::string_view status)
{
    // The status may be padded with blanks, so "delete  " counts as "delete"; a different word or
    // letter case keeps the file.
    const bool remove = ftext::trim_right(status) == "delete";
    platform::units::close(unit, remove ? platform::units::close_status::remove : platform::units::close_status::keep);
}

}  // namespace

void install(const table& services) { installed = services; }

// Run control.
bool zqistp()
{
    // The local flag is only the starting value; an installed routine can overwrite it through the
    // reference.
    bool isstop = stopping_alone;
    if (installed.zqistp != nullptr) installed.zqistp(isstop);
    return isstop;
}
void zqsstp(bool isstop)
{
    // With a service installed, stopping_alone is not updated. zqistp and zqsstp therefore belong
    // in the table together: with zqsstp alone, zqistp would keep answering from the old local
    // flag.
    if (installed.zqsstp != nullptr) return installed.zqsstp(isstop);
    stopping_alone = isstop;
}
void zqsti(char& issti, std::int32_t& stiun, ftext& errmes)
{
    // The service takes a text field, so a one-character field carries the mode, and "n" survives
    // when nothing is installed. stiun then keeps the caller's value, so test the mode before
    // using it.
    ftext mode(1, "n");
    if (installed.zqsti != nullptr) installed.zqsti(mode, stiun, errmes);
    issti = mode.first();
}
void zqlog(char& logch, std::int32_t& logun, ftext& errmes)
{
    ftext channel(1);
    // The ftext argument selects the overload below, which supplies "n" when there is no service.
    zqlog(channel, logun, errmes);
    logch = channel.first();
}
void zqlog(ftext& logch, std::int32_t& logun, ftext& errmes)
{
    if (installed.zqlog != nullptr) return installed.zqlog(logch, logun, errmes);
    logch = "n";
}
void zqslog(bool islog, std::int32_t logun, std::string_view outch, ftext& errmes)
{
    if (installed.zqslog != nullptr) installed.zqslog(islog, logun, outch, errmes);
}
char zqapn()
{
    ftext abbrev(1);
    if (installed.zqapn != nullptr) installed.zqapn(abbrev);
    return abbrev.first();
}
std::string zqccmp(ftext& errmes)
{
    ftext name(6, "GF32");
    if (installed.zqccmp != nullptr) installed.zqccmp(name, errmes);
    return name.str();
}
void zqdphs_end_note(ftext& errmes)
{
    ftext dupfat(1);
    ftext dupocc(1);
    if (installed.zqdphs != nullptr) installed.zqdphs("m", dupfat, dupocc, 0, errmes);
}
void zqrec(bool& isrec, ftext& errmes)
{
    // Cleared first so that a leftover true from the caller cannot pass for an answer when nothing
    // is installed. The next four functions clear their flags for the same reason.
    isrec = false;
    if (installed.zqrec != nullptr) installed.zqrec(isrec, errmes);
}
void zqrpt(bool& isrpt, std::int32_t& rptun, ftext& errmes)
{
    isrpt = false;
    if (installed.zqrpt != nullptr) installed.zqrpt(isrpt, rptun, errmes);
}
void zqdfro(std::string_view action, bool& dfro, std::int32_t& dfroun, ftext& drofil, ftext& errmes)
{
    // Only the flag is reset: dfroun and drofil keep the caller's values unless a service changes
    // them, so use them only when dfro comes back true.
    dfro = false;
    if (installed.zqdfro != nullptr) installed.zqdfro(action, dfro, dfroun, drofil, errmes);
}
void zqsif(bool& sif, std::int32_t& sifun, ftext& errmes)
{
    sif = false;
    if (installed.zqsif != nullptr) installed.zqsif(sif, sifun, errmes);
}
void zqsil(bool& issil, ftext& errmes)
{
    issil = false;
    if (installed.zqsil != nullptr) installed.zqsil(issil, errmes);
}
void zqswer(bool iswerr, ftext& errmes)
{
    if (installed.zqswer != nullptr) installed.zqswer(iswerr, errmes);
}

// Units and files.
bool unit_is_open(std::int32_t unit)
{
    platform::units::unit_info info;
    // A failed inquiry counts as not open.
    return platform::units::inquire(unit, info) == 0 && info.opened;
}
std::vector<std::int32_t> temporary_copy_units()
{
    std::vector<std::int32_t> units;
    // The two arrays run in parallel: a slot marked 'y' gives the unit number at the same index.
    // The result is a separate vector, so closing units while looping over it does not disturb the
    // loop.
    for (std::size_t slot = 0; slot < zqbas1_variables::istempcopyopen.size(); ++slot)
        if (zqbas1_variables::istempcopyopen[slot] == 'y') units.push_back(zqbas1_variables::zqunitnumber[slot]);
    return units;
}
std::int32_t open_new_formatted(std::string_view description, std::string_view name, ftext& errmes)
{
    // One service chooses the unit and the other opens the file, so neither is called when the
    // other is null.
    if (installed.zquni2 == nullptr || installed.opflpn == nullptr) return 0;
    std::int32_t unit = 0;
    ftext undesc(6, description);
    installed.zquni2("new", unit, undesc, errmes);
    bool openok = false;
    installed.opflpn(unit, name, "new", "formatted", openok, errmes);
    return openok ? unit : 0;
}
std::int32_t write_text_line(std::int32_t unit, std::string_view line) { return platform::units::write_line(unit, line); }
void clfile(std::int32_t unit, std::string_view status, ftext& errmes)
{
    if (installed.clfile != nullptr) return installed.clfile(unit, status, errmes);
    close_alone(unit, status);
}
void clseq(std::int32_t unit, std::string_view status, ftext& errmes)
{
    if (installed.clseq != nullptr) return installed.clseq(unit, status, errmes);
    close_alone(unit, status);
}
void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, ftext& errmes)
{
    if (installed.zqiefn != nullptr) installed.zqiefn(outun, filun, mes, errmes);
}
void zqunit(std::string_view action, std::int32_t& lunit, ftext& errmes)
{
    if (installed.zqunit != nullptr) installed.zqunit(action, lunit, errmes);
}
void zqtios(std::int32_t iostat)
{
    if (installed.zqtios != nullptr) installed.zqtios(iostat);
}
void zqtun(std::int32_t lunit)
{
    if (installed.zqtun != nullptr) installed.zqtun(lunit);
}
std::int32_t tab_code(ftext& errmes)
{
    std::int32_t code = 9;
    if (installed.zqbnf1 != nullptr) installed.zqbnf1("tab", code, errmes);
    return code;
}
std::string max_int_text(ftext& errmes)
{
    ftext text(20, "2147483647");
    std::int32_t length = 0;
    if (installed.zqbnfc != nullptr) installed.zqbnfc("max int", text, length, errmes);
    return text.str();
}

// Time.
std::string zqtdc(ftext& errmes)
{
    ftext tmdate(40);
    if (installed.zqtdc != nullptr) installed.zqtdc(tmdate, errmes);
    return tmdate.str();
}
void zqrelaps(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
              std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno, ftext& errmes)
{
    if (installed.zqrelaps != nullptr)
        installed.zqrelaps(line1, line2, line3, line4, startyearno, startdayno, startsecondsno, errmes);
}

// The model programs.
void krcnsi(ftext& errmes)
{
    if (installed.krcnsi != nullptr) installed.krcnsi(errmes);
}
std::int32_t information_unit() { return installed.information_unit != nullptr ? installed.information_unit() : 0; }

// Library globals.
void set_internal_error_occurred(bool occurred) { zqbas1_variables::zqinternalerroroccurred = occurred; }
bool internal_error_occurred() { return zqbas1_variables::zqinternalerroroccurred; }
bool arithmetic_problem_fatal() { return zqbas1_variables::arithmeticproblemfatal; }
std::int32_t number_arithmetic_problems_found() { return zqbas1_variables::numberarithmeticproblemsfound; }
// The program's path and the current directory as the start-up found them.
bool program_full_path(std::string& path)
{
    // path is left untouched when it is not known, so test the result before using it.
    if (zqbas1_variables::programfullpathnameknown) path = zqbas1_variables::programfullpathname.str();
    return zqbas1_variables::programfullpathnameknown;
}
bool current_directory(std::string& dir)
{
    if (zqbas1_variables::currentdirectoryknown) dir = zqbas1_variables::currentdirectory.str();
    return zqbas1_variables::currentdirectoryknown;
}
void run_start(std::int32_t& year, std::int32_t& dayno, std::int32_t& seconds)
{
    // Copies whatever the globals hold; zqstop takes a negative year to mean that start-up never
    // ran.
    year = zqbas1_variables::runstartyear;
    dayno = zqbas1_variables::runstartdayno;
    seconds = zqbas1_variables::runstartsecondsno;
}

}  // namespace termination_seams
