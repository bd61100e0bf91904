// The library's global state of module zqbas1_variables, in one place: every
// variable of the module is declared here and defined in zqbas1_variables.cpp.
// The routines that own a group of them (start-up, the command line, the
// clock, the unit table, the file names, the basic options, the header
// writers) say so below; a module's reset function starts its own group
// afresh.
#pragma once

#include <array>
#include <cstdint>

#include "platform/ftext.h"

namespace zqbas1_variables {

// The internal-error banner and the value checks (core/termination.h).
// Set by the internal-error banner; the run then ends with exit code 4.
extern bool zqinternalerroroccurred;
// A flagged floating-point problem is an error (true, as start-up sets it)
// or only a warning.
extern bool arithmeticproblemfatal;
// Problems counted by the routines that check values.
extern std::int32_t numberarithmeticproblemsfound;
// When true, the subset test prints the length of every chain of subsets
// longer than 1 that it finds. No program of this suite sets it.
extern bool echokrsmislevel;

// Start-up (runctl/zqstrt.h): the current directory and the running program's
// full path as found at start-up, and whether each is known.
extern platform::ftext currentdirectory;
extern bool currentdirectoryknown;
extern platform::ftext programfullpathname;
extern bool programfullpathnameknown;

// The elapsed-time clock (runctl/zq_time.h): its start as year, day number in
// the year, seconds since midnight.
extern std::int32_t runstartyear;
extern std::int32_t runstartdayno;
extern std::int32_t runstartsecondsno;

// The command line (runctl/zqcmdline.h).
// The joined command line (its first 1024 characters, then blanks).
extern platform::ftext zqcommandline;
// When true the line is joined and kept but not parsed.
extern bool donozqparsecommandline;

extern bool logcml;             // -log was given
extern bool loncml;             // -lon or -los was given
extern platform::ftext logfil;  // the log file name (512)
extern bool sticml;             // -sti was given
extern platform::ftext stifil;  // the Stored-input file name (512)
extern bool cmfcml;             // -cmf was given
extern platform::ftext cmdfil;  // the Command file name (512)

extern std::array<platform::ftext, 4> pginfiles;  // files given with -in=
extern std::int32_t pgnuminfiles;
extern std::int32_t pgmaxallowedinfiles;
extern std::array<platform::ftext, 3> pgoutfiles;  // files given with -out=
extern std::int32_t pgnumoutfiles;
extern std::int32_t pgmaxallowedoutfiles;

// The other words, letter case as typed, enclosing quotes removed, and the
// length of each without its quotes.
extern std::array<platform::ftext, 20> pgotherwordscommandline;
extern std::array<std::int32_t, 20> lenpgotherwordscmdline;
extern std::int32_t pgnumotherwordscommandline;
// How many other words the program accepts; the program sets it before the
// start-up (RAVLIN: 5).
extern std::int32_t pgmaxotherwordscommandline;

// The basic options (runctl/zqbasopt.h).
// When version-2 and version-3 header arrays are written: 'n' never, 'a'
// always, 'y' only if needed. Set only by the basic options.
extern char writehav2char;
extern char writehav3char;
// Write header arrays in sparse storage where the data allow it.
extern bool writesparseha;
// Echo sparse header reads and writes.
extern bool echosparseheaderreadswrites;

// The unit table (files/zq_unit_table.h).
inline constexpr std::int32_t unit_slots = 240;
inline constexpr std::int32_t first_unit_offset = 50;

// Slot i (0-based here, 1-based in the reports) carries unit 51 + i.
extern std::array<bool, unit_slots> unitalloc;
extern std::array<std::int32_t, unit_slots> zqunitnumber;
extern std::array<platform::ftext, unit_slots> undsc;
extern std::array<std::int32_t, unit_slots> unitwidth;
extern std::array<char, unit_slots> istempcopyopen;
extern std::array<bool, unit_slots> zqishafile;

// Temporary files and the opener (files/zq_binary.h).
// TEMP, read once.
extern bool envvaluetempknown;
extern platform::ftext envvaluetempasstring;
// The run-time message of the last failed open (1024 characters).
extern platform::ftext iomsgstring;

// File names (files/zq_file_names.h): the suite directory from ZQDIR, filled
// by the first getzqdir, never refreshed.
extern bool envvaluezqdirknown;
extern platform::ftext envvaluezqdirasstring;

// The header writers and readers (har/).
// Lets putcv echo its writes; false at start. The writers of the file's
// own marker, creation and time-stamp headers clear it around theirs.
extern bool putcv_write_log_report;
// A sub-header that gets data is stored sparse when writesparseha is set and
// its fraction of zero elements is greater than this; no routine changes it.
extern float sparsehamaxfraction;
// The four-character work text into which the record helpers and their
// callers read the first characters or the blank prefix of each record.
extern platform::ftext tfilpb;

}  // namespace zqbas1_variables
