#include "modelgen/base_install.h"

#include "core/termination_seams.h"
#include "files/zq_binary.h"
#include "files/zq_close.h"
#include "files/zq_constants.h"
#include "files/zq_file_names.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "modelgen/krgdum.h"
#include "modelgen/krunits.h"
#include "runctl/zq_time.h"
#include "runctl/zqrcon.h"

namespace base_install {

void install()
{
    termination_seams::table t;
    t.zqistp = ::zqistp;
    t.zqsstp = ::zqsstp;
    t.zqsti = ::zqsti;
    t.zqlog = ::zqlog;
    t.zqslog = ::zqslog;
    t.zqapn = ::zqapn;
    t.zqccmp = ::zqccmp;
    t.zqdphs = ::zqdphs;
    t.zqrec = ::zqrec;
    t.zqrpt = ::zqrpt;
    t.zqdfro = ::zqdfro;
    t.zqsif = ::zqsif;
    t.zqsil = ::zqsil;
    t.zqswer = ::zqswer;
    t.zqtdc = ::zqtdc;
    t.zqrelaps = ::zqrelaps;
    t.clfile = ::clfile;
    t.clseq = ::clseq;
    t.zqiefn = ::zqiefn;
    t.zqunit = ::zqunit;
    t.zquni2 = ::zquni2;
    t.opflpn = ::opflpn;
    t.zqtios = ::zqtios;
    t.zqtun = ::zqtun;
    t.zqbnf1 = ::zqbnf1;
    t.zqbnfc = ::zqbnfc;
    t.krcnsi = ::krcnsi;
    t.information_unit = [] { return krunits::infun; };
    termination_seams::install(t);
}

}  // namespace base_install
