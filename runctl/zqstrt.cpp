#include "runctl/zqstrt.h"

#include <omp.h>

#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "core/zqbas1_variables.h"
#include "runctl/nd_random_number.h"
#include "runctl/runctl_services.h"
#include "runctl/zq_system.h"
#include "runctl/zq_time.h"
#include "runctl/zqbasopt.h"
#include "runctl/zqcmdline.h"
#include "runctl/zqinput.h"
#include "runctl/zqjobs.h"
#include "runctl/zqlogfile.h"
#include "runctl/zqrcon.h"

using platform::ftext;

namespace {

void write_t(std::string_view text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// Slots 49 and 50: the day number in the year and the year of the start
// date; both stay -1 when the date text does not convert.
void store_start_date(ftext& errmes)
{
    ftext curdat(11);
    zqdate(curdat, errmes);
    bool dayok = false;
    bool yearok = false;
    bool monthok = false;
    std::int32_t day = -1;
    std::int32_t year = -1;
    std::int32_t month = -1;
    zqctip(curdat.sub(1, 2), dayok, day, errmes);
    zqctip(curdat.sub(8, 11), yearok, year, errmes);
    zqcmn(curdat.sub(4, 6), month, monthok, errmes);
    if (!(dayok && yearok && monthok)) return;
    zqrcon::set_slot(49, zqdno(month, day, year));
    zqrcon::set_slot(50, year);
}

// The run-control flags' start values, and no files to delete.
void set_run_control_defaults(ftext& errmes)
{
    zqslog(false, 0, "n", errmes);
    zqsrec(true, errmes);
    zqsscc(false, errmes);
    zqsfpr(true, errmes);
    zqscmf(false, errmes);
    zqssti("n", 0, errmes);
    zqssif(false, 0, errmes);
    zqseha("on", errmes);
    zqsefo(true, errmes);
    zqseci(true, errmes);
    zqsrpt(false, 0, errmes);
    zqswer(false, errmes);
    zqstlf(true, errmes);
    zqsclf(true, true, errmes);
    bool dfro = false;
    std::int32_t dfroun = 0;
    ftext drofil(512);
    zqdfro("so", dfro, dfroun, drofil, errmes);
    zqdfro("se", dfro, dfroun, drofil, errmes);
}

// Library state up to the temporary log: every flag and slot, the random
// generator, the clocks, the warning counters and the unit table.
void start_library_state(std::int32_t prveri, ftext& errmes)
{
    zqrcon::zqrcon_fill();
    nd_random_number::seed_random();
    zqspvi(prveri);
    zqsapn(" ");
    ftext errch(1);
    std::int32_t errlno = 0;
    std::int32_t errcno = 0;
    std::int32_t curlno = 0;
    zqstil("b", "n", errch, errlno, errcno, curlno, errmes);
    store_start_date(errmes);
    zqielaps(zqbas1_variables::runstartyear, zqbas1_variables::runstartdayno,
             zqbas1_variables::runstartsecondsno, errmes);
    zqsstp(false);
    termination::zqwrn("st", 0);
    std::int32_t lunit = 0;
    runctl_services::zqunit("begin", lunit, errmes);
    set_run_control_defaults(errmes);
    zqscmp(errmes);
    ftext dupfat(1, "d");
    ftext dupocc(1, "n");
    zqdphs("s", dupfat, dupocc, 0, errmes);
}

// The compiler's name and version text, cut to 50 characters.
void echo_compiler(ftext& errmes)
{
    ftext cmpile(6);
    zqccmp(cmpile, errmes);
    ftext version(50);
    zqccver(version, errmes);
    const ftext line(50, std::string(cmpile.full()) + std::string(version.full()));
    zq_output::zq_to_out_2("t", 0, " Fortran compiler = ", line.str());
}

// The basic options from the command line: when forced, or when it held a
// log key or -sti. Without force the replay finishes without a menu, and so
// it does when the command line named files or other words.
void replay_basic_options(std::string_view prognv, bool force, ftext& errmes)
{
    namespace v = zqbas1_variables;
    if (!force && !v::sticml && !v::logcml && !v::loncml) return;
    const bool jstcml =
        !force || v::pgnuminfiles > 0 || v::pgnumoutfiles > 0 || v::pgnumotherwordscommandline > 0;
    zqcbop(prognv, true, jstcml, errmes);
}

}  // namespace

void zqstrt(std::string_view prognv, bool force, std::string_view prname, std::int32_t prveri, ftext& errmes)
{
    errmes.blank();
    start_library_state(prveri, errmes);
    zqtlog(prognv, errmes);
    zqpcml(prname, errmes);
    replay_basic_options(prognv, force, errmes);
    echprv(prognv, errmes);
    zqpncd(errmes);
    echo_compiler(errmes);
    zq_echo_omp_info(errmes);
    zq_echo_svn_rev();
    zqeopsys(errmes);
    zqbas1_variables::arithmeticproblemfatal = true;
    zqbas1_variables::numberarithmeticproblemsfound = 0;
}

void echprv(std::string_view prognv, ftext& errmes)
{
    zq_callinfo::scope guard("ECHPRV");
    const ftext version(70, prognv);
    ftext release(70);
    relinf(release, errmes);
    write_t("\\\\n" + version.str());
    write_t("  This program accesses some of the routines in the MODLARK software release");
    write_t(release.str() + "\\\\n");
}

void relinf(ftext& releas, ftext&)
{
    zqrcon::set_slot(14, zqstrt_release::release_integer);
    const std::string digits = std::to_string(zqstrt_release::release_integer);
    const std::string number = digits.substr(0, 2) + "." + digits.substr(2, 1) + "." + digits.substr(3, 3);
    releas = "<MODLARK Release " + number + "  " + std::string(ftext::trim_right(zqstrt_release::release_date)) +
             ">";
}

void zqpncd(ftext&)
{
    zq_callinfo::scope guard("ZQPNCD");
    using namespace zqbas1_variables;
    programfullpathnameknown = false;
    programfullpathname.blank();
    currentdirectoryknown = false;
    currentdirectory.blank();
    bool found = false;
    zqjobs::zqgetcurrentdirectory(currentdirectory, found);
    currentdirectoryknown = found;
    if (found) write_t("\\\\n Current directory is: " + currentdirectory.str() + "\\\\n");
    else write_t("\\\\n Cannot find current directory.\\\\n");
    bool relative = false;
    zqjobs::zqgetprogrampathname(programfullpathname, found, relative);
    programfullpathnameknown = found;
    if (found) write_t("\\\\n Full path name of running EXE is: " + programfullpathname.str());
    else write_t("\\\\n Cannot find full pathname of running EXE.");
}

void zq_echo_omp_info(ftext&)
{
    zq_callinfo::scope guard("zq_echo_omp_info");
    write_t(" BLAS library: OpenBlas");
    int max_threads = 0;
    // The count is asked from inside a parallel region, where it is the one
    // a nested region would get (the next entry of a list of counts). A team
    // of one thread gives the same answer without starting worker threads,
    // which would otherwise spin on the cores for a while after the region
    // and take them from the run's own work.
#pragma omp parallel num_threads(1) shared(max_threads)
    max_threads = omp_get_max_threads();
    zq_output::zq_to_out_2("t", 0, " OPENMP number of threads: ", std::to_string(max_threads));
}

void zq_echo_svn_rev() { write_t(" Modlark source corresponds to revision 500."); }
