// Default and changed suffixes, last occurrences, temporary names, the file
// notice and the question whether to try another name.
#include "files/zq_file_names.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "core/termination_reports.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_conversion.h"
#include "core/zq_words.h"
#include "files/zq_binary.h"
#include "files/zq_files_common.h"
#include "platform/units.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using zq_files_common::length_at_least_1;
using zq_files_common::write_t;

// The longest trimmed name zqomsf accepts; a longer one is refused, not cut.
constexpr std::size_t zqomsf_capacity = 1024;

}  // namespace

// Positions are 1-based and p is that of the dot. "prog.sti" with ".sl4" gives l = 8, p = 5 and
// old_length = 4, and the result joins "prog." with "sl4". A name without a suffix gets no
// default, and nwsuff is then not even checked.
void zqdfln(std::string_view orflnm, std::string_view nwsuff, bool& offdef, platform::ftext& dfflnm,
            platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQDFLN");
    offdef = false;
    const std::size_t l = length_at_least_1(orflnm);
    const std::size_t p = zq_files_common::last_suffix_dot(orflnm, l);
    if (p == 0) return;
    const std::size_t old_length = l - p + 1;
    const std::size_t n = length_at_least_1(nwsuff);
    if (nwsuff.empty() || nwsuff[0] != '.')
        return termination::stop_with_text("ZQDFLN", "E-Expect . at start of NWSUFF", termination::et_internal, errmes);
    // A lone dot offers nothing. A new suffix of more than 4 characters, dot included, is offered
    // only when it is no longer than the old one: ".text" can replace ".html" but not ".har".
    if (n == 1 || (n > 4 && n > old_length)) return;
    const std::string name = std::string(orflnm.substr(0, p)) + std::string(nwsuff.substr(1, n - 1));
    if (name.size() > dfflnm.len())
        return termination::stop_with_text("ZQDFLN", "E-DFFLNM not long enough", termination::et_internal, errmes);
    dfflnm = name;
    offdef = true;
}

// Unlike zqdfln, this drops the old dot too and adds newsuf as it stands, so newsuf must bring its
// own dot. "prog.sti" with ".log" keeps the stem "prog"; a name without a suffix is kept whole and
// extended.
void zqcfe(std::string_view origfn, std::string_view newsuf, platform::ftext& newfn, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQCFE");
    const std::size_t length = ftext::trim_right(origfn).size();
    const std::size_t p = zq_files_common::last_suffix_dot(origfn, length);
    const std::string stem(origfn.substr(0, p > 0 ? p - 1 : length));
    const std::string name = stem + std::string(ftext::trim_right(newsuf));
    if (name.size() > newfn.len())
        return termination::stop_with_text("ZQCFE", "E-NEWFN not long enough", termination::et_internal, errmes);
    newfn = name;
}

// The search goes on one character after each hit, so overlapping occurrences count: "aa" in "aaa"
// is found at 1 and then at 2, and pos is 2. Blanks in desch are significant, and an empty desch
// is not found.
void zqfplc(std::string_view chstr, std::string_view desch, bool& found, std::int32_t& pos, platform::ftext&)
{
    zq_callinfo::scope trace("ZQFPLC");
    found = false;
    pos = 0;
    if (desch.empty()) return;
    for (std::size_t from = 0; from < chstr.size();) {
        const std::size_t at = chstr.find(desch, from);
        if (at == std::string_view::npos) break;
        found = true;
        pos = static_cast<std::int32_t>(at + 1);
        from = at + 1;
    }
}

void zqomsf(platform::ftext& str1, std::string_view suffix, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQOMSF");
    zqomq(str1, errmes);
    const std::size_t l = str1.len_trim();
    const std::size_t k = length_at_least_1(suffix);
    // A name no longer than the suffix is left alone, so removing the suffix cannot empty it:
    // ".sl4" stays ".sl4".
    if (l <= 1 || l <= k) return;
    if (l > zqomsf_capacity)
        return termination::stop_with_text("ZQOMSF", "E-STR2 too short", termination::et_internal, errmes);
    // Brings the suffix to exactly k characters, the length of the tail it is compared with; an
    // empty suffix becomes one blank.
    std::string padded(suffix);
    padded.resize(k, ' ');
    bool same = false;
    iccheq(str1.sub(l - k + 1, l), padded, same, errmes);
    // The shortened text is copied first because it is a part of str1, the very text being
    // assigned.
    if (same) str1 = std::string(str1.sub(1, l - k));
}

