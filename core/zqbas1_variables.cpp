/*
 * Defines and gives start values to the state shared by start-up, the command line, the clock, the
 * unit table, the file openers and the header writers. Scalars start as plain constants, while
 * texts and per-slot arrays are built by two helpers, so that each text has its working length
 * before any routine assigns to it. The unit-table arrays run in parallel: one slot index picks
 * the same unit in all of them.
 */
#include "core/zqbas1_variables.h"

#include <cstddef>
#include <utility>

namespace zqbas1_variables {

namespace {

// The first slot gets unit 51 and the last, i = 239, gets 290.
std::array<std::int32_t, unit_slots> slot_numbers()
{
    std::array<std::int32_t, unit_slots> numbers{};
    for (std::int32_t i = 0; i < unit_slots; ++i) numbers[static_cast<std::size_t>(i)] = first_unit_offset + i + 1;
    return numbers;
}

// N blank texts of the given length, each made with it (an assignment keeps
// the length a text already has).
template <std::size_t N>
std::array<platform::ftext, N> blank_texts(std::size_t length)
{
    // The index k serves only to repeat the constructor call N times inside the braces; its value
    // is discarded.
    return [length]<std::size_t... k>(std::index_sequence<k...>) {
        return std::array<platform::ftext, N>{(static_cast<void>(k), platform::ftext(length))...};
    }(std::make_index_sequence<N>());
}

}  // namespace

bool zqinternalerroroccurred = false;
bool arithmeticproblemfatal = true;
std::int32_t numberarithmeticproblemsfound = 0;
bool echokrsmislevel = false;

// The length given here is fixed for the run, since later assignments keep it.
platform::ftext currentdirectory(512);
bool currentdirectoryknown = false;
platform::ftext programfullpathname(512);
bool programfullpathnameknown = false;

// -1 cannot be a year, a day number or a second of the day, so it marks a clock that has not been
// started.
std::int32_t runstartyear = -1;
std::int32_t runstartdayno = -1;
std::int32_t runstartsecondsno = -1;

platform::ftext zqcommandline(2048);
bool donozqparsecommandline = false;
bool logcml = false;
bool loncml = false;
platform::ftext logfil(512);
bool sticml = false;
platform::ftext stifil(512);
bool cmfcml = false;
platform::ftext cmdfil(512);
std::array<platform::ftext, 4> pginfiles = blank_texts<4>(512);
std::int32_t pgnuminfiles = 0;
std::int32_t pgmaxallowedinfiles = 0;
std::array<platform::ftext, 3> pgoutfiles = blank_texts<3>(512);
std::int32_t pgnumoutfiles = 0;
std::int32_t pgmaxallowedoutfiles = 0;
std::array<platform::ftext, 20> pgotherwordscommandline = blank_texts<20>(512);
std::array<std::int32_t, 20> lenpgotherwordscmdline{};
std::int32_t pgnumotherwordscommandline = 0;
std::int32_t pgmaxotherwordscommandline = 0;

char writehav2char = 'n';
char writehav3char = 'y';
bool writesparseha = true;
bool echosparseheaderreadswrites = false;

std::array<bool, unit_slots> unitalloc{};
std::array<std::int32_t, unit_slots> zqunitnumber = slot_numbers();
std::array<platform::ftext, unit_slots> undsc = blank_texts<unit_slots>(6);
std::array<std::int32_t, unit_slots> unitwidth{};
// Filled with '?' because value-initialisation would leave null characters, which are neither a
// yes nor a no mark.
std::array<char, unit_slots> istempcopyopen = [] {
    std::array<char, unit_slots> marks{};
    marks.fill('?');
    return marks;
}();
std::array<bool, unit_slots> zqishafile{};

bool envvaluetempknown = false;
platform::ftext envvaluetempasstring(512);
platform::ftext iomsgstring(1024);

bool envvaluezqdirknown = false;
platform::ftext envvaluezqdirasstring(512);

bool putcv_write_log_report = false;
float sparsehamaxfraction = 0.4f;
platform::ftext tfilpb(4);

}  // namespace zqbas1_variables
