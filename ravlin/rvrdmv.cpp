/*
 * Reads a mapping file line by line and picks out its block lines. ss_mapping::read_line turns a
 * raw record into clean text: control characters are checked first, then the comment is cut off
 * and the length tested. rvrdmv loops over it between two rewinds, counting the block lines and,
 * in mode 1, storing them with their line numbers. The caller of read_line keeps lineno and
 * ctrlz_seen from line to line and starts them at 0 and false for a new pass.
 */
#include "ravlin/rvrdmv.h"

#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "files/zq_constants.h"
#include "platform/units.h"
#include "ravlin/input_notes.h"
#include "runctl/zqinput.h"

namespace {

using platform::ftext;
constexpr std::string_view routine = "RVRDMV";

using zq_output::say;

[[noreturn]] void fail(ftext& errmes, std::string_view text, std::int32_t kind, std::int32_t ios = 0,
                       std::int32_t unit = 0)
{
    errmes = text;
    termination::error_stop(routine, errmes.full(), kind, ios, unit);
    termination::zqstop(errmes);
}

[[noreturn]] void control_character(std::int32_t unit, ftext& errmes, char found, std::int32_t position,
                                    std::int32_t lineno, char ctrlz)
{
    const bool is_z = found == ctrlz;
    if (const std::string note =
            input_notes::binary_mapping_file(platform::units::file_name(unit), lineno, position, found);
        !note.empty())
        say(note);
    say(std::string("\\\\n %% Found a ") + (is_z ? "Control-Z character" : "Control Character") +
        " in the Mapping file\\\\n   at character position " + std::to_string(position) + " of line number " +
        std::to_string(lineno) + ".\\\\n   Please remove this character and try again.\\\\n");
    // The value goes through unsigned char so that a byte of 200 is shown as 200, not as -56 where
    // char is signed.
    if (is_z)
        say(" [Having such a character before the end of the file will  confuse some compilers and editors.]\\\\n");
    else
        say("   [The offending character has ICHAR value " +
            std::to_string(static_cast<int>(static_cast<unsigned char>(found))) + ".]\\\\n");
    fail(errmes, "E-Control character in Mapping file", termination::et_message);
}

void rewind(std::int32_t unit, ftext& errmes)
{
    const int ios = platform::units::rewind(unit);
    if (ios != platform::units::ios_ok) fail(errmes, "E-ERROR REWINDING FILE", termination::et_read, ios, unit);
}

std::int32_t constant(std::string_view key, ftext& errmes)
{
    std::int32_t value = 0;
    zqbnf1(key, value, errmes);
    return value;
}

// Where the Control-Z of the line that ended with one stood.
struct ctrlz_place {
    std::int32_t position = 0;
    std::int32_t lineno = 0;
};
// Has a meaning only while the caller's ctrlz_seen is true. There is one place for all callers, so
// passes over two files must not be mixed.
ctrlz_place last_ctrlz;

}  // namespace

namespace ss_mapping {

bool read_line(std::int32_t unit, std::int32_t& lineno, bool& ctrlz_seen, ftext& line, ftext& errmes)
{
    std::string record;
    const int ios = platform::units::read_line(unit, record);
    // Returning before the increment leaves lineno at the number of the last line read.
    if (ios == platform::units::ios_end_of_file) return false;
    if (ios != platform::units::ios_ok) fail(errmes, "E-Read error", termination::et_read, ios, unit);
    ++lineno;
    const char tab = static_cast<char>(constant("tab", errmes));
    const char ctrlz = static_cast<char>(constant("ctrlz", errmes));
    // Text after a Control-Z line is refused, and the message names the place of that Control-Z,
    // not of this line.
    if (ctrlz_seen && record.find_first_not_of(' ') != std::string::npos)
        control_character(unit, errmes, ctrlz, last_ctrlz.position, last_ctrlz.lineno, ctrlz);
    ftext text(record.size());
    bool any = false;
    std::int32_t first = 0;
    // This runs before the comment is removed, so a control character inside a comment is refused
    // too.
    zqrmcc(record, std::string(1, tab), " ", text, any, first, errmes);
    if (any) {
        const char found = record[static_cast<std::size_t>(first - 1)];
        // For "AB" and a Control-Z, first is 3 and last is 2, so it passes; with the Control-Z
        // between A and B, first is 2 and last is 3, and the run stops.
        const auto last = static_cast<std::int32_t>(text.len_trim());
        // A blanked Control-Z at the end leaves the text before it as the last non-blank.
        if (found != ctrlz || first <= last) control_character(unit, errmes, found, first, lineno, ctrlz);
        ctrlz_seen = true;
        last_ctrlz = {first, lineno};
    }
    std::int32_t newlen = 0;
    zqisex(text, newlen, errmes);
    const std::string_view kept = ftext::trim_right(text.full().substr(0, static_cast<std::size_t>(std::max(newlen, 0))));
    // Comment and trailing blanks are gone by now, so 1000 characters of text with a comment of
    // 200 are accepted.
    if (kept.size() > line_length) {
        say("\\\\n Line " + std::to_string(lineno) + " of SS Mapping file is longer than " +
            std::to_string(line_length) + " characters.");
        fail(errmes, "E-Mapping file line too long", termination::et_message);
    }
    line = kept;
    return true;
}

}  // namespace ss_mapping

void rvrdmv(std::int32_t mapuni, std::span<ftext> mapvar, std::span<std::int32_t> mapline, std::int32_t,
            std::int32_t mmpvar, std::int32_t& nmpvar, std::int32_t mode, ftext& errmes)
{
    rewind(mapuni, errmes);
    nmpvar = 0;
    std::int32_t lineno = 0;
    bool ctrlz_seen = false;
    ftext line(ss_mapping::line_length);
    while (ss_mapping::read_line(mapuni, lineno, ctrlz_seen, line, errmes)) {
        if (line.is_blank()) continue;
        // A component line needs a block line above it. Tabs are blanks by now, so a line starting
        // with a tab comes here as well.
        if (line.first() == ' ') {
            if (nmpvar == 0) fail(errmes, "E-First character in mapping file is blank", termination::et_message);
            continue;
        }
        ++nmpvar;
        if (mode != 1) continue;
        // The limit is the smaller of mmpvar and the real size, 40 for 50 and 40, and is checked
        // before the store below uses the index.
        incpar(nmpvar, std::min<std::int32_t>(mmpvar, static_cast<std::int32_t>(mapvar.size())), "MMPVAR", errmes);
        mapvar[static_cast<std::size_t>(nmpvar - 1)] = line.full();
        // Where mapline is shorter, the line is still stored, just without its number.
        if (static_cast<std::size_t>(nmpvar) <= mapline.size()) mapline[static_cast<std::size_t>(nmpvar - 1)] = lineno;
    }
    // Reached with 0 when the file holds nothing but blank lines and comments.
    if (nmpvar == 0) fail(errmes, "E - No variables specified on mapping file.", termination::et_message);
    // Leaves the unit at the first line for whoever reads the file next.
    rewind(mapuni, errmes);
}
