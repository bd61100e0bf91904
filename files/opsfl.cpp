/*
 * Opens a file whose name is either given by the caller or asked for at the prompt, repeating
 * until it opens or no further try is wanted. Each pass gets a working name, turns it into the
 * full name with any suffix, and hands that to opsfpn; a failure goes to try_again, which decides
 * whether to loop. The request record carries the working name and the state of the default from
 * one pass to the next. Two short entry points call the same routine for prompted names with and
 * without a suffix.
 */
#include "files/opsfl.h"

#include <algorithm>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "files/zq_file_names.h"
#include "files/zq_open.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"

namespace {

using platform::ftext;
using termination::error_stop;

// Length of the working name; a longer name from the caller is an internal error.
constexpr std::size_t name_capacity = 512;

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// Length without trailing blanks, at least 1.
std::size_t name_length(std::string_view name) { return std::max<std::size_t>(ftext::trim_right(name).size(), 1); }

void internal_stop(std::string_view text, ftext& errmes)
{
    termination::stop_with_text("OPSFL", text, termination::et_internal, errmes);
}

// What one call asks for and how far it got.
struct file_request {
    // The string views point into the arguments of opsfl, so a request must not outlive that call.
    bool knownm;
    std::string_view name;
    bool appsuf;
    std::string_view suffix;  // without trailing blanks
    std::string_view defnm;
    // Starts as the caller's offdef and is cleared once the default has been used and failed.
    bool offered;
    bool taken = false;
    ftext work{name_capacity};
};

// Asks for the name; false when the reply begins with a blank.
bool ask_name(file_request& q, const ftext& usnam, ftext& errmes)
{
    if (!q.appsuf) {
        write_t("\\\\n Input the full name (INCLUDING suffix) of this file.");
    } else {
        write_t("\\\\n Input the full name (excluding suffix) of this file.");
        write_t("  (The suffix '" + std::string(q.suffix) + "' will be appended automatically to your input.)");
    }
    // Reset at each prompt, so that it tells about the latest reply only.
    q.taken = false;
    if (q.offered) {
        // Checked before the default is shown, so the user is not offered a name that could not be
        // held once the suffix is added.
        if (q.appsuf && name_length(q.defnm) + q.suffix.size() > usnam.len())
            internal_stop("DEFNM plus SUFFIX too long", errmes);
        write_t("   Enter a CARRIAGE-RETURN to use the name \\\\b'" + std::string(ftext::trim_right(q.defnm)) + "'.");
        zqincs(q.work, errmes);
        // With a default on offer a blank reply is a valid answer, so the leading-blank test
        // further down applies only without one.
        if (q.work.is_blank()) {
            q.work = q.defnm;
            q.taken = true;
        }
        return true;
    }
    zqincs(q.work, errmes);
    // A wholly blank reply also fails here and leads to the question whether to try again.
    if (q.work.first() != ' ') return true;
    write_t(" Filenames should not begin with a blank character.");
    return false;
}

// Builds usnam and lusnam from the working name.
void full_name(file_request& q, ftext& usnam, std::int32_t& lusnam, ftext& errmes)
{
    // Too long a name is treated by its origin: one from the program is an internal error, one
    // from the prompt is shortened to fit.
    const std::size_t length = name_length(q.work.full());
    const std::string_view name = q.work.sub(1, length);
    std::string built;
    bool has_suffix = false;
    // The length test keeps the unsigned subtraction from wrapping when the name is shorter than
    // the suffix. With suffix ".har", "data.har" is found to have it and stays as it is, while
    // "data" becomes "data.har".
    if (q.appsuf && length >= q.suffix.size())
        iccheq(name.substr(length - q.suffix.size()), q.suffix, has_suffix, errmes);
    if (!q.appsuf) {
        if (length > usnam.len() && q.knownm) internal_stop("E-NAME too long", errmes);
        built = name.substr(0, std::min(length, usnam.len()));
    } else if (has_suffix && (q.knownm || length <= usnam.len())) {
        built = name;
    } else if (q.knownm) {
        if (length + q.suffix.size() > usnam.len()) internal_stop("E-NAME plus SUFFIX too long", errmes);
        built = std::string(name) + std::string(q.suffix);
    } else {
        // A prompted name is cut so that the suffix still fits; a name that
        // already ends with the suffix but is too long keeps its stem only.
        const std::size_t stem = has_suffix ? length - q.suffix.size() : length;
        // With a usnam of 12 characters and suffix ".har" the room is 8, so "abcdefghij" becomes
        // "abcdefgh.har". A usnam no longer than the suffix gives 0 instead of a wrapped
        // difference.
        const std::size_t room = usnam.len() > q.suffix.size() ? usnam.len() - q.suffix.size() : 0;
        built = std::string(name.substr(0, std::min(room, stem))) + std::string(q.suffix);
    }
    usnam = built;
    lusnam = static_cast<std::int32_t>(built.size());
    // Assigning to usnam keeps its length, so a longer name is cut: 14 characters in a usnam of 12
    // give 12 here and are caught. A built name of several characters that ends in a blank is
    // caught as well.
    if (name_length(usnam.full()) != built.size()) internal_stop("E-Unexpected NLFNAM value", errmes);
}

// After a failed attempt: true when the user wants to try another name.
bool try_again(file_request& q, bool ftfail, ftext& errmes)
{
    // The order of the tests matters: an essential file ends the matter before any question, and
    // the zqrec test comes before the one for a known name, so it applies to known names too.
    if (ftfail) {
        errmes = "E-Unable to open an essential file";
        error_stop("OPSFL", errmes.full(), termination::et_message);
        return false;
    }
    bool isrec = true;
    zqrec(isrec, errmes);
    if (!isrec) {
        error_stop("OPSFL", errmes.full(), termination::et_batch_input);
        return false;
    }
    // A known name would be the same on the next pass, so there is no point in asking.
    if (q.knownm) return false;
    bool tryag = false;
    zqdfnm(tryag, errmes);
    // A default that did not open is not offered again; one that the user passed over stays on
    // offer.
    if (q.taken) q.offered = false;
    return tryag;
}

}  // namespace

