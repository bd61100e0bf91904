// The option routine of a conversion. The menu of program options is not
// built yet: every call hands back the start values, as when everything came
// on the command line, and finishes the basic options and the temporary log.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// Arguments in the order the main program passes them; desuni and datsep are
// left as the caller had them (only DES and the separator question set them).
void rvcop(bool alluserinputoncommandline, bool& dodes, std::int32_t& desuni, bool& dovai, platform::ftext& dftopt,
           char& datsep, std::string_view prognv, bool& neltx, bool& wrsli, bool& sss, bool& shk,
           platform::ftext& uwhich, bool& shsep, bool& hapsss, bool& ismore, bool& shortsse, bool& chrespcifchvar,
           platform::ftext& errmes);
