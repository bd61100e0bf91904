// The basic options that the library offers every program: batch mode,
// brief prompts, Stored-input files (STI, ASI), recording the answers (SIF),
// the log and Report files, keeping the temporary log (KLG), a file to delete
// when the run ends well (DRO) or in error (DRE), the header-array writing
// settings (SH2, RH2, SH3, RH3, WHS) and the echo of sparse header activity
// (ESH). A code selects an option, "-" and a code deselects it, "?" asks for
// help.
//
// The option state of one dialogue (tbat, tbpr, tsti, tsif, tlog, trpt,
// tlogop, kptlog) belongs to whoever runs it and is passed by reference.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/zqbas1_variables.h"
#include "platform/ftext.h"

namespace zqbasopt {

// The settings and the kept units of the switch routine at program load,
// for tests that start afresh.
void reset();

}  // namespace zqbasopt

// isbop: curopt, blank-padded, is one of the 16 codes (lower case only).
void zqbop(std::string_view curopt, bool& isbop, platform::ftext& errmes);

// A help request after its first "?": option (cut to lop characters) named by
// its first word, or all set for "?"; a request without a word is asked for
// again into lineop.
void zqibop(platform::ftext& lineop, std::int32_t lop, platform::ftext& option, bool& isbop, bool& all,
            platform::ftext& errmes);

// The menu: part "top" the heading and the six option lines with "-->" on
// those in effect, "bot" the three instruction lines.
void zqdbop(std::string_view prname, std::string_view part, bool tbat, bool tbpr, const platform::ftext& tsti,
            bool tsif, bool tlog, platform::ftext& errmes);

// The dialogue: with docommandline the log and Stored-input keys of the
// command line are replayed as LOG and STI; with jstcml it finishes after the
// replay without showing the menu.
void zqcbop(std::string_view prognv, bool docommandline, bool jstcml, platform::ftext& errmes);

// Turns the choices into run-control flags and Report-file lines.
void zqsbop(bool tbat, bool tbpr, platform::ftext& errmes);
void zqsbop2(bool tbat, bool tbpr, bool initialisedebg, platform::ftext& errmes);

// Selects (onoff "+") or deselects ("-") one option and answers with mes.
void zqpbop(std::string_view onoff, std::string_view curopt, bool& tbat, bool& tbpr, platform::ftext& tsti,
            bool& tsif, bool& tlog, platform::ftext& mes, std::string_view prognv, bool& tlogop, bool& trpt,
            bool& kptlog, platform::ftext& errmes);
