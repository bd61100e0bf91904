// The conversion loop of text and spreadsheet outputs: the items are the
// block lines of a spreadsheet mapping file (or the variables in order),
// each gathered like header-array output, then written by the block writer
// rvwrtx or the text-array writer rwr7txs, with the heading lines of each
// variable and the text rows of the summary table.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/termination_seams.h"
#include "core/zq_checks.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "hartext/rwr7txs.h"
#include "hartext/zqcxsz.h"
#include "platform/units.h"
#include "ravlin/ravlin_loop.h"
#include "ravlin/ravlin_program.h"
#include "ravlin/rvcntr.h"
#include "ravlin/rvlnpl.h"
#include "ravlin/rvrdmv.h"
#include "ravlin/rvwrtx.h"
#include "ravlin/zqmain1.h"
#include "solution/choice/clcmp.h"
#include "solution/choice/choice_support.h"
#include "solution/choice/clcmpa.h"
#include "solution/lists/zqagst.h"
#include "solution/lists/zqatc2.h"
#include "solution/lists/zqcnta.h"

namespace ravlin_program {

namespace {

using termination::et_internal;
using termination::et_message;
auto& em = zqmain1::errmes;

void to_output(const program& p, const std::string& text)
{
    zq_output::zq_to_out_1("f", p.luout, m_str::str_from_line_char(text));
}

// The columns written: under SEP (without levels) the one column of the
// pass, the column nxtsbt or else the last; otherwise colsta..colend.
std::int32_t first_written(const program& p, const sl4_model::model& t, const choice& c)
{
    if (p.opt.shsep && !t.arelev) return p.nxtsbt > 0 ? p.nxtsbt : c.colend;
    return c.colsta;
}

std::int32_t written(const program& p, const sl4_model::model& t, const choice& c)
{
    return p.opt.shsep && !t.arelev ? 1 : columns(c);
}

// What the parser gives for one line.
struct parsed_line {
    std::int32_t nvcln = 1;
    std::vector<std::int32_t> vcnoln;
    bool fndcmp = false;
    std::int32_t cmnarg = 0;
    std::array<std::int32_t, 7> cmpstn{};
    std::vector<ftext> cmpelt = texts(7, 12);
    bool samarg = true, mplnok = false, tabsp = false;
    std::int32_t tbnarg = 0;
    std::array<std::int32_t, 7> tbarsn{};
    std::vector<ftext> tbstr = texts(8, ss_mapping::line_length);
};

// The model's set tables as the block-line parser and clcmpa read them: set
// names and variable arguments, subset records and maps, all known here.
choice_support::set_tables mapping_sets(const sl4_model::model& t)
{
    return {true,     {t.stnam, t.mmnst, "MMNST"}, t.numst,  {t.vcnind, t.nvar, "DVCNIN"},
            {t.vcstn, t.dvcstn, "DVCSTN"},         true,     t.ssz,
            t.stelst, t.sttp,                      t.elad,   {t.stel, t.mmel, "MMEL"},
            t.mmnss,  t.numss,                     t.ssltsn, t.ssbgsn,
            t.ssios,  t.ssmpst,                    {t.ssmp, t.dssmp, "DSSMP"}, t.nssmp};
}

// Block line varnum of the mapping file: which file and line it is, for the
// report of a name that is no variable of the solution file.
input_notes::mapping_origin origin_of(const program& p, std::int32_t varnum)
{
    const auto k = static_cast<std::size_t>(varnum - 1);
    return {platform::units::file_name(p.mapuni), k < p.mapline.size() ? p.mapline[k] : 0, p.slnnam.trimmed()};
}

void parse(const sl4_model::model& t, std::string_view line, const input_notes::mapping_origin& origin,
           parsed_line& l)
{
    l.vcnoln.assign(static_cast<std::size_t>(std::max(t.nvar, 1)), 0);
    rvlnpl(line, {t.nvar, t.var, t.vectle}, t.mmtvec, t.vcstnp, mapping_sets(t), {l.vcnoln, t.nvar, "VCNOLN"},
           {l.nvcln, l.fndcmp, l.cmnarg, l.cmpstn, l.cmpelt, l.samarg, l.mplnok, l.tabsp, l.tbnarg, l.tbarsn, l.tbstr},
           origin, em);
    stop_on_error(et_internal);
}

// The component lines read alongside the stored block lines.
struct component_lines {
    bool nxvalr = false;            // the next block line is held
    bool foundendssmapfile = false; // the end of the file was reached
    std::int32_t lineno = 0;
    bool ctrlz = false;
    ftext line{ss_mapping::line_length};
};

bool next_line(const program& p, component_lines& r)
{
    for (;;) {
        if (!ss_mapping::read_line(p.mapuni, r.lineno, r.ctrlz, r.line, em)) return false;
        if (!r.line.is_blank()) return true;
    }
}

// Reads the component lines after the current block line into comp; true
// when there were any.
bool read_component_lines(const program& p, sl4_model::model& t, component_lines& r, const parsed_line& l,
                          std::int32_t& ncomp)
{
    if (!r.nxvalr && !next_line(p, r)) {
        em = "E-End of file on the mapping file";
        termination::error_stop("RAVLIN", em.full(), termination::et_end_of_file, 0, p.mapuni);
    }
    r.nxvalr = false;
    bool any = false, fndend = false;
    std::int32_t nsofar = 0;
    while (!r.foundendssmapfile) {
        if (!next_line(p, r)) {
            r.foundendssmapfile = true;
            break;
        }
        if (r.line.first() != ' ') {
            r.nxvalr = true;
            break;
        }
        if (fndend) continue;
        if (!any) {
            if (l.fndcmp) {
                say("\\\\n Variable components specified by arguments and numbers.\\\\n  This is not allowed.");
                stop("E-Component/map problem", et_message);
            }
            if (!l.samarg && l.nvcln >= 2) {
                say("\\\\n Variable component numbers cannot be specified since the\\\\n  different variables do not "
                    "have the same set arguments.");
                stop("E-Component/argument problem", et_message);
            }
        }
        bool ok = false, isinc = false;
        std::int32_t endpos = 0;
        clcmp(any ? "c" : "s", r.line.full(), {{t.comp, t.mmncps, "MMNCPS"}, 0, 0}, {false, true, true},
              {nsofar, ok, isinc, fndend, endpos}, em);
        any = true;
        if (em.is_error() || !ok) {
            if (em.is_error() && ok)
                say(" If you have an INCPAR error with MMNCPS, you can try splitting the component list for this "
                    "variable \\\\n into two or more lists by repeating the variable name.");
            stop("E-Error reading components for SS Mapping file", et_message);
        }
    }
    if (any && !fndend) stop("E-\";\" to terminate components not found", et_message);
    ncomp = nsofar;
    return any;
}

// The components of variable kvar from the line's argument list.
std::int32_t argument_components(sl4_model::model& t, const parsed_line& l, std::int32_t kvar)
{
    std::int32_t ncomp = 0;
    bool argok = false, isinc = false;
    const std::vector<ftext> levels_names;
    clcmpa(t.var[at(kvar)].trimmed(), {{l.cmpstn, 7, "MMARG"}, l.cmnarg, l.cmpelt}, mapping_sets(t),
           {t.nvar, t.var, false, levels_names}, {t.comp, t.mmncps, "MMNCPS"}, 0, {ncomp, argok, isinc}, em);
    if (!argok) stop("E-CLCMPA problem", et_internal);
    stop_on_error(et_internal);
    return ncomp;
}

// One item: the line (or the variable) with its components.
struct block {
    parsed_line line;
    bool pssmp = false;
    bool cmpspc = false;
    std::int32_t ncomp = 0;
    std::vector<float> values;  // several variables: ncomp values each
    std::int32_t nbigv = 0;
    std::string str1;           // the line of a %set slice
    bool first_slice = true;
    std::string_view stored;    // the stored mapping line
    wrtx_kept* kept = nullptr;  // what the block writer keeps from block to block
    running sums;               // over the variables before the next one
    // A %set slice after the first finds its variable gathered as the slice
    // before left it when that slice went through the block writer, which
    // only reads the values: then the gathering, which would make the same
    // values and offsets again, is not repeated, and its outcome is kept.
    bool gathered = false;
    bool gathered_defined = false;
    std::int32_t gathered_nbigv = 0;
};

running running_before(const sl4_model::model& t, std::int32_t kvar)
{
    running r;
    for (std::int32_t k = 1; k < kvar; ++k) {
        item v;
        v.kvar = k;
        v.ncompv = t.vectle[at(k)];
        advance(t, v, r);
    }
    return r;
}

// Gathers variable kvar into vctor; false when it is all undefined. With
// in_order the offsets and running sums are those the previous variable
// left, otherwise they are worked out afresh.
bool gather(const program& p, sl4_model::model& t, const choice& c, loop_state& state, item& v, running& r,
            bool in_order)
{
    if (!in_order) {
        loop_offsets& o = state.offsets;
        rvcntr(o.norgex, o.q2usd, o.q2lstu, o.cumptr, o.ncenkp, o.absvar, t.vectle, v.kvar - 1, t.orex.count,
               c.itbans.full(), t.indkp.count, t.cndkp.count, t.mmtvec, em);
        r = running_before(t, v.kvar);
    }
    v.ncompv = t.vectle[at(v.kvar)];
    if (std::int64_t{v.ncompv} * c.colend > std::int64_t{t.nicv} * t.mmaxle ||
        std::int64_t{v.ncompv} * c.colend > static_cast<std::int64_t>(t.vctor.size()))
        stop("E-VCTOR size problem", et_internal);
    mark_undefined(t, c, state, v);
    if (t.arelev) gather_levels(t, c, v, r);
    else gather_ordinary(t, c, state, v);
    advance(t, v, r);
    return count_undefined(p, t, c, v);
}

// The variables of the item gathered and their components chosen; false
// when the item's only variable is all undefined.
bool gather_block(const program& p, sl4_model::model& t, const choice& c, loop_state& state, block& b,
                  component_lines& r)
{
    item v;
    for (std::int32_t k = 1; k <= b.line.nvcln; ++k) {
        v.kvar = b.line.vcnoln[at(k)];
        const bool again = b.gathered && b.line.nvcln == 1;
        if (again) {
            v.ncompv = t.vectle[at(v.kvar)];
            v.nbigv = b.gathered_nbigv;
        }
        const bool defined = again ? b.gathered_defined : gather(p, t, c, state, v, b.sums, !b.pssmp);
        if (b.line.tabsp && b.line.nvcln == 1) {
            b.gathered_defined = defined;
            b.gathered_nbigv = v.nbigv;
        }
        b.nbigv += v.nbigv;
        if (k == 1 && b.pssmp && b.first_slice) b.cmpspc = read_component_lines(p, t, r, b.line, b.ncomp);
        if (!b.cmpspc) {
            if (b.pssmp) b.ncomp = argument_components(t, b.line, v.kvar);
            else {
                b.ncomp = v.ncompv;
                for (std::int32_t comp = 1; comp <= v.ncompv; ++comp) t.comp[at(comp)] = comp;
            }
        } else {
            for (std::int32_t j = 1; j <= b.ncomp; ++j)
                if (t.comp[at(j)] > v.ncompv || t.comp[at(j)] < 1) {
                    const std::string name(t.var[at(v.kvar)].full());
                    stop("E- Some components of " + name + " outside variable's range", et_message);
                }
        }
        if (b.line.nvcln == 1) return defined;
        b.values.resize(static_cast<std::size_t>(b.line.nvcln) * static_cast<std::size_t>(b.ncomp));
        for (std::int32_t j = 1; j <= b.ncomp; ++j)
            b.values[at(std::int64_t{k - 1} * b.ncomp + j)] = cell(t, first_written(p, t, c), v.ncompv, t.comp[at(j)]);
    }
    return true;
}

// The heading text of a variable: its name and label, at most 78 characters.
std::string variable_heading(const sl4_model::model& t, std::int32_t kvar)
{
    std::string text = " Variable " + std::string(t.var[at(kvar)].trimmed());
    if (!t.vcarav) return text;
    text += " #" + std::string(t.vclb[at(kvar)].trimmed()) + " #";
    if (text.size() > 78) {
        text.resize(78);
        text.replace(75, 3, " ..");
    }
    return text;
}

void heading_lines(const program& p, const sl4_model::model& t, const block& b)
{
    if (!b.first_slice) return;
    if (b.line.nvcln > 1) {
        to_output(p, "\\\\n ! Table of " + std::to_string(b.line.nvcln) + " variables.\\\\n");
    } else {
        const std::string outstart = is_kind(p, "sse") && p.opt.shortsse ? "\\\\n" : "\\\\n\\\\n\\\\n";
        to_output(p, outstart + " " + std::string(1, p.char1) + variable_heading(t, b.line.vcnoln[0]));
    }
    if (is_kind(p, "col") || is_kind(p, "row"))
        to_output(p, "\\\\n ! (Below, %1 refers to variable component numbers\\\\n ! and %2 indicates solution numbers.)");
}

bool uses_block_writer(const program& p, const choice& c, const block& b)
{
    if (!b.pssmp) return false;
    if (is_kind(p, "sso")) return true;
    const char mode = c.mode.first();
    return b.cmpspc || (mode != 'c' && mode != 'u') || b.line.nvcln > 1;
}

std::vector<std::int32_t> argument_sets(const sl4_model::model& t, std::int32_t kvar)
{
    std::vector<std::int32_t> sets(7, 0);
    for (std::int32_t i = 1; i <= t.vcnind[at(kvar)] && i <= 7; ++i) sets[at(i)] = t.vcstn[at(t.vcstnp[at(kvar)] + i - 1)];
    return sets;
}

void write_block(const program& p, const sl4_model::model& t, const choice& c, const block& b)
{
    const std::int32_t kvar = b.line.vcnoln[0];
    const std::vector<std::int32_t> sets = argument_sets(t, kvar);
    const bool several = b.line.nvcln > 1;
    const std::int32_t ncompv = t.vectle[at(kvar)];
    const std::span<const float> arr = several ? std::span<const float>(b.values) : std::span<const float>(t.vctor);
    const std::int32_t rdim = several ? b.ncomp : ncompv;
    const std::int32_t ncol = several ? b.line.nvcln : written(p, t, c);
    const std::int32_t cdim = several ? ncol : c.colend;
    const std::int32_t colst = several ? 1 : first_written(p, t, c);
    rvwrtx(p.luout, t.var[at(kvar)].full(),
           {.maxlen = 15, .mcprow = p.acrecl, .datsep = p.opt.datsep, .sscno = p.sscno == 1, .sss = sss_output(p),
            .shk = shk_output(p), .kept = b.kept},
           {.comp = t.comp, .ncomp = b.ncomp, .arr = arr, .rdim = rdim, .cdim = cdim, .rowst = 1, .colst = colst,
            .nrow = b.ncomp, .ncol = ncol},
           {{b.line.vcnoln, t.nvar, "MMVCLN"}, b.line.nvcln, t.vcnind[at(kvar)], sets}, mapping_sets(t),
           {t.var, t.mmtvec, "MMTVEC"}, em);
}

// The shape of the text array handed to rwr7txs.
struct array_shape {
    bool usesei = false;
    bool spcial = false;
    std::int32_t actdim = 0;
    std::array<std::int32_t, 7> dims{1, 1, 1, 1, 1, 1, 1};
    std::array<std::int32_t, 7> wrstn{};
    std::array<std::int32_t, 7> cmpeln{};
    std::vector<std::int32_t> shown_sets;
    std::vector<std::int32_t> shown_sizes;
};

array_shape labelled_shape(const program& p, const sl4_model::model& t, const choice& c, const block& b,
                           const item& v, const solutions_set& sol)
{
    array_shape s;
    s.usesei = true;
    const std::vector<std::int32_t> sets = argument_sets(t, v.kvar);
    const std::int32_t n = t.vcnind[at(v.kvar)];
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t set = sets[at(i)];
        s.wrstn[at(i)] = set;
        s.dims[at(i)] = t.ssz[at(set)];
        if (b.pssmp && b.line.fndcmp) {
            const std::int32_t given = b.line.cmpstn[at(i)];
            if (given > 0) {
                if (given != set) s.spcial = true;
                set = given;
                s.wrstn[at(i)] = given;
                s.dims[at(i)] = t.ssz[at(given)];
            } else {
                bool found = false;
                std::int32_t pos = 0;
                gicfd(b.line.cmpelt[at(i)].trimmed(), t.mmel, t.stel, t.elad[at(set)], t.ssz[at(set)], found, pos, em);
                if (!found) stop("E-Element not found", et_internal);
                s.cmpeln[at(i)] = pos - t.elad[at(set)] + 1;
                s.dims[at(i)] = 1;
                s.spcial = true;
                continue;
            }
        }
        s.shown_sets.push_back(set);
        s.shown_sizes.push_back(s.dims[at(i)]);
    }
    s.actdim = n;
    if (written(p, t, c) >= 2 && sol.used) {
        s.actdim = n + 1;
        s.wrstn[at(n + 1)] = sol.number;
        s.dims[at(n + 1)] = written(p, t, c);
        s.shown_sets.push_back(sol.number);
        s.shown_sizes.push_back(written(p, t, c));
    }
    // A scalar written with one column has no set to label it by.
    s.usesei = s.actdim > 0;
    return s;
}

array_shape flat_shape(const program& p, const sl4_model::model& t, const choice& c, const item& v)
{
    array_shape s;
    s.actdim = 2;
    s.dims[0] = v.ncompv;
    s.dims[1] = written(p, t, c);
    s.shown_sizes = {v.ncompv, written(p, t, c)};
    return s;
}

// Moves the chosen components of each chosen column to the front.
void compact(const program& p, sl4_model::model& t, const choice& c, const block& b, std::int32_t ncompv)
{
    const std::int64_t base = std::int64_t{first_written(p, t, c) - 1} * ncompv;
    for (std::int32_t k = 1; k <= written(p, t, c); ++k)
        for (std::int32_t j = 1; j <= b.ncomp; ++j)
            t.vctor[at(base + std::int64_t{k - 1} * b.ncomp + j)] =
                t.vctor[at(base + std::int64_t{k - 1} * ncompv + t.comp[at(j)])];
}

std::string with_colons(std::string text)
{
    std::replace(text.begin(), text.end(), ',', ':');
    return std::string(ftext::trim_right(text));
}

void shape_lines(const program& p, const sl4_model::model& t, const block& b, const array_shape& s, std::int32_t kvar)
{
    if (b.line.tabsp && b.first_slice) {
        std::string line(b.stored.substr(0, std::min<std::size_t>(120, b.stored.size())));
        std::string tmplin = " +++++ Variable " + std::string(ftext::trim_right(line)) + " +++++";
        if (tmplin.size() > 132) tmplin.resize(132);
        to_output(p, " ! " + std::string(ftext::trim_right(tmplin)) + "\\\\n ! (Showing this as one or more matrices.)\\\\n");
    }
    std::string shape = "Variable " + std::string(t.var[at(kvar)].trimmed());
    if (s.spcial) {
        const std::string line = b.line.tabsp ? b.str1 : std::string(b.stored.substr(0, std::min<std::size_t>(120, b.stored.size())));
        to_output(p, " ! The " + with_colons(line) + " part");
        shape = "Showing this as of shape ";
    }
    const auto nshown = static_cast<std::int32_t>(s.shown_sets.size());
    ftext sets_text(8 * 13 + 2);
    std::int32_t len = 0;
    zqagst(nshown, std::max(nshown, 1), s.shown_sets, 1, t.mmnst, t.stnam, p.opt.datsep == ',' ? ":" : ",", sets_text,
           len, em);
    stop_on_error(et_internal);
    std::array<std::int32_t, 7> sizes{1, 1, 1, 1, 1, 1, 1};
    std::copy(s.shown_sizes.begin(), s.shown_sizes.end(), sizes.begin());
    ftext size_text(132);
    zqcxsz(nshown, sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5], sizes[6], size_text, len, em);
    stop_on_error(et_internal);
    std::string text = shape + std::string(sets_text.trimmed()) + " of size " + std::string(size_text.trimmed());
    if (text.size() > 132) text.resize(132);
    to_output(p, " ! " + std::string(ftext::trim_right(text)) + "\\\\n");
}

