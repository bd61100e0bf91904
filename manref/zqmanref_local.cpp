// The reader of the id block of the local manual file "zqmanual.htm" in the
// suite directory.
#include "manref/zqmanref.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "core/termination.h"
#include "core/zq_output.h"
#include "files/zq_close.h"
#include "files/zq_file_names.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "platform/units.h"
#include "runctl/zqjobs.h"

namespace zqmanref {

namespace {

constexpr std::string_view zqhtmmanfile = "zqmanual.htm";
constexpr std::size_t maxlinelenzqhtmmanfile = 200;
constexpr std::size_t minrefreadlen = 33;

// The unit of the local manual file while it is read, from the unit table.
std::int32_t mrefun = 0;

// How reading the id block ended.
enum class block { complete, faulty };

// One integer edit field of the header line: blanks are ignored, an optional
// sign, then decimal digits; an all-blank field is 0. Anything else, or a
// value beyond a 4-byte integer, is no number.
std::optional<std::int32_t> integer_field(std::string_view text)
{
    std::int64_t value = 0;
    bool negative = false;
    bool sign_allowed = true;
    for (const char c : text) {
        if (c == ' ') continue;
        if (sign_allowed && (c == '+' || c == '-')) {
            negative = c == '-';
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            value = value * 10 + (c - '0');
            if (value > 2147483647) return std::nullopt;
        } else {
            return std::nullopt;
        }
        sign_allowed = false;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// The header line: count, date and the three column widths, in the columns
// 1-4, 7-14, 17-18, 21-22 and 25-26. False when a field is no number or the
// date has no printable form.
bool read_header(const platform::ftext& line)
{
    constexpr std::array<std::array<std::size_t, 2>, 5> columns = {
        {{1, 4}, {7, 14}, {17, 18}, {21, 22}, {25, 26}}};
    std::array<std::int32_t, 5> values{};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto value = integer_field(line.sub(columns[i][0], columns[i][1]));
        if (!value) return false;
        values[i] = *value;
    }
    htm_nmanref = values[0];
    htm_manref_creation_date = values[1];
    htm_manref_id_fwidth = values[2];
    htm_manref_sectionno_fwidth = values[3];
    htm_manref_text_fwidth = values[4];
    return detail::date_fault(htm_manref_creation_date).empty();
}

// Reads the next line; the end of the file is a faulty block, a read error
// stops the run.
bool next_line(platform::ftext& line, platform::ftext& errmes)
{
    std::string text;
    const std::int32_t ios = platform::units::read_line(mrefun, text);
    if (ios == 0) line = text;
    if (ios > 0) {
        detail::stop("ZQReadHTMManRefs", errmes.trimmed(), termination::et_read, ios, mrefun);
    }
    return ios == 0;
}

bool contains(const platform::ftext& line, std::string_view marker)
{
    return line.full().find(marker) != std::string_view::npos;
}

// Opening line, header line, entry lines and end line.
block read_block(platform::ftext& errmes)
{
    platform::ftext thisline(maxlinelenzqhtmmanfile);
    do {
        if (!next_line(thisline, errmes)) return block::faulty;
    } while (!contains(thisline, "BeginHelpIDs"));
    if (!next_line(thisline, errmes) || !read_header(thisline)) return block::faulty;
    if (htm_nmanref > mmnmanref) return block::faulty;
    for (std::int32_t i = 0; i < htm_nmanref; ++i) {
        if (!next_line(thisline, errmes) || thisline.len_trim() < minrefreadlen) {
            return block::faulty;
        }
        htm_manref_id[i].set(thisline.sub(1, 20));
        htm_manref_sectionno[i].set(thisline.sub(21, 32));
        htm_manref_text[i].set(thisline.sub(33, 102));
    }
    if (!next_line(thisline, errmes) || !contains(thisline, "EndHelpIDs")) {
        return block::faulty;
    }
    return block::complete;
}

void warn_corrupt()
{
    const std::string name(fullnamezqhtmmanfile.full().substr(0, lenfullnamezqhtm));
    zq_output::zq_to_out_1(
        "t", 0, m_str::str("\\\\n %%WARNING. Corrupt ZQMANUAL.HTM file. An error occurred reading"));
    zq_output::zq_to_out_1(
        "t", 0,
        m_str::str("    " + name + ".  To fix this please re-install the manual using the " +
                   "zqmanual.exe install\\\\n" + "  program. You can download the MODLARK manual from\\\\n" +
                   "    " + std::string(zqmanwebaddress) + ".\\\\n"));
}

// Opens the local manual file of the suite directory on mrefun; false when
// ZQDIR names none or the file is not there.
bool open_local_file(platform::ftext& errmes)
{
    platform::ftext suite_dir(512);
    std::int32_t length = 0;
    getzqdir(suite_dir, length, errmes);
    if (suite_dir.is_blank()) return false;
    zqflfn(suite_dir.full(), zqhtmmanfile, fullnamezqhtmmanfile, errmes);
    bool knowresult = false;
    bool fileexists = false;
    zqjobs::zqfileexists(fullnamezqhtmmanfile.full(), knowresult, fileexists, errmes);
    if (!knowresult || !fileexists) return false;
    std::int32_t acrecl = 0;
    bool openok = false;
    opseq(mrefun, fullnamezqhtmmanfile.full(), "old", "formatted", 0, acrecl, openok, errmes);
    return openok;
}

}  // namespace

void zqreadhtmmanrefs(bool& readok, platform::ftext& errmes)
{
    fullnamezqhtmmanfile = "???";
    readok = false;
    platform::ftext undesc(6, "MREFUN");
    zquni2("new", mrefun, undesc, errmes);
    if (!open_local_file(errmes)) {
        zqunit("end", mrefun, errmes);
        return;
    }
    lenfullnamezqhtm = static_cast<std::int32_t>(std::max<std::size_t>(fullnamezqhtmmanfile.len_trim(), 1));
    readok = read_block(errmes) == block::complete;
    if (!readok) warn_corrupt();
    clseq(mrefun, "keep", errmes);
    zqunit("end", mrefun, errmes);
}

}  // namespace zqmanref
