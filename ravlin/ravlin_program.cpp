// The frame of the run: helpers shared by the phases and the loop over
// conversions and passes.
#include "ravlin/ravlin_program.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <limits>

#include "core/termination.h"
#include "core/termination_types.h"
#include "files/zq_report_lines.h"
#include "ravlin/rvcop.h"
#include "ravlin/zqmain1.h"
#include "runctl/zq_work_alloc.h"
#include "runctl/zqcmdline.h"

namespace ravlin_program {

void allocation_failed()
{
    termination::error_stop("RAVLIN", zqmain1::errmes.full(), termination::et_allocate,
                            zq_work_alloc::allocation_status);
    termination::zqstop(zqmain1::errmes);
}

namespace {

std::size_t& table_limit()
{
    static std::size_t limit = std::numeric_limits<std::size_t>::max();
    return limit;
}

}  // namespace

void set_table_limit(std::size_t bytes) { table_limit() = bytes; }

void check_table_limit(std::size_t n, std::size_t size)
{
    if (size != 0 && n > table_limit() / size) allocation_failed();
}

void trim_heap() { malloc_trim(0); }

void advise_huge_pages(void* data, std::size_t bytes)
{
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (start + bytes) & ~(huge - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

std::vector<ftext> texts(std::int64_t n, std::size_t len)
{
    std::vector<ftext> made;
    check_table_limit(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), sizeof(ftext) + len);
    try {
        made.reserve(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
        for (std::int64_t k = 0; k < n; ++k) made.emplace_back(len);
    } catch (const std::bad_alloc&) {
        allocation_failed();
    } catch (const std::length_error&) {
        allocation_failed();
    }
    return made;
}

void stop_on_error(std::int32_t kind)
{
    if (zqmain1::errmes.is_error()) termination::error_stop("RAVLIN", zqmain1::errmes.full(), kind);
}

void stop_on_error() { stop_on_error(termination::et_message); }

void stop(std::string_view text, std::int32_t kind)
{
    zqmain1::errmes = text;
    termination::error_stop("RAVLIN", zqmain1::errmes.full(), kind);
    // The error stop returns only for unexpected input in recovery mode,
    // which the main program never passes.
    termination::zqstop(zqmain1::errmes);
}

std::int32_t capacity(std::int64_t value)
{
    if (value < 0) stop("E-Negative size read from the solution file: " + std::to_string(value), termination::et_message);
    if (value > std::numeric_limits<std::int32_t>::max())
        stop("E-Solution file too large for this program", termination::et_message);
    return static_cast<std::int32_t>(value);
}

std::int64_t total_of(const std::vector<std::int32_t>& table, std::int32_t n)
{
    std::int64_t sum = 0;
    for (std::int32_t k = 0; k < n && k < static_cast<std::int32_t>(table.size()); ++k)
        sum += table[static_cast<std::size_t>(k)];
    return sum;
}

namespace {

// The per-conversion resets.
void reset_conversion(program& p)
{
    p.nseplv = -1;
    p.nxtsbt = -1;
    p.npass = 1;
}

void option_dialogue(program& p)
{
    options& o = p.opt;
    rvcop(p.cml.alluserinput, version_text,
          {o.dodes, p.desuni, o.vaiiho, o.dftopt, o.datsep, o.neltx, o.wrsli, o.sss, o.shk, o.uwhich, o.shsep,
           o.hapsss, o.ismore, o.shortsse, o.chrespcifchvar},
          zqmain1::errmes);
    stop_on_error();
    if (p.cml.alluserinput) apply_command_line_options(p);
    p.desope = o.dodes;
    if (o.dodes) termination_types::set_file_handle(p.desuni, "Description", "delete");
    if (o.hapsss) {
        p.npass = 2;
        p.opt.dftopt = "har";
    }
}

// The per-pass set-up of SEP and the per-pass resets.
void start_pass(program& p, sl4_model::model& t)
{
    options& o = p.opt;
    if (o.wrsli) o.shsep = true;
    const auto kind = o.dftopt.trimmed();
    if (o.shsep && (kind == "har" || kind == "sso" || kind == "sse")) {
        p.nxtsbt = 0;
        p.nsepdn = 0;
    } else {
        o.shsep = false;
    }
    p.sscno = o.neltx ? 1 : 0;
    t.lv61 = false;
    p.char1 = '!';
    p.ifmap = 'n';
}

// One pass with its further SEP and levels passes. The first pass of a
// conversion reads the model and makes the choice; the second pass of HSS
// converts what the first one left in them.
void run_pass(program& p, sl4_model::model& t, choice& c)
{
    start_pass(p, t);
    if (!p.slskip) {
        open_solution_file(p);
        t = read_model(p);
        // Without change types on file the levels readers cannot tell a
        // variable's kind of change.
        if (!t.vctpav) p.opt.chrespcifchvar = false;
        c = choose_solutions(p, t);
        read_chosen_columns(p, t, c);
    }
    // The second pass of HSS converts the columns the first one prepared;
    // the solution file is closed by then.
    bool prepared = p.slskip;
    loop_offsets walked;
    for (;;) {
        if (!prepared) prepare_pass_columns(p, t, c);
        prepared = false;
        set_up_output(p, t, c);
        close_solution_before_loop(p);
        walked = conversion_loop(p, t, c);
        const next_pass next = end_of_pass(p, t, c);
        if (next == next_pass::none) break;
        if (next == next_pass::reread) read_chosen_columns(p, t, c);
    }
    end_of_conversion(p, t, c, walked);
}

}  // namespace

void run_conversions(program& p)
{
    for (;;) {
        reset_conversion(p);
        option_dialogue(p);
        // The model and the choice of this conversion, for both passes of
        // HSS; they go at the end of the conversion.
        sl4_model::model t;
        choice c;
        p.kpass = 1;
        p.nseprq = -1;
        p.nsepdn = -1;
        p.slskip = false;
        run_pass(p, t, c);
        if (p.kpass < p.npass) {
            p.kpass = 2;
            p.opt.dftopt = "sso";
            p.opt.sss = true;
            p.opt.shsep = false;
            p.opt.wrsli = false;
            say("\\\\n [Have written HA output, now doing SSS output.]\\\\n");
            run_pass(p, t, c);
        }
        if (!p.opt.ismore) break;
        namespace v = zqbas1_variables;
        if (!(v::sticml && (v::logcml || v::loncml))) {
            say("\\\\n %% Option \"MOR\" must not be chosen unless  both STI and LOG are specified on Command line.\\\\n");
            stop("E-MOR/STI/LOG problem", termination::et_message);
        }
    }
    zqlfrp(zqmain1::errmes);
    stop_on_error();
    termination::zqstop(zqmain1::errmes);
}

}  // namespace ravlin_program