void write_array(const program& p, sl4_model::model& t, const choice& c, const block& b, item& v,
                 const solutions_set& sol)
{
    const bool labelled = is_kind(p, "sse") && t.stav && t.vcarav;
    array_shape s = labelled ? labelled_shape(p, t, c, b, v, sol) : flat_shape(p, t, c, v);
    const std::int32_t vectst = (first_written(p, t, c) - 1) * v.ncompv + 1;
    if (s.spcial) compact(p, t, c, b, v.ncompv);
    if (labelled) shape_lines(p, t, b, s, v.kvar);
    std::array<std::int32_t, 7> n = s.dims;
    const std::string coefficient = coefficient_name(t, v.kvar);
    bool doneok = false;
    const r7txs_options how{.acttp = "w", .actun = p.luout, .avch = "v", .knosz = true, .fixdim = true,
                            .csdim = s.actdim, .datsep = std::string_view(&p.opt.datsep, 1), .solnfl = true,
                            .mcprow = p.acrecl, .neltx = p.opt.neltx, .usesei = s.usesei, .csname = coefficient,
                            .report = true, .wrhdln = false, .wrhead = "", .wrlnm = ""};
    // The writer takes the order in and out; a write leaves it as it is.
    ftext order = p.opt.dftopt;
    rwr7txs(how, s.dims, t.vctor, {1, 1, 1, 1, 1, 1, 1},
            {t.vctor, static_cast<std::int32_t>(t.vctor.size()), "DVCTOR"}, vectst, n, order, s.wrstn, s.cmpeln,
            {t.mmnst, t.stnam, t.stelst, t.elad, t.mmel, t.stel}, doneok, em);
    if (!doneok) stop("E-Writing real array in RWR7TX failed", et_message);
    stop_on_error();
    v.dims.fill(1);
    for (std::size_t k = 0; k < 7; ++k) v.dims[k] = s.dims[k];
}

