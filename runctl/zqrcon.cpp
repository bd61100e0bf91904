/*
 * Keeps the run's settings as characters of one process-wide string, with integers and file names
 * beside it, and translates between them and typed arguments. Setters write a character and, where
 * a setting has a unit number, put that in a slot. Getters test the character against its
 * permitted set, many of them through checked, and report a bad one with termination::error_stop
 * or peretm. A static object makes the state usable from program load; zqstrt later wipes the
 * string and the slots and sets them again through the setters, so a getter called between the
 * wipe and its setter meets "?". zqdfro and zqdphs set and query under an action text and also use
 * the stored file names.
 */
#include "runctl/zqrcon.h"

#include "core/m_str.h"
#include "core/termination.h"
#include "core/termination_reports.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "platform/units.h"

platform::ftext ZQRCON(128);
std::array<std::int32_t, 50> zqrcni;

namespace {

using platform::ftext;
using termination::et_internal;
using termination::et_message;

// pos is 1-based and value may cover several positions: {27, "G3"} fills 27 and 28.
struct start_value {
    std::size_t pos;
    std::string_view value;
};
// Positions not listed, such as 4, 6 and 14, stay "?". zqstrt does not read this table: it fills
// the string again and calls the setters, so a changed default must also be changed in
// set_run_control_defaults in zqstrt.cpp.
constexpr start_value start_values[] = {
    {1, "r"},  {2, " "},  {3, "n"},  {5, "f"},  {7, "n"},  {8, "n"},  {9, "n"},  {10, "y"},
    {11, "n"}, {12, "Y"}, {13, "y"}, {15, "y"}, {16, "d"}, {17, "y"}, {18, "n"}, {19, "n"},
    {20, "n"}, {21, "n"}, {22, "n"}, {23, "n"}, {25, "n"}, {27, "G3"}};

// The compiler this build stands for, and the table of compiler codes.
constexpr std::string_view build_compiler = "GF32";
struct compiler_code {
    std::string_view code;
    std::string_view name;
};
constexpr compiler_code compiler_codes[] = {
    {"L9", "LF90"}, {"L5", "LF95"}, {"I3", "IF32"}, {"I6", "IF64"},   {"4I", "IF64IT"},
    {"UN", "Unix"}, {"??", "??"},   {"GU", "GFUnix"}, {"G3", "GF32"}, {"G6", "GF64"}};

constexpr std::size_t name_length = 512;
ftext good_end_file(name_length);
ftext error_end_file(name_length);
ftext first_duplicate_file(name_length);

// The constructor is there for its side effect: defining one object of this type runs reset while
// the program's static objects are initialised.
struct load_state {
    load_state() { zqrcon::reset(); }
};
// Must stay below ZQRCON, zqrcni and the three file names. Objects at namespace scope in one
// source file are constructed in the order of their definitions, and reset writes to all of these.
const load_state at_load;

// Positions are 1-based as in the messages, so position 5 is element 4; pos must be 1 to 128.
char flag(std::size_t pos) { return ZQRCON[pos - 1]; }
void set_flag(std::size_t pos, char value) { ZQRCON[pos - 1] = value; }
void set_yes_no(std::size_t pos, bool yes, char yes_char = 'y', char no_char = 'n')
{
    set_flag(pos, yes ? yes_char : no_char);
}

// A setter of a two-valued flag, which pushes its name while it runs.
void set_yes_no_named(std::string_view name, std::size_t pos, bool yes, char yes_char = 'y', char no_char = 'n')
{
    zq_callinfo::scope guard(name);
    set_yes_no(pos, yes, yes_char, no_char);
}

// A text argument compared with a letter or word, trailing blanks aside.
bool is_word(std::string_view text, std::string_view word) { return ftext::trim_right(text) == word; }

// What checked needs to judge one flag: the position, the characters it may hold, and the message
// and kind of stop for any other character.
struct flag_rule {
    std::size_t pos;
    std::string_view allowed;
    std::string_view message;
    std::int32_t kind;
    bool repairs;  // the flag is set to "n" when it is out of its set
    bool pending;  // an error already in errmes skips the stop
};

// The rules of the yes/no getters.
constexpr flag_rule zqfprt_rule{5, "fb", "E-UNEXPECTED VALUE OF ZQRCON(5:5)", et_message, false, false};
// With repairs and pending both false, as in the other rules of this group, a bad character stays
// in the string and is reported even when errmes already holds an error, whose text is then
// replaced.
constexpr flag_rule zqcmdf_rule{7, "yn", "E-UNEXPECTED VALUE OF ZQRCON(7:7)", et_internal, false, false};
constexpr flag_rule zqefo_rule{15, "yn", "E-UNEXPECTED VALUE OF ZQRCON(15:15)", et_internal, false, false};
constexpr flag_rule zqeci_rule{17, "yn", "E-UNEXPECTED VALUE OF ZQRCON(17:17)", et_internal, false, false};

// The flag when it is in its set; otherwise the flag is repaired as the rule
// says, the message reported, and 0 returned.
char checked(std::string_view name, const flag_rule& rule, ftext& errmes)
{
    const char value = flag(rule.pos);
    if (rule.allowed.find(value) != std::string_view::npos) return value;
    // Comes before the test of errmes, so that the flag is repaired even when the stop is skipped.
    // The next call of the getter then finds a valid "n".
    if (rule.repairs) set_flag(rule.pos, 'n');
    if (rule.pending && errmes.is_error()) return 0;
    errmes = rule.message;
    termination::error_stop(name, errmes.full(), rule.kind);
    return 0;
}

// A yes/no getter: result is set only when the flag is in its set.
void yes_no_getter(std::string_view name, const flag_rule& rule, char yes, bool& result, ftext& errmes)
{
    zq_callinfo::scope guard(name);
    const char value = checked(name, rule, errmes);
    // The comparison is with one exact letter: for zqsil "s" gives true and "n" gives false. After
    // a failure the caller's variable keeps the value it came in with.
    if (value != 0) result = value == yes;
}

// Writes the stored name; a copy that is cut or padded to 512 characters.
void store_name(ftext& stored, bool keep, const ftext& name)
{
    // Blanking when nothing is to be kept prevents a name from an earlier call from lingering
    // beside a flag that is now "n".
    if (keep) stored = name.full();
    else stored.blank();
}

}  // namespace

