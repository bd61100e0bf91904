/*
 * Holds the run-wide switches, file names and counters as plain namespace variables, points array
 * views at shared one-element targets, and builds names of numbered work files. Other code reads
 * and writes the variables directly, so a change is seen everywhere at once. reset gives each of
 * them the value of its definition again and then resets the set-expression state. The functions
 * that set up views store only an address and bounds and allocate nothing. The work-file names
 * start from the Command file name in zqbas1_variables, which must be filled in before they are
 * asked for.
 */
#include "modelgen/kxbas1.h"

#include <string>

#include "core/termination.h"
#include "core/zq_conversion.h"
#include "runctl/zqcmdline.h"

namespace kxbas1 {

// There is one object for each type and rank, and its element starts at zero. All views pointed at
// it share that element, so a value written through one view shows through the others. They are
// static, so such a view never outlives its target.
placeholder<char, 1> tempca1;
placeholder<char, 2> tempca2;
placeholder<char, 3> tempca3;
placeholder<char, 4> tempca4;
placeholder<char, 5> tempca5;
placeholder<char, 6> tempca6;
placeholder<char, 7> tempca7;
placeholder<std::int32_t, 1> tempia1;
placeholder<std::int32_t, 2> tempia2;
placeholder<std::int32_t, 3> tempia3;
placeholder<std::int32_t, 4> tempia4;
placeholder<std::int32_t, 5> tempia5;
placeholder<std::int32_t, 6> tempia6;
placeholder<std::int32_t, 7> tempia7;
placeholder<double, 1> tempda1;
placeholder<double, 2> tempda2;
placeholder<double, 3> tempda3;
placeholder<double, 4> tempda4;
placeholder<double, 5> tempda5;
placeholder<double, 6> tempda6;
placeholder<double, 7> tempda7;
placeholder<float, 1> tempra1;
placeholder<float, 2> tempra2;
placeholder<float, 3> tempra3;
placeholder<float, 4> tempra4;
placeholder<float, 5> tempra5;
placeholder<float, 6> tempra6;
placeholder<float, 7> tempra7;

namespace {

constexpr std::size_t name_length = 512;

// A text of the module's file-name width that nothing has written: NUL bytes.
platform::ftext unset_name() { return platform::ftext(name_length, std::string(name_length, '\0')); }

}  // namespace

// These start values are repeated in reset_run_state. A variable added here needs a line there
// too, or reset would leave it with the value of the previous run.
bool usedoublec = false;
bool usedoublev = false;
bool usedoubleu = false;
bool iskxprog = false;
bool isquoral = false;
bool newcmfsetcommandline = false;
bool newcmffilewritten = false;
bool mindfacesetcommandline = false;
bool minoalldfacesetcommandline = false;
bool minoallvfacesetcommandline = false;
bool minvfacesetcommandline = false;
bool assertfailopen = false;
bool datamaniplowmem = false;
bool datamanipminmem = false;
// The names are built at run time, before main. Code that runs during the static initialisation of
// another source file may find them not yet constructed.
platform::ftext axsfil = unset_name();
platform::ftext axtfil = unset_name();
platform::ftext bcvfil = unset_name();
platform::ftext cwkfil = unset_name();
platform::ftext dspfil = unset_name();
platform::ftext dwkfil = unset_name();
platform::ftext ensfil = unset_name();
platform::ftext eqsfil = unset_name();
platform::ftext ewkfil = unset_name();
platform::ftext iwkfil = unset_name();
platform::ftext pnsfil = unset_name();
platform::ftext pwkfil = unset_name();
platform::ftext slnfil = unset_name();
platform::ftext swkfil = unset_name();
platform::ftext uwfil = unset_name();
platform::ftext korfilename = unset_name();
platform::ftext korvastifilename = unset_name();
platform::ftext progscratchdir = unset_name();
platform::ftext newcmfnamecommandline = unset_name();
// Starts with blanks, like assertfailfilename, while the other names start with NUL bytes. A test
// for a name that is not set yet has to look for the right one of the two.
platform::ftext origcmfname(name_length);
platform::ftext assertfailfilename(name_length);
std::array<platform::ftext, 10> cmfparam = {unset_name(), unset_name(), unset_name(), unset_name(), unset_name(),
                                              unset_name(), unset_name(), unset_name(), unset_name(), unset_name()};
std::array<bool, 10> cmfparamset{};
std::array<std::int32_t, 10> lencmfparam{};
std::int32_t mindfaceintcommandline = 0;
std::int32_t minoalldfaceintcommandline = 0;
std::int32_t minoallvfaceintcommandline = 0;
std::int32_t minvfaceintcommandline = 0;
std::int32_t assertfailunit = 0;
std::int32_t mxassfailpos = 0;
std::int32_t numassfailpos = 0;
std::int32_t numheadassertfailwritten = 0;
std::int32_t mxaswn = 0;
std::int32_t naswn = 0;
float maxresidratwholesim = 0;
float maxresidrat1wholesim = 0;
float maxresidrat2wholesim = 0;
float maxresidrat3wholesim = 0;
char doasch = '\0';
char homotypetocheck = ' ';
char autohomosimtodo = ' ';

namespace {

void reset_run_state()
{
    usedoublec = false;
    usedoublev = false;
    usedoubleu = false;
    iskxprog = false;
    isquoral = false;
    newcmfsetcommandline = false;
    newcmffilewritten = false;
    mindfacesetcommandline = false;
    minoalldfacesetcommandline = false;
    minoallvfacesetcommandline = false;
    minvfacesetcommandline = false;
    assertfailopen = false;
    datamaniplowmem = false;
    datamanipminmem = false;
    // The count is needed: a string made from the literal "\0" alone would end at its first NUL
    // and be empty, not 512 NUL bytes long.
    axsfil = std::string(name_length, '\0');
    axtfil = std::string(name_length, '\0');
    bcvfil = std::string(name_length, '\0');
    cwkfil = std::string(name_length, '\0');
    dspfil = std::string(name_length, '\0');
    dwkfil = std::string(name_length, '\0');
    ensfil = std::string(name_length, '\0');
    eqsfil = std::string(name_length, '\0');
    ewkfil = std::string(name_length, '\0');
    iwkfil = std::string(name_length, '\0');
    pnsfil = std::string(name_length, '\0');
    pwkfil = std::string(name_length, '\0');
    slnfil = std::string(name_length, '\0');
    swkfil = std::string(name_length, '\0');
    uwfil = std::string(name_length, '\0');
    korfilename = std::string(name_length, '\0');
    korvastifilename = std::string(name_length, '\0');
    progscratchdir = std::string(name_length, '\0');
    newcmfnamecommandline = std::string(name_length, '\0');
    // blank() and not NUL bytes, to match how these two names are defined.
    origcmfname.blank();
    assertfailfilename.blank();
    // Taken by reference, so that the array elements themselves are reset and not copies.
    for (auto& p : cmfparam) p = std::string(name_length, '\0');
    cmfparamset = {};
    lencmfparam = {};
    mindfaceintcommandline = 0;
    minoalldfaceintcommandline = 0;
    minoallvfaceintcommandline = 0;
    minvfaceintcommandline = 0;
    assertfailunit = 0;
    mxassfailpos = 0;
    numassfailpos = 0;
    numheadassertfailwritten = 0;
    mxaswn = 0;
    naswn = 0;
    maxresidratwholesim = 0;
    maxresidrat1wholesim = 0;
    maxresidrat2wholesim = 0;
    maxresidrat3wholesim = 0;
    doasch = '\0';
    homotypetocheck = autohomosimtodo = ' ';
}

}  // namespace

namespace {

// Points a view at a placeholder of its rank: bounds 1 to 1, stride 1.
template <class T, std::size_t R>
void point_at(view<T, R>& v, placeholder<T, R>& p)
{
    // Only the address is stored. The view owns nothing, and whatever it pointed at before is
    // neither released nor changed.
    v.target = &p.element;
    // fill covers each of the R dimensions. Bounds 1 to 1 with stride 1 give one element per
    // dimension, so even a rank 7 view covers exactly one element.
    v.lower.fill(1);
    v.upper.fill(1);
    v.stride.fill(1);
}

// Pairs views and placeholders by position. point_at takes the type and rank from both of its
// arguments, so a view passed in the wrong place does not compile.
template <class T>
void point_first_seven(auto& v1, auto& v2, auto& v3, auto& v4, auto& v5, auto& v6, auto& v7,
                       placeholder<T, 1>& p1, placeholder<T, 2>& p2, placeholder<T, 3>& p3, placeholder<T, 4>& p4,
                       placeholder<T, 5>& p5, placeholder<T, 6>& p6, placeholder<T, 7>& p7)
{
    point_at(v1, p1);
    point_at(v2, p2);
    point_at(v3, p3);
    point_at(v4, p4);
    point_at(v5, p5);
    point_at(v6, p6);
    point_at(v7, p7);
}

}  // namespace

// The character record has a single view, so only tempca1 is needed here.
void kxinitcp(tpcscpointers& cscp, platform::ftext&) { point_at(cscp.pcvalues1, tempca1); }

void kxinitipv3(tpcsvcipointers& c, platform::ftext&)
{
    // The element type is spelled out because the view parameters are plain auto; it fixes the
    // type of all seven placeholders.
    point_first_seven<std::int32_t>(c.pivalues1, c.pivalues2, c.pivalues3, c.pivalues4, c.pivalues5, c.pivalues6,
                                    c.pivalues7, tempia1, tempia2, tempia3, tempia4, tempia5, tempia6, tempia7);
}

void kxinitdpv3(tpcsvcdpointers& c, platform::ftext&)
{
    point_first_seven<double>(c.pdvalues1, c.pdvalues2, c.pdvalues3, c.pdvalues4, c.pdvalues5, c.pdvalues6,
                              c.pdvalues7, tempda1, tempda2, tempda3, tempda4, tempda5, tempda6, tempda7);
}

void kxinitspv3(tpcsvcrpointers& c, platform::ftext&)
{
    point_first_seven<float>(c.prvalues1, c.prvalues2, c.prvalues3, c.prvalues4, c.prvalues5, c.prvalues6,
                             c.prvalues7, tempra1, tempra2, tempra3, tempra4, tempra5, tempra6, tempra7);
}

namespace {

// The Command file name without the suffix of its last path component, at
// least one character (a blank when nothing is left).
std::string work_file_root()
{
    // A view into cmdfil and not a copy, so cmdfil must not change before root is built.
    const std::string_view name = zqbas1_variables::cmdfil.full();
    const auto slash = name.find_last_of('/');
    const auto dot = name.find_last_of('.');
    // A dot counts only after the last slash. "runs/base.cmf" is cut to "runs/base", but
    // "runs.v2/base" stays whole, because its dot belongs to the directory. With several dots only
    // the last part goes: "a.b.cmf" gives "a.b".
    const bool in_file_part = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    std::string root(platform::ftext::trim_right(in_file_part ? name.substr(0, dot) : name));
    // A blank Command file name, or one that is only a suffix such as ".cmf", leaves nothing. The
    // single blank keeps the root from being empty.
    if (root.empty()) root = " ";
    return root;
}

}  // namespace

void getucxfilename(std::int32_t kmstsl, std::int32_t ksint, platform::ftext& filename, platform::ftext& errmes)
{
    const std::string root = work_file_root();
    // Twelve characters hold any 32-bit number: the longest, -2147483648, takes eleven.
    platform::ftext kmstsl_digits(12), ksint_digits(12);
    std::int32_t kmstsl_length = 0, ksint_length = 0;
    zqpitc(kmstsl, kmstsl_digits, kmstsl_length, errmes);
    zqpitc(ksint, ksint_digits, ksint_length, errmes);
    static constexpr std::string_view suffixes[] = {".uc5", ".uc6", ".uc7", ".uc8"};
    // Must come before suffixes is indexed with kmstsl - 1. If error_stop comes back, filename
    // keeps its old contents.
    if (kmstsl < 1 || kmstsl > 4) {
        termination::error_stop("GetUCXFileName", "E-Unexpected KMSTSL", termination::et_internal);
        return;
    }
    // sub counts from 1 and takes only the digits in use, which keeps the rest of the 12-character
    // buffer out of the name.
    std::string name = root + "-" + std::string(ksint_digits.sub(1, static_cast<std::size_t>(ksint_length)));
    // With Command file "sim.cmf" and ksint 2, kmstsl 3 gives "sim-2-3.uc7" and kmstsl 4 gives
    // "sim-2.uc8". The suffix alone marks the fourth case.
    if (kmstsl <= 3) name += "-" + std::string(kmstsl_digits.sub(1, static_cast<std::size_t>(kmstsl_length)));
    filename = name + std::string(suffixes[kmstsl - 1]);
}

void reset()
{
    // Covers the variables of this file but not the placeholder elements: a value stored through a
    // view remains after a reset.
    reset_run_state();
    reset_set_expressions();
}

}  // namespace kxbas1