void summary_row(const sl4_model::model& t, loop_state& state, const block& b, const item& v)
{
    if (b.line.nvcln > 1) say(" Table of " + std::to_string(b.line.nvcln) + " variables");
    std::string count = std::to_string(b.nbigv);
    if (count.size() < 6) count.insert(0, 6 - count.size(), ' ');
    const std::string row =
        "  " + std::string(t.var[at(v.kvar)].full()) + " ! " + std::string(state.sizes.of(v)) + "! " + count;
    say(ftext::trim_right(row));
}

// Writes one item (or one slice of a %set line).
void write_item(const program& p, sl4_model::model& t, const choice& c, loop_state& state, block& b,
                component_lines& r, const solutions_set& sol)
{
    if (!gather_block(p, t, c, state, b, r)) return;
    item v;
    v.kvar = b.line.vcnoln[0];
    v.ncompv = t.vectle[at(v.kvar)];
    // Spreadsheet text takes the solutions set as one more argument, as
    // header-array output does: refused before anything of the variable is
    // written.
    if (is_kind(p, "sso") || is_kind(p, "sse"))
        for (std::int32_t k = 1; k <= b.line.nvcln; ++k) check_argument_room(t, b.line.vcnoln[at(k)], sol);
    if (!sss_output(p) && !shk_output(p)) heading_lines(p, t, b);
    if (uses_block_writer(p, c, b)) {
        write_block(p, t, c, b);
        b.gathered = b.line.tabsp && b.line.nvcln == 1;
        v.dims.fill(1);
        v.dims[0] = b.ncomp;
        v.dims[1] = b.line.nvcln > 1 ? b.line.nvcln : written(p, t, c);
    } else {
        write_array(p, t, c, b, v, sol);
    }
    summary_row(t, state, b, v);
}