namespace zqrcon {

// index must be 1 to 50; slot 1 is element 0, and the array access does no range check.
std::int32_t slot(int index) { return zqrcni[static_cast<std::size_t>(index - 1)]; }
void set_slot(int index, std::int32_t value) { zqrcni[static_cast<std::size_t>(index - 1)] = value; }

void zqrcon_fill()
{
    // "?" is in none of the sets the checking getters accept, so a flag read before its setter has
    // run is noticed and not taken for a real setting.
    ZQRCON = std::string(128, '?');
    zqrcni.fill(-1);
}

void reset()
{
    zqrcon_fill();
    // Has to follow the fill, which would otherwise overwrite the start values.
    for (const auto& [pos, value] : start_values) ZQRCON.set_sub(pos, value);
    good_end_file.blank();
    error_end_file.blank();
    first_duplicate_file.blank();
}

}  // namespace zqrcon

// ---- setters ----------------------------------------------------------------

void zqsrec(bool isrec, ftext&) { set_yes_no_named("ZQSREC", 1, isrec, 'r', 'n'); }

// Takes the first character alone; an empty text is stored as a blank.
void zqsapn(std::string_view abbrev) { set_flag(2, abbrev.empty() ? ' ' : abbrev[0]); }

void zqsscc(bool iscon, ftext&) { set_yes_no_named("ZQSSCC", 3, iscon, 'c', 'n'); }

void zqsfpr(bool isfpr, ftext&) { set_yes_no_named("ZQSFPR", 5, isfpr, 'f', 'b'); }

void zqscmf(bool iscmdf, ftext&) { set_yes_no_named("ZQSCMF", 7, iscmdf); }

void zqssil(bool issil, ftext&) { set_yes_no_named("ZQSSIL", 8, issil, 's', 'n'); }

void zqssti(std::string_view issti, std::int32_t stiun, ftext& errmes)
{
    zq_callinfo::scope guard("ZQSSTI");
    const char mode = issti.empty() ? ' ' : issti[0];
    set_flag(9, mode);
    // The unit matters for modes "u" and "a" alone. Mode "n" leaves slot 1 as it was, which does
    // no harm because zqsti does not return the slot in that mode.
    if (mode == 'u' || mode == 'a') {
        zqrcon::set_slot(1, stiun);
    } else if (mode != 'n') {
        errmes = "E-Unexpected ISSTI";
        termination::error_stop("ZQSSTI", errmes.full(), et_internal);
    }
}

