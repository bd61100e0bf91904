/*
 * Reads the experiment and the results of a solution file on top of its description.
 * read_description supplies the tables first; the file is then opened again, and one sl4_model
 * record is carried through the experiment, the levels flags, the chosen columns and the levels
 * columns. Each step sets the capacities its reader needs in that record and copies the part
 * actually filled into results_read. The levels flags must come before both column steps, which
 * use the component count tlval taken from them.
 */
#include "results_reading.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <sstream>

#include "description_reading.h"
#include "files/zq_close.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "har/marker_headers.h"
#include "platform/ftext.h"
#include "solution/model/sl4_file.h"
#include "solution/model/sl4_model.h"
#include "solution/model/rdlsl4.h"
#include "solution/model/rdssl4.h"
#include "solution/model/rdtsl4.h"

namespace solution_fixture {

namespace {

using platform::ftext;
using ivec = std::vector<std::int32_t>;

// A component list as the readers hold it: counts for nvar variables, room
// for cap entries.
void hold(sl4_model::component_list& l, std::int32_t nvar, std::int32_t cap)
{
    // Both tables have at least one entry, even for a model without variables or components.
    l.count.assign(static_cast<std::size_t>(std::max(nvar, 1)), 0);
    l.total = 0;
    l.list.assign(static_cast<std::size_t>(std::max(cap, 1)), 0);
}

// The list as read, its counts over the nvar variables and its entries.
component_list done(const sl4_model::component_list& l, std::int32_t nvar)
{
    // The storage is as long as its capacity, so only the first nvar counts and the first total
    // entries belong to the list.
    return {ivec(l.count.begin(), l.count.begin() + nvar), l.total, ivec(l.list.begin(), l.list.begin() + l.total)};
}

// A flat list in the model's storage.
platform::raw_table<std::int32_t> entries(const ivec& list) { return {list.begin(), list.end()}; }

// The list as the readers take it, its entries padded to cap.
sl4_model::component_list held(const component_list& l, std::int32_t cap)
{
    // cap must be at least the length of the list, or resize would cut entries off; the added ones
    // are 0.
    ivec list = l.list;
    list.resize(static_cast<std::size_t>(cap));
    return {l.numcom, l.totlis, entries(list)};
}

// Gives the number of components in a list from its counts. The length of the flat list would not
// do, as a variable with all its components stores only the count: with sizes {4, 3} and counts
// {4, 2} the list has 2 entries but 6 components.
std::int32_t sum(const ivec& v) { return std::accumulate(v.begin(), v.end(), 0); }

// The kept list: from the choice, or the whole list on file.
component_list kept(const model* m, const members& chosen, const component_list& on_file)
{
    // An empty choice means the whole list here, unlike an empty list in a model, which means no
    // component at all.
    return m != nullptr && !chosen.empty() ? to_component_list(*m, chosen) : on_file;
}

// The open unit with its handle and message buffer; form is kept as text because read_columns asks
// for it again.
struct opened {
    std::int32_t unit = 0;
    std::string form;
    sl4_file::handle file;
    ftext errmes{80};
};

// Always passes on the form the file itself reports; there is no override here as in
// read_description.
opened open_file(const std::filesystem::path& path)
{
    opened f;
    zqunit("new", f.unit, f.errmes);
    bool openok = false;
    opflpn(f.unit, path.string(), "old", "unformatted", openok, f.errmes);
    ftext form(2);
    zqflwt("rd", f.unit, form, f.errmes);
    f.form = form.full();
    f.file = sl4_file::with_form(f.unit, f.form);
    return f;
}

// The model's experiment read by rdtsl4 into m, with the capacities the main
// program would give (mmshck from the overrides), and copied into r.
void read_experiment(opened& f, results_read& r, const read_overrides& o, sl4_model::model& m)
{
    // t refers to the caller's tables, so nvar, tshock and the six lists are written straight into
    // the result.
    expected_tables& t = r.tables;
    const std::int32_t nvar = std::max(t.nvar, 1);
    const std::int32_t mmlist = std::max(t.ncol, 1);
    m.mmaxnu = 200;
    m.desc.assign(200, ftext(79));
    m.mmtvec = nvar;
    m.var.assign(static_cast<std::size_t>(nvar), ftext(15));
    m.vectle.assign(static_cast<std::size_t>(nvar), 0);
    m.mmaxle = std::max(t.maxncp, 1);
    m.mmaxli = mmlist;
    // No list needs more room than one entry per component of the model, so ncol serves as
    // capacity for all six.
    for (sl4_model::component_list* l : {&m.orex, &m.ornd, &m.shck, &m.inex, &m.innd, &m.cmnd}) hold(*l, nvar, mmlist);
    // With an override, mmaxsh tells the reader exactly that capacity while the storage keeps at
    // least one entry: mmshck 0 gives one float and mmaxsh 0. Without one, 12 components give 12
    // for both.
    m.shock.assign(static_cast<std::size_t>(o.mmshck >= 0 ? std::max(o.mmshck, 1) : std::max(t.ncol, 1)), 0.0F);
    m.mmaxsh = o.mmshck >= 0 ? o.mmshck : static_cast<std::int32_t>(m.shock.size());
    rdtsl4(f.file, m, f.errmes);
    // From here on the count rdtsl4 returned replaces the one from the description, also for the
    // cuts below.
    t.nvar = m.nvar;
    t.tshock = m.tshock;
    r.model_version = m.versio;
    r.uvalue = m.uvalue;
    r.model_name = m.model.full();
    r.model_id = m.modeli.full();
    for (std::int32_t k = 0; k < m.numdes; ++k) r.description.emplace_back(m.desc[static_cast<std::size_t>(k)].full());
    // shock is sized by capacity; only the first tshock values were read.
    r.shocks.assign(m.shock.begin(), m.shock.begin() + t.tshock);
    r.cina = std::string(m.cumans.full()) + std::string(m.indivc.full());
    t.orex = done(m.orex, t.nvar);
    t.ornd = done(m.ornd, t.nvar);
    t.shck = done(m.shck, t.nvar);
    t.inex = done(m.inex, t.nvar);
    t.innd = done(m.innd, t.nvar);
    t.cmnd = done(m.cmnd, t.nvar);
}

// Holds references to locals and arguments of read_results, so it must not outlive that call. m
// may be null, which means no choice of kept components.
struct columns_call {
    opened& f;
    results_read& r;
    const column_choice& c;
    const model* m;
    const read_overrides& o;
    sl4_model::model& sl4;  // the model as the readers hold it
};

void read_levels_flags(columns_call& k)
{
    const expected_tables& t = k.r.tables;
    sl4_model::model& m = k.sl4;
    // Set before the early return, so the record has a flag for each variable even in a file
    // without levels; the result's own vclvc1 then stays empty.
    m.vclvc1.assign(static_cast<std::size_t>(std::max(t.nvar, 1)), 'n');
    if (!t.arelev) return;
    // Only the flags are wanted from this call, so the value array is a single float.
    std::vector<float> nothing(1);
    rdlsl4(k.f.file, {"v", false}, m, {nothing, 1, 1}, k.f.errmes);
    k.r.vclvc1.assign(m.vclvc1.begin(), m.vclvc1.begin() + t.nvar);
    // Adds up the components of the variables with levels: sizes {4, 3, 2} with flags "yny" give
    // 6. It adds to tlval, so it counts on the 0 that results_read starts with.
    for (std::int32_t v = 0; v < t.nvar; ++v)
        if (m.vclvc1[static_cast<std::size_t>(v)] == 'y') k.r.tlval += t.vectle[static_cast<std::size_t>(v)];
}

// Prepares the kept lists, the capacities and the work tables, calls rdssl4 once, and cuts the
// results to what was really delivered. It relies on read_experiment for mmtvec, mmaxle and
// mmaxli.
void read_columns(columns_call& k)
{
    const expected_tables& t = k.r.tables;
    sl4_model::model& m = k.sl4;
    const component_list kinex = kept(k.m, k.c.kept_inex, t.inex);
    const component_list kinnd = kept(k.m, k.c.kept_innd, t.innd);
    const component_list kcmnd = kept(k.m, k.c.kept_cmnd, t.cmnd);
    m.tiexke = sum(kinex.numcom);
    m.tindke = sum(kinnd.numcom);
    m.tcndke = sum(kcmnd.numcom);
    m.tindre = sum(t.innd.numcom);
    const std::int32_t tcre = sum(t.cmnd.numcom);
    const std::int32_t mmlist = m.mmaxli;
    // At least 3, since the levels columns that can stand in for the subtotals are three. An
    // overriding subtotal count raises it too, so the storage follows the count passed on.
    m.mmst = std::max({t.nsubto, k.o.nsubtoonfile, 3});
    // Room for the individual columns, for mmst subtotals and one cumulative column, and one value
    // more. With 2 columns of 5, mmst 3 and 4 retained cumulative components this is 10 + 16 + 1 =
    // 27.
    m.mmsol = k.o.mmsol >= 0 ? k.o.mmsol : m.tiexke * m.tindke + (m.mmst + 1) * m.tcndke + 1;
    m.mmaxav = std::max({m.tindre, tcre, 1});
    m.allsol.assign(static_cast<std::size_t>(m.mmsol), 0.0F);
    m.sbtdes.assign(static_cast<std::size_t>(m.mmst), ftext(77));
    // One flag per component for each of the mmst columns.
    m.sbtset.assign(static_cast<std::size_t>(std::max(m.mmst * t.ncol, 1)), '\0');
    m.mmsbts = static_cast<std::int32_t>(m.sbtset.size());
    m.sbtcom.assign(static_cast<std::size_t>(m.mmtvec), 0);
    m.sbtlis.assign(static_cast<std::size_t>(mmlist), 0);
    m.endkee.assign(static_cast<std::size_t>(m.mmaxav), 0);
    m.work.assign(static_cast<std::size_t>(m.mmaxle), 0);
    m.vectle = t.vectle;
    m.ncol = t.ncol;
    m.innd = held(t.innd, mmlist);
    m.cmnd = held(t.cmnd, mmlist);
    m.shck = held(t.shck, mmlist);
    m.iexkp = {kinex.numcom, kinex.totlis, entries(kinex.list)};
    m.indkp = {kinnd.numcom, kinnd.totlis, entries(kinnd.list)};
    m.cndkp = held(kcmnd, mmlist);
    m.nsubtoonfile = k.o.nsubtoonfile >= 0 ? k.o.nsubtoonfile : t.nsubto;
    m.lvhead0 = t.lvhead;
    m.tlval = k.r.tlval;
    // read_results calls this only when at least one kind is chosen, so 't' here means totals
    // alone.
    const char itbans = k.c.individual ? (k.c.totals ? 'b' : 'i') : 't';
    m.cumans = std::string_view(k.r.cina).substr(0, 1);
    rdssl4(k.f.file, {"a", std::string_view(&itbans, 1), k.c.chrespcifchvar, k.c.getlev}, m, k.f.errmes);
    k.r.tcndre = m.tcndre;
    expected_columns& e = k.r.columns;
    e.tiexke = m.tiexke;
    e.tindke = m.tindke;
    e.tcndke = m.tcndke;
    e.nsubtoread = m.nsubtoread;
    // Counts the values in use at the front of allsol. With 2 individual columns of 5, 2 subtotals
    // of 4 and a cumulative column this is 10 + 8 + 4 = 22. One factor is widened first so that
    // the products are formed in 8 bytes.
    std::int64_t written = 0;
    if (k.c.individual) written += std::int64_t{m.tiexke} * m.tindke;
    if (k.c.totals) {
        written += std::int64_t{m.nsubtoread} * m.tcndke;
        const char first = k.r.cina.empty() ? ' ' : k.r.cina[0];
        // The cumulative column counts only when the first letter says that the file holds
        // cumulative results.
        if (first == 'y' || first == 'b') written += m.tcndke;
        e.sbtset.assign(m.sbtset.begin(), m.sbtset.begin() + m.nsubtoread * t.ncol);
        // sbtcom and sbtlis hold a single subtotal's list, and with no subtotal read the result
        // keeps its empty one.
        if (m.nsubtoread > 0) e.last_subtotal = {ivec(m.sbtcom.begin(), m.sbtcom.begin() + t.nvar), m.tsubli,
                                                 ivec(m.sbtlis.begin(), m.sbtlis.begin() + m.tsubli)};
        // Levels columns of an "ha" file bring no descriptions into the result; in the other cases
        // there is one per column read.
        if (!(k.c.getlev && k.f.form == "ha"))
            for (std::int32_t s = 0; s < m.nsubtoread; ++s)
                e.sbtdes.emplace_back(m.sbtdes[static_cast<std::size_t>(s)].full());
    }
    e.allsol.assign(m.allsol.begin(), m.allsol.begin() + written);
}

// Sets the lists, sizes and shocks it needs by itself, because read_columns is skipped when no
// columns are chosen.
void read_lbac(columns_call& k)
{
    const expected_tables& t = k.r.tables;
    sl4_model::model& m = k.sl4;
    if (!t.arelev) return;
    // One value for each component of the model and three for each component with levels: ncol 12
    // and tlval 7 give 33.
    const std::int32_t dim = t.ncol + 3 * k.r.tlval;
    std::vector<float> array(static_cast<std::size_t>(std::max(dim, 1)));
    const std::int32_t mmlist = m.mmaxli;
    m.vectle = t.vectle;
    m.ncol = t.ncol;
    m.tlval = k.r.tlval;
    m.shck = held(t.shck, mmlist);
    m.ornd = held(t.ornd, mmlist);
    m.cmnd = held(t.cmnd, mmlist);
    // The table is cut to the shocks really read, so its length and tshock agree.
    m.tshock = static_cast<std::int32_t>(k.r.shocks.size());
    m.shock.assign(k.r.shocks.begin(), k.r.shocks.end());
    rdlsl4(k.f.file, {k.o.levels_letters, k.c.chrespcifchvar}, m, {array, dim, 1}, k.f.errmes);
    k.r.lbac.assign(array.begin(), array.begin() + dim);
}

template <class T>
void put(std::ostringstream& out, const char* name, const std::vector<T>& v)
{
    out << name << '=';
    for (std::size_t k = 0; k < v.size(); ++k) out << (k > 0 ? "," : "") << v[k];
    out << '\n';
}

// Indents the counts and entries by two blanks under the line with the list's name and total.
void put_list(std::ostringstream& out, const char* name, const component_list& l)
{
    out << name << ": total=" << l.totlis << '\n';
    put(out, "  numcom", l.numcom);
    put(out, "  list", l.list);
}

}  // namespace

// The description pass opens and closes the file by itself, so the experiment and results are read
// through a second unit.
results_read read_results(const std::filesystem::path& path, const column_choice& choice, const model* m,
                          const read_overrides& overrides)
{
    results_read r;
    r.tables = read_description(path);
    opened f = open_file(path);
    sl4_model::model sl4;
    read_experiment(f, r, overrides, sl4);
    columns_call k{f, r, choice, m, overrides, sl4};
    sl4.vctp.assign(r.tables.vctp.begin(), r.tables.vctp.end());
    // vctp is empty when the file has no such header; each variable then gets 'p', a percentage
    // change.
    sl4.vctp.resize(static_cast<std::size_t>(std::max(r.tables.nvar, 1)), 'p');
    read_levels_flags(k);
    // When skipped, the columns and tcndre keep their initial empty and zero values.
    if (choice.individual || choice.totals) read_columns(k);
    read_lbac(k);
    clseq(f.unit, "keep", f.errmes);
    return r;
}

// cina stands in brackets so that blanks in it can be seen, and each subtotal description gets a
// line of its own.
std::string describe_results(const results_read& r)
{
    std::ostringstream out;
    out << "model=" << platform::ftext::trim_right(r.model_name) << " version=" << r.model_version
        << " id=" << platform::ftext::trim_right(r.model_id) << " cina=[" << r.cina << "] uvalue=" << r.uvalue
        << '\n';
    put_list(out, "orex", r.tables.orex);
    put_list(out, "ornd", r.tables.ornd);
    put_list(out, "shck", r.tables.shck);
    put_list(out, "cmnd", r.tables.cmnd);
    put_list(out, "inex", r.tables.inex);
    put_list(out, "innd", r.tables.innd);
    put(out, "shocks", r.shocks);
    out << "vclvc1=" << r.vclvc1 << " tlval=" << r.tlval << " tcndre=" << r.tcndre
        << " nsubtoread=" << r.columns.nsubtoread << '\n';
    put(out, "allsol", r.columns.allsol);
    out << "sbtset=" << r.columns.sbtset << '\n';
    put_list(out, "last subtotal", r.columns.last_subtotal);
    for (const std::string& d : r.columns.sbtdes) out << "sbtdes=" << platform::ftext::trim_right(d) << '\n';
    put(out, "lbac", r.lbac);
    return out.str();
}

}  // namespace solution_fixture
