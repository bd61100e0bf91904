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
#include "solution/rdlsl4.h"
#include "solution/rdssl4.h"
#include "solution/rdtsl4.h"

namespace solution_fixture {

namespace {

using platform::ftext;
using ivec = std::vector<std::int32_t>;

// A component list as the readers hold it, with capacity cap.
struct held_list {
    ivec count, list;
    std::int32_t total = 0;
    held_list(std::int32_t nvar, std::int32_t cap)
        : count(static_cast<std::size_t>(std::max(nvar, 1))), list(static_cast<std::size_t>(std::max(cap, 1)))
    {
    }
    component_list done(std::int32_t nvar) const
    {
        return {ivec(count.begin(), count.begin() + nvar), total, ivec(list.begin(), list.begin() + total)};
    }
};

std::int32_t sum(const ivec& v) { return std::accumulate(v.begin(), v.end(), 0); }

// The kept list: from the choice, or the whole list on file.
component_list kept(const model* m, const members& chosen, const component_list& on_file)
{
    return m != nullptr && !chosen.empty() ? to_component_list(*m, chosen) : on_file;
}

struct opened {
    std::int32_t unit = 0;
    std::string form;
    ftext errmes{80};
};

opened open_file(const std::filesystem::path& path)
{
    opened f;
    zqunit("new", f.unit, f.errmes);
    bool openok = false;
    opflpn(f.unit, path.string(), "old", "unformatted", openok, f.errmes);
    ftext form(2);
    zqflwt("rd", f.unit, form, f.errmes);
    f.form = form.full();
    return f;
}

void read_experiment(opened& f, results_read& r, const read_overrides& o)
{
    expected_tables& t = r.tables;
    const std::int32_t nvar = std::max(t.nvar, 1);
    const std::int32_t mmlist = std::max(t.ncol, 1);
    std::vector<ftext> var(static_cast<std::size_t>(nvar), ftext(15));
    std::vector<ftext> desc(200, ftext(79));
    ivec ncp(static_cast<std::size_t>(nvar));
    held_list orex(nvar, mmlist), ornd(orex), shck(orex), inex(orex), innd(orex), cmnd(orex);
    std::vector<float> shock(static_cast<std::size_t>(o.mmshck >= 0 ? std::max(o.mmshck, 1) : std::max(t.ncol, 1)));
    ftext model(8), modeli(60), cumans(1), indivc(1);
    std::int32_t numdes = 0;
    rdtsl4(f.unit, f.form, model, r.model_version, modeli, 200, numdes, desc, nvar, "MMTVEC", t.nvar, var, ncp,
           std::max(t.maxncp, 1), "MMAXLE", mmlist, "MMAXLI", orex.count, orex.total, orex.list, ornd.count,
           ornd.total, ornd.list, shck.count, shck.total, shck.list, inex.count, inex.total, inex.list, innd.count,
           innd.total, innd.list, cmnd.count, cmnd.total, cmnd.list,
           o.mmshck >= 0 ? o.mmshck : static_cast<std::int32_t>(shock.size()),
           "MMAXSH", t.tshock, shock, cumans, indivc, r.uvalue, f.errmes);
    r.model_name = model.full();
    r.model_id = modeli.full();
    for (std::int32_t k = 0; k < numdes; ++k) r.description.emplace_back(desc[static_cast<std::size_t>(k)].full());
    r.shocks.assign(shock.begin(), shock.begin() + t.tshock);
    r.cina = std::string(cumans.full()) + std::string(indivc.full());
    t.orex = orex.done(t.nvar);
    t.ornd = ornd.done(t.nvar);
    t.shck = shck.done(t.nvar);
    t.inex = inex.done(t.nvar);
    t.innd = innd.done(t.nvar);
    t.cmnd = cmnd.done(t.nvar);
}

struct columns_call {
    opened& f;
    results_read& r;
    const column_choice& c;
    const model* m;
    const read_overrides& o;
    std::vector<char> vctp, vclvc1;
};

void read_levels_flags(columns_call& k)
{
    const expected_tables& t = k.r.tables;
    k.vclvc1.assign(static_cast<std::size_t>(std::max(t.nvar, 1)), 'n');
    if (!t.arelev) return;
    const ivec none(k.vclvc1.size());
    std::vector<float> nothing(1);
    rdlsl4(k.f.unit, "v", k.f.form, false, k.vctp, t.vectle, none, 1, 0, none, none, 0, none, none, 0, none, 1, 0,
           nothing, t.nvar, k.vclvc1, t.ncol, 0, 1, nothing, 1, k.f.errmes);
    k.r.vclvc1.assign(k.vclvc1.begin(), k.vclvc1.begin() + t.nvar);
    for (std::int32_t v = 0; v < t.nvar; ++v)
        if (k.vclvc1[static_cast<std::size_t>(v)] == 'y') k.r.tlval += t.vectle[static_cast<std::size_t>(v)];
}

void read_columns(columns_call& k)
{
    const expected_tables& t = k.r.tables;
    const component_list kinex = kept(k.m, k.c.kept_inex, t.inex);
    const component_list kinnd = kept(k.m, k.c.kept_innd, t.innd);
    const component_list kcmnd = kept(k.m, k.c.kept_cmnd, t.cmnd);
    const std::int32_t tiexke = sum(kinex.numcom);
    const std::int32_t tindke = sum(kinnd.numcom);
    const std::int32_t tcndke = sum(kcmnd.numcom);
    const std::int32_t tindre = sum(t.innd.numcom);
    const std::int32_t tcre = sum(t.cmnd.numcom);
    const std::int32_t nvar = std::max(t.nvar, 1);
    const std::int32_t mmlist = std::max(t.ncol, 1);
    const std::int32_t mmst = std::max({t.nsubto, k.o.nsubtoonfile, 3});
    const std::int32_t mmsol = k.o.mmsol >= 0 ? k.o.mmsol : tiexke * tindke + (mmst + 1) * tcndke + 1;
    const std::int32_t mmendg = std::max({tindre, tcre, 1});
    std::vector<float> allsol(static_cast<std::size_t>(mmsol));
    std::vector<ftext> sbtdes(static_cast<std::size_t>(mmst), ftext(77));
    std::vector<char> sbtset(static_cast<std::size_t>(std::max(mmst * t.ncol, 1)));
    ivec sbtcom(static_cast<std::size_t>(nvar)), sbtlis(static_cast<std::size_t>(mmlist));
    ivec endkee(static_cast<std::size_t>(mmendg)), work(static_cast<std::size_t>(std::max(t.maxncp, 1)));
    const auto pad = [&](const component_list& l) {
        ivec list = l.list;
        list.resize(static_cast<std::size_t>(mmlist));
        return list;
    };
    const ivec inndl = pad(t.innd), cmndl = pad(t.cmnd), shckl = pad(t.shck);
    const char itbans = k.c.individual ? (k.c.totals ? 'b' : 'i') : 't';
    std::int32_t nsubtoread = 0;
    std::int32_t tsubli = 0;
    expected_columns& e = k.r.columns;
    rdssl4(k.f.unit, "a", k.f.form, k.c.chrespcifchvar, nvar, t.nvar, t.vectle, k.vctp, static_cast<std::int32_t>(work.size()),
           mmlist, t.shck.numcom, t.shck.totlis, shckl, t.innd.numcom, t.innd.totlis, inndl, t.cmnd.numcom,
           t.cmnd.totlis, cmndl, std::string_view(k.r.cina).substr(0, 1), std::string_view(&itbans, 1),
           kinex.numcom, kinex.totlis, kinex.list, kinnd.numcom, kinnd.totlis, kinnd.list, kcmnd.numcom,
           kcmnd.totlis, pad(kcmnd), mmsol, "MMSOL", mmst, "MMST", allsol, sbtdes,
           k.o.nsubtoonfile >= 0 ? k.o.nsubtoonfile : t.nsubto, nsubtoread, t.ncol,
           static_cast<std::int32_t>(sbtset.size()), "MMSBTS", sbtset, sbtcom, sbtlis, tsubli, mmendg, "MMAXAV",
           tiexke, tindke, tcndke, endkee, work, tindre, k.r.tcndre, k.c.getlev, t.lvhead, k.r.tlval, k.vclvc1,
           k.f.errmes);
    e.tiexke = tiexke;
    e.tindke = tindke;
    e.tcndke = tcndke;
    e.nsubtoread = nsubtoread;
    std::int64_t written = 0;
    if (k.c.individual) written += std::int64_t{tiexke} * tindke;
    if (k.c.totals) {
        written += std::int64_t{nsubtoread} * tcndke;
        const char first = k.r.cina.empty() ? ' ' : k.r.cina[0];
        if (first == 'y' || first == 'b') written += tcndke;
        e.sbtset.assign(sbtset.begin(), sbtset.begin() + nsubtoread * t.ncol);
        if (nsubtoread > 0) e.last_subtotal = {ivec(sbtcom.begin(), sbtcom.begin() + t.nvar), tsubli,
                                               ivec(sbtlis.begin(), sbtlis.begin() + tsubli)};
        if (!(k.c.getlev && k.f.form == "ha"))
            for (std::int32_t s = 0; s < nsubtoread; ++s) e.sbtdes.emplace_back(sbtdes[static_cast<std::size_t>(s)].full());
    }
    e.allsol.assign(allsol.begin(), allsol.begin() + written);
}

void read_lbac(columns_call& k)
{
    const expected_tables& t = k.r.tables;
    if (!t.arelev) return;
    const std::int32_t dim = t.ncol + 3 * k.r.tlval;
    std::vector<float> array(static_cast<std::size_t>(std::max(dim, 1)));
    const std::int32_t mmlist = std::max(t.ncol, 1);
    const auto pad = [&](const component_list& l) {
        ivec list = l.list;
        list.resize(static_cast<std::size_t>(mmlist));
        return list;
    };
    const ivec shl = pad(t.shck), enl = pad(t.ornd), cnl = pad(t.cmnd);
    rdlsl4(k.f.unit, k.o.levels_letters, k.f.form, k.c.chrespcifchvar, k.vctp, t.vectle, t.shck.numcom, mmlist, t.shck.totlis,
           shl, t.ornd.numcom, t.ornd.totlis, enl, t.cmnd.numcom, t.cmnd.totlis, cnl,
           static_cast<std::int32_t>(k.r.shocks.size()), static_cast<std::int32_t>(k.r.shocks.size()), k.r.shocks,
           t.nvar, k.vclvc1, t.ncol, k.r.tlval, dim, array, 1, k.f.errmes);
    k.r.lbac.assign(array.begin(), array.begin() + dim);
}

template <class T>
void put(std::ostringstream& out, const char* name, const std::vector<T>& v)
{
    out << name << '=';
    for (std::size_t k = 0; k < v.size(); ++k) out << (k > 0 ? "," : "") << v[k];
    out << '\n';
}

void put_list(std::ostringstream& out, const char* name, const component_list& l)
{
    out << name << ": total=" << l.totlis << '\n';
    put(out, "  numcom", l.numcom);
    put(out, "  list", l.list);
}

}  // namespace

results_read read_results(const std::filesystem::path& path, const column_choice& choice, const model* m,
                          const read_overrides& overrides)
{
    results_read r;
    r.tables = read_description(path);
    opened f = open_file(path);
    read_experiment(f, r, overrides);
    columns_call k{f, r, choice, m, overrides, {}, {}};
    k.vctp.assign(r.tables.vctp.begin(), r.tables.vctp.end());
    k.vctp.resize(static_cast<std::size_t>(std::max(r.tables.nvar, 1)), 'p');
    read_levels_flags(k);
    if (choice.individual || choice.totals) read_columns(k);
    read_lbac(k);
    clseq(f.unit, "keep", f.errmes);
    return r;
}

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