void zqstlf(bool testlf, ftext&) { set_yes_no_named("ZQSTLF", 10, testlf); }

void zqssif(bool sif, std::int32_t sifun, ftext&)
{
    zq_callinfo::scope guard("ZQSSIF");
    // Switching off leaves the old unit in slot 2; zqsif reads that slot only while the flag is
    // "y". zqsrpt and zqrpt treat slot 5 in the same way.
    if (sif) zqrcon::set_slot(2, sifun);
    set_yes_no(11, sif);
}

void zqsclf(bool convlf, bool echcon, ftext&)
{
    zq_callinfo::scope guard("ZQSCLF");
    // One character holds both arguments: convlf and echcon give "Y", convlf alone gives "y", and
    // without convlf the result is "n" whatever echcon says. zqclf undoes this coding.
    set_flag(12, !convlf ? 'n' : (echcon ? 'Y' : 'y'));
}

void zqseha(std::string_view eha, ftext&)
{
    zq_callinfo::scope guard("ZQSEHA");
    // The length is tested before trailing blanks are dropped: "on" padded to 5 characters passes,
    // while the same word padded to 6 is refused.
    if (eha.size() > 5) {
        termination::error_stop("ZQSEHA", "E-LEN(EHA) problem", et_internal);
        return;
    }
    if (is_word(eha, "on")) set_flag(13, 'y');
    else if (is_word(eha, "off")) set_flag(13, 'n');
    else if (is_word(eha, "local")) set_flag(13, 'l');
    else termination::error_stop("ZQSEHA", "E-Unexpected EHA", et_internal);
}

void zqsefo(bool efo, ftext&) { set_yes_no_named("ZQSEFO", 15, efo); }

void zqseci(bool eci, ftext&) { set_yes_no_named("ZQSECI", 17, eci); }

void zqslog(bool islog, std::int32_t logun, std::string_view outch, ftext& errmes)
{
    zq_callinfo::scope guard("ZQSLOG");
    // Switching the log off ignores logun and outch and leaves slot 3 alone, so the caller may
    // pass placeholders, as zqstrt does with 0 and "n".
    if (!islog) {
        set_flag(19, 'n');
        return;
    }
    zqrcon::set_slot(3, logun);
    // A match also proves that outch is not empty, which makes outch[0] valid in the next step.
    if (is_word(outch, "l") || is_word(outch, "b")) {
        set_flag(19, outch[0]);
        return;
    }
    errmes = "E-Unexpected OUTCH";
    termination::error_stop("ZQSLOG", errmes.full(), et_internal);
}

void zqsstp(bool isstop)
{
    zq_callinfo::scope guard("ZQSSTP");
    set_yes_no(21, isstop);
}

void zqsrpt(bool isrpt, std::int32_t rptun, ftext&)
{
    zq_callinfo::scope guard("ZQSRPT");
    if (isrpt) zqrcon::set_slot(5, rptun);
    set_yes_no(23, isrpt);
}

void zqswer(bool iswerr, ftext&) { set_yes_no_named("ZQSWER", 25, iswerr); }

void zqscmp(ftext&)
{
    // Turns the build's compiler name into its stored code: "GF32" matches the row "G3", so
    // position 27 becomes "G" and 28 becomes "3".
    for (const auto& [code, name] : compiler_codes) {
        if (name == build_compiler) ZQRCON.set_sub(27, code);
    }
}

void zqspvi(std::int32_t prveri)
{
    zq_callinfo::scope guard("ZQSPVI");
    zqrcon::set_slot(15, prveri);
}

// ---- getters ----------------------------------------------------------------

void zqrec(bool& isrec, ftext& errmes)
{
    zq_callinfo::scope guard("ZQREC ");
    const char mode = flag(1);
    // Set before the check, so an unexpected character gives false, in agreement with the "n" that
    // the flag is then repaired to.
    isrec = mode == 'r';
    if (mode == 'r' || mode == 'n') return;
    set_flag(1, 'n');
    if (errmes.is_error()) return;
    errmes = "E-UNEXPECTED VALUE OF ZQRCON(1:1)";
    peretm("ZQREC", errmes.full());
}