// A blank name gives 1, so callers can take a piece of that length without meeting zero.
std::int32_t nlfnam(std::string_view name, std::int32_t, platform::ftext&)
{
    return static_cast<std::int32_t>(length_at_least_1(name));
}

// Nothing is created here, so a second call can return the same name while no file of that name
// exists; a caller that needs two names passes the first as nothis.
void zqtmn2(std::string_view suffix, std::string_view nothis, platform::ftext& fname, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQTMN2");
    fname = "zqxxx" + std::string(suffix);
    for (std::int32_t i = 1; i <= 99; ++i) {
        const std::string digits = std::to_string(i);
        fname.set_sub(1, "zqxxx");
        // The digits overwrite the end of the five-character stem: 7 goes to position 5 and gives
        // "zqxx7", 42 goes to position 4 and gives "zqx42".
        fname.set_sub(6 - digits.size(), digits);
        bool same = false;
        iccheq(fname.full(), nothis, same, errmes);
        if (same) continue;
        units::name_info info;
        // A failing inquiry ends the search, and the name falls back to "zqxxx" as it does when
        // all 99 are taken.
        if (units::inquire(fname.full(), info) != 0) break;
        if (!info.exists) return;
    }
    fname.set_sub(1, "zqxxx");
}

void zqtmpn(std::string_view suffix, platform::ftext& fname, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQTMPN");
    // A blank nothis excludes none of the candidates.
    zqtmn2(suffix, " ", fname, errmes);
}

namespace {

// The limits keep the joined line within 77 characters: the punctuation adds 6 on the terminal (71
// + 6) and 8 in a file, where each line starts with "!" (69 + 8). A longer notice is split before
// the name.
void write_notice(std::int32_t outun, std::string_view mes, const std::string& name, bool in_error)
{
    const std::size_t sum = mes.size() + name.size();
    const std::string tail = " '" + name + "'.)";
    if (outun == 0) {
        if (sum <= 71) return zq_files_common::write("u", 0, "(" + std::string(mes) + tail);
        zq_files_common::write("u", 0, "(" + std::string(mes));
        return zq_files_common::write(in_error ? "u" : "t", 0, in_error ? tail : " " + tail);
    }
    if (sum <= 69) return zq_files_common::write("u", outun, "! (" + std::string(mes) + tail);
    zq_files_common::write("u", outun, "! (" + std::string(mes));
    const std::string second = "! '" + name + "'.)";
    zq_files_common::write(in_error ? "u" : "f", outun, in_error ? second : " " + second);
}

}  // namespace

void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQIEFN");
    const bool in_error = errmes.is_error();
    units::unit_info info;
    const int ios = units::inquire(filun, info);
    const std::string name(ftext::trim_right(info.name));
    if (ios == 0 && info.opened && !name.empty()) return write_notice(outun, mes, name, in_error);
    // With an error already in errmes the notice is dropped silently, so the first error's text is
    // neither replaced nor followed by a second stop.
    if (in_error) return;
    zq_files_common::inquire_error_lines(filun, ios);
    zqtios(ios);
    errmes = "E-INQUIRE ERROR";
    peretm("ZQIEFN", errmes.full());
}

void zqdfnm(bool& tryag, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQDFNM");
    bool isrec = true;
    // The question works with its own error text, which leaves the caller's errmes as it was for
    // the stop below.
    ftext own(70);
    zqrec(isrec, own);
    if (!isrec) termination::error_stop("ZQDFNM", errmes.full(), termination::et_batch_input);
    write_t("\\\\n Do you wish to enter a different file name?    [Y/n]");
    ftext answer(1);
    ansck(answer, " yn", own);
    // Everything except "n" counts as yes, so a blank answer takes the default shown in the
    // prompt.
    tryag = answer.first() != 'n';
    if (!tryag) write_t("  (Not attempting again to open the file.)");
}
