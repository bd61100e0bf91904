// Connection points of the input readers, the prompts and the file prompt to
// the routines of other modules that they call. Each function names the
// library routine it stands for; while that routine is not built yet, the
// body in zqinput_links.cpp is a minimal stand-in kept there only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/ftext.h"

namespace zqinput_links {

// System constants by key: "tab", "ctrlz", "max read length" (zqbnf1).
std::int32_t constant(std::string_view key);
// The operating-system word, "unix" or "windows" (zqwopsys).
void zqwopsys(platform::ftext& opsystem, platform::ftext& errmes);

// Consistency checks (iccheq, tstlei, tsteqi): a failed assertion stops the
// run as an internal error.
void iccheq(std::string_view name1, std::string_view name2, bool& answer, platform::ftext& errmes);
void tstlei(std::int32_t n1, std::int32_t n2, std::string_view errval, platform::ftext& errmes);
void tsteqi(std::int32_t n1, std::int32_t n2, std::string_view errval, platform::ftext& errmes);

// Words and characters (zqgnw2, chcs1).
void zqgnw2(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool& found,
            std::int32_t& tstart, std::int32_t& tend, platform::ftext& errmes);
void chcs1(char orig, char& final_char, platform::ftext& errmes);

// Conversions (zqchtr, zqchtdbl, zqctip, zqcti8p, zqpi8tc).
void zqchtr(std::string_view ch, bool& isok, float& value, platform::ftext& errmes);
void zqchtdbl(std::string_view ch, bool& isok, double& value, platform::ftext& errmes);
void zqctip(std::string_view chstr, bool& isint, std::int32_t& intval, platform::ftext& errmes);
void zqcti8p(std::string_view chstr, bool& isinti8, std::int64_t& inti8, platform::ftext& errmes);
void zqpi8tc(std::int64_t posint, bool usecomma, platform::ftext& chr, std::int32_t& length, platform::ftext& errmes);

// Files: rewinding a unit (zqrew), the notice naming the file on a unit
// (zqiefn), the question whether to try another name (zqdfnm) and the
// opener (opsfpn).
void zqrew(std::int32_t unit, platform::ftext& errmes);
void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, platform::ftext& errmes);
void zqdfnm(bool& tryag, platform::ftext& errmes);
void opsfpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, platform::ftext& errmes);

// One free-form read of count values from a text unit, over as many lines
// as they need, separated by blanks, commas or line ends: place(text) stores
// the next value and is false when it does not read. 0, -1 at an end of file,
// or a positive status after a read error or a bad value.
int read_free_form(std::int32_t unit, std::size_t count, const std::function<bool(std::string_view)>& place);

}  // namespace zqinput_links