// Copies the character without a check, as there is no fixed set for it; after a fill and before
// zqsapn it is "?".
void zqapn(ftext& abbrev) { abbrev = ZQRCON.sub(2, 2); }

void zqfprt(bool& fullp, ftext& errmes) { yes_no_getter("ZQFPRT", zqfprt_rule, 'f', fullp, errmes); }

void zqcmdf(bool& iscmdf, ftext& errmes) { yes_no_getter("ZQCMDF", zqcmdf_rule, 'y', iscmdf, errmes); }

void zqsil(bool& issil, ftext& errmes)
{
    yes_no_getter("ZQSIL ", {8, "sn", "E-Unexpected Report info in ZQRCON(8:8)", et_internal, true, true}, 's',
                  issil, errmes);
}

void zqsti(ftext& issti, std::int32_t& stiun, ftext& errmes)
{
    zq_callinfo::scope guard("ZQSTI ");
    // Preset so that the caller gets "n" when the check fails. stiun is assigned for "u" and "a"
    // alone and otherwise keeps the caller's value.
    issti = "n";
    const char mode = checked("ZQSTI ", {9, "uan", "E-Unexpected STI info in ZQRCON(9:9)", et_internal, true, true},
                              errmes);
    if (mode == 0) return;
    issti = std::string_view(&mode, 1);
    if (mode != 'n') stiun = zqrcon::slot(1);
}

void zqtlf(bool& testlf, ftext& errmes)
{
    yes_no_getter("ZQTLF ", {10, "yn", "E-Unexpected Report info in ZQRCON(10:10)", et_internal, true, true}, 'y',
                  testlf, errmes);
}

void zqsif(bool& sif, std::int32_t& sifun, ftext& errmes)
{
    zq_callinfo::scope guard("ZQSIF ");
    sif = false;
    const char value =
        checked("ZQSIF ", {11, "yn", "E-Unexpected SIF info in ZQRCON(11:11)", et_internal, true, true}, errmes);
    // A failed check returns 0, which is not "y", so it ends as false without a separate test.
    sif = value == 'y';
    if (sif) sifun = zqrcon::slot(2);
}

void zqclf(bool& convlf, bool& echcon, ftext& errmes)
{
    zq_callinfo::scope guard("ZQCLF ");
    echcon = false;
    const char value =
        checked("ZQCLF ", {12, "yYn", "E-Unexpected Report info in ZQRCON(12:12)", et_internal, true, true}, errmes);
    // On failure echcon is already false, but convlf keeps the value the caller passed in.
    if (value == 0) return;
    convlf = value != 'n';
    echcon = value == 'Y';
}

void zqeha(ftext& eha, ftext& errmes)
{
    zq_callinfo::scope guard("ZQEHA ");
    // The length must be exactly 5, enough for "local", the longest of the three answers.
    if (eha.len() != 5) {
        errmes = "E-LLEHA problem";
        termination::error_stop("ZQEHA ", errmes.full(), et_internal);
        return;
    }
    switch (flag(13)) {
    case 'y': eha = "on"; break;
    case 'n': eha = "off"; break;
    case 'l': eha = "local"; break;
    default: termination::error_stop("ZQEHA ", "E-UNEXPECTED VALUE OF ZQRCON(13:13)", et_internal);
    }
}

void zqefo(bool& efo, ftext& errmes) { yes_no_getter("ZQEFO ", zqefo_rule, 'y', efo, errmes); }

void zqeci(bool& eci, ftext& errmes) { yes_no_getter("ZQECI ", zqeci_rule, 'y', eci, errmes); }

// Does the work of checked by hand, because logch must also become "n" when the flag is bad. logun
// is assigned for "l" and "b" alone, so a caller must look at logch before using it.
void zqlog(ftext& logch, std::int32_t& logun, ftext& errmes)
{
    const char channel = flag(19);
    if (channel == 'n' || channel == 'l' || channel == 'b') {
        logch = std::string_view(&channel, 1);
        if (channel != 'n') logun = zqrcon::slot(3);
        return;
    }
    set_flag(19, 'n');
    logch = "n";
    if (errmes.is_error()) return;
    errmes = "E-Unexpected LOG info in ZQRCON(19:19)";
    termination::error_stop("ZQLOG ", errmes.full(), et_internal);
}

