#include "core/termination_seams.h"

#include <filesystem>
#include <fstream>

#include "core/termination_types.h"
#include "runctl/zqrcon.h"

namespace termination_seams {

namespace {

standin_state state;

}  // namespace

standin_state& standin() { return state; }

// Run control: the run-control string is not built yet; these answers are
// the start values of a run (recovery mode, no Stored input, no log, no
// report file, no delete-on-outcome file).
void zqsstp(bool isstop) { state.stop_in_progress = isstop; }
bool zqistp() { return state.stop_in_progress; }
void zqrec(bool& isrec, platform::ftext&) { isrec = state.run_mode == 'r'; }
void zqsti(char& issti, std::int32_t&, platform::ftext&) { issti = 'n'; }
void zqsif(bool& sif, std::int32_t&, platform::ftext&) { sif = false; }
void zqdfro(std::string_view, bool& dfro, std::int32_t& dfroun, platform::ftext&, platform::ftext&)
{
    dfro = false;
    dfroun = -1000;
}
void zqlog(char& logch, std::int32_t& logun, platform::ftext& errmes)
{
    platform::ftext channel(1);
    ::zqlog(channel, logun, errmes);
    logch = channel.first();
}
void zqslog(bool islog, std::int32_t logun, std::string_view outch, platform::ftext& errmes)
{
    ::zqslog(islog, logun, outch, errmes);
}
void zqsil(bool& issil, platform::ftext&) { issil = false; }
void zqrpt(bool& isrpt, std::int32_t&, platform::ftext&) { isrpt = false; }
void zqswer(bool iswerr, platform::ftext&) { state.write_error = iswerr; }
char zqapn() { return ' '; }
std::string zqccmp(platform::ftext&) { return "GF32"; }
void zqdphs_end_note(platform::ftext&) {}

// Units: the unit layer is not built yet; a registered file counts as open
// and closing it with "delete" removes the file by its registered name.
void clfile(std::int32_t unit, std::string_view status, platform::ftext&)
{
    const termination_types::file_termination* record = termination_types::find_file_handle(unit);
    if (record && status == "delete") {
        std::error_code ignored;
        std::filesystem::remove(std::string(record->fname.trimmed()), ignored);
    }
    termination_types::delete_file_handle(unit);
}
void clseq(std::int32_t unit, std::string_view status, platform::ftext& errmes) { clfile(unit, status, errmes); }
bool unit_is_open(std::int32_t unit) { return termination_types::find_file_handle(unit) != nullptr; }
void zqtun(std::int32_t) {}
void zqtios(std::int32_t) {}
void zqiefn(std::string_view, std::int32_t, std::int32_t) {}
std::vector<std::int32_t> temporary_copy_units() { return {}; }
bool write_one_line_file(std::string_view name, std::string_view line, platform::ftext&)
{
    std::ofstream file{std::string(name), std::ios::binary | std::ios::trunc};
    if (!file) return false;
    file << line << '\n';
    return static_cast<bool>(file);
}

// Time: the elapsed-time clock is not built yet.
void zqrelaps(std::string_view, std::string_view, std::string_view, std::string_view, std::int32_t, std::int32_t,
              std::int32_t, platform::ftext&)
{
}
std::string zqtdc(platform::ftext&) { return ""; }

// Library globals.
void set_internal_error_occurred(bool occurred) { state.internal_error = occurred; }
bool internal_error_occurred() { return state.internal_error; }
bool arithmetic_problem_fatal() { return state.arithmetic_problem_fatal; }
std::int32_t number_arithmetic_problems_found() { return state.arithmetic_problems; }
bool program_full_path(std::string&) { return false; }
bool current_directory(std::string&) { return false; }
void run_start(std::int32_t& year, std::int32_t& dayno, std::int32_t& seconds)
{
    year = 0;
    dayno = 0;
    seconds = 0;
}

}  // namespace termination_seams
