/*
 * Keeps a stack of the names of active routines and, for entries whose level is within info_limit,
 * measures CPU time per (callee, caller) pair. A push stores name and address and, if timed, two
 * stamps; the matching pop removes them in reverse order and books the elapsed time in accum_info.
 * All of this state sits in the one record cinfo. set_command_arguments has to run before the
 * three-argument init_callinfo, which looks for "--trace" words in the kept arguments.
 * print_time_summary turns the pair totals into a table and a call-graph file, and must run before
 * destroy_callinfo drops them.
 */
#include "core/zq_callinfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <utility>

#include "core/termination_text.h"
#include "core/zq_dict_ivec_ivec.h"
#include "core/zq_dict_str_int.h"
#include "core/zq_output.h"
#include "platform/clock.h"
#include "platform/process_end.h"
#include "platform/units.h"

namespace zq_callinfo {

namespace {

using termination_text::trim_right;

using name_chars = std::array<char, stack_name_length>;
constexpr int callgraph_unit = 2354;

// The name stack and the stamp stacks have different depths: every push takes a name slot, but
// only a timed push adds stamps.
struct callinfo {
    zq_dict_str_int::dict_str_int routine_id_dict;  // routine name to id
    std::vector<std::string> id_to_name_list;       // id k at k - 1
    // Both arrays are sized once to full capacity. A pop only lowers stack_ptr, so slots above it
    // keep their old contents.
    std::vector<name_chars> stack_name = std::vector<name_chars>(stack_capacity);
    std::vector<const char*> stack_addr = std::vector<const char*>(stack_capacity, nullptr);
    std::int32_t stack_ptr = 0;
    // (callee, caller) to (calls, self, inclusive, largest self), in ms.
    zq_dict_ivec_ivec::dict_ivec_ivec accum_info;
    // Entry stamps of the timed routines still active. It grows and shrinks together with
    // ex_timestack.
    std::vector<std::int32_t> timestack;
    // Starts as a copy of the entry stamp and is moved forward by the time spent in timed callees,
    // so the current stamp minus this value is self time.
    std::vector<std::int32_t> ex_timestack;
    bool trace = false;
    // Limits only which trace lines are printed; deeper routines are still timed.
    std::int32_t tr_mx_depth = 5;
    // A fraction, not a percentage or a time: 0.1 ends the table at routines with a tenth of the
    // summed self time.
    float time_limit = 0.1F;
    // Entries with a level above this are not timed. With 0, the default level 1 of a push stays
    // untimed.
    std::int32_t info_limit = 0;
};

// All functions here work on this one record without a lock, so calls have to come from one thread
// at a time.
callinfo cinfo;
std::vector<std::string> command_arguments;

// CPU seconds as a 4-byte real, times 1000, rounded half away from zero.
std::int32_t cpu_stamp()
{
    // The process CPU clock (platform/clock.h, whose source tests replace).
    const float seconds = static_cast<float>(platform::clock::cpu_seconds());
    // For example 0.0625 s gives 62.5 and is stored as 63 ms.
    return static_cast<std::int32_t>(std::lround(seconds * 1000.0F));
}

// Precondition: k runs from 1 to stack_capacity. The view covers all 32 characters, trailing
// blanks included, and points into cinfo, so its text changes when a later push reuses the slot.
std::string_view entry_name(std::int32_t k)
{
    const name_chars& chars = cinfo.stack_name[static_cast<std::size_t>(k - 1)];
    return std::string_view(chars.data(), chars.size());
}

// Identifier of a routine name, 0 when it has none.
std::int32_t id_of(std::string_view name)
{
    // Without hash entries there is nothing to look up. Identifiers start at 1, which leaves 0
    // free to mean none.
    if (cinfo.routine_id_dict.hash_entries.empty()) return 0;
    return zq_dict_str_int::dict_str_int_get(cinfo.routine_id_dict, m_str::str(trim_right(name)), 0);
}

// The slot order must agree with the one set_accum writes.
accum_value to_value(const zq_dict_ivec_ivec::ivec& v) { return {v[0], v[1], v[2], v[3]}; }

accum_value accum_of(std::int32_t callee, std::int32_t caller)
{
    return to_value(zq_dict_ivec_ivec::dict_ivec_ivec_get(cinfo.accum_info, {callee, caller}, 0));
}

void set_accum(std::int32_t callee, std::int32_t caller, const accum_value& v)
{
    zq_dict_ivec_ivec::dict_ivec_ivec_set(cinfo.accum_info, {callee, caller},
                                          {v.calls, v.self, v.inclusive, v.max_self});
}

// The nearest timed routine below depth `from`, or 0.
std::int32_t find_caller(std::int32_t from)
{
    // Walks down towards the bottom and passes over names that have no identifier. With A timed at
    // depth 1, B never timed at 2 and C at 3, the search for C starts at 2, skips B and gives A. A
    // start of 0 gives 0 at once.
    for (std::int32_t k = from; k >= 1; --k) {
        const std::int32_t id = id_of(entry_name(k));
        if (id != 0) return id;
    }
    return 0;
}

// The refusal of a malformed "--trace" word ends the run with exit code 1.
[[noreturn]] void refuse_trace_word()
{
    // Earlier output goes out first so that the refusal follows it, and stderr is flushed before
    // the process ends.
    platform::units::flush_all();
    platform::units::write_line(platform::units::stderr_unit, "STOP cmd has to be --trace=info_level");
    platform::units::flush(platform::units::stderr_unit);
    platform::end_process(1);
}

// Reads the level from the 8 characters after "--trace=": blanks are
// ignored, an all-blank field is 0, a field that is no integer is refused.
std::int32_t read_trace_level(std::string_view field)
{
    // Blanks are dropped wherever they stand, so "1 2" reads as 12.
    std::string digits;
    for (const char c : field)
        if (c != ' ') digits += c;
    if (digits.empty()) return 0;
    std::size_t pos = 0;
    bool negative = false;
    if (digits[0] == '+' || digits[0] == '-') {
        negative = digits[0] == '-';
        pos = 1;
    }
    // A sign needs at least one digit after it.
    if (pos == digits.size()) refuse_trace_word();
    std::int32_t value = 0;
    for (; pos < digits.size(); ++pos) {
        if (digits[pos] < '0' || digits[pos] > '9') refuse_trace_word();
        // The field has at most 8 characters, so the value stays at or below 99999999 and cannot
        // overflow 32 bits.
        value = value * 10 + (digits[pos] - '0');
    }
    return negative ? -value : value;
}

void read_trace_words(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        // Padding to 512 characters makes the reads of word[7] and of the 8 characters from
        // position 8 valid for short arguments too.
        std::string word = argument.substr(0, 512);
        word.resize(512, ' ');
        if (word.compare(0, 7, "--trace") != 0) continue;
        cinfo.trace = true;
        // A bare "--trace" has a padding blank here and is refused, as is any longer word without
        // "=" at this place.
        if (word[7] != '=') refuse_trace_word();
        // Characters after the eighth are ignored: "--trace=123456789" gives 12345678. If several
        // such words are given, the last one sets the level.
        cinfo.info_limit = read_trace_level(std::string_view(word).substr(8, 8));
    }
}

std::string fixed3(double value)
{
    // The values passed in are 32-bit milliseconds divided by 1000, at most seven digits before
    // the point, so 64 characters are enough.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// Text longer than the width is kept whole, which pushes the rest of the row to the right instead
// of losing digits.
std::string right(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The arrows are repeated once per level: depth 2 with ">>>" gives " 2 >>>>>>" followed by the
// name.
void write_trace_line(std::int32_t depth, const char* arrows, std::string_view name, const std::string& tail)
{
    std::string line = " " + std::to_string(depth) + " ";
    for (std::int32_t k = 0; k < depth; ++k) line += arrows;
    line += name;
    line += tail;
    platform::units::write_line(platform::units::stdout_unit, line);
}

// Must run while the offending entry is still on top, because the name of the last push is read at
// stack_ptr.
void write_mismatch_report(std::string_view rname)
{
    const std::string stars(60, '*');
    std::string text = stars + "\\\\n";
    text += "ERROR:Something went wrong with the callinfo counting:\\\\n";
    text += "Last Push From: ";
    text += entry_name(cinfo.stack_ptr);
    text += "\\\\n Pop From : ";
    text += rname;
    text += "\\\\nABORT NOW\\\\n";
    text += stars + "\\\\n";
    zq_output::zq_to_out_1("t", 0, m_str::str(text));
    print_callstack("");
}

// Times the entry of a routine at depth stack_ptr.
void timed_push(std::string_view name)
{
    // Taken before the dictionary work, so that work counts as time of the routine being entered.
    const std::int32_t stamp = cpu_stamp();
    cinfo.timestack.push_back(stamp);
    cinfo.ex_timestack.push_back(stamp);
    const std::int32_t depth = cinfo.stack_ptr;
    std::int32_t callee = id_of(name);
    if (callee == 0) {
        // Identifiers are handed out as 1, 2, 3 and so on, in step with id_to_name_list. This is
        // what lets id k find its name at k - 1.
        callee = zq_dict_str_int::dict_str_int_size(cinfo.routine_id_dict) + 1;
        zq_dict_str_int::dict_str_int_set(cinfo.routine_id_dict, m_str::str(name), callee);
        cinfo.id_to_name_list.emplace_back(name);
    }
    std::int32_t caller = find_caller(depth - 1);
    // A routine without a timed caller is booked as its own caller. Direct recursion lands on the
    // same pair.
    if (caller == 0) caller = callee;
    // Creating the pair at entry gives the pop a value to add to and lists a routine that is never
    // left, with 0 calls.
    if (!zq_dict_ivec_ivec::dict_ivec_ivec_haskey(cinfo.accum_info, {callee, caller}))
        set_accum(callee, caller, {});
    if (cinfo.trace && depth <= cinfo.tr_mx_depth) write_trace_line(depth, ">>>", name, "");
}

// Times the exit of a routine that had depth stack_ptr + 1.
void timed_pop(std::string_view name)
{
    // Taken first, so the bookkeeping below falls to the caller and not to the routine being left.
    const std::int32_t stamp = cpu_stamp();
    // callinfo_pop has already lowered stack_ptr; adding 1 restores the depth the routine had.
    const std::int32_t depth = cinfo.stack_ptr + 1;
    const std::int32_t callee = zq_dict_str_int::dict_str_int_get(cinfo.routine_id_dict, m_str::str(name));
    // Push and pop must be given the same info_level; a timed pop after an untimed push can find
    // no stamp here.
    if (cinfo.timestack.empty())
        platform::immediate_stop("callinfo_pop: timed exit of " + std::string(name) + " without a timed entry");
    const std::int32_t entry = cinfo.timestack.back();
    const std::int32_t self_start = cinfo.ex_timestack.back();
    cinfo.timestack.pop_back();
    cinfo.ex_timestack.pop_back();
    std::int32_t caller = find_caller(depth - 1);
    // Takes the callee's whole time out of the caller's self time. If A enters at 100, B runs from
    // 130 to 180 and A leaves at 200, A's self start moves from 100 to 150: A has 100 ms inclusive
    // and 50 ms self.
    if (caller != 0 && !cinfo.ex_timestack.empty())
        cinfo.ex_timestack.back() += stamp - entry;
    // Comes after the shift above, which needs the 0 to know that no timed caller exists.
    if (caller == 0) caller = callee;
    accum_value value = accum_of(callee, caller);
    const std::int32_t self = stamp - self_start;
    // Calls are counted on leaving, so a routine still active is not yet included.
    value.calls += 1;
    value.self += self;
    value.inclusive += stamp - entry;
    value.max_self = std::max(value.max_self, self);
    set_accum(callee, caller, value);
    if (cinfo.trace && depth <= cinfo.tr_mx_depth)
        write_trace_line(depth, "<<<", name,
                         " Time: " + fixed3(static_cast<float>(stamp - entry) / 1000.0F) + "/" +
                             fixed3(static_cast<float>(self) / 1000.0F));
}

}  // namespace

void set_command_arguments(int argc, const char* const* argv)
{
    // A second call replaces the arguments of the first. The loop starts at 1 to leave out the
    // program name.
    command_arguments.clear();
    for (int k = 1; k < argc; ++k) command_arguments.emplace_back(argv[k]);
}

void init_callinfo(float time_limit, bool trace, std::int32_t mx_dep)
{
    init_callinfo(time_limit, trace, mx_dep, command_arguments);
}

void init_callinfo(float time_limit, bool, std::int32_t mx_dep, const std::vector<std::string>& arguments)
{
    // Clears the results of an earlier run, so calling init again starts from empty tables.
    destroy_callinfo();
    cinfo.routine_id_dict = zq_dict_str_int::create_dict(50, "routine_to_id");
    // The 2 and 4 match the two identifiers in a key and the four numbers in a value.
    cinfo.accum_info = zq_dict_ivec_ivec::create_dict(2, 4, 50, "routine_to_id");
    cinfo.id_to_name_list.reserve(50);
    cinfo.timestack.reserve(50);
    cinfo.ex_timestack.reserve(50);
    cinfo.trace = false;
    cinfo.info_limit = 0;
    cinfo.stack_ptr = 0;
    cinfo.tr_mx_depth = mx_dep;
    cinfo.time_limit = time_limit;
    // Has to be last: it overrides the trace and info_limit defaults set above.
    read_trace_words(arguments);
}

void callinfo_push(std::string_view rname, std::int32_t info_level)
{
    // Tested before stack_ptr is raised, so the slot index stays below stack_capacity.
    if (cinfo.stack_ptr >= stack_capacity)
        platform::immediate_stop("callinfo_push: the call-information stack is full (1000 entries) at " +
                                 std::string(rname));
    cinfo.stack_ptr += 1;
    name_chars& chars = cinfo.stack_name[static_cast<std::size_t>(cinfo.stack_ptr - 1)];
    // Blanks first, a fixed-size copy, then the name over them.
    static constexpr name_chars blanks = [] {
        name_chars b{};
        b.fill(' ');
        return b;
    }();
    chars = blanks;
    // A name longer than 32 characters is cut; a shorter one keeps the blanks behind it. No
    // terminating zero is stored.
    std::memcpy(chars.data(), rname.data(), std::min(rname.size(), stack_name_length));
    // Only the address is kept for the check at the pop. Equal text at another address does not
    // match.
    cinfo.stack_addr[static_cast<std::size_t>(cinfo.stack_ptr - 1)] = rname.data();
    if (info_level > cinfo.info_limit) return;
    timed_push(trim_right(rname));
}

void callinfo_pop(std::string_view rname, std::int32_t info_level)
{
    // Comes before the address check, which would otherwise index below the first slot.
    if (cinfo.stack_ptr <= 0)
        platform::immediate_stop("callinfo_pop: the call-information stack is empty at " + std::string(rname));
    if (cinfo.stack_addr[static_cast<std::size_t>(cinfo.stack_ptr - 1)] != rname.data()) {
        write_mismatch_report(rname);
        platform::immediate_stop("Fatal Error in callinfo_pop");
    }
    // Lowered only after the check, so the mismatch report still shows the top entry.
    cinfo.stack_ptr -= 1;
    if (info_level > cinfo.info_limit) return;
    timed_pop(trim_right(rname));
}

bool callinfo_pop_on_top(std::string_view rname, std::int32_t info_level) noexcept
{
    // A timed level gives false even for the right entry, because its stamps have to be handled by
    // one of the full pops.
    if (cinfo.stack_ptr <= 0 || info_level <= cinfo.info_limit ||
        cinfo.stack_addr[static_cast<std::size_t>(cinfo.stack_ptr - 1)] != rname.data())
        return false;
    cinfo.stack_ptr -= 1;
    return true;
}

void callinfo_pop_unwinding(std::string_view rname, std::int32_t info_level) noexcept
{
    if (cinfo.stack_ptr <= 0) return;
    if (cinfo.stack_addr[static_cast<std::size_t>(cinfo.stack_ptr - 1)] != rname.data()) return;
    cinfo.stack_ptr -= 1;
    // The stamps are discarded without booking, so an interrupted call is not counted and its time
    // stays in the caller's self time.
    if (info_level <= cinfo.info_limit && !cinfo.timestack.empty()) {
        cinfo.timestack.pop_back();
        cinfo.ex_timestack.pop_back();
    }
}

void print_callstack(std::string_view caller)
{
    zq_output::zq_to_out_1("t", 0, m_str::str("CALLSTACK INFORMATION:\\\\n"));
    for (std::int32_t k = 1; k <= cinfo.stack_ptr; ++k)
        zq_output::zq_to_out_1("t", 0, m_str::str("\\\\t" + std::string(entry_name(k))));
    // The test for an empty stack comes first because there is no entry 0. Both names are trimmed
    // since stored names are padded with blanks.
    if (cinfo.stack_ptr == 0 || trim_right(entry_name(cinfo.stack_ptr)) != trim_right(caller))
        zq_output::zq_to_out_1("t", 0, m_str::str("\\\\t" + std::string(trim_right(caller))));
}

std::int32_t depth() { return cinfo.stack_ptr; }

bool tracing() { return cinfo.trace; }

std::string_view stack_name(std::int32_t k) { return entry_name(k); }


// On false, value is left unchanged. A routine that had no timed caller is found by giving its own
// name as caller too.
bool timing_of(std::string_view callee, std::string_view caller, accum_value& value)
{
    const std::int32_t callee_id = id_of(callee);
    const std::int32_t caller_id = id_of(caller);
    if (callee_id == 0 || caller_id == 0 || cinfo.accum_info.hash_entries.empty() ||
        !zq_dict_ivec_ivec::dict_ivec_ivec_haskey(cinfo.accum_info, {callee_id, caller_id}))
        return false;
    value = accum_of(callee_id, caller_id);
    return true;
}

// stack_ptr and the name slots are left alone; init_callinfo resets the pointer.
void destroy_callinfo()
{
    if (!cinfo.routine_id_dict.hash_entries.empty()) zq_dict_str_int::dict_str_int_destroy(cinfo.routine_id_dict);
    if (!cinfo.accum_info.hash_entries.empty()) zq_dict_ivec_ivec::dict_ivec_ivec_destroy(cinfo.accum_info);
    cinfo.id_to_name_list.clear();
    cinfo.timestack.clear();
    cinfo.ex_timestack.clear();
}

namespace {

// Per routine: the pairs summed by callee.
std::vector<accum_value> sum_by_callee(const std::vector<zq_dict_ivec_ivec::ivec_ivec_key_val>& pairs)
{
    // One element per known routine, at index id - 1. Each pair's two identifiers are also printed
    // to stdout on the way.
    std::vector<accum_value> sums(cinfo.id_to_name_list.size());
    for (const auto& item : pairs) {
        const std::int32_t callee = item.key[0];
        const std::int32_t caller = item.key[1];
        const accum_value pair = to_value(item.val);
        platform::units::write_line(platform::units::stdout_unit,
                                    right(std::to_string(callee), 12) + right(std::to_string(caller), 12));
        accum_value& sum = sums[static_cast<std::size_t>(callee - 1)];
        sum.calls += pair.calls;
        sum.self += pair.self;
        sum.inclusive += pair.inclusive;
        // The maximum is taken, not added: pairs with (2 calls, 30 self, 20 largest) and (1, 5, 5)
        // give 3, 35 and 20.
        sum.max_self = std::max(sum.max_self, pair.max_self);
    }
    return sums;
}

void write_table_heading()
{
    // 30 + 36 + 30 characters make the 96 of the rules below.
    const std::string equals30(30, '=');
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n\\\\n" + equals30 + "         TIMING INFORMATION         " + equals30));
    zq_output::zq_to_out_1("t", 0, m_str::str(std::string(96, '=') + "\\\\n"));
    zq_output::zq_to_out_1(
        "t", 0,
        m_str::str("        SUBROUTINE NAME        | # of calls | Total Time | Self Time  |  Average   |   Max"));
    zq_output::zq_to_out_1("t", 0, m_str::str(std::string(96, '-')));
}

// One row per routine by decreasing inclusive time, until a routine's share
// of the summed self time is at most time_limit. A sum of 0 (or a routine
// without completed calls) gives no division: every row is listed then.
void write_table_rows(const std::vector<accum_value>& sums)
{
    // Sorts indices and leaves sums in identifier order, so k still leads to the routine's name.
    // The stable sort keeps equal times in that order.
    std::vector<std::size_t> order(sums.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sums[a].inclusive > sums[b].inclusive; });
    float self_sum = 0.0F;
    for (const accum_value& sum : sums) self_sum += static_cast<float>(sum.self) / 1000.0F;
    for (const std::size_t k : order) {
        const accum_value& sum = sums[k];
        const float total = static_cast<float>(sum.inclusive) / 1000.0F;
        const float self = static_cast<float>(sum.self) / 1000.0F;
        const float largest = static_cast<float>(sum.max_self) / 1000.0F;
        // The average is self time per call, not inclusive time.
        const float average = sum.calls > 0 ? self / static_cast<float>(sum.calls) : 0.0F;
        // Rows come by decreasing time, so all later ones would fall below the limit as well. With
        // a sum of 2.0 s and limit 0.1, a total of 0.5 s (0.25) is listed and 0.15 s (0.075) ends
        // the table.
        if (self_sum > 0.0F && total / self_sum <= cinfo.time_limit) break;
        // 31 characters for the name and five columns of 1 + 12 add up to the 96 of the heading.
        std::string name = cinfo.id_to_name_list[k].substr(0, 31);
        name.resize(31, ' ');
        zq_output::zq_to_out_1("t", 0,
                               m_str::str(name + "|" + right(std::to_string(sum.calls), 12) + "|" +
                                          right(fixed3(total), 12) + "|" + right(fixed3(self), 12) + "|" +
                                          right(fixed3(average), 12) + "|" + right(fixed3(largest), 12)));
    }
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n\\\\n"));
}

// Builds the lines in the callgrind text layout; the costs are milliseconds from cpu_stamp.
void write_callgraph(const std::vector<accum_value>& sums,
                     const std::vector<zq_dict_ivec_ivec::ivec_ivec_key_val>& pairs)
{
    std::vector<std::string> lines{"events:Walltime"};
    // 64 bits, so that adding up many 32-bit times does not overflow.
    std::int64_t self_ms = 0;
    for (const accum_value& sum : sums) self_ms += sum.self;
    lines.push_back("summary:" + std::to_string(self_ms));
    for (std::size_t k = 0; k < sums.size(); ++k) {
        // Ties each number to its name once. The call records below give the number alone, so this
        // loop has to come first.
        lines.push_back("fn=(" + std::to_string(k + 1) + ") " + cinfo.id_to_name_list[k]);
        lines.push_back("1 " + std::to_string(sums[k].self));
    }
    for (const auto& item : pairs) {
        const std::int32_t callee = item.key[0];
        const std::int32_t caller = item.key[1];
        // Such a pair means no timed caller or direct recursion, and is not written as a call from
        // one routine to another.
        if (callee == caller) continue;
        const accum_value pair = to_value(item.val);
        lines.push_back("fn=(" + std::to_string(caller) + ")");
        lines.push_back("cfn=(" + std::to_string(callee) + ")");
        lines.push_back("calls=" + std::to_string(pair.calls) + " 1");
        lines.push_back("1 " + std::to_string(pair.inclusive));
    }
    platform::units::open_spec spec;
    spec.name = "test.callgraph";
    spec.status = platform::units::file_status::replace;
    // If the file cannot be opened, only the graph is given up; the table has been written by
    // then.
    if (platform::units::open(callgraph_unit, spec) != platform::units::ios_ok) return;
    // Plain lines without markers: written to the unit as the writer's mode "f" does.
    for (const std::string& line : lines) platform::units::write_line(callgraph_unit, line);
    platform::units::close(callgraph_unit);
}

}  // namespace

void print_time_summary()
{
    // Without any timed pair, neither the table nor the file is produced.
    if (cinfo.accum_info.hash_entries.empty() || zq_dict_ivec_ivec::dict_ivec_ivec_size(cinfo.accum_info) == 0)
        return;
    std::vector<zq_dict_ivec_ivec::ivec_ivec_key_val> pairs;
    zq_dict_ivec_ivec::dict_ivec_ivec_items(cinfo.accum_info, pairs);
    // Table and graph use the same snapshot of pairs, so their numbers agree.
    const std::vector<accum_value> sums = sum_by_callee(pairs);
    write_table_heading();
    write_table_rows(sums);
    write_callgraph(sums, pairs);
}

}  // namespace zq_callinfo