void check_line(const program& p, const choice& c, const block& b)
{
    const parsed_line& l = b.line;
    const std::string quoted = "\\\\n Line \"" + std::string(ftext::trim_right(b.stored)) + "\"";
    if (l.tabsp && !is_kind(p, "sse")) {
        zq_output::zq_to_out_2("t", 0, m_str::str_from_line_char(quoted + " in SS Mapping file.\\\\n "),
                               m_str::str_from_line_char(
                                   "% characters not allowed before set names unless option SSE has been selected."));
        stop("E-%set only allowed with SSE", et_message);
    }
    if (l.tabsp && l.nvcln > 1) {
        say(quoted + " in SS Mapping file.\\\\n Only one variable is allowed on any line containing % characters.");
        stop("E-No : allowed on line containing %set", et_message);
    }
    if (!l.mplnok) stop("E-Error in this line of SS map file", et_message);
    if (l.nvcln > 1 && c.colsta < c.colend) {
        say("\\\\n Two or more variable names on one line of SS Mapping file\\\\n  only allowed when processing just "
            "one solution.");
        stop("E-Map/solution number problem", et_message);
    }
}

// The element positions in the plain sets of a %set line of combination
// combo (the first plain set runs fastest).
std::array<std::int32_t, 7> slice_positions(const sl4_model::model& t, const parsed_line& l, std::int32_t combo)
{
    std::array<std::int32_t, 7> sizes{}, positions{};
    for (std::int32_t k = 1; k <= l.tbnarg; ++k) sizes[at(k)] = t.ssz[at(l.tbarsn[at(k)])];
    zqcnta(combo, l.tbnarg, 7, sizes, positions, em);
    return positions;
}