void zqistp(bool& isstop)
{
    zq_callinfo::scope guard("ZQISTP");
    // Any character but "y" counts as no, including the "?" of a fresh fill, and no error is
    // raised.
    isstop = flag(21) == 'y';
}

void zqrpt(bool& isrpt, std::int32_t& rptun, ftext& errmes)
{
    zq_callinfo::scope guard("ZQRPT ");
    const char value =
        checked("ZQRPT ", {23, "yn", "E-Unexpected Report info in ZQRCON(23:23)", et_internal, true, true}, errmes);
    if (value == 0) return;
    isrpt = value == 'y';
    if (isrpt) rptun = zqrcon::slot(5);
}

void zqccmp(ftext& cmpile, ftext& errmes)
{
    zq_callinfo::scope guard("ZQCCMP");
    if (cmpile.len() < 6 && !errmes.is_error())
        termination::error_stop("ZQCCMP", "E-CMPILE not long enough", et_internal);
    // Both bounds are 1-based and inclusive, so this is the two-character code that zqscmp stored.
    const std::string_view code = ZQRCON.sub(27, 28);
    for (const auto& entry : compiler_codes) {
        if (entry.code == code) {
            cmpile = entry.name;
            return;
        }
    }
    errmes = "E-Unknown compiler:" + std::string(code);
    termination::error_stop("ZQCCMP", errmes.full(), et_internal);
}

void zqpvi(std::int32_t& prveri, ftext&)
{
    zq_callinfo::scope guard("ZQPVI ");
    // A negative slot means that no version has been set, as after the fill with -1, and is
    // returned as 1. A stored 0 is returned as 0.
    prveri = zqrcon::slot(15) < 0 ? 1 : zqrcon::slot(15);
}

// ---- action routines ----------------------------------------------------------

void zqdfro(std::string_view action, bool& dfro, std::int32_t& dfroun, ftext& drofil, ftext& errmes)
{
    zq_callinfo::scope guard("ZQDFRO");
    // The first letter of action chooses between setting and asking, the second between the
    // good-end and the error-end record. For example, "so" with dfro true and unit 12 puts "y" at
    // position 20, 12 in slot 6 and the name in good_end_file; "?e" reads position 22, slot 7 and
    // error_end_file.
    const bool good_end = is_word(action, "so") || is_word(action, "?o");
    const bool error_end = is_word(action, "se") || is_word(action, "?e");
    if (!good_end && !error_end) {
        if (!errmes.is_error())
            termination::error_stop("ZQDFRO", "E-Unexpected ACTION " + std::string(action), et_internal);
        return;
    }
    const std::size_t pos = good_end ? 20 : 22;
    const int unit_slot = good_end ? 6 : 7;
    ftext& stored = good_end ? good_end_file : error_end_file;
    if (action[0] == 's') {
        set_yes_no(pos, dfro);
        // -1000 takes the place of the unit when there is no file to delete. A query returns the
        // slot whatever the flag says, so the caller should test dfro before using dfroun.
        zqrcon::set_slot(unit_slot, dfro ? dfroun : -1000);
        store_name(stored, dfro, drofil);
        return;
    }
    dfro = flag(pos) == 'y';
    if (dfro) drofil = stored.full();
    else drofil.blank();
    dfroun = zqrcon::slot(unit_slot);
}

