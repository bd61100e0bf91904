// The Solution Information file of a conversion, from the tables read.
#include "ravlin/ravlin_program.h"

#include "ravlin/rvlnsi.h"
#include "ravlin/zqmain1.h"

namespace ravlin_program {

void write_solution_information(program& p)
{
    tables& t = p.t;
    rvlnsi(p.slnuni, p.slnnam.trimmed(), t.slfilereadtype.trimmed(), p.ch.itbans.full(), p.ch.subtrq, t.tiexke,
           t.mmaxnu, t.numdes, t.desc, t.mmnst, t.numst, t.stnam, t.ssz, t.stlb, t.stelst, t.elad, t.mmel, t.stel,
           t.mmtvec, t.nvar, t.var, t.vcnind, t.vclb, t.vectle, t.orex.count, t.dvcstn, t.vcstn, t.mmaxli,
           t.orex.list, t.sh4lev, t.arelev, p.opt.uwhich.trimmed(), t.wrstat, t.vctp, t.vcstat, t.ssinav, t.mmnss,
           t.numss, t.ssltsn, t.ssbgsn, p.tmdate.full(), p.nseplv, t.cumans.full(), t.indivc.full(), t.nsubto,
           t.levfnd, t.mmst, t.sbtdes, zqmain1::errmes);
    stop_on_error();
}

}  // namespace ravlin_program