// The texts of a %set line's layout, tbstr(1..tbnarg+1) (one when it has
// no plain set), without their trailing blanks.
std::vector<std::string> layout_texts(const parsed_line& l)
{
    std::vector<std::string> texts;
    for (std::int32_t k = 1; k <= std::max(l.tbnarg, 0) + 1; ++k) texts.emplace_back(l.tbstr[at(k)].trimmed());
    return texts;
}

// The elements of a %set line's plain sets in double quotes, as the label
// builder makes them, each made once by the label builder itself: on the
// first slice that needs it, in argument order, so that a bad set or element
// stops the run where the label of all of them stopped it.
class plain_elements {
public:
    explicit plain_elements(const parsed_line& l) : texts_(static_cast<std::size_t>(std::clamp(l.tbnarg, 0, 7))) {}

    // The text of the element at position of plain set k (1-based).
    std::string of(const sl4_model::model& t, const parsed_line& l, std::int32_t k, std::int32_t position)
    {
        const std::int32_t set = l.tbarsn[at(k)];
        std::vector<std::optional<std::string>>& texts = texts_[at(k)];
        const bool kept = position >= 1 && set >= 1 && set <= static_cast<std::int32_t>(t.ssz.size()) &&
                          position <= t.ssz[at(set)];
        if (kept && texts.size() < static_cast<std::size_t>(t.ssz[at(set)]))
            texts.resize(static_cast<std::size_t>(t.ssz[at(set)]));
        if (kept && texts[at(position)]) return *texts[at(position)];
        // Names are at most 40 characters.
        ftext piece(43);
        std::int32_t len = 0;
        const std::array<std::int32_t, 1> one{position};
        const std::array<std::int32_t, 1> sets{set};
        zqatc2(1, 7, one, sets, t.mmnst, t.stelst, t.elad, t.mmel, t.stel, ",", true, piece, len, em);
        std::string text(piece.full().substr(0, static_cast<std::size_t>(std::max(len, 0))));
        if (kept) texts[at(position)] = text;
        return text;
    }

private:
    std::vector<std::vector<std::optional<std::string>>> texts_;
};

