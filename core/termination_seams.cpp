#include "core/termination_seams.h"

#include "core/zqbas1_variables.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "platform/units.h"
#include "runctl/zq_time.h"
#include "runctl/zqrcon.h"
#include "runctl/zqstrt.h"

namespace termination_seams {

// Run control.
bool zqistp()
{
    bool isstop = false;
    ::zqistp(isstop);
    return isstop;
}
void zqsti(char& issti, std::int32_t& stiun, platform::ftext& errmes)
{
    platform::ftext mode(1);
    ::zqsti(mode, stiun, errmes);
    issti = mode.first();
}
void zqlog(char& logch, std::int32_t& logun, platform::ftext& errmes)
{
    platform::ftext channel(1);
    ::zqlog(channel, logun, errmes);
    logch = channel.first();
}
char zqapn()
{
    platform::ftext abbrev(1);
    ::zqapn(abbrev);
    return abbrev.first();
}
std::string zqccmp(platform::ftext& errmes)
{
    platform::ftext name(6);
    ::zqccmp(name, errmes);
    return name.str();
}
void zqdphs_end_note(platform::ftext& errmes)
{
    platform::ftext dupfat(1);
    platform::ftext dupocc(1);
    ::zqdphs("m", dupfat, dupocc, 0, errmes);
}

// Units.
bool unit_is_open(std::int32_t unit)
{
    platform::units::unit_info info;
    return platform::units::inquire(unit, info) == 0 && info.opened;
}
std::vector<std::int32_t> temporary_copy_units()
{
    std::vector<std::int32_t> units;
    for (std::size_t slot = 0; slot < zqbas1_variables::istempcopyopen.size(); ++slot)
        if (zqbas1_variables::istempcopyopen[slot] == 'y') units.push_back(zqbas1_variables::zqunitnumber[slot]);
    return units;
}
std::int32_t open_new_formatted(std::string_view description, std::string_view name, platform::ftext& errmes)
{
    std::int32_t unit = 0;
    platform::ftext undesc(6, description);
    ::zquni2("new", unit, undesc, errmes);
    bool openok = false;
    ::opflpn(unit, name, "new", "formatted", openok, errmes);
    return openok ? unit : 0;
}
std::int32_t write_text_line(std::int32_t unit, std::string_view line) { return platform::units::write_line(unit, line); }

// Time.
std::string zqtdc(platform::ftext& errmes)
{
    platform::ftext tmdate(40);
    ::zqtdc(tmdate, errmes);
    return tmdate.str();
}

// Library globals.
void set_internal_error_occurred(bool occurred) { zqbas1_variables::zqinternalerroroccurred = occurred; }
bool internal_error_occurred() { return zqbas1_variables::zqinternalerroroccurred; }
bool arithmetic_problem_fatal() { return zqbas1_variables::arithmeticproblemfatal; }
std::int32_t number_arithmetic_problems_found() { return zqbas1_variables::numberarithmeticproblemsfound; }
// The program's path and the current directory as the start-up found them.
bool program_full_path(std::string& path)
{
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
    year = zqbas1_variables::runstartyear;
    dayno = zqbas1_variables::runstartdayno;
    seconds = zqbas1_variables::runstartsecondsno;
}

}  // namespace termination_seams
