// Reading the solution file: its sizes, the model description and the
// experiment, sized tables for them; after the choice, the chosen columns.
#include "ravlin/ravlin_program.h"

#include <algorithm>

#include "core/input_file_notes.h"
#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "files/opsfl.h"
#include "files/zq_open.h"
#include "files/zq_report_lines.h"
#include "har/har_classic_get.h"
#include "har/har_files.h"
#include "har/header_queries.h"
#include "har/marker_headers.h"
#include "har/seq_records.h"
#include "platform/units.h"
#include "ravlin/input_notes.h"
#include "ravlin/zqmain1.h"
#include "runctl/zqrcon.h"
#include "ravlin/solution_calls.h"
#include "solution/model/sl4_headers.h"

namespace ravlin_program {

namespace {

using termination::et_internal;
using termination::et_message;
auto& em = zqmain1::errmes;

// Characters of a description line (VDSC).
constexpr std::int32_t description_length = 79;

bool four_b(const sl4_model::model& t) { return t.slfilereadtype == "4b"; }

}  // namespace

void open_solution_file(program& p)
{
    // A file that cannot be read as a solution file is named with what is
    // wrong with it before the reader's own report.
    input_file_notes::watch(p.slnuni, input_notes::solution_file);
    if (p.cml.alluserinput) {
        say("\\\\n From command line, Solution file is:  \\\\b " + std::string(p.slnnam.trimmed()) + "\\\\n");
        opflpn(p.slnuni, p.slnnam.trimmed(), "old", "unformatted", p.oldope, em);
    } else {
        say("\\\\n SOLUTION FILE TO CONVERT\\\\n ------------------------");
        opapps(p.slnuni, "old", "unformatted", ".sl4", p.slnnam, p.oldope, em);
        const std::string_view name = p.slnnam.trimmed();
        p.solfil = name.ends_with(".sl4") ? name.substr(0, name.size() - 4) : name;
    }
    if (!p.oldope) stop("E-Solution file not opened", et_message);
    stop_on_error();
    // The storage form is read once, when the file is opened: every reader
    // asks the handle.
    ftext form(2);
    zqflwt("rd", p.slnuni, form, em);
    stop_on_error();
    p.sl4 = sl4_file::with_form(p.slnuni, form.full());
}

namespace {

void read_sizes(const program& p, sl4_model::model& t)
{
    t.slfilereadtype = ftext(2, p.sl4.form);
    zqseha("off", em);
    stop_on_error();
    zqflnb("rd", p.slnuni, t.slfilenumberofblanks, em);
    stop_on_error();
    rdneqsl(p.sl4, t.nvar, t.nvcstn, t.tmaxle, t.stav, t.numst, t.tpstel, t.stelav, t.vcarav, t.ssinav, t.numss,
            t.nssmp, em);
    stop_on_error();
    avsl(p.sl4, t.ind0, t.cum0, t.sub0, t.arelev, t.lv610, t.lvhead0, t.nsubtoonfile, t.nlevelssolutions,
         t.totcumretendog, em);
    stop_on_error();
    // The description must be there: the look-up refuses a file without it.
    bool found = false;
    rhmdv2(p.slnuni, t.slfilereadtype.full(), "VDSC", true, found, t.numdes, em);
    stop_on_error();
    sl4_headers::check_file_count("RAVLIN", p.slnuni, "VDSC", t.numdes, description_length);
    t.mmaxnu = std::max(1, t.numdes);
    t.desc = texts(t.mmaxnu, description_length);
}

// The component counts against the sizes of their variables' argument sets,
// before any table is sized by them: the set sizes are looked up on their
// own here (the set tables are read in their turn, after the experiment).
void check_component_counts(const program& p, sl4_model::model& t)
{
    if (!t.stav || !t.vcarav) return;
    const std::int32_t room = capacity(std::int64_t{t.numst} + 1);
    std::vector<ftext> names = texts(room, 12);
    std::vector<ftext> labels = texts(room, 80);
    std::vector<std::int32_t> sizes;
    allocate(sizes, static_cast<std::size_t>(room), 0);
    bool avail = false;
    std::int32_t nsets = 0;
    rdsts(p.sl4, room, "MMNST", avail, nsets, sp(names), sp(sizes), sp(labels), em);
    stop_on_error();
    check_model_tables(t.nvar, t.var, t.vectle, t.vcnind, t.vcarav, t.vcstn, avail, nsets, sizes, em);
    stop_on_error();
}

void read_variables(const program& p, sl4_model::model& t)
{
    t.mmtvec = std::max(1, t.nvar);
    t.mmhead = t.mmtvec;
    t.mmpvar = capacity(std::int64_t{t.nvar} + 10);
    const auto n = static_cast<std::size_t>(t.mmtvec);
    t.var = texts(n, 15);
    t.vclb = texts(n, 80);
    t.head = texts(n, 4);
    allocate(t.vectle, n, 0);
    allocate(t.vcnind, n, 0);
    allocate(t.vcstnp, n, 0);
    allocate(t.sbtcom, n, 0);
    allocate(t.stnpta, n, 0);
    allocate(t.vctp, n, ' ');
    allocate(t.vcstat, n, '?');
    allocate(t.vclvc1, n, 'n');
    allocate(t.bvcvpqtype, n, ' ');
    allocate(t.repyet, n, ' ');
    for (component_list* l : {&t.orex, &t.ornd, &t.shck, &t.inex, &t.innd, &t.cmnd, &t.iexkp, &t.indkp, &t.cndkp})
        allocate(l->count, n, 0);
    std::int32_t maxle = 0;
    rdvars(p.sl4, t.mmtvec, "MMTVEC", maxle, t.nvar, sp(t.var), sp(t.vectle), em);
    stop_on_error();
    t.dvcstn = std::max(1, t.nvcstn);
    allocate(t.vcstn, static_cast<std::size_t>(t.dvcstn), 0);
    std::int32_t numvc = t.nvar;
    rdvcal(p.sl4, t.mmtvec, "MMTVEC", numvc, t.vcarav, sp(t.vcnind), t.dvcstn, "DVCSTN", sp(t.vcstn), sp(t.vclb),
           em);
    stop_on_error();
    std::int64_t at = 1;
    for (std::int32_t k = 0; k < t.nvar; ++k) {
        t.vcstnp[static_cast<std::size_t>(k)] = capacity(at);
        at += t.vcnind[static_cast<std::size_t>(k)];
    }
    if (at - 1 != t.nvcstn) stop("E-NVCSTN2 problem", et_internal);
    check_component_counts(p, t);
    // The capacities of one variable's components; the work arrays of that
    // size are made once the experiment's lists agree with the counts.
    t.mmaxle = std::max(100, t.tmaxle);
    t.mmncps = t.mmaxle;
    rdvctp(p.sl4, t.nvar, sp(t.vctp), t.vctpav, em);
    stop_on_error();
    rdvcst(p.sl4, t.nvar, sp(t.vcstat), t.vcstav, em);
    stop_on_error();
    if (!t.vcstav) std::fill(t.vcstat.begin(), t.vcstat.end(), '?');
    t.wrstat = t.vctpav;
}

// VPQT, asked for by -homo: through the index on "ha", by the sequential
// search on "4b".
void read_vpqt(const program& p, sl4_model::model& t)
{
    std::vector<ftext> codes = texts(t.mmtvec, 1);
    if (four_b(t)) {
        bool found = false;
        ftext prefix(4);  // the prefix of the records read
        psfils(p.slnuni, "VPQT", prefix, found, em);
        stop_on_error();
        if (!found) {
            input_file_notes::before_failure(p.slnuni, "VPQT");
            say(" Header \"VPQT\" not found.");
            stop("E-Header not found", et_message);
        }
        std::int32_t total = 0;
        r1c1bd(p.slnuni, t.mmtvec, "MMTVEC", codes, 1, total, "    ", prefix, em);
    } else {
        ftext lname(70);
        getcvc(p.slnuni, "VPQT", codes, t.mmtvec, 1, t.nvar, 1, lname, em);
    }
    stop_on_error();
    for (std::int32_t k = 0; k < t.nvar; ++k) t.bvcvpqtype[static_cast<std::size_t>(k)] = codes[static_cast<std::size_t>(k)][0];
}

// The number of entries of the flat list of a component list on file (0
// when the file lacks it), at most the capacity mmaxli: the list's room. A
// longer list is refused by its reader against mmaxli.
std::size_t list_room(const program& p, const sl4_model::model& t, std::string_view header)
{
    bool found = false;
    std::int32_t n = 0;
    if (four_b(t)) {
        // The count vector, then the flat list, after the header's name.
        rhmdv2(p.slnuni, "4b", header, false, found, n, em);
        stop_on_error();
        if (found) rhmd1(p.slnuni, true, n, em);
    } else {
        const std::string flat = std::string(header.substr(0, 3)) + "L";
        rhmdv2(p.slnuni, "ha", flat, false, found, n, em);
    }
    stop_on_error();
    return static_cast<std::size_t>(found ? std::clamp(n, 1, t.mmaxli) : 1);
}

// The total of the next array on a "4b" unit, the unit left after its last
// record; -1 when its records cannot be read as an array's (the reader of
// the array then says what is wrong).
std::int32_t next_array_total(std::int32_t unit)
{
    std::int32_t total = -1;
    for (bool first = true;; first = false) {
        std::uint8_t head[16];
        if (platform::units::read_record(unit, head, sizeof head) != 0) return -1;
        const std::int32_t records_to_come = seq_records::int32_at(head, 4);
        if (first) total = seq_records::int32_at(head, 8);
        if (records_to_come < 2) return total;
    }
}

// The number of shock values on file, at most the capacity mmaxsh and at
// least 1: the room of the shocks while they are read. On "4b" they are the
// array after SHCK's count vector and flat list, on "ha" the header SHOC.
// More values than the capacity are refused by their reader against mmaxsh;
// a file without them by the reader that looks for them.
std::size_t shock_room(const program& p, const sl4_model::model& t)
{
    bool found = false;
    std::int32_t n = 0;
    if (four_b(t)) {
        ftext prefix(4);
        psfils(p.slnuni, "SHCK", prefix, found, em);
        stop_on_error();
        for (int k = 0; found && k < 3 && n >= 0; ++k) n = next_array_total(p.slnuni);
    } else {
        rhmdv2(p.slnuni, "ha", "SHOC", false, found, n, em);
        stop_on_error();
    }
    return static_cast<std::size_t>(found ? std::clamp(n, 1, t.mmaxsh) : 1);
}

void allocate_lists(const program& p, sl4_model::model& t)
{
    std::int32_t ncol = 0;
    const std::int64_t total = total_of(t.vectle, t.nvar);
    ncol = capacity(total);
    t.ncol = ncol;
    // A flat list holds, of each variable with components, at most all but
    // one of them (a variable listed whole or not at all has no entries), and
    // nothing of a variable without components: the room is the model's
    // components less the variables that have any.
    const auto with_components = std::count_if(t.vectle.begin(), t.vectle.begin() + t.nvar,
                                               [](std::int32_t n) { return n > 0; });
    t.mmaxli = capacity(std::max<std::int64_t>(1, total - with_components + 1));
    t.mmtcol = capacity(total + 1);
    t.mmaxsh = t.mmtcol;
    t.mmaxav = t.mmtcol;
    // The lists read from the file take the room their headers say (mmaxli,
    // the capacity, bounds them: most lists hold far fewer entries), unfilled:
    // the reading writes the entries up to the list's total (on a sound file
    // all of the room), and nothing reads past it. The kept lists are sized
    // once the lists they are chosen from are read.
    for (const auto& [l, header] : {std::pair{&t.orex, "OREX"}, {&t.ornd, "ORND"}, {&t.shck, "SHCK"},
                                    {&t.inex, "INEX"}, {&t.innd, "INND"}, {&t.cmnd, "CMND"}}) {
        allocate(l->list, list_room(p, t, header));
        advise_huge_pages(l->list.data(), l->list.size() * sizeof(std::int32_t));
    }
    allocate(t.shock, shock_room(p, t));
    // The subtotal list and the work arrays are made once the lists are read
    // (make_work_tables); the keep flags (endkee, mmaxav entries) where the
    // chosen columns are read, for that reading only.
}

void read_experiment(const program& p, sl4_model::model& t)
{
    rdtsl4(p.sl4, t, em);
    stop_on_error();
    // The shocks take the room of the model's components only while they are
    // read (their number comes with them): afterwards the table keeps one
    // entry per shock, as its capacity says from here on.
    t.mmaxsh = std::max(1, t.tshock);
    t.shock.resize(static_cast<std::size_t>(t.mmaxsh));
    t.shock.shrink_to_fit();
    // A kept list holds at most one entry per component its source list
    // retains (the sum of its counts), and never more than the capacity. The
    // endogenous ones are left unfilled: a whole choice shares its source's
    // entries and never writes them.
    for (const auto& [kept, from] : {std::pair{&t.iexkp, &t.inex}, {&t.indkp, &t.innd}, {&t.cndkp, &t.cmnd}}) {
        const std::int64_t most = std::clamp<std::int64_t>(total_of(from->count, t.nvar), 1, t.mmaxli);
        if (kept == &t.iexkp) allocate(kept->list, static_cast<std::size_t>(most), 0);
        else allocate(kept->list, static_cast<std::size_t>(most));
    }
    t.tiexre = capacity(total_of(t.inex.count, t.nvar));
    // One entry per shock: the shocked components one by one (a table of
    // the size of the model's components would hold mostly nothing).
    t.mmshkd = std::max(1, t.tshock);
    const auto sh = static_cast<std::size_t>(t.mmshkd);
    t.shknam = texts(t.mmshkd, 15);
    allocate(t.shcomp, sh, 0);
    allocate(t.shvarn, sh, 0);
}

// The tables of the size of one variable's components (work space, the
// chosen components) and of a flat list (the subtotal list), made only once
// the experiment's lists have been read and checked against the component
// counts: a count that no argument set bounds (a file without the set
// sizes) is refused on its lists before it sizes anything.
void make_work_tables(sl4_model::model& t)
{
    allocate(t.work, static_cast<std::size_t>(t.mmaxle));
    allocate(t.comp, static_cast<std::size_t>(t.mmncps), 0);
    allocate(t.sbtlis, static_cast<std::size_t>(t.mmaxli));
}

// Which levels results the conversion shows.
void levels_flags(const program& p, sl4_model::model& t)
{
    t.levfnd = t.arelev;
    if (!t.arelev) return;
    if (four_b(t)) {
        ftext work(4);
        psfils(p.slnuni, "LV61", work, t.lv61, em);
        stop_on_error();
    } else {
        t.lv61 = har_files::file_has_header(p.slnuni, "LV61");
    }
    t.sh4lev = false;
    t.sh1lev = t.arelev;
    t.shalev = false;
    const std::string_view u = p.opt.uwhich.trimmed();
    if (!p.opt.shsep && u == "Lbac") {
        t.shalev = true;
        t.sh1lev = false;
    } else if (u == "b" || u == "a" || u == "c") {
    } else if (u == "4") {
        stop("E-Do not expect UWHICH=4", et_internal);
    } else if (p.opt.shsep && u == "Lbac") {
        t.sh4lev = true;
    } else {
        t.sh1lev = false;
    }
}

void read_subtotal_descriptions(const program& p, sl4_model::model& t)
{
    const char cum = t.cumans.first();
    t.nsubto = (cum == 'b' || cum == 's') ? t.nsubtoonfile : 0;
    t.mmst = std::max(1, t.nsubto);
    t.sbtdes = texts(t.mmst, 77);
    if (t.nsubto >= 1) {
        qrbdes(p.sl4, t.nsubto, t.mmst, sp(t.sbtdes), em);
        stop_on_error();
    }
    bool isrpt = false;
    std::int32_t rptun = 0;
    zqrpt(isrpt, rptun, em);
    stop_on_error();
    if (isrpt) {
        for (std::int32_t k = 1; k <= t.nsubto; ++k)
            zq_output::zq_to_out_1("f", rptun,
                                   m_str::str_from_line_char("Subtotal description " + std::to_string(k) + " = " +
                                                             std::string(t.sbtdes[static_cast<std::size_t>(k - 1)].trimmed())));
    }
    if (t.arelev && !t.lv61) {
        if (t.nsubto == 0 && t.nlevelssolutions == 3 && cum == 'b' && t.indivc.first() == 'n') {
            t.cumans = "y";
        } else {
            say("NSUBTO=" + std::to_string(t.nsubto) + ", NLevelsSolutions=" + std::to_string(t.nlevelssolutions) +
                ", CUMANS=" + std::string(1, cum) + ", INDIVC=" + std::string(1, t.indivc.first()));
            stop("E-ARELEV problem", et_internal);
        }
    }
    if (p.opt.uwhich == "L") t.arelev = false;
    if (t.sh4lev && !p.opt.shsep) stop("E-SH4LEV/SHEP problem", et_internal);
    t.mmst = std::max(1, t.nsubto);
}

void read_sets(const program& p, sl4_model::model& t)
{
    t.mmnst = t.stav ? capacity(std::int64_t{t.numst} + 1) : 1;
    const auto n = static_cast<std::size_t>(t.mmnst);
    t.stnam = texts(t.mmnst, 12);
    t.stlb = texts(t.mmnst, 80);
    allocate(t.ssz, n, 0);
    allocate(t.elad, n, 0);
    allocate(t.stelst, n, 'u');
    allocate(t.sttp, n, ' ');
    rdsts(p.sl4, t.mmnst, "MMNST", t.stav, t.numst, sp(t.stnam), sp(t.ssz), sp(t.stlb), em);
    stop_on_error();
    if (!t.stelav) t.tpstel = 0;
    const bool all_levels = t.arelev && t.shalev;
    t.mmel = capacity(std::int64_t{t.tiexre} + t.tpstel + t.mmst + (all_levels ? 16 : 12));
    t.stel = texts(t.mmel, 12);
    rdste2(p.sl4, t, em);
    stop_on_error();
    if (t.sizestel != t.tpstel) stop("E-TPSTEL problem", et_internal);
    if (t.stelav) {
        check_set_elements(t.numst, t.stnam, t.ssz, t.stelst, t.elad, t.stel, em);
        stop_on_error();
    }
    t.stav = t.stav && t.stelav && t.vcarav;
    t.mmnss = std::max(1, t.numss);
    t.dssmp = std::max(1, t.nssmp);
    const auto ss = static_cast<std::size_t>(t.mmnss);
    allocate(t.ssltsn, ss, 0);
    allocate(t.ssbgsn, ss, 0);
    allocate(t.ssios, ss, 0);
    allocate(t.ssmpst, ss, 0);
    allocate(t.ssmp, static_cast<std::size_t>(t.dssmp), 0);
    rdssmp(p.sl4, t.ssinav,
           {t.mmnss, "MMNSS", t.numss, sp(t.ssltsn), sp(t.ssbgsn), sp(t.ssios), sp(t.ssmpst)}, t.numst,
           {sp(t.sttp), t.mmnst, "MMNST"}, t.nssmp, {sp(t.ssmp), t.dssmp, "DSSMP"}, em);
    stop_on_error();
    t.stvaav = t.stav && t.vcarav;
    zqseha("on", em);
    stop_on_error();
}

}  // namespace

sl4_model::model read_model(const program& p)
{
    sl4_model::model t;
    read_sizes(p, t);
    read_variables(p, t);
    if (p.cml.homoset) read_vpqt(p, t);
    allocate_lists(p, t);
    read_experiment(p, t);
    make_work_tables(t);
    levels_flags(p, t);
    read_subtotal_descriptions(p, t);
    read_sets(p, t);
    return t;
}

}  // namespace ravlin_program