namespace {

void set_duplicate_policy(const ftext& dupfat, const ftext& dupocc, const ftext& errmes)
{
    const std::string_view policy = dupfat.trimmed();
    // The size test comes first, so policy[0] is read only when there is a character. Anything
    // else falls back to "d", a policy that stops at a duplicate.
    if (policy.size() == 1 && std::string_view("dkwi").find(policy[0]) != std::string_view::npos) {
        set_flag(16, policy[0]);
    } else {
        set_flag(16, 'd');
        if (!errmes.is_error())
            termination::error_stop("ZQDPHS", "E-Unexpected DUPFAT value to set", et_internal);
    }
    // Setting a policy starts the record afresh, even when dupocc is blank and the occurred flag
    // therefore keeps its value.
    first_duplicate_file.blank();
    const std::string_view occurred = dupocc.trimmed();
    if (occurred.empty()) return;
    if (occurred == "y" || occurred == "n") {
        set_flag(18, occurred[0]);
        return;
    }
    set_flag(18, 'n');
    if (!errmes.is_error()) termination::error_stop("ZQDPHS", "E-Unexpected DUPOCC value to set", et_internal);
}

void record_duplicate(ftext& dupfat, const ftext& dupocc, std::int32_t dupun, const ftext& errmes)
{
    set_flag(18, dupocc.first());
    // Keeps the first file's name for the closing warning; later duplicates do not replace it. If
    // the unit is not open or has no name, the field stays blank and a later occurrence can still
    // fill it.
    if (first_duplicate_file.is_blank()) {
        platform::units::unit_info info;
        if (platform::units::inquire(dupun, info) == 0 && info.opened && !ftext::trim_right(info.name).empty())
            first_duplicate_file = info.name;
    }
    dupfat = ZQRCON.sub(16, 16);
    // Policies "d" and "k" stop at the duplicate itself, while "w" and "i" let the run go on and
    // leave the news to action "m". dupfat is returned first, so the caller has the policy in
    // either case.
    if ((flag(16) == 'd' || flag(16) == 'k') && !errmes.is_error())
        termination::error_stop("ZQDPHS", "E-Duplicate headers", et_message);
}

void query_duplicates(ftext& dupfat, ftext& dupocc, const ftext& errmes)
{
    dupfat = ZQRCON.sub(16, 16);
    dupocc = ZQRCON.sub(18, 18);
    // The two flags are checked independently, and each is repaired before errmes is looked at, so
    // an earlier error suppresses the stop but not the repair.
    if (std::string_view("dkwi").find(flag(16)) == std::string_view::npos) {
        set_flag(16, 'd');
        if (!errmes.is_error())
            termination::error_stop("ZQDPHS", "E-Unexpected value in ZQRCON(16:16)", et_internal);
    }
    if (flag(18) != 'y' && flag(18) != 'n') {
        set_flag(18, 'n');
        if (!errmes.is_error())
            termination::error_stop("ZQDPHS", "E-Unexpected value in ZQRCON(18:18)", et_internal);
    }
}

void warn_of_duplicates(ftext& errmes)
{
    // Policies "d" and "k" are left out because record_duplicate has already reported the
    // duplicate as an error under them.
    if (flag(18) != 'y' || flag(16) == 'd' || flag(16) == 'k') return;
    zq_output::zq_to_out_1("t", 0, m_str::str(" "));
    zq_output::zq_to_out_1("t", 0, m_str::str("%%WARNING. There have been duplicate headers on at least one file."));
    if (!first_duplicate_file.is_blank()) {
        zq_output::zq_to_out_1("t", 0, m_str::str("First such file is"));
        zq_output::zq_to_out_1("t", 0, m_str::str(first_duplicate_file.trimmed()));
    }
    zq_output::zq_to_out_1("t", 0, m_str::str("See the LOG file (if is one) for details."));
    zq_output::zq_to_out_1("t", 0, m_str::str(" "));
    termination::zqwrn("in", 1);
    // The warning goes into errmes only when that is blank, so that it cannot hide an earlier
    // message.
    if (errmes.len() > 0 && errmes.is_blank()) errmes = "W-Have been duplicate headers";
}

}  // namespace

void zqdphs(std::string_view action, ftext& dupfat, ftext& dupocc, std::int32_t dupun, ftext& errmes)
{
    zq_callinfo::scope guard("ZQDPHS");
    // Only the first character of action counts. An empty action is treated as a blank and ends in
    // the default branch as unexpected.
    switch (action.empty() ? ' ' : action[0]) {
    case 's': set_duplicate_policy(dupfat, dupocc, errmes); return;
    case 'o': record_duplicate(dupfat, dupocc, dupun, errmes); return;
    case '?': query_duplicates(dupfat, dupocc, errmes); return;
    case 'm': warn_of_duplicates(errmes); return;
    default:
        if (!errmes.is_error())
            termination::error_stop("ZQDPHS", "E-Unexpected ACTION=" + std::string(action), et_internal);
    }
}