// The line of a slice of a %set line, the elements at positions of its
// plain sets: the variable's name and the argument list with the plain sets
// replaced by their elements (joined as the label builder joins them);
// around: the line's layout_texts.
std::string slice_line(const sl4_model::model& t, const parsed_line& l, const std::vector<std::string>& around,
                       const std::array<std::int32_t, 7>& positions, plain_elements& elements)
{
    std::string list = "()";
    if (l.tbnarg > 0) {
        list = "(";
        for (std::int32_t k = 1; k <= l.tbnarg; ++k) {
            if (k > 1) list += ',';
            list += elements.of(t, l, k, positions[at(k)]);
        }
        list += ')';
    }
    std::size_t from = 0;
    for (std::int32_t k = 1; k <= std::max(l.tbnarg, 1); ++k) {
        const std::size_t opens = list.find(k == 1 ? '(' : ',', from);
        if (opens == std::string::npos) stop("E-bad STR 1", et_internal);
        const std::string& text = around[at(k)];
        list.insert(opens + 1, text);
        from = opens + 1 + text.size();
    }
    if (l.tbnarg > 0) {
        const std::string& text = around[at(l.tbnarg + 1)];
        const std::size_t close = list.rfind(')');
        if (close == std::string::npos) stop("E-bad STR 1", et_internal);
        if (!text.empty()) list.insert(close, "," + text);
    }
    return std::string(t.var[at(l.vcnoln[0])].trimmed()) + list;
}

