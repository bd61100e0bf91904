// The checks that the opener makes on an existing unformatted file: refuse
// a file in the foreign layout, or convert it into a temporary copy; the
// temporary names; the report of an I/O status code.
#include "files/zq_binary.h"

#include <string>
#include <utility>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "files/zq_files_common.h"
#include "files/zq_unit_table.h"
#include "platform/units.h"
#include "runctl/nd_random_number.h"
#include "runctl/zq_system.h"
#include "runctl/zqrcon.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using zq_files_common::write_t;

// Each try uses a fresh name, since a name found free can be taken by another process before the
// copy is created.
constexpr std::int32_t conversion_tries = 30;
constexpr std::int32_t name_tries = 999999;

bool is_lahey_build(const std::string& cmpile) { return cmpile == "LF90" || cmpile == "F77L3"; }

// Query word and the two layouts of a conversion for this build's compiler.
bool conversion_words(const std::string& cmpile, std::string_view& query, std::string_view& from,
                      std::string_view& to)
{
    // The query and from words name the foreign layout and to names the build's own: an LF90 build
    // looks for Fujitsu files and writes Lahey ones, and the builds listed below do the reverse.
    if (cmpile == "LF90") {
        query = "fuq", from = "fuj", to = "lah";
        return true;
    }
    for (const char* code : {"LF95", "IF32", "IF64", "GF32", "GF64", "GFUnix", "IF64IT"}) {
        if (cmpile == code) {
            query = "laq", from = "lah", to = "fuj";
            return true;
        }
    }
    return false;
}

const std::string& temp_directory()
{
    using zqbas1_variables::envvaluetempasstring;
    if (!zqbas1_variables::envvaluetempknown) {
        ftext value(512);
        std::int32_t length = 0;
        ftext own(70);
        zqgetenv("TEMP", value, length, own);
        envvaluetempasstring = value.full();
        // Set even when TEMP turned out blank, so the environment is asked once only, until reset
        // clears the flag.
        zqbas1_variables::envvaluetempknown = true;
    }
    static std::string dir;
    // The returned reference is to this static string, which the next call overwrites, so zqlahtmn
    // takes its own copy.
    dir = envvaluetempasstring.is_blank() ? std::string(".") : envvaluetempasstring.str();
    return dir;
}

// True when the name is free and a file of that name can be created (exclusively) and deleted.
bool name_usable(const std::string& name)
{
    units::name_info info;
    // A failed inquiry counts as not usable, as nothing is then known about the name.
    if (units::inquire(name, info) != 0 || info.exists) return false;
    std::int32_t unit = 0;
    ftext own(70);
    zqunit("new", unit, own);
    units::open_spec spec{.name = name, .status = units::file_status::new_file};
    spec.temporary = true;
    bool ok = units::open(unit, spec) == units::ios_ok;
    // Creating the file proves that the directory accepts it, and deleting it frees the name
    // again. The name is therefore not reserved, and the later exclusive creation can still fail.
    if (ok) ok = units::close(unit, units::close_status::remove) == units::ios_ok;
    zqunit("end", unit, own);
    return ok;
}

// An empty text means that the code has no fixed message, and zqtios then prints nothing at all.
std::string_view fixed_status_text(std::int32_t iostat)
{
    switch (iostat) {
    case -1: return "end-of-file condition occurred";
    case -2: return "end-of-record condition occurred (?nonadvancing read?)";
    case 5001: return "Tried formatted or unf read from opposite file type";
    case 5008: return "Tried to read past end-of-file record";
    case 5016: return "Attempted to read more data than exists in a record";
    default: return {};
    }
}

}  // namespace

void zqlahtbf(std::string_view filnam, std::int32_t& omess, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQLAHTBF");
    bool testlf = false;
    zqtlf(testlf, errmes);
    if (!testlf) return;
    bool doneok = false;
    bool result = false;
    zqtclf("laq", filnam, "", "", true, doneok, result, errmes);
    // omess is written only for a positive answer; otherwise the caller's value is left as it came
    // in.
    if (doneok && result) omess = 22;
}

