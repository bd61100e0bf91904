// The Solution Information file of a conversion, from the tables read.
#include "ravlin/ravlin_program.h"

#include "ravlin/rvlnsi.h"
#include "ravlin/zqmain1.h"

namespace ravlin_program {

// Gathers the model's set, variable, closure and subset tables, with the settings of the run, into
// records and hands them to rvlnsi in a single call. Nothing is computed here: the position inside
// each braced list alone ties a table to its field.
void write_solution_information(const program& p, sl4_model::model& t, const choice& c)
{
    const sli_run run{c.itbans.full(), c.subtrq, t.tiexke, t.numdes, t.desc, t.sh4lev, t.arelev,
                      p.opt.uwhich.trimmed(), p.tmdate.full(), p.nseplv, t.cumans.full(), t.indivc.full(),
                      t.nsubto, t.levfnd, t.sbtdes};
    const sli_records::sets sets{{t.stnam, t.mmnst, "MMNST"}, t.numst, t.ssz, t.stlb, t.stelst, t.elad, t.stelst,
                                 {t.stel, t.mmel, "MMEL"}, 0};
    const sli_records::variables vars{{t.var, t.mmtvec, "MMTVEC"}, t.nvar, t.vcnind, t.vclb, t.vectle,
                                      {t.vcstn, t.dvcstn, "DVCSTN"}};
    const sli_records::closure closure{t.orex.count, {t.orex.list, t.mmaxli, "MMAXLI"}, t.wrstat, t.vcstat, t.vctp};
    const sli_records::subsets subsets{t.ssinav, t.mmnss, t.numss, t.ssltsn, t.ssbgsn};
    rvlnsi(p.sl4, p.slnnam.trimmed(), run, sets, vars, closure, subsets, zqmain1::errmes);
    // rvlnsi reports failure only through the shared message, so it is checked before returning.
    stop_on_error();
}

}  // namespace ravlin_program