// On return openok tells the outcome: true from the pass that opened the file, false once
// try_again gives up. After a failure usnam and lusnam still describe the last name built, or the
// blank start values if none was.
void opsfl(std::int32_t unit, bool knownm, std::string_view name, std::string_view status, std::string_view ftype,
           bool appsuf, std::string_view suffix, bool offdef, std::string_view defnm, std::int32_t dsrecl,
           std::int32_t& acrecl, ftext& usnam, std::int32_t& lusnam, bool ftfail, bool& openok, ftext& errmes)
{
    zq_callinfo::scope guard("OPSFL");
    usnam.blank();
    lusnam = 1;
    openok = false;
    // Without appsuf the suffix becomes empty whatever the caller passed; otherwise its trailing
    // blanks are dropped, so they count neither in the length checks nor in the comparison.
    file_request q{knownm, name, appsuf, suffix.substr(0, appsuf ? name_length(suffix) : 0), defnm, offdef};
    do {
        bool named = true;
        if (knownm) {
            if (name.size() > name_capacity) internal_stop("E-NAMEXS too short", errmes);
            q.work = name.substr(0, std::min(name.size(), name_capacity));
        } else {
            named = ask_name(q, usnam, errmes);
        }
        // A refused reply skips the open and goes straight to try_again, as a failed open does.
        if (named) {
            full_name(q, usnam, lusnam, errmes);
            // Only the used part of the name is passed, without the blanks that fill usnam.
            opsfpn(unit, usnam.sub(1, static_cast<std::size_t>(lusnam)), status, ftype, dsrecl,
                                  acrecl, openok, errmes);
            if (openok) return;
        }
    } while (try_again(q, ftfail, errmes));
}

// Prompts for a name and appends the suffix, with no default offered. Failure is not fatal in
// itself, so the caller must test openok; the record length and the name length are dropped.
void opapps(std::int32_t unit, std::string_view status, std::string_view ftype, std::string_view suffix,
            ftext& fname, bool& openok, ftext& errmes)
{
    std::int32_t acrecl = 0;
    std::int32_t lusnam = 0;
    opsfl(unit, false, "", status, ftype, true, suffix, false, "", 0, acrecl, fname, lusnam, false, openok, errmes);
}

// As opapps, but the user types the suffix as part of the name and nothing is appended.
void opfile(std::int32_t unit, std::string_view status, std::string_view ftype, ftext& fname, bool& openok,
            ftext& errmes)
{
    std::int32_t acrecl = 0;
    std::int32_t lusnam = 0;
    opsfl(unit, false, "", status, ftype, false, "", false, "", 0, acrecl, fname, lusnam, false, openok, errmes);
}
