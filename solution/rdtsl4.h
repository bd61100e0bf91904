// The experiment a solution file describes, read before its results: the
// model's identity, the verbal description, the variables, the original
// closure, the shocks, the value of U, which results exist ("CINA") and the
// lists of retained components.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Reads and shows (on the terminal and log) the model identity, the
// description and U; fills the variables (nvar, var, ncp components each),
// the lists OREX, ORND, SHCK with the shock values, CINA's two letters as
// read (cumans, indivc), and CMND (unless the first letter counts as 'n':
// anything but 'y', 'b' or 's') and INEX, INND (when the second letter is
// 'y'). Lists not read keep counts and totals 0. Capacities: mmvnme the
// per-variable vectors, mmlvec the components of one variable, mmlist each
// flat list, mmshck the shocks, with name1, name3, name4 their names for
// messages (name2 is not used). Failures stop the run. Does not push its name.
void rdtsl4(std::int32_t sl4uni, std::string_view readtype, platform::ftext& model, std::int32_t& versio,
            platform::ftext& modeli, std::int32_t mmdesc, std::int32_t& numdes, std::span<platform::ftext> desc,
            std::int32_t mmvnme, std::string_view name1, std::int32_t& nvar, std::span<platform::ftext> var,
            std::span<std::int32_t> ncp, std::int32_t mmlvec, std::string_view name2, std::int32_t mmlist,
            std::string_view name3, std::span<std::int32_t> orexco, std::int32_t& torexl,
            std::span<std::int32_t> orexli, std::span<std::int32_t> orendc, std::int32_t& torend,
            std::span<std::int32_t> orendl, std::span<std::int32_t> shockc, std::int32_t& tshlis,
            std::span<std::int32_t> shockl, std::span<std::int32_t> iexcom, std::int32_t& totiex,
            std::span<std::int32_t> iexlis, std::span<std::int32_t> iendco, std::int32_t& totien,
            std::span<std::int32_t> iendli, std::span<std::int32_t> cendco, std::int32_t& totcen,
            std::span<std::int32_t> cendli, std::int32_t mmshck, std::string_view name4, std::int32_t& totsho,
            std::span<float> shock, platform::ftext& cumans, platform::ftext& indivc, float& uvalue,
            platform::ftext& errmes);

// Reads the shocked components ("SHCK") and their values, one per shocked
// component in list order ("SHOC" in "ha", the array after the "SHCK"
// arrays in "4b"); more shocks than mmshck stop the run with
// "E-TSHOCK not large enough" before any value is read.
void getshockinfo(std::int32_t sl4uni, std::string_view readtype, std::int32_t nvar, std::span<const std::int32_t> ncp,
                  std::int32_t mmlist, std::string_view name3, std::int32_t mmshck, std::string_view name4,
                  std::span<std::int32_t> shockc, std::span<std::int32_t> shockl, std::int32_t& tshlis,
                  std::int32_t& totsho, std::span<float> shock, platform::ftext& errmes);