// The parse of the slices of a %set line after the first, made from the
// first slice's: a slice's line differs from the first's only in the names
// of the elements that stand for the plain sets, each in double quotes, and
// where every such name is a word of its own that the argument parser takes
// as a quoted element (1 to 12 characters, none of them a blank, a tab, a
// control character or one of " % ( ) , :), the parser gives what it gave
// for the first slice with those names as the element arguments, once each
// name is found in the variable's argument set as the parser looks for it.
// A slice for which that does not hold is parsed in full, as is the first.
class slice_parses {
public:
    // stored: the %set line's parse; first: the first slice's.
    slice_parses(const sl4_model::model& t, const parsed_line& stored, const parsed_line& first) : t_(t)
    {
        if (!first.mplnok || stored.tbnarg < 1 || stored.tbnarg > 7) return;
        const std::int32_t kvar = first.vcnoln[0];
        for (std::int32_t i = 1; i <= first.cmnarg && i <= 7; ++i)
            if (stored.cmpstn[at(i)] > 0 && first.cmpstn[at(i)] == 0) arguments_.push_back(i);
        if (static_cast<std::int32_t>(arguments_.size()) != stored.tbnarg) return;
        const char tab = static_cast<char>(termination_seams::tab_code(em));
        for (std::int32_t k = 1; k <= stored.tbnarg; ++k) {
            const std::int32_t set = stored.tbarsn[at(k)];
            for (std::int32_t e = 1; e <= t.ssz[at(set)]; ++e)
                if (!plain_word(element(set, e), tab)) return;
            const std::int32_t i = arguments_[at(k)];
            argument_sets_.push_back(t.vcstn[at(t.vcstnp[at(kvar)] + i - 1)]);
            found_.emplace_back(static_cast<std::size_t>(t.ssz[at(set)]), unknown);
        }
        usable_ = true;
    }

    // Makes line (the parse of the slice before) the parse of the slice at
    // positions of the %set line stored, whose line is text; false when it
    // must be parsed in full.
    bool make(const parsed_line& stored, const std::array<std::int32_t, 7>& positions, std::string_view text,
              parsed_line& line)
    {
        // The parser refuses a line longer than the mapping file's lines.
        const std::string_view given = ftext::trim_right(text);
        if (!usable_ || given.size() > ss_mapping::line_length) return false;
        const std::size_t open = given.find('(');
        const std::size_t close = open == std::string_view::npos ? open : given.find(')', open);
        if (close == std::string_view::npos) return false;
        for (std::size_t k = 0; k < arguments_.size(); ++k)
            if (!in_argument_set(k, stored.tbarsn[k], positions[k])) return false;
        for (std::size_t k = 0; k < arguments_.size(); ++k)
            line.cmpelt[at(arguments_[k])] = element(stored.tbarsn[k], positions[k]);
        // What the layout of a line without plain sets keeps: the text
        // between its brackets.
        line.tbstr[0] = given.substr(open + 1, close - open - 1);
        return true;
    }

private:
    enum state : char { unknown, found, missing };

    std::string_view element(std::int32_t set, std::int32_t position) const
    {
        return t_.stel[at(t_.elad[at(set)] + position - 1)].trimmed();
    }

