#include "runctl/zqinput_links.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "platform/units.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"

namespace zqinput_links {

namespace units = platform::units;
using platform::ftext;

// ---- stand-ins until the constants, checks, words and conversions land ----

std::int32_t constant(std::string_view key)
{
    if (key == "tab") return 9;
    if (key == "ctrlz") return 26;
    return 512;  // "max read length"
}

void zqwopsys(ftext& opsystem, ftext&) { opsystem = "unix"; }

namespace {

bool same_folded(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The error text of a failed assertion: "E 1 110" gives "E--TYPE: 1  POSITION: 110".
std::string decoded(std::string_view errval)
{
    if (errval.size() < 4) return std::string(errval);
    return "E--TYPE:" + std::string(errval.substr(1, 2)) + "  POSITION:" + std::string(errval.substr(3));
}

void assertion_failed(std::string_view rname, std::string_view errval, ftext& errmes)
{
    errmes = decoded(errval);
    termination::error_stop(rname, errmes.full(), termination::et_internal);
}

}  // namespace

void iccheq(std::string_view name1, std::string_view name2, bool& answer, ftext&)
{
    answer = name1.size() == name2.size();
    for (std::size_t i = 0; answer && i < name1.size(); ++i) answer = same_folded(name1[i], name2[i]);
}

void tstlei(std::int32_t n1, std::int32_t n2, std::string_view errval, ftext& errmes)
{
    if (n1 > n2) assertion_failed("TSTLEI", errval, errmes);
}

void tsteqi(std::int32_t n1, std::int32_t n2, std::string_view errval, ftext& errmes)
{
    if (n1 != n2) assertion_failed("TSTEQI", errval, errmes);
}

void zqgnw2(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool& found,
            std::int32_t& tstart, std::int32_t& tend, ftext&)
{
    const auto special = [&](char c) { return isspch && spch.find(c) != std::string_view::npos; };
    found = false;
    std::size_t i = startp < 1 ? 0 : static_cast<std::size_t>(startp - 1);
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) return;
    found = true;
    tstart = static_cast<std::int32_t>(i + 1);
    if (!special(line[i])) {
        while (i + 1 < line.size() && line[i + 1] != ' ' && line[i + 1] != '\t' && !special(line[i + 1])) ++i;
    }
    tend = static_cast<std::int32_t>(i + 1);
}

void chcs1(char orig, char& final_char, ftext&)
{
    const auto c = static_cast<unsigned char>(orig);
    if (std::isupper(c)) final_char = static_cast<char>(std::tolower(c));
    else if (std::islower(c)) final_char = static_cast<char>(std::toupper(c));
    else final_char = orig;
}

namespace {

std::string trimmed_text(std::string_view ch)
{
    const auto first = ch.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = ch.find_last_not_of(' ');
    return std::string(ch.substr(first, last - first + 1));
}

bool read_real(std::string_view ch, double& value)
{
    std::string text = trimmed_text(ch);
    if (text.empty()) return false;
    for (char& c : text) {
        if (c == 'd' || c == 'D') c = 'e';
    }
    if (!std::isdigit(static_cast<unsigned char>(text.back())) && text.back() != '.') return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

bool all_digits(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

void zqchtr(std::string_view ch, bool& isok, float& value, ftext&)
{
    double v = 0.0;
    isok = read_real(ch, v);
    if (isok) value = static_cast<float>(v);
}

void zqchtdbl(std::string_view ch, bool& isok, double& value, ftext&)
{
    double v = 0.0;
    isok = read_real(ch, v);
    if (isok) value = v;
}

void zqctip(std::string_view chstr, bool& isint, std::int32_t& intval, ftext&)
{
    const std::string text = trimmed_text(chstr);
    isint = all_digits(text) && (text.size() < 10 || (text.size() == 10 && text <= "2147483647"));
    intval = isint ? static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10)) : -1;
}

void zqcti8p(std::string_view chstr, bool& isinti8, std::int64_t& inti8, ftext&)
{
    const std::string text = trimmed_text(chstr);
    isinti8 = all_digits(text) && text.size() <= 18;
    inti8 = isinti8 ? std::strtoll(text.c_str(), nullptr, 10) : 0;
}

void zqpi8tc(std::int64_t posint, bool usecomma, ftext& chr, std::int32_t& length, ftext&)
{
    std::string digits = std::to_string(posint);
    if (usecomma) {
        for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<std::size_t>(i), ",");
    }
    chr = digits;
    length = static_cast<std::int32_t>(digits.size());
}

// ---- stand-ins until rewinding, file notices and the opener land ----

void zqrew(std::int32_t unit, ftext& errmes)
{
    if (units::rewind(unit) != units::ios_ok && !errmes.is_error()) errmes = "E-Rewind problem";
}

void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, ftext&)
{
    units::unit_info info;
    units::inquire(filun, info);
    const std::string name = info.name;
    const std::string tail = " '" + name + "'.)";
    const std::string lead = outun == 0 ? "(" : "! (";
    const std::size_t limit = outun == 0 ? 71 : 69;
    if (mes.size() + name.size() <= limit) {
        zq_output::zq_to_out_1("u", outun, m_str::str(lead + std::string(mes) + tail));
        return;
    }
    zq_output::zq_to_out_1("u", outun, m_str::str(lead + std::string(mes)));
    const std::string second = (outun == 0 ? " " : "! ") + std::string(" '") + name + "'.)";
    zq_output::zq_to_out_1(outun == 0 ? "t" : "f", outun, m_str::str(second));
}

void zqdfnm(bool& tryag, ftext& errmes)
{
    zq_callinfo::scope guard("ZQDFNM");
    bool isrec = true;
    zqrec(isrec, errmes);
    if (!isrec) termination::error_stop("ZQDFNM", errmes.full(), termination::et_batch_input);
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n Do you wish to enter a different file name?    [Y/n]"));
    ftext choice(1);
    ansck(choice, " yn", errmes);
    tryag = choice.first() != 'n';
    if (!tryag) zq_output::zq_to_out_1("t", 0, m_str::str("  (Not attempting again to open the file.)"));
}

namespace {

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
    acrecl = 0;
    units::open_spec spec;
    spec.name = ftext::trim_right(fname);
    if (!open_spec_for(status, ftype, spec)) {
        errmes = "E-UNEXPECTED STATUS: " + std::string(status) + " OR TYPE: " + std::string(ftype);
        termination::error_stop("OPSFPN", errmes.full(), termination::et_internal);
        return;
    }
    openok = !spec.name.empty() && units::open(unit, spec) == units::ios_ok;
    const bool created = spec.status == units::file_status::replace;
    if (openok) {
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

int read_free_form(std::int32_t unit, std::size_t count, const std::function<bool(std::string_view)>& place)
{
    std::size_t taken = 0;
    std::string line;
    while (taken < count) {
        const int ios = units::read_line(unit, line);
        if (ios != units::ios_ok) return ios;
        std::size_t i = 0;
        while (taken < count && i < line.size()) {
            const std::size_t start = line.find_first_not_of(" \t,", i);
            if (start == std::string::npos) break;
            const std::size_t end = std::min(line.find_first_of(" \t,", start), line.size());
            if (!place(std::string_view(line).substr(start, end - start))) return units::ios_bad_value;
            ++taken;
            i = end;
        }
    }
    return units::ios_ok;
}

}  // namespace zqinput_links
