/*
 * Turns the local clock into fixed-width date and time texts and measures the time elapsed since a
 * given start. zqdate and zqtime each read the clock; date_and_time calls them in turn for zqtdc,
 * which joins the texts, and for zqielaps, which cuts them back into year, day of the year and
 * second of the day. zqrelaps2 subtracts the start from these numbers, words the difference and
 * writes it, and zqrelaps does the same without returning the message. The column positions of
 * dd-MMM-yyyy and hh:mm:ss are thus shared by writer and reader and must change together.
 */
#include "runctl/zq_time.h"

#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "core/conv_links.h"
#include "core/m_str.h"
#include "core/termination.h"
#include "core/termination_reports.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "platform/fmt.h"
#include "runctl/zqrcon.h"

namespace {

// The position gives the month number less one, for zqmnth and zqcmn alike, so the order matters.
constexpr std::array<std::string_view, 12> month_names{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Days before each month in a year without a leap day; zqdno adds the leap day itself.
constexpr std::array<std::int32_t, 12> days_before_month{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::string_view total_elapsed_line = " Total elapsed time is:";
constexpr std::size_t message_length = 80;

// The pending-error rule: a routine gives up when a callee leaves a new
// error and no fatal stop is in progress.
class pending_rule {
public:
    // Records the state on entry, so the object must be made before the first callee runs. An
    // error set earlier than that counts as old and never makes give_up return true.
    pending_rule(std::string_view name, const platform::ftext& errmes)
        : name_(name), had_error_(errmes.is_error()), stopping_(conv_links::zqistp())
    {
    }
    // True (after the error-return line) when the routine must give up.
    bool give_up(const platform::ftext& errmes) const
    {
        if (!errmes.is_error() || had_error_ || stopping_) return false;
        ::peret(name_);
        return true;
    }
    bool stopping() const { return stopping_; }

private:
    std::string_view name_;
    bool had_error_;
    bool stopping_;
};

std::string two_digits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Floor division for the day count of whole years.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from the start of year 0 to the start of year y, every fourth year a
// leap year as in the day numbers.
std::int64_t days_before_year(std::int64_t y) { return 365 * y + floor_div(y + 3, 4); }

// A number right-justified in width characters, asterisks when it does not fit.
std::string field(std::int64_t value, int width)
{
    return platform::fmt::write("(I" + std::to_string(width) + ")", {static_cast<std::int32_t>(value)});
}

// Both moments become days and seconds on one scale, so a change of year needs no special case.
// From year 2023, day 365, second 86390 to year 2024, day 1, second 10, the years differ by 365
// days, days is 365 + 1 - 365 = 1, and the total is 86400 + 10 - 86390 = 20.
std::int32_t elapsed_seconds(std::int32_t sy, std::int32_t sd, std::int32_t ss, std::int32_t ey, std::int32_t ed,
                             std::int32_t es)
{
    const std::int64_t days = days_before_year(ey) - days_before_year(sy) + ed - sd;
    const std::int64_t total = days * 86400 + es - ss;
    // The sum is formed in 64 bits and then held to the 32-bit range, so a far-off or unset start
    // gives a limit value and not a wrapped one.
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t bottom = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(total > top ? top : (total < bottom ? bottom : total));
}

// The elapsed message of the total seconds, and its length.
std::string elapsed_message(std::int32_t total, std::int32_t& length)
{
    // Also taken when the start lies after the present moment, since the total is then negative.
    if (total <= 0) {
        length = 21;
        return "less than one second.";
    }
    const std::int64_t days = total / 86400;
    std::int64_t rest = total - days * 86400;
    const std::int64_t hours = rest / 3600;
    rest -= hours * 3600;
    const std::int64_t minutes = rest / 60;
    const std::int64_t seconds = rest - minutes * 60;
    std::string text;
    // Units that are zero are left out. A total of 3725 gives " 1 hours,  2 minutes,  5 seconds.",
    // which is 33 characters.
    if (days > 0) text += field(days, 4) + " days, ";
    if (hours > 0) text += field(hours, 2) + " hours, ";
    if (minutes > 0) text += field(minutes, 2) + " minutes, ";
    if (seconds > 0) text += field(seconds, 2) + " seconds.";
    length = static_cast<std::int32_t>(text.size());
    return text;
}

void write_line(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// A blank line becomes one blank, so it is still written as a line of its own and not as an empty
// text.
std::string line_or_blank(std::string_view line)
{
    const std::string_view used = platform::ftext::trim_right(line);
    return used.empty() ? std::string(" ") : std::string(used);
}

// The lines before the last non-blank one each alone, then that line with
// the message, or on two lines when they do not fit in 78 characters.
void write_elapsed(const std::array<std::string_view, 4>& lines, std::string_view message)
{
    // Stays 0 when all four lines are blank; the message then follows a single blank line text.
    std::size_t k = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        if (!platform::ftext::trim_right(lines[j]).empty()) k = j;
    }
    for (std::size_t j = 0; j < k; ++j) write_line(line_or_blank(lines[j]));
    const std::string last = line_or_blank(lines[k].substr(0, message_length));
    // The joining blank is not in the sum, so a joined line can reach 79 characters.
    if (last.size() + message.size() <= 78) {
        write_line(last + " " + std::string(message));
    } else {
        write_line(last);
        write_line("  " + std::string(message));
    }
}

void report_total_seconds(const std::array<std::string_view, 4>& lines, std::int32_t total)
{
    // The report line is meant for the run's total alone: the first line must be exactly this
    // text, apart from trailing blanks, and the other three must be blank.
    if (platform::ftext::trim_right(lines[0]) != total_elapsed_line) return;
    for (std::size_t j = 1; j < lines.size(); ++j) {
        if (!platform::ftext::trim_right(lines[j]).empty()) return;
    }
    bool isrpt = false;
    std::int32_t rptun = 0;
    // zqrpt gets a separate error text, so an error it sets does not reach the caller's errmes.
    platform::ftext own(70);
    ::zqrpt(isrpt, rptun, own);
    if (isrpt) zq_output::zq_to_out_1("f", rptun, m_str::str("TotalElapsedSeconds = " + std::to_string(total)));
}

}  // namespace

void zqdate(platform::ftext& curdat, platform::ftext& errmes);

namespace {

// The date and time texts, each followed by the pending-error rule; false
// when the caller must give up.
bool date_and_time(platform::ftext& date, platform::ftext& time, const pending_rule& rule, platform::ftext& errmes)
{
    zqdate(date, errmes);
    if (rule.give_up(errmes)) return false;
    zqtime(time, errmes);
    return !rule.give_up(errmes);
}

}  // namespace

void zqdate(platform::ftext& curdat, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQDATE");
    const pending_rule rule("ZQDATE", errmes);
    curdat = "?\?-?\?\?-?\?\?\?";
    const conv_links::civil_time now = conv_links::local_now();
    char digits[32];
    // Fixed positions follow from the padding: 20240307 has the year at 0, the month at 4 and the
    // day at 6, which gives "07-MAR-2024".
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", now.year, now.month, now.day);
    const std::string_view date(digits);
    platform::ftext month(3);
    zqmnth(date.substr(4, 2), month, errmes);
    if (rule.give_up(errmes)) return;
    curdat = std::string(date.substr(6, 2)) + "-" + std::string(month.full()) + "-" + std::string(date.substr(0, 4));
    if (curdat.len() > 0 && curdat[0] == ' ') curdat[0] = '0';
    if (curdat.len() > 7 && curdat[7] == ' ') curdat[7] = '0';
    // The month is raised to upper case in a text of its own, then put back with no more
    // characters than curdat holds at positions 4 to 6, so a short curdat is not overrun.
    platform::ftext upper(3, curdat.sub(4, 6));
    krtrcs(upper, "UPPER", errmes);
    curdat.set_sub(4, upper.full().substr(0, curdat.sub(4, 6).size()));
    // Called for the error-return line it writes; nothing is left to skip, so the result is not
    // used.
    rule.give_up(errmes);
}

void zqtime(platform::ftext& curtim, platform::ftext&)
{
    const zq_callinfo::scope trace("ZQTIME");
    curtim = "??:??:??";
    const conv_links::civil_time now = conv_links::local_now();
    curtim = two_digits(now.hour) + ":" + two_digits(now.minute) + ":" + two_digits(now.second);
}

void zqtdc(platform::ftext& tmdate, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQTDC ");
    const pending_rule rule("ZQTDC ", errmes);
    platform::ftext date(11);
    platform::ftext time(8);
    if (!date_and_time(date, time, rule, errmes)) return;
    // The finished text takes 3 + 8 + 4 + 11 = 26 characters. Lengths from 26 to 39 pass this test
    // and are stopped by the next one.
    if (tmdate.len() < 26 && !rule.stopping()) {
        errmes = "E-TMDATE too short";
        termination::error_stop("ZQTDC ", errmes.full(), termination::et_internal);
        return;
    }
    if (tmdate.len() < 40) {
        errmes = "E-LEN(TMDATE) problem";
        termination::error_stop("ZQTDC ", errmes.full(), termination::et_internal);
        return;
    }
    tmdate = "at " + std::string(time.full()) + " on " + std::string(date.full());
}

void zqmnth(std::string_view mm, platform::ftext& mmm, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQMNTH");
    for (std::size_t i = 0; i < month_names.size(); ++i) {
        // The match is on text, so a month must come with its leading zero: "03" is found, "3" is
        // not.
        if (mm == two_digits(static_cast<int>(i + 1))) {
            mmm = month_names[i];
            return;
        }
    }
    mmm = "???";
    if (errmes.is_error()) return;
    errmes = "E-Unexpected MM";
    termination::error_stop("ZQMNTH", errmes.full(), termination::et_internal);
}

// The comparison is exact, so only upper-case abbreviations are known. Failure is told through
// isok alone, and the caller decides whether it is an error.
void zqcmn(std::string_view mmm, std::int32_t& month, bool& isok, platform::ftext&)
{
    const zq_callinfo::scope trace("ZQCMN ");
    isok = true;
    for (std::size_t i = 0; i < month_names.size(); ++i) {
        if (mmm == month_names[i]) {
            month = static_cast<std::int32_t>(i + 1);
            return;
        }
    }
    isok = false;
}

std::int32_t zqdno(std::int32_t mm, std::int32_t dd, std::int32_t yy)
{
    // Keeps the table index within 0 to 11; a day with an unusable month counts as it stands.
    if (mm < 1 || mm > 12) return dd;
    // The leap day counts from March on: 1 March 2024 is 1 + 59 + 1 = 61. days_before_year uses
    // the same four-year rule, and the two must agree or differences across years would be a day
    // out.
    const std::int32_t leap = (mm >= 3 && yy % 4 == 0) ? 1 : 0;
    return dd + days_before_month[static_cast<std::size_t>(mm - 1)] + leap;
}

void zqielaps(std::int32_t& thisyearno, std::int32_t& thisdayno, std::int32_t& thissecondsno,
              platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQIELAPS");
    const pending_rule rule("ZQIELAPS", errmes);
    // The results are filled in together at the end, so a caller sees either three usable numbers
    // or these three.
    thisyearno = thisdayno = thissecondsno = -1;
    platform::ftext date(11);
    platform::ftext time(8);
    if (!date_and_time(date, time, rule, errmes)) return;
    std::int32_t year = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    // The texts are slices of date and time, so both must stay unchanged until the loop has
    // converted them.
    const std::array<std::pair<std::string_view, std::int32_t*>, 5> numbers{{
        {date.sub(8, 11), &year},
        {date.sub(1, 2), &day},
        {time.sub(1, 2), &hours},
        {time.sub(4, 5), &minutes},
        {time.sub(7, 8), &seconds},
    }};
    for (const auto& [text, value] : numbers) {
        zqchti(text, *value, errmes);
        if (rule.give_up(errmes)) return;
    }
    std::int32_t month = 0;
    bool known = false;
    zqcmn(date.sub(4, 6), month, known, errmes);
    // With an older error or a stop in progress an unknown month is tolerated, and the day of the
    // month then serves as the day number.
    if (!known && !errmes.is_error() && !rule.stopping()) {
        errmes = "E-Unexpected Month: " + std::string(date.sub(4, 6));
        termination::error_stop("ZQIELAPS", errmes.full(), termination::et_internal);
        return;
    }
    thisyearno = year;
    thisdayno = known ? zqdno(month, day, year) : day;
    // Seconds since midnight: 13:45:10 gives 46800 + 2700 + 10 = 49510.
    thissecondsno = hours * 3600 + minutes * 60 + seconds;
}

void zqrelaps2(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
               std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
               platform::ftext& elapsedmessage, std::int32_t& lenelapsedmessage, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQRELAPS2");
    const pending_rule rule("ZQRELAPS2", errmes);
    elapsedmessage.blank();
    // A caller can use this length even if the routine gives up: it covers one blank.
    lenelapsedmessage = 1;
    std::int32_t year = 0, day = 0, seconds = 0;
    zqielaps(year, day, seconds, errmes);
    if (rule.give_up(errmes)) return;
    const std::int32_t total = elapsed_seconds(startyearno, startdayno, startsecondsno, year, day, seconds);
    const std::array<std::string_view, 4> lines{line1, line2, line3, line4};
    report_total_seconds(lines, total);
    std::int32_t length = 0;
    const std::string message = elapsed_message(total, length);
    elapsedmessage = message;
    lenelapsedmessage = length;
    write_elapsed(lines, message);
}

void zqrelaps(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
              std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQRELAPS");
    const pending_rule rule("ZQRELAPS", errmes);
    platform::ftext message(message_length);
    std::int32_t length = 0;
    zqrelaps2(line1, line2, line3, line4, startyearno, startdayno, startsecondsno, message, length, errmes);
    rule.give_up(errmes);
}
