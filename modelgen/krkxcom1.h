// Common tables of one model, shared by the model compiler, the programs it
// generates and the simulation program: one group of parallel 1-based arrays
// per kind of object, their capacities (mm...), counts in use (num...), pool
// lengths (dim... or d...) and fill levels (top...), and the routines that
// allocate and grow them. This program fills none of them itself: the set
// names stay empty, and the subset test creates the post-simulation markers
// when it first needs them.
//
// Every scalar starts at 0 (logicals false), every allocatable array
// unallocated. Allocation failures stop the run through the error stop with
// the routine's upper-case name (see alloc_family.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "modelgen/alloc_family.h"
#include "platform/ftext.h"

namespace krkxcom1 {

using alloc_family::array;
using alloc_family::text_array;
// A logical(4) entry: 0 false, non-zero true.
using logical4 = std::int32_t;

// ---- Capacities and variables that belong to no table --------------------

extern std::int32_t mmcstn, mmvstn, mmncsf, maxdimptrkxprog;
extern bool convertiinstosums, haveconvertediinstosums, foundindexinsetduringcheck;
extern array<std::int32_t> origseedvalues;

// ---- Sets and subsets -------------------------------------------------------

extern std::int32_t mmnst, numst, mmnss, numss;

// Set names, 12 characters each; empty unless a generated program fills it.
// Allocated by kralst with the set table.
extern std::vector<platform::ftext> stnam;
// stnam as a member of the set table's group (it knows whether it is allocated).
extern alloc_family::vector_slot<platform::ftext> stnam_slot;
extern array<std::int32_t> stszub, stadd, stszcn, stelfn, stiscn, stiecn, stisin, stiein;
extern array<char> stnamedby, stszst, stelst, sttp, stpostsim;
extern text_array stelhd, stistm, stlb;  // 4, 6 and 80 characters
// Allocated by allst.
extern array<std::int32_t> ssz, stist;
extern array<char> stelstorig;

extern array<std::int32_t> ssltsn, ssbgsn, ssenfn;
extern array<char> sstp;
extern text_array ssenhd;  // 4 characters
// One marker per subset record: 'y' for a post-simulation subset, else 'n';
// allocated by kralss, or created by the subset test when it first needs it.
extern std::vector<char> sspostsim;
// sspostsim as a member of the subset table's group.
extern alloc_family::vector_slot<char> sspostsim_slot;
// Allocated by allss: ssios 1..mmnss, ssmpst 1..mmnss + 1.
extern array<std::int64_t> ssios, ssmpst;
// Four-byte twins of ssios and ssmpst, declared for the generated programs.
extern array<std::int32_t> ssiosi4, ssmpsti4;

void kralst(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes);
void allst(std::string_view action, std::int32_t n1, platform::ftext& errmes);
void kralss(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes);
void allss(std::string_view action, std::int32_t n1, platform::ftext& errmes);
// Whether set setno (1..mmnst) is a post-simulation set ("y"/"n" in stpostsim).
bool stispostsim(std::int32_t setno, platform::ftext& errmes);

// ---- Coefficients and variables ---------------------------------------------

// A coefficient has at most 11 arguments; vcarrpos serves variables of up to 7.
inline constexpr std::int32_t max_arguments = 11;
inline constexpr std::int32_t max_vcarrpos_arguments = 7;

// Holders of one coefficient's value vector (unallocated when made). The
// vectors are not filled when made: all1qrvec fills them when asked, and
// they may hold 2147483647 elements.
template <class T>
using value_vector = array<T, alloc_family::left_unset<T>>;
struct tpcharvec {
    value_vector<char> vector;
};
struct tpintvec {
    value_vector<std::int32_t> vector;
};
struct tpsinglevec {
    value_vector<float> vector;
};
struct tpdoublevec {
    value_vector<double> vector;
};

extern std::int32_t numcs, mmncs, numvc, mmnvc;

// Allocated by krkxalcs.
extern text_array csnam, cslb, csmptp;  // 12, 80 and 2 characters
extern array<std::int32_t> csnind, csstnp, cschlen, csmpdm, csmpcd, csvrp, csdif;
extern array<char> cstp, csiufm, cspostsim, csas, csvpqtype;
extern array<logical4> csow;
// Allocated by kralcs.
extern array<std::int32_t> cslsbn, cslmdn;
extern array<logical4> cssm;
// Allocated by allcs: ucwkst 1..mmncs + 1, csdim and csmult 11 columns.
extern array<std::int32_t> cschwkst, csdim, ucwkst;
extern array<std::int64_t> dwkpos, csmult, cssize;
extern array<char> cssmch, cscalc, csnud, csrangecheckedthisstep;
extern array<tpsinglevec> qrsinglevectargetarr, qrucsinglevectargetarr;
extern array<tpdoublevec> qrdoublevectargetarr, qrucdoublevectargetarr;
extern array<tpintvec> qrintvectargetarr;
extern array<tpcharvec> qrcharvectargetarr;
extern array<logical4> csisallocated, csucisallocated;

// Allocated by krkxalvc: vcnind 1..mmnvc + 1.
extern text_array vcnam, vclb, vclevc;  // 15, 80 and 16 characters
extern array<std::int32_t> vcnind, vcstnp, ncsmvc, vclev;
extern array<char> vctp, vcstat, vcvpqtype, vchasios;
// Allocated by kralvc (vcbseq also by allvc).
extern array<std::int32_t> vclsbn, vcbseq, vcbsor;
extern array<logical4> vcsm;
// Allocated by allvc: vcwkst 1..mmnvc + 1, vcdim and vcmult 11 columns.
extern array<std::int32_t> ncp, vcwkst, colbf, vcdim;
extern array<std::int64_t> vcmult;
extern array<char> vcpgch, smnd;

// Storage that the programs filling the tables allocate themselves.
extern array<std::int32_t> csstn, vcstn, csmvc, cspos, vcoccinfo, vcoccsinfo;
extern std::int32_t ncsstn, dvcstn, nvcstn, dcsmvc, tcsmvc, dcsvrs, dimvcoccinfo, topvcoccinfo, nvcbs, tpcsvr;
extern array<char> csvrst;
extern array<float> csudcputime, vcbscputime;
extern std::array<std::int32_t, 100> nvalleachocc, nvalleachoccqr;
extern std::int64_t maxprecsmem, maxpostcsmem, totprecsmemnow, totpostcsmemnow, maxvcmem, totvcmem, maxucmem,
    totucmem;

void krkxalcs(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void kralcs(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes);
void allcs(std::int32_t n1, platform::ftext& errmes);
void krkxalvc(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void kralvc(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void allvc(std::int32_t n1, platform::ftext& errmes);
// Position (from 1) of the element with argument values argarray(1..n) in
// the value array of coefficient thiscsno (variable thisvcno), first
// argument fastest.
void csarrpos(std::int32_t thiscsno, std::span<const std::int32_t> argarray, std::int64_t& arrposition,
              platform::ftext& errmes);
void vcarrpos(std::int32_t thisvcno, std::span<const std::int32_t> argarray, std::int64_t& arrposition,
              platform::ftext& errmes);
// Lays out the values of the variables of status "b", "c" or "B" one after
// another in one work vector: vcwkst(v) is each one's start, 0 for the others.
void setupvcwkst(platform::ftext& errmes);

// ---- Simulation work arrays -------------------------------------------------

extern array<char> qrstrwork;
extern std::int32_t dimqrstrwork, topqrstrwork, mmqrstr, mxqrstr;
extern array<std::int32_t> qrstrstartpos, qrstrlen;
extern array<char> qrchconst;
extern std::int32_t dimqrchconst, topqrchconst, numqrchconst, dimlenqrchconst;
extern array<std::int32_t> lenqrchconst;
extern array<std::int64_t> eladi8;

// Releases ("d"), creates (doalloc) or fills (doinit, with incfrl when
// incflg) the value vector of coefficient thiscsno, and lays out its csdim
// and csmult when it creates one.
void all1qrvec(std::string_view action, bool doalloc, bool doinit, std::int32_t thiscsno, platform::ftext& errmes);
// A work string of newsize characters that begins with the first topqrstrwork.
void incsizeqrstrwork(std::int32_t newsize, platform::ftext& errmes);
// eladi8 made anew: stadd(1..numst) widened, 0 above.
void setupeladi8(platform::ftext& errmes);
void dealleladi8(platform::ftext& errmes);

// ---- Equations, updates and submatrices -------------------------------------

extern std::int32_t mmneq, numeq, mmestn, deqstn, neqstn, dimeqoccinfo, topeqoccinfo;
extern text_array eqnam, eqlb, eqorig;  // 20, 80 and 6 characters
extern array<std::int32_t> eqnind, eqstnp, eqnsubmat, neq, rowbf, eqign;
extern array<std::int32_t> eqendename_lno, eqendename_cno, eqendformula_lno, eqendformula_cno, eqhomotopycsno;
extern array<char> eqstat, eqpgch;
extern array<logical4> eqsm;
extern array<std::int32_t> eqstn, eqoccinfo;

extern text_array ceqnam;  // 20 characters
extern array<std::int32_t> ceqiinfo;
extern array<float> ceqrinfo;
extern std::int32_t numceq;

extern std::int32_t mmnud, numud, mmncvu, dimudcvi;
extern array<char> udtp, udastp;
extern array<std::int32_t> udlscn, udncvi, udcvip, udcvi;
extern text_array udlscs;  // 12 characters

struct tpsubmatinfo {
    std::int32_t vcno = 0;
    std::int32_t eqno = 0;
};
struct tpsmcpuinfo {
    std::int32_t vcno = 0;
    std::int32_t eqno = 0;
    float cputime = 0;
};

extern array<tpsubmatinfo> sminfo;
extern std::int32_t numsm;
extern array<std::int32_t> smexplength;
extern array<logical4> smhasbeendone, smuseskxcsm2w;
extern std::array<tpsubmatinfo, 500> smthreadgroups;
extern std::array<std::int32_t, 50> sizesmthreadgroups;
extern std::int32_t numsmthreadgroups, totnumsminthreadgroups;
extern std::array<tpsmcpuinfo, 10> smtopcpuinfo;
extern float minsmtopcputime;
extern std::int32_t minsmtopcpupos;

void alleq(std::int32_t n1, platform::ftext& errmes);
void kraleq(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void alleqs(std::int32_t n1, platform::ftext& errmes);
void kraest(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes);
void allud(std::int32_t n1, platform::ftext& errmes);
void kralud(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void alludcvi(std::int32_t n1, platform::ftext& errmes);
void kracvu(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes);
// The first submatrix (1..numsm) of equation eqno and variable vcno.
void findsmno(std::int32_t eqno, std::int32_t vcno, std::int32_t& smno, platform::ftext& errmes);

// ---- Formulas and mappings --------------------------------------------------

extern std::int32_t mmnfm, numfm, dimfmlhsmapinfo, topfmlhsmapinfo;
extern text_array fmlscs, fmlb, fminitwrudvheader, fminitwrudvlongname;  // 12, 80, 4, 70
extern array<std::int32_t> fmlscn, fmncsi, fmcsip, fminitwrudvfileno, fmsizelhsmapinfo;
extern array<std::int32_t> fmloopcontrolloopindex, fmloopcontrolloopigno;
extern array<char> fminit, fmastp, fmtp, fmhasras, fminitwrudv, fmhasrandom, fmloopcontrolchecktype;
extern array<logical4> fmsm;
extern array<float> fmcputime;
extern array<std::int32_t> fmcsi, fmlhsmapinfo;

extern std::int32_t mmnmf, nummf, nummfendcheck;
extern bool mfalldonefstpas;
extern array<std::int32_t> mfdomain, mfcodomain, mfskippos;
extern array<char> mfneededforkxorqr, mfneededhere, mfpostsim, mfvalueschecked;
extern std::int32_t dimmfvaluesarray, topmfvaluesarray;
extern array<std::int32_t> mfvaluesarray;

void kralfm(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes);
void allfm(std::int32_t n1, platform::ftext& errmes);
void kralmf(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes);
void kxallmf(std::string_view action, std::int32_t n1, platform::ftext& errmes);
void kxallmfval(std::string_view action, std::int32_t n1, platform::ftext& errmes);
// The first mapping (1..nummf) from domainsetno to codomainsetno needed for
// the program kind `neededfor`.
void findmfnumber(std::int32_t domainsetno, std::int32_t codomainsetno, std::string_view neededfor, bool& found,
                  std::int32_t& mfno, platform::ftext& errmes);

// ---- Loop-index groups ------------------------------------------------------

extern std::int32_t mmnig, numig, numigendcheck, dcsrig, tcsrig;
extern text_array igtp;  // 2 characters
extern array<std::int32_t> iglno, igcno, igkrn, ncsrig, igsc, igec, igendlno, igendcno, igslineqn, igelineqn;
extern array<char> igpostsim, doig, igsyer, igsmer, igiskw;
extern array<logical4> igdone;
extern array<std::int32_t> csrig;

struct tploopig {
    std::int32_t igno = 0;
    char beginendtype = '\0';
    std::int32_t indexnumber = 0;
    std::int32_t setnumber = 0;
    std::int32_t matchingigno = 0;
    std::int32_t loopvalue = 0;
    platform::ftext loopname{32};
    std::int32_t looplevel = 0;
    std::int32_t switch_axsun = 0;
    logical4 echostatus = 0;
};

extern std::array<tploopig, 600> loopigarray;
extern std::int32_t numloopig;
extern std::array<tploopig, 500> loopigstack;
extern std::int32_t toploopigstack;

void allig(std::int32_t n1, platform::ftext& errmes);
void kralig(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes);
void allrig(std::int32_t n1, platform::ftext& errmes);
void kracrg(std::string_view action, std::int32_t desval, std::int32_t minval, platform::ftext& errmes);
// The group at which the outermost loop enclosing group igno begins, or igno.
std::int32_t enclosing_loop_start_igno(std::int32_t igno);
// Whether thisindexname (first 12 characters, case ignored) is the index of an
// open loop: its index number in innam, its set and its stack position.
void indexisloopindex2(std::string_view thisindexname, std::int32_t mmnin, std::span<const platform::ftext> innam,
                       bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber,
                       std::int32_t& loopnumber, platform::ftext& errmes);
void indexisloopindex(std::string_view thisindexname, std::int32_t mmnin, std::span<const platform::ftext> innam,
                      bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber, platform::ftext& errmes);

// ---- Reads, writes, displays, files and transfers ---------------------------

// Number of argument positions of the two-dimensional arrays (9 for afn, afs).
inline constexpr std::int32_t argument_positions = 11;
inline constexpr std::int32_t file_name_positions = 9;

extern std::int32_t numrd, mmnrd, numwr, mmnwr, numds, mmnds, numfl, mmnfl, numtr, mmntr;

extern array<std::int32_t> rdcsn, rdfln, rdarg, rdseteltisin, rddrls;
extern array<char> rdinit, rdud, rdtp, rdifheaderexists, rdastp, rdtxor;
extern text_array rdhd, rdlnm;  // 4 and 70 characters
extern array<logical4> rdsm;

extern text_array wrlb, wrhd, wrln;  // 80, 4 and 70 characters
extern array<std::int32_t> wrcsn, wrfln, wrarg, wrseteltisin, numcvwritetable;
extern array<char> wrvltp, wrtp, wrmaptp, wrtabletype, wrastp;
extern array<logical4> wrvar, wrsm;
extern std::array<std::int32_t, 10000> cvwritetable;
extern std::int32_t totcvwritetable;

extern text_array dslb;  // 80 characters
extern array<std::int32_t> dscsn, dsarg, dsseteltisin;
extern array<char> dsastp;
extern array<logical4> dssm;

extern text_array fllnam, flanam, fltyp, fltoo, fllb, afn, fludh1;  // 20, 40, 3, 3, 80, 512 (x 9), 4
extern array<char> flstat, flfm, flspsp, fludst, afs, fltempcopy;
extern array<logical4> flsm;
extern array<std::int32_t> flrls, flntru;

extern text_array trhd;  // 4 characters
extern array<std::int32_t> trfln1, trfln2;
extern array<char> trifheaderexists;

void kraltr(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void alltr(std::int32_t n1, platform::ftext& errmes);
void kralds(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void kxalds(std::int32_t n1, platform::ftext& errmes);
void krkxalwr(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void kxalwr(std::int32_t n1, platform::ftext& errmes);
void kralwr(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void krkxalrd(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void kxalrd(std::int32_t n1, platform::ftext& errmes);
void kralrd(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void kralfl(std::string_view action, std::int32_t desval, platform::ftext& errmes);
void allfl(std::int32_t n1, platform::ftext& errmes);

}  // namespace krkxcom1

// The fill of new coefficient vectors: when incflg, all1qrvec sets every
// element that it initialises to incfrl.
namespace kxincf {
extern bool incflg;
extern float incfrl;
}  // namespace kxincf

namespace krkxcom1 {

// Returns every table to its start: all unallocated, every scalar 0 (for
// tests that start afresh).
void reset();

}  // namespace krkxcom1
