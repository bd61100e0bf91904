/*
 * Turns file requests given as words into calls on platform::units and tells the user at the
 * terminal how they went. opsfpn takes the main path: open_spec_for translates the status and type
 * words, the unit is opened, and the outcome goes out through zqiefn or as an explanation of the
 * failure. zqdfnm asks whether to try another name; opsfpn does not call it, so that loop belongs
 * to the caller. Nothing is remembered here between calls.
 */
#include "runctl/zqinput_links.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "core/m_str.h"
#include "core/zq_checks.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "platform/units.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"

namespace zqinput_links {

namespace units = platform::units;
using platform::ftext;

// ---- stand-ins until rewinding, file notices and the opener land ----

void zqrew(std::int32_t unit, ftext& errmes)
{
    // An error already in errmes is kept; the rewind itself is tried either way.
    if (units::rewind(unit) != units::ios_ok && !errmes.is_error()) errmes = "E-Rewind problem";
}

// The name is taken from the unit, so filun must already be connected. On a unit other than 0 the
// notice starts with "!", the comment mark of the input lines.
void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, ftext&)
{
    units::unit_info info;
    units::inquire(filun, info);
    const std::string name = info.name;
    const std::string tail = " '" + name + "'.)";
    const std::string lead = outun == 0 ? "(" : "! (";
    // Both limits give a line of at most 77 characters: the brackets, quotes, blank and point add
    // 6 to 71 at the terminal, and 8 to 69 where "! " comes first.
    const std::size_t limit = outun == 0 ? 71 : 69;
    if (mes.size() + name.size() <= limit) {
        zq_output::zq_to_out_1("u", outun, m_str::str(lead + std::string(mes) + tail));
        return;
    }
    zq_output::zq_to_out_1("u", outun, m_str::str(lead + std::string(mes)));
    // The second line of a pair carries one more leading blank.
    const std::string second = std::string(outun == 0 ? "  '" : " ! '") + name + "'.)";
    zq_output::zq_to_out_1(outun == 0 ? "t" : "f", outun, m_str::str(second));
}

// Outside recovery mode the question is not put: the run stops with the text that errmes brought
// in.
void zqdfnm(bool& tryag, ftext& errmes)
{
    zq_callinfo::scope guard("ZQDFNM");
    bool isrec = true;
    zqrec(isrec, errmes);
    if (!isrec) termination::error_stop("ZQDFNM", errmes.full(), termination::et_batch_input);
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n Do you wish to enter a different file name?    [Y/n]"));
    ftext choice(1);
    ansck(choice, " yn", errmes);
    // Only "n" declines; a blank answer counts as yes, as the capital Y in the prompt promises.
    tryag = choice.first() != 'n';
    if (!tryag) zq_output::zq_to_out_1("t", 0, m_str::str("  (Not attempting again to open the file.)"));
}

namespace {

// Gives false, with spec untouched, when status is none of the four words. A type other than
// "header" or "unformatted" is taken as formatted and sequential.
bool open_spec_for(std::string_view status, std::string_view ftype, units::open_spec& spec)
{
    bool is_old = false;
    bool is_new = false;
    bool is_wro = false;
    ftext ignored(1);
    iccheq(status, "old", is_old, ignored);
    iccheq(status, "new", is_new, ignored);
    iccheq(status, "wro", is_wro, ignored);
    bool is_nwk = false;
    iccheq(status, "nwk", is_nwk, ignored);
    if (!is_old && !is_new && !is_wro && !is_nwk) return false;
    bool header = false;
    bool unformatted = false;
    iccheq(ftype, "header", header, ignored);
    iccheq(ftype, "unformatted", unformatted, ignored);
    // For example, "wro" with "header" asks for an existing file, read and write, as an
    // unformatted stream; "new" and "nwk" both ask for replacement.
    spec.status = is_old || is_wro ? units::file_status::old : units::file_status::replace;
    spec.action = is_old ? units::file_action::read : units::file_action::readwrite;
    spec.form = header || unformatted ? units::file_form::unformatted : units::file_form::formatted;
    spec.access = header ? units::file_access::stream : units::file_access::sequential;
    return true;
}

}  // namespace

void opsfpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t, std::int32_t& acrecl, bool& openok, ftext& errmes)
{
    // No record length is worked out: the requested one is ignored and 0 is reported.
    acrecl = 0;
    units::open_spec spec;
    spec.name = ftext::trim_right(fname);
    if (!open_spec_for(status, ftype, spec)) {
        errmes = "E-UNEXPECTED STATUS: " + std::string(status) + " OR TYPE: " + std::string(ftype);
        termination::error_stop("OPSFPN", errmes.full(), termination::et_internal);
        return;
    }
    // A blank name counts as a failed open without reaching units::open.
    openok = !spec.name.empty() && units::open(unit, spec) == units::ios_ok;
    const bool created = spec.status == units::file_status::replace;
    if (openok) {
        // This flag silences only the success notice; the failure texts below are written
        // regardless.
        bool efo = false;
        zqefo(efo, errmes);
        const std::string what = created ? "Opened new text file"
                                 : spec.action == units::file_action::read ? "Opened, as text, existing file"
                                                                           : "Opened, for writing, text file";
        if (efo) zqiefn(0, unit, what, errmes);
        return;
    }
    const std::string head = created ? "\\\\n %% UNABLE TO CREATE NEW FILE \\\\b'" : "\\\\n %% UNABLE TO OPEN FILE \\\\b'";
    zq_output::zq_to_out_1("t", 0, m_str::str(head + spec.name + "'."));
    // Asking about the name separates a file known to be absent from other causes. It is skipped
    // for a file to be created, where absence would explain nothing.
    units::name_info found;
    if (!created && units::inquire(spec.name, found) == units::ios_ok && !found.exists && !spec.name.empty()) {
        zq_output::zq_to_out_1("t", 0, m_str::str("  It seems that the file does not exist."));
        return;
    }
    zq_output::zq_to_out_1("t", 0,
                           m_str::str(" This may be because this file does not exist, or\\\\n  because this is not a "
                                      "legal file name,\\\\n  or an existing version of this file may be in use\\\\n  "
                                      "in another application. [If so, you will need to"));
    zq_output::zq_to_out_1("t", 0, m_str::str("  close the file in that application before\\\\n  proceeding here.]"));
    zq_output::zq_to_out_1("t", 0,
                           m_str::str(" Alternatively, perhaps the file is owned by another \\\\n  user, or is read only."));
}

}  // namespace zqinput_links
