/*
 * Fills two tables of function pointers, one for core and one for run control, so that those lower
 * layers can call routines in folders they do not include. install() runs both helpers in turn;
 * each builds a local table and hands it over in a single call. Some routines, such as zqunit and
 * clseq, go into both tables and need an assignment in each.
 */
#include "modelgen/base_install.h"

#include "core/termination_seams.h"
#include "files/zq_binary.h"
#include "files/zq_close.h"
#include "files/zq_constants.h"
#include "files/zq_file_names.h"
#include "files/zq_open.h"
#include "files/opsfl.h"
#include "files/zq_report_lines.h"
#include "files/zq_unit_table.h"
#include "manref/zqmanref.h"
#include "modelgen/krgdum.h"
#include "modelgen/krunits.h"
#include "modelgen/kxdebg.h"
#include "runctl/zq_time.h"
#include "runctl/runctl_services.h"
#include "runctl/zqrcon.h"

namespace base_install {

namespace {

// What core takes from the folders above it.
void install_core_seams()
{
    // An entry added to the table must be assigned before the install call at the end, which
    // passes it on.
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
    // Reads krunits::infun at each call, so a later change of the unit is seen.
    t.information_unit = [] { return krunits::infun; };
    termination_seams::install(t);
}

// What run control takes from the file routines, the manual references and
// the model programs.
void install_runctl_services()
{
    runctl_services::table t;
    t.clseq = ::clseq;
    t.zqrew = ::zqrew;
    t.opflpn = ::opflpn;
    t.opfile = ::opfile;
    t.zqunit = ::zqunit;
    t.zqsuf = ::zqsuf;
    t.zqcfe = ::zqcfe;
    t.zqtmn2 = ::zqtmn2;
    t.zqiefn = ::zqiefn;
    t.reset_file_names = zq_file_names::reset;
    t.zqfnrp = ::zqfnrp;
    t.zqlfrp = ::zqlfrp;
    t.zqbnf1 = ::zqbnf1;
    t.manrefr2l = zqmanref::manrefr2l;
    // Zeroes every element of debg when called, not at installation.
    t.clear_debug_flags = [] { kxdebg::debg.fill(0); };
    runctl_services::install(t);
}

}  // namespace

void install()
{
    install_core_seams();
    install_runctl_services();
}

}  // namespace base_install