    static bool plain_word(std::string_view name, char tab)
    {
        if (name.empty() || name.size() > 12) return false;
        return std::all_of(name.begin(), name.end(), [tab](char ch) {
            return ch > ' ' && ch < 127 && ch != tab && std::string_view("\"%(),:").find(ch) == std::string_view::npos;
        });
    }

    // Whether the element at position of plain set k (0-based) is found in
    // the variable's argument set there, as the parser looks for it.
    bool in_argument_set(std::size_t k, std::int32_t set, std::int32_t position)
    {
        if (position < 1 || position > t_.ssz[at(set)]) return false;
        char& known = found_[k][at(position)];
        if (known == unknown) {
            const std::int32_t s = argument_sets_[k];
            bool is_found = false;
            std::int32_t pos = 0;
            gicfd(element(set, position), t_.mmel, t_.stel, t_.elad[at(s)], t_.ssz[at(s)], is_found, pos, em);
            known = is_found ? found : missing;
        }
        return known == found;
    }

    const sl4_model::model& t_;
    bool usable_ = false;
    std::vector<std::int32_t> arguments_;      // the argument of each plain set
    std::vector<std::int32_t> argument_sets_;  // the variable's set there
    std::vector<std::vector<char>> found_;     // per plain set and element: found there
};

void mapping_item(const program& p, sl4_model::model& t, const choice& c, loop_state& state, std::int32_t varnum,
                  component_lines& r, const solutions_set& sol, wrtx_kept& kept)
{
    block b;
    b.pssmp = true;
    b.kept = &kept;
    b.stored = p.mapvar[at(varnum)].full();
    const input_notes::mapping_origin origin = origin_of(p, varnum);
    parse(t, b.stored, origin, b.line);
    check_line(p, c, b);
    if (!b.line.tabsp) {
        write_item(p, t, c, state, b, r, sol);
        return;
    }
    const parsed_line stored = b.line;
    std::int64_t combinations = 1;
    for (std::int32_t k = 1; k <= stored.tbnarg; ++k) combinations *= t.ssz[at(stored.tbarsn[at(k)])];
    const std::vector<std::string> around = layout_texts(stored);
    plain_elements elements(stored);
    std::optional<slice_parses> later;
    for (std::int64_t combo = 1; combo <= combinations; ++combo) {
        const std::array<std::int32_t, 7> positions = slice_positions(t, stored, static_cast<std::int32_t>(combo));
        b.str1 = slice_line(t, stored, around, positions, elements);
        if (!later || !later->make(stored, positions, b.str1, b.line)) {
            parse(t, b.str1, origin, b.line);
            if (!b.line.mplnok) stop("E-Error in this line of SS map file", et_message);
            if (!later) later.emplace(t, stored, b.line);
        }
        b.line.tabsp = true;
        b.nbigv = 0;
        write_item(p, t, c, state, b, r, sol);
        b.first_slice = false;
    }
}

void start_message(const program& p, const sl4_model::model& t, const choice& c)
{
    if (c.mode.first() == 'u') return;
    std::string restp = "cumulative (totals) solution";
    if (t.sh4lev) restp = c.restp.trimmed();
    else if (p.opt.shsep && p.nsepdn > 0) {
        ftext number(12);
        std::int32_t len = 0;
        zqpitc(p.nxtsbt, number, len, em);
        stop_on_error();
        restp = "SUBTOTAL solution number " + number.str();
    }
    zq_output::zq_to_out_1("b", p.luout,
                           m_str::str_from_line_char("\\\\n %%% Starting the " + restp + " results %%%\\\\n"));
}

}  // namespace

void text_conversion_loop(const program& p, sl4_model::model& t, const choice& c, loop_state& state)
{
    solutions_set sol;
    append_solutions_set(p, t, c, sol);
    start_message(p, t, c);
    const bool pssmp = p.ifmap == 'y' && (is_kind(p, "sso") || is_kind(p, "sse"));
    component_lines r;
    // The set tables stay as they are for the whole loop.
    wrtx_kept kept;
    if (pssmp) {
        const int ios = platform::units::rewind(p.mapuni);
        if (ios != platform::units::ios_ok)
            termination::error_stop("RAVLIN", "E-ERROR REWINDING FILE", termination::et_read, ios, p.mapuni);
        for (std::int32_t varnum = 1; varnum <= p.nmpvar; ++varnum) mapping_item(p, t, c, state, varnum, r, sol, kept);
        return;
    }
    running sums;
    for (std::int32_t kvar = 1; kvar <= t.nvar; ++kvar) {
        block b;
        b.line.vcnoln = {kvar};
        b.sums = sums;
        b.kept = &kept;
        write_item(p, t, c, state, b, r, sol);
        sums = b.sums;
    }
}

}  // namespace ravlin_program
