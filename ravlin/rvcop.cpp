#include "ravlin/rvcop.h"

#include "runctl/zqbasopt.h"
#include "runctl/zqcmdline.h"
#include "runctl/zqlogfile.h"

void rvcop(bool /*alluserinputoncommandline*/, bool& dodes, std::int32_t& /*desuni*/, bool& dovai,
           platform::ftext& dftopt, char& /*datsep*/, std::string_view /*prognv*/, bool& neltx, bool& wrsli,
           bool& sss, bool& shk, platform::ftext& uwhich, bool& shsep, bool& hapsss, bool& ismore, bool& shortsse,
           bool& chrespcifchvar, platform::ftext& errmes)
{
    namespace v = zqbas1_variables;
    // Start values of the basic options as the library's command line left them.
    const bool tbat = false;
    const bool tbpr = false;
    const bool kptlog = false;
    bool tlogop = !(v::logcml || v::loncml);
    dftopt = "har";
    ismore = false;
    uwhich = "";
    // The finish.
    zqsbop(tbat, tbpr, errmes);
    dodes = false;
    dovai = false;
    neltx = false;
    wrsli = false;
    sss = false;
    shk = false;
    shsep = false;
    hapsss = false;
    shortsse = false;
    if (uwhich.is_blank()) uwhich = "L";
    chrespcifchvar = false;
    zqtlg(tlogop, kptlog, errmes);
}
