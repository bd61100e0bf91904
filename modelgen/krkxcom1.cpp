/*
 * Defines the shared state of the model tables: allocatable arrays, the integers kept beside them,
 * some tables of fixed size, and two values in kxincf. Arrays start unallocated and numbers start
 * at zero; nothing here allocates an array. Since every array is a slot, the group operations of
 * alloc_family can allocate it together with others. reset() takes the whole state back to its
 * starting point, so that another run in the same process finds nothing left over.
 */
#include "modelgen/krkxcom1.h"

namespace kxincf {

// These two lie outside krkxcom1, yet its reset() sets them back to the same values as here.
bool incflg = false;
float incfrl = 0;

}  // namespace kxincf

namespace krkxcom1 {

// stnam and sspostsim are plain vectors, so they are indexed from 0, while the arrays below are
// indexed from 1 through operator(). Entry 1 of the table is stnam[0], and entry n is stnam[n -
// 1].
std::vector<platform::ftext> stnam;
std::vector<char> sspostsim;
// The slot holds a reference to stnam and no entries of its own, so it is defined after the vector
// and destroyed before it. Each new entry is a copy of the value given here. If other code has put
// entries into stnam directly, the slot counts as allocated, and allocate refuses until a release
// has emptied the vector.
alloc_family::vector_slot<platform::ftext> stnam_slot(stnam, platform::ftext(12));
alloc_family::vector_slot<char> sspostsim_slot(sspostsim, ' ');

std::int32_t mmcstn = 0;
std::int32_t mmvstn = 0;
std::int32_t mmncsf = 0;
std::int32_t maxdimptrkxprog = 0;
bool convertiinstosums = false;
bool haveconvertediinstosums = false;
bool foundindexinsetduringcheck = false;
array<std::int32_t> origseedvalues;
// Integers like mmnst and numst are not tied to the arrays by any code here. Releasing an array
// takes its size() to 0 but leaves these as they were, which is why reset() has to clear them
// separately.
std::int32_t mmnst = 0;
std::int32_t numst = 0;
std::int32_t mmnss = 0;
std::int32_t numss = 0;
array<std::int32_t> stszub;
array<std::int32_t> stadd;
array<std::int32_t> stszcn;
array<std::int32_t> stelfn;
array<std::int32_t> stiscn;
array<std::int32_t> stiecn;
array<std::int32_t> stisin;
array<std::int32_t> stiein;
array<char> stnamedby;
array<char> stszst;
array<char> stelst;
array<char> sttp;
array<char> stpostsim;
// The constructor argument is the width of each text, fixed for the life of the array. set pads a
// shorter text with blanks and cuts a longer one, without reporting the loss: six characters
// written to stelhd keep the first four.
text_array stelhd(4);
text_array stistm(6);
text_array stlb(80);
array<std::int32_t> ssz;
array<std::int32_t> stist;
array<char> stelstorig;
array<std::int32_t> ssltsn;
array<std::int32_t> ssbgsn;
array<std::int32_t> ssenfn;
array<char> sstp;
text_array ssenhd(4);
array<std::int64_t> ssios;
array<std::int64_t> ssmpst;
// These two hold 32-bit values, while ssios and ssmpst are 64-bit. A value above 2147483647 fits
// the wider pair only, so check the range before copying from one to the other.
array<std::int32_t> ssiosi4;
array<std::int32_t> ssmpsti4;
std::int32_t numcs = 0;
std::int32_t mmncs = 0;
std::int32_t numvc = 0;
std::int32_t mmnvc = 0;
text_array csnam(12);
text_array cslb(80);
text_array csmptp(2);
array<std::int32_t> csnind;
array<std::int32_t> csstnp;
array<std::int32_t> cschlen;
array<std::int32_t> csmpdm;
array<std::int32_t> csmpcd;
array<std::int32_t> csvrp;
array<std::int32_t> csdif;
array<char> cstp;
array<char> csiufm;
array<char> cspostsim;
array<char> csas;
array<char> csvpqtype;
array<logical4> csow;
array<std::int32_t> cslsbn;
array<std::int32_t> cslmdn;
array<logical4> cssm;
array<std::int32_t> cschwkst;
// The argument is the second extent, so every entry has argument_positions elements. The entry
// index runs fastest: with 5 entries, csdim(2, 3) lies at offset 1 + 2 * 5 = 11. Loops over a
// whole table therefore walk memory in order when the entry index is the inner one.
array<std::int32_t> csdim(argument_positions);
array<std::int32_t> ucwkst;
array<std::int64_t> dwkpos;
array<std::int64_t> csmult(argument_positions);
array<std::int64_t> cssize;
array<char> cssmch;
array<char> cscalc;
array<char> csnud;
array<char> csrangecheckedthisstep;
// Releasing one of these destroys its elements. Anything an element refers to is given back only
// as far as the element type's own destructor does so.
array<tpsinglevec> qrsinglevectargetarr;
array<tpsinglevec> qrucsinglevectargetarr;
array<tpdoublevec> qrdoublevectargetarr;
array<tpdoublevec> qrucdoublevectargetarr;
array<tpintvec> qrintvectargetarr;
array<tpcharvec> qrcharvectargetarr;
array<logical4> csisallocated;
array<logical4> csucisallocated;
// Widths differ between the name tables: a 14-character name fits here with one blank after it,
// but would be cut to 12 characters in csnam.
text_array vcnam(15);
text_array vclb(80);
text_array vclevc(16);
array<std::int32_t> vcnind;
array<std::int32_t> vcstnp;
array<std::int32_t> ncsmvc;
array<std::int32_t> vclev;
array<char> vctp;
array<char> vcstat;
array<char> vcvpqtype;
array<char> vchasios;
array<std::int32_t> vclsbn;
array<std::int32_t> vcbseq;
array<std::int32_t> vcbsor;
array<logical4> vcsm;
array<std::int32_t> ncp;
array<std::int32_t> vcwkst;
array<std::int32_t> colbf;
array<std::int32_t> vcdim(argument_positions);
array<std::int64_t> vcmult(argument_positions);
array<char> vcpgch;
array<char> smnd;
array<std::int32_t> csstn;
array<std::int32_t> vcstn;
array<std::int32_t> csmvc;
array<std::int32_t> cspos;
array<std::int32_t> vcoccinfo;
array<std::int32_t> vcoccsinfo;
std::int32_t ncsstn = 0;
std::int32_t dvcstn = 0;
std::int32_t nvcstn = 0;
std::int32_t dcsmvc = 0;
std::int32_t tcsmvc = 0;
std::int32_t dcsvrs = 0;
std::int32_t dimvcoccinfo = 0;
std::int32_t topvcoccinfo = 0;
std::int32_t nvcbs = 0;
std::int32_t tpcsvr = 0;
array<char> csvrst;
array<float> csudcputime;
array<float> vcbscputime;
// Tables of type std::array have a fixed size and are indexed from 0, so the valid indexes here
// are 0 to 99. They are no slots and cannot be released; reset() overwrites them instead.
std::array<std::int32_t, 100> nvalleachocc{};
std::array<std::int32_t, 100> nvalleachoccqr{};
// The eight totals from here on are 64-bit, so sums beyond 2147483647 do not overflow.
std::int64_t maxprecsmem = 0;
std::int64_t maxpostcsmem = 0;
std::int64_t totprecsmemnow = 0;
std::int64_t totpostcsmemnow = 0;
std::int64_t maxvcmem = 0;
std::int64_t totvcmem = 0;
std::int64_t maxucmem = 0;
std::int64_t totucmem = 0;
array<char> qrstrwork;
std::int32_t dimqrstrwork = 0;
std::int32_t topqrstrwork = 0;
std::int32_t mmqrstr = 0;
std::int32_t mxqrstr = 0;
array<std::int32_t> qrstrstartpos;
array<std::int32_t> qrstrlen;
array<char> qrchconst;
std::int32_t dimqrchconst = 0;
std::int32_t topqrchconst = 0;
std::int32_t numqrchconst = 0;
std::int32_t dimlenqrchconst = 0;
array<std::int32_t> lenqrchconst;
array<std::int64_t> eladi8;
std::int32_t mmneq = 0;
std::int32_t numeq = 0;
std::int32_t mmestn = 0;
std::int32_t deqstn = 0;
std::int32_t neqstn = 0;
std::int32_t dimeqoccinfo = 0;
std::int32_t topeqoccinfo = 0;
text_array eqnam(20);
text_array eqlb(80);
text_array eqorig(6);
array<std::int32_t> eqnind;
array<std::int32_t> eqstnp;
array<std::int32_t> eqnsubmat;
array<std::int32_t> neq;
array<std::int32_t> rowbf;
array<std::int32_t> eqign;
array<std::int32_t> eqendename_lno;
array<std::int32_t> eqendename_cno;
array<std::int32_t> eqendformula_lno;
array<std::int32_t> eqendformula_cno;
array<std::int32_t> eqhomotopycsno;
array<char> eqstat;
array<char> eqpgch;
array<logical4> eqsm;
array<std::int32_t> eqstn;
array<std::int32_t> eqoccinfo;
text_array ceqnam(20);
array<std::int32_t> ceqiinfo;
array<float> ceqrinfo;
std::int32_t numceq = 0;
std::int32_t mmnud = 0;
std::int32_t numud = 0;
std::int32_t mmncvu = 0;
std::int32_t dimudcvi = 0;
array<char> udtp;
array<char> udastp;
array<std::int32_t> udlscn;
array<std::int32_t> udncvi;
array<std::int32_t> udcvip;
array<std::int32_t> udcvi;
text_array udlscs(12);
array<tpsubmatinfo> sminfo;
std::int32_t numsm = 0;
array<std::int32_t> smexplength;
array<logical4> smhasbeendone;
array<logical4> smuseskxcsm2w;
// Room for 500 elements, fixed at compile time. Neither this table nor sizesmthreadgroups with its
// 50 can grow, so code that adds to them must compare its count with the size first.
std::array<tpsubmatinfo, 500> smthreadgroups{};
std::array<std::int32_t, 50> sizesmthreadgroups{};
std::int32_t numsmthreadgroups = 0;
std::int32_t totnumsminthreadgroups = 0;
std::array<tpsmcpuinfo, 10> smtopcpuinfo{};
float minsmtopcputime = 0;
std::int32_t minsmtopcpupos = 0;
std::int32_t mmnfm = 0;
std::int32_t numfm = 0;
std::int32_t dimfmlhsmapinfo = 0;
std::int32_t topfmlhsmapinfo = 0;
text_array fmlscs(12);
text_array fmlb(80);
text_array fminitwrudvheader(4);
text_array fminitwrudvlongname(70);
array<std::int32_t> fmlscn;
array<std::int32_t> fmncsi;
array<std::int32_t> fmcsip;
array<std::int32_t> fminitwrudvfileno;
array<std::int32_t> fmsizelhsmapinfo;
array<std::int32_t> fmloopcontrolloopindex;
array<std::int32_t> fmloopcontrolloopigno;
array<char> fminit;
array<char> fmastp;
array<char> fmtp;
array<char> fmhasras;
array<char> fminitwrudv;
array<char> fmhasrandom;
array<char> fmloopcontrolchecktype;
array<logical4> fmsm;
array<float> fmcputime;
array<std::int32_t> fmcsi;
array<std::int32_t> fmlhsmapinfo;
std::int32_t mmnmf = 0;
std::int32_t nummf = 0;
std::int32_t nummfendcheck = 0;
bool mfalldonefstpas = false;
array<std::int32_t> mfdomain;
array<std::int32_t> mfcodomain;
array<std::int32_t> mfskippos;
array<char> mfneededforkxorqr;
array<char> mfneededhere;
array<char> mfpostsim;
array<char> mfvalueschecked;
std::int32_t dimmfvaluesarray = 0;
std::int32_t topmfvaluesarray = 0;
array<std::int32_t> mfvaluesarray;
std::int32_t mmnig = 0;
std::int32_t numig = 0;
std::int32_t numigendcheck = 0;
std::int32_t dcsrig = 0;
std::int32_t tcsrig = 0;
text_array igtp(2);
array<std::int32_t> iglno;
array<std::int32_t> igcno;
array<std::int32_t> igkrn;
array<std::int32_t> ncsrig;
array<std::int32_t> igsc;
array<std::int32_t> igec;
array<std::int32_t> igendlno;
array<std::int32_t> igendcno;
array<std::int32_t> igslineqn;
array<std::int32_t> igelineqn;
array<char> igpostsim;
array<char> doig;
array<char> igsyer;
array<char> igsmer;
array<char> igiskw;
array<logical4> igdone;
array<std::int32_t> csrig;
// loopigarray has 600 elements and loopigstack 500, so a limit tested for one does not serve for
// the other.
std::array<tploopig, 600> loopigarray{};
std::int32_t numloopig = 0;
std::array<tploopig, 500> loopigstack{};
std::int32_t toploopigstack = 0;
std::int32_t numrd = 0;
std::int32_t mmnrd = 0;
std::int32_t numwr = 0;
std::int32_t mmnwr = 0;
std::int32_t numds = 0;
std::int32_t mmnds = 0;
std::int32_t numfl = 0;
std::int32_t mmnfl = 0;
std::int32_t numtr = 0;
std::int32_t mmntr = 0;
array<std::int32_t> rdcsn;
array<std::int32_t> rdfln;
array<std::int32_t> rdarg(argument_positions);
array<std::int32_t> rdseteltisin(argument_positions);
array<std::int32_t> rddrls;
array<char> rdinit;
array<char> rdud;
array<char> rdtp;
array<char> rdifheaderexists;
array<char> rdastp;
array<char> rdtxor;
text_array rdhd(4);
text_array rdlnm(70);
array<logical4> rdsm;
text_array wrlb(80);
text_array wrhd(4);
text_array wrln(70);
array<std::int32_t> wrcsn;
array<std::int32_t> wrfln;
array<std::int32_t> wrarg(argument_positions);
array<std::int32_t> wrseteltisin(argument_positions);
array<std::int32_t> numcvwritetable;
array<char> wrvltp;
array<char> wrtp;
array<char> wrmaptp;
array<char> wrtabletype;
array<char> wrastp;
array<logical4> wrvar;
array<logical4> wrsm;
std::array<std::int32_t, 10000> cvwritetable{};
std::int32_t totcvwritetable = 0;
text_array dslb(80);
array<std::int32_t> dscsn;
array<std::int32_t> dsarg(argument_positions);
array<std::int32_t> dsseteltisin(argument_positions);
array<char> dsastp;
array<logical4> dssm;
text_array fllnam(20);
text_array flanam(40);
text_array fltyp(3);
text_array fltoo(3);
text_array fllb(80);
// Each entry has file_name_positions texts of 512 characters, reached as afn(i, j). afs uses the
// same second extent, so one pair i, j is valid in both when they are allocated for the same
// number of entries.
text_array afn(512, file_name_positions);
text_array fludh1(4);
array<char> flstat;
array<char> flfm;
array<char> flspsp;
array<char> fludst;
array<char> afs(file_name_positions);
array<char> fltempcopy;
array<logical4> flsm;
array<std::int32_t> flrls;
array<std::int32_t> flntru;
text_array trhd(4);
array<std::int32_t> trfln1;
array<std::int32_t> trfln2;
array<char> trifheaderexists;

namespace {

// Every allocatable array of the module but stnam and sspostsim.
alloc_family::slot* const all_arrays[] = {
    &origseedvalues, &stszub, &stadd, &stszcn, &stelfn, &stiscn, &stiecn, &stisin, &stiein, &stnamedby,
    &stszst, &stelst, &sttp, &stpostsim, &stelhd, &stistm, &stlb, &ssz, &stist, &stelstorig, &ssltsn, &ssbgsn,
    &ssenfn, &sstp, &ssenhd, &ssios, &ssmpst, &ssiosi4, &ssmpsti4, &csnam, &cslb, &csmptp, &csnind, &csstnp,
    &cschlen, &csmpdm, &csmpcd, &csvrp, &csdif, &cstp, &csiufm, &cspostsim, &csas, &csvpqtype, &csow, &cslsbn,
    &cslmdn, &cssm, &cschwkst, &csdim, &ucwkst, &dwkpos, &csmult, &cssize, &cssmch, &cscalc, &csnud,
    &csrangecheckedthisstep, &qrsinglevectargetarr, &qrucsinglevectargetarr, &qrdoublevectargetarr,
    &qrucdoublevectargetarr, &qrintvectargetarr, &qrcharvectargetarr, &csisallocated, &csucisallocated,
    &vcnam, &vclb, &vclevc, &vcnind, &vcstnp, &ncsmvc, &vclev, &vctp, &vcstat, &vcvpqtype, &vchasios, &vclsbn,
    &vcbseq, &vcbsor, &vcsm, &ncp, &vcwkst, &colbf, &vcdim, &vcmult, &vcpgch, &smnd, &csstn, &vcstn, &csmvc,
    &cspos, &vcoccinfo, &vcoccsinfo, &csvrst, &csudcputime, &vcbscputime, &qrstrwork, &qrstrstartpos,
    &qrstrlen, &qrchconst, &lenqrchconst, &eladi8, &eqnam, &eqlb, &eqorig, &eqnind, &eqstnp, &eqnsubmat, &neq,
    &rowbf, &eqign, &eqendename_lno, &eqendename_cno, &eqendformula_lno, &eqendformula_cno, &eqhomotopycsno,
    &eqstat, &eqpgch, &eqsm, &eqstn, &eqoccinfo, &ceqnam, &ceqiinfo, &ceqrinfo, &udtp, &udastp, &udlscn,
    &udncvi, &udcvip, &udcvi, &udlscs, &sminfo, &smexplength, &smhasbeendone, &smuseskxcsm2w, &fmlscs, &fmlb,
    &fminitwrudvheader, &fminitwrudvlongname, &fmlscn, &fmncsi, &fmcsip, &fminitwrudvfileno,
    &fmsizelhsmapinfo, &fmloopcontrolloopindex, &fmloopcontrolloopigno, &fminit, &fmastp, &fmtp, &fmhasras,
    &fminitwrudv, &fmhasrandom, &fmloopcontrolchecktype, &fmsm, &fmcputime, &fmcsi, &fmlhsmapinfo, &mfdomain,
    &mfcodomain, &mfskippos, &mfneededforkxorqr, &mfneededhere, &mfpostsim, &mfvalueschecked, &mfvaluesarray,
    &igtp, &iglno, &igcno, &igkrn, &ncsrig, &igsc, &igec, &igendlno, &igendcno, &igslineqn, &igelineqn,
    &igpostsim, &doig, &igsyer, &igsmer, &igiskw, &igdone, &csrig, &rdcsn, &rdfln, &rdarg, &rdseteltisin,
    &rddrls, &rdinit, &rdud, &rdtp, &rdifheaderexists, &rdastp, &rdtxor, &rdhd, &rdlnm, &rdsm, &wrlb, &wrhd,
    &wrln, &wrcsn, &wrfln, &wrarg, &wrseteltisin, &numcvwritetable, &wrvltp, &wrtp, &wrmaptp, &wrtabletype,
    &wrastp, &wrvar, &wrsm, &dslb, &dscsn, &dsarg, &dsseteltisin, &dsastp, &dssm, &fllnam, &flanam, &fltyp,
    &fltoo, &fllb, &afn, &fludh1, &flstat, &flfm, &flspsp, &fludst, &afs, &fltempcopy, &flsm, &flrls, &flntru,
    &trhd, &trfln1, &trfln2, &trifheaderexists,
};

}  // namespace

// Any reference, span or string_view into the arrays is invalid after this call. A new array must
// also be entered in all_arrays, and a new counter cleared below. An array left out would stay
// allocated, and its next allocate would return false, which allocate_group turns into a stop.
void reset()
{
    // release returns false for an array that is not allocated, and the result is ignored on
    // purpose of the loop: the call works on a partly filled state and may be repeated.
    // release_group would stop the run at the first such array.
    for (alloc_family::slot* a : all_arrays) a->release();
    // These two are not in all_arrays and need their own calls. A vector filled directly, without
    // its slot, is emptied as well.
    stnam_slot.release();
    sspostsim_slot.release();
    // Assigning empty braces gives 0 for the numbers and false for the flags, the same values as
    // in the definitions above.
    mmcstn = {}; mmvstn = {}; mmncsf = {}; maxdimptrkxprog = {}; convertiinstosums = {};
    haveconvertediinstosums = {}; foundindexinsetduringcheck = {}; mmnst = {}; numst = {}; mmnss = {};
    numss = {}; numcs = {}; mmncs = {}; numvc = {}; mmnvc = {}; ncsstn = {}; dvcstn = {}; nvcstn = {};
    dcsmvc = {}; tcsmvc = {}; dcsvrs = {}; dimvcoccinfo = {}; topvcoccinfo = {}; nvcbs = {}; tpcsvr = {};
    maxprecsmem = {}; maxpostcsmem = {}; totprecsmemnow = {}; totpostcsmemnow = {}; maxvcmem = {};
    totvcmem = {}; maxucmem = {}; totucmem = {}; dimqrstrwork = {}; topqrstrwork = {}; mmqrstr = {};
    mxqrstr = {}; dimqrchconst = {}; topqrchconst = {}; numqrchconst = {}; dimlenqrchconst = {}; mmneq = {};
    numeq = {}; mmestn = {}; deqstn = {}; neqstn = {}; dimeqoccinfo = {}; topeqoccinfo = {}; numceq = {};
    mmnud = {}; numud = {}; mmncvu = {}; dimudcvi = {}; numsm = {}; numsmthreadgroups = {};
    totnumsminthreadgroups = {}; minsmtopcputime = {}; minsmtopcpupos = {}; mmnfm = {}; numfm = {};
    dimfmlhsmapinfo = {}; topfmlhsmapinfo = {}; mmnmf = {}; nummf = {}; nummfendcheck = {};
    mfalldonefstpas = {}; dimmfvaluesarray = {}; topmfvaluesarray = {}; mmnig = {}; numig = {};
    numigendcheck = {}; dcsrig = {}; tcsrig = {}; numloopig = {}; toploopigstack = {}; numrd = {}; mmnrd = {};
    numwr = {}; mmnwr = {}; numds = {}; mmnds = {}; numfl = {}; mmnfl = {}; numtr = {}; mmntr = {};
    totcvwritetable = {};
    // For the fixed tables the braces reset every element, not just those in use, so no old entry
    // remains behind a count of 0.
    nvalleachocc = {};
    nvalleachoccqr = {};
    smthreadgroups = {};
    sizesmthreadgroups = {};
    smtopcpuinfo = {};
    loopigarray = {};
    loopigstack = {};
    cvwritetable = {};
    kxincf::incflg = false;
    kxincf::incfrl = 0;
}

}  // namespace krkxcom1