void zqcvbf(std::string_view filnam, bool& isconv, platform::ftext& convnm, platform::ftext& errmes)
{
    isconv = false;
    if (convnm.len() < filnam.size())
        return termination::stop_with_text("ZQCVBF", "E-CONVNM not long enough", termination::et_internal, errmes);
    // The original name is set first, so the caller can open convnm whether or not a conversion
    // follows. The length check above keeps it from being cut off.
    convnm = filnam;
    bool convlf = false;
    bool echcon = false;
    zqclf(convlf, echcon, errmes);
    if (convlf) zqlahcvb(filnam, echcon, isconv, convnm, errmes);
}

void zqlahcvb(std::string_view filnam, bool echcon, bool& isconv, platform::ftext& convnm, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQLAHCVB");
    isconv = false;
    if (convnm.len() < filnam.size())
        return termination::stop_with_text("ZQLAHCVB", "E-CONVNM not long enough", termination::et_internal, errmes);
    convnm = filnam;
    const std::string cmpile = zq_files_common::compiler_name();
    std::string_view query, from, to;
    if (!conversion_words(cmpile, query, from, to))
        return termination::stop_with_text("ZQLAHCVB", "E-Unexpected CMPILE", termination::et_internal, errmes);
    bool doneok = false;
    bool result = false;
    zqtclf(query, filnam, "", "", true, doneok, result, errmes);
    // A file that does not have the foreign layout is no error: isconv stays false and convnm
    // keeps the original name.
    if (!(doneok && result)) return;
    ftext tmpnam(512);
    units::held_file copy;
    std::int32_t tries = 1;
    for (; tries <= conversion_tries; ++tries) {
        zqlahtmn(".tmg", tmpnam, errmes);
        zq_binary::copy_to_temporary(from, filnam, to, tmpnam.full(), copy, doneok, result, errmes);
        if (doneok && result) break;
    }
    // A success leaves the loop with tries at 30 or less; 31 is reached only when every try has
    // failed.
    if (tries > conversion_tries) {
        write_t("ThisTry=" + std::to_string(tries));
        return termination::stop_with_text("ZQLAHCVB", "E-Could not do file conversion", termination::et_internal, errmes);
    }
    // The opener reads the copy through the handle that wrote it.
    zq_binary::converted_copy = std::move(copy);
    isconv = true;
    convnm = tmpnam.full();
    if (!echcon) return;
    const bool lahey = is_lahey_build(cmpile);
    write_t(std::string(lahey ? "[Converted Fujitsu file \\\\b" : "[Converted Lahey file \\\\b") + "\"" +
            std::string(ftext::trim_right(filnam)) + "\"" + (lahey ? " to Lahey file \\\\b" : " to Fujitsu file \\\\b") +
            "\"" + tmpnam.str() + "\".]");
}

void zqlahtmn(std::string_view suffix, platform::ftext& tmpnam, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQLAHTMN");
    const std::string dir = temp_directory();
    const std::string suf(ftext::trim_right(suffix));
    for (std::int32_t i = 0; i < name_tries; ++i) {
        const std::string name = dir + "/zq" + nd_random_number::random_str_ch19().str() + suf;
        // A name that does not fit ends the search at once, since a shortened one would point to a
        // different file from the one tested.
        if (name.size() > tmpnam.len()) break;
        if (name_usable(name)) {
            tmpnam = name;
            return;
        }
    }
    write_t(" \\\\n %% Unable to find a suitable name to use when\\\\n    converting binary file - see section "
            "15.2.1 of ZQD-4.");
    write_t(" Please set Environment variable TEMP to point to a\\\\n   simple place such as C:\\TEMP and try again.");
    // The cached value is examined here and not dir, which would show "." when TEMP is blank.
    if (zqbas1_variables::envvaluetempasstring.is_blank())
        write_t(" [At present, it seems that TEMP is not set.]\\\\n");
    else
        write_t(" [At present, it seems that TEMP points to\\\\n   " + zqbas1_variables::envvaluetempasstring.str() +
                "]\\\\n");
    termination::stop_with_text("ZQLAHTMN", "E-Cannot find new temporary file name", termination::et_message, errmes);
}

void zqtios(std::int32_t iostat)
{
    std::string message = zqbas1_variables::iomsgstring.str();
    // The stored run-time message has priority, and the fixed texts serve only when it is empty.
    if (message.empty()) message = std::string(fixed_status_text(iostat));
    if (message.empty()) return;
    write_t("");
    write_t("%% The error message from the run-time library follows:");
    write_t(message);
    write_t("");
}
