// Base module of the programs that the model compiler generates and of the
// simulation program: their shared run state, records of array views that can
// point at one-element placeholders, the names of their numbered work files,
// and the set-expression state with its header-array records.
//
// Only usedoublec is read elsewhere in this program (the coefficient sizes
// and work vectors of krkxcom1); nothing here runs in RAVLIN.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "modelgen/alloc_family.h"
#include "platform/ftext.h"

namespace kxbas1 {

// ---- Array views ----------------------------------------------------------

// A non-owning view of a rank-R array: the target's first element and, per
// dimension, lower bound, upper bound and stride. Unset: no target.
template <class T, std::size_t R>
struct view {
    T* target = nullptr;
    std::array<std::int32_t, R> lower{};
    std::array<std::int32_t, R> upper{};
    std::array<std::int32_t, R> stride{};
    static constexpr std::size_t rank = R;
};

// A one-element array of rank R, every dimension 1 to 1.
template <class T, std::size_t R>
struct placeholder {
    T element{};
};

extern placeholder<char, 1> tempca1;
extern placeholder<char, 2> tempca2;
extern placeholder<char, 3> tempca3;
extern placeholder<char, 4> tempca4;
extern placeholder<char, 5> tempca5;
extern placeholder<char, 6> tempca6;
extern placeholder<char, 7> tempca7;
extern placeholder<std::int32_t, 1> tempia1;
extern placeholder<std::int32_t, 2> tempia2;
extern placeholder<std::int32_t, 3> tempia3;
extern placeholder<std::int32_t, 4> tempia4;
extern placeholder<std::int32_t, 5> tempia5;
extern placeholder<std::int32_t, 6> tempia6;
extern placeholder<std::int32_t, 7> tempia7;
extern placeholder<double, 1> tempda1;
extern placeholder<double, 2> tempda2;
extern placeholder<double, 3> tempda3;
extern placeholder<double, 4> tempda4;
extern placeholder<double, 5> tempda5;
extern placeholder<double, 6> tempda6;
extern placeholder<double, 7> tempda7;
extern placeholder<float, 1> tempra1;
extern placeholder<float, 2> tempra2;
extern placeholder<float, 3> tempra3;
extern placeholder<float, 4> tempra4;
extern placeholder<float, 5> tempra5;
extern placeholder<float, 6> tempra6;
extern placeholder<float, 7> tempra7;

struct tpcscpointers {
    view<char, 1> pcvalues1;
};

// Views 1 to 7 have the rank of their number, views 8 to 15 rank 7.
struct tpcsvcipointers {
    view<std::int32_t, 1> pivalues1;
    view<std::int32_t, 2> pivalues2;
    view<std::int32_t, 3> pivalues3;
    view<std::int32_t, 4> pivalues4;
    view<std::int32_t, 5> pivalues5;
    view<std::int32_t, 6> pivalues6;
    view<std::int32_t, 7> pivalues7, pivalues8, pivalues9, pivalues10, pivalues11, pivalues12, pivalues13,
        pivalues14, pivalues15;
};
struct tpcsvcdpointers {
    view<double, 1> pdvalues1;
    view<double, 2> pdvalues2;
    view<double, 3> pdvalues3;
    view<double, 4> pdvalues4;
    view<double, 5> pdvalues5;
    view<double, 6> pdvalues6;
    view<double, 7> pdvalues7, pdvalues8, pdvalues9, pdvalues10, pdvalues11, pdvalues12, pdvalues13,
        pdvalues14, pdvalues15;
};
struct tpcsvcrpointers {
    view<float, 1> prvalues1;
    view<float, 2> prvalues2;
    view<float, 3> prvalues3;
    view<float, 4> prvalues4;
    view<float, 5> prvalues5;
    view<float, 6> prvalues6;
    view<float, 7> prvalues7, prvalues8, prvalues9, prvalues10, prvalues11, prvalues12, prvalues13,
        prvalues14, prvalues15;
};

// Point the views at the placeholders: pcvalues1 at tempca1; views 1 to 7 at
// the placeholder of their rank and type, bounds 1 to 1, stride 1. Views 8 to
// 15 are left as they are.
void kxinitcp(tpcscpointers& cscp, platform::ftext& errmes);
void kxinitipv3(tpcsvcipointers& cvip, platform::ftext& errmes);
void kxinitdpv3(tpcsvcdpointers& cvdp, platform::ftext& errmes);
void kxinitspv3(tpcsvcrpointers& cvrp, platform::ftext& errmes);

// ---- Run state --------------------------------------------------------------

// True: real coefficients are held in 8-byte reals, else in 4-byte reals.
extern bool usedoublec;
extern bool usedoublev, usedoubleu, iskxprog, isquoral;

// File names of the running program (512 characters; NUL until set).
extern platform::ftext axsfil, axtfil, bcvfil, cwkfil, dspfil, dwkfil, ensfil, eqsfil, ewkfil, iwkfil, pnsfil,
    pwkfil, slnfil, swkfil, uwfil;
extern platform::ftext korfilename, korvastifilename, progscratchdir;
extern platform::ftext origcmfname;  // blank at start
extern platform::ftext newcmfnamecommandline;
extern bool newcmfsetcommandline, newcmffilewritten;
// Ten Command-file parameters, indexed 0 to 9.
extern std::array<platform::ftext, 10> cmfparam;
extern std::array<bool, 10> cmfparamset;
extern std::array<std::int32_t, 10> lencmfparam;
extern std::int32_t mindfaceintcommandline, minoalldfaceintcommandline, minoallvfaceintcommandline,
    minvfaceintcommandline;
extern bool mindfacesetcommandline, minoalldfacesetcommandline, minoallvfacesetcommandline, minvfacesetcommandline;
extern float maxresidratwholesim, maxresidrat1wholesim, maxresidrat2wholesim, maxresidrat3wholesim;
extern platform::ftext assertfailfilename;  // blank at start
extern std::int32_t assertfailunit;
extern bool assertfailopen;
extern std::int32_t mxassfailpos, numassfailpos, numheadassertfailwritten, mxaswn, naswn;
extern bool datamaniplowmem, datamanipminmem;
extern char doasch;                             // NUL at start
extern char homotypetocheck, autohomosimtodo;  // blank at start

// The name of a numbered work file: the Command file name up to the "." of
// its suffix, "-", ksint, for kmstsl 1 to 3 "-" and kmstsl, then ".uc5" to
// ".uc8" by kmstsl 1 to 4; cut or padded to filename's length.
void getucxfilename(std::int32_t kmstsl, std::int32_t ksint, platform::ftext& filename, platform::ftext& errmes);

// ---- Set expressions --------------------------------------------------------

using alloc_family::array;
using alloc_family::text_array;

// Working stacks, in three groups that share a capacity each; the tops belong
// to the programs that push and pop.
extern array<std::int32_t> setexpstartstack, setexpsizestack, setexpstposstack, setexpendposstack;
extern std::int32_t dimsetexpstack, topsetexpstack;
extern text_array setexpeltstack, setexplongeltstack;  // 12 and 40 characters
extern std::int32_t dimsetexpeltstack, topsetexpeltstack;
extern array<char> setexpopstack;
extern array<std::int32_t> setexpopposstack;
extern std::int32_t dimsetexpopstack, topsetexpopstack;

// Per set s: ntermssetexp(s) terms in setexparray and numsetsingleton(s)
// singleton names in setsingletonarray, set after set.
extern array<std::int32_t> ntermssetexp, setexparray, numsetsingleton;
extern text_array setsingletonarray;  // 12 characters
extern std::int32_t dimntermssetexp, dimsetexparray, dimnumsetsingleton, dimsetsingletonarray;

// Stacks at capacities 100, 20000 and 100, or 2 each with uselowvalues.
void kxasetexpstack(bool uselowvalues, platform::ftext& errmes);
// Grow one stack group to newsize (more than now), keeping its entries.
void kxrasetexpstack(std::int32_t newsize, platform::ftext& errmes);
void kxrasetexpeltstack(std::int32_t newsize, platform::ftext& errmes);
void kxrasetexpopstack(std::int32_t newsize, platform::ftext& errmes);

// Allocate one per-set array with dimarray entries (the two count arrays 0).
void kxantermssetexp(std::int32_t dimarray, platform::ftext& errmes);
void kxanumsetsingleton(std::int32_t dimarray, platform::ftext& errmes);
void kxasetexparray(std::int32_t dimarray, platform::ftext& errmes);
void kxasetsingletonarray(std::int32_t dimarray, platform::ftext& errmes);
void kxantermnsing(std::int32_t dimarray, platform::ftext& errmes);
// Grow one per-set array to newsize, keeping its entries (new counts 0);
// the singleton arrays also accept their present size.
void kxrantermssetexp(std::int32_t newsize, platform::ftext& errmes);
void kxranumsetsingleton(std::int32_t newsize, platform::ftext& errmes);
void kxrasetexparray(std::int32_t newsize, platform::ftext& errmes);
void kxrasetsingletonarray(std::int32_t newsize, platform::ftext& errmes);
void kxrantermnsing(std::int32_t newsize, platform::ftext& errmes);

// The headers NTSE, SXPA, NSSG and SSGA of sets 1..numst, written to the
// header-array file on outunit or read from the one on readunit (a file
// without NTSE gives counts 0).
void kxwrsetexpinfo(std::int32_t numst, std::int32_t outunit, platform::ftext& errmes);
void kxrdsetexpinfo(std::int32_t numst, std::int32_t readunit, platform::ftext& errmes);

// Set operators: "(" -1, ")" -2, "u" -3, "i" -4, "+" -5, "-" -6, backslash -7.
std::int32_t kxsetopasint(char thisop, platform::ftext& errmes);
char kxsetopaschar(std::int32_t thisopint, platform::ftext& errmes);
// True for -19..-1 (intasopchar its operator; -8..-19 stop), else false and a blank.
bool kxintissetop(std::int32_t thisint, char& intasopchar, platform::ftext& errmes);

// Returns the module to its start (for tests that start afresh); the second
// resets the set-expression state only.
void reset();
void reset_set_expressions();

}  // namespace kxbas1
