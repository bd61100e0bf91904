// The model of one solution file as a conversion holds it: the model
// description (variables, component counts, arguments, sets, elements,
// subsets, closure and change types), the experiment (shocks, subtotals and
// their descriptions, individual columns, the component lists with their
// counts and totals), the availability flags, and the chosen solution
// columns and levels, with the capacities the readers check.
//
// Positions in every table are 1-based at the readers' interfaces, as
// everywhere in the library. Tables of the size of the model that are
// written before they are read (the chosen values, one variable's buffer,
// the subtotal flags, the keep flags, the subtotal list, the shocks while
// they are read, the work space) are raw_tables: allocated without filling,
// so that the room a run never writes never comes into resident memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ftext.h"
#include "platform/raw_table.h"

namespace sl4_model {

using platform::ftext;
using platform::raw_table;

// A per-variable count vector, its total and the flat list of component numbers.
struct component_list {
    std::vector<std::int32_t> count;
    std::int32_t total = 0;
    raw_table<std::int32_t> list;
};

// The flat list of a kept list (iexkp, indkp, cndkp): its own, or, when the
// choice found it equal to the list it was chosen from (from: inex, innd,
// cmnd) and let it go, that list. A kept list that was let go is empty;
// otherwise it holds at least one entry. Every reader of a kept list's
// entries takes them through here.
inline const raw_table<std::int32_t>& kept_list(const component_list& kept, const component_list& from)
{
    return kept.list.empty() ? from.list : kept.list;
}

// The model description, the experiment and the solutions of one conversion.
struct model {
    // Sizes read from the file.
    std::int32_t nvar = 0, nvcstn = 0, tmaxle = 0, numst = 0, tpstel = 0, numss = 0, nssmp = 0, numdes = 0;
    bool stav = false, stelav = false, vcarav = false, ssinav = false;
    bool ind0 = false, cum0 = false, sub0 = false, arelev = false, lv610 = false;
    ftext lvhead0{4};
    std::int32_t nsubtoonfile = 0, nlevelssolutions = 0, totcumretendog = 0;
    ftext slfilereadtype{2};
    std::int32_t slfilenumberofblanks = 0;

    // Capacities.
    std::int32_t mmaxnu = 1, mmtvec = 1, mmhead = 1, mmpvar = 1, mmaxle = 1, mmncps = 1, dvcstn = 1, ncol = 0;
    std::int32_t mmaxli = 1, mmtcol = 1, mmaxsh = 1, mmaxav = 1, mmnst = 1, mmel = 1, mmnss = 1, dssmp = 1;
    std::int32_t mmst = 1, mmsbts = 1, mmixkp = 1, mmsol = 1, nicv = 1, dvctor = 1;
    std::int32_t mmshkd = 1;  // entries of the shocked-component tables shknam, shvarn, shcomp

    // Model description.
    std::vector<ftext> desc, var, vclb, head;
    std::vector<std::int32_t> vectle, vcnind, vcstnp, vcstn, comp, sbtcom, stnpta;
    raw_table<std::int32_t> work;
    std::vector<char> vctp, vcstat, vclvc1, bvcvpqtype, repyet;
    bool vctpav = false, vcstav = false;
    std::vector<ftext> stnam, stlb, stel;
    std::vector<std::int32_t> ssz, elad;
    std::vector<char> stelst, sttp;
    bool eladfound = false;
    std::int32_t sizestel = 0;
    std::vector<std::int32_t> ssltsn, ssbgsn, ssios, ssmpst, ssmp;

    // Experiment.
    ftext model{8};
    std::int32_t versio = 0;
    ftext modeli{60};
    float uvalue = 0.0F;
    ftext cumans{1}, indivc{1};
    component_list orex, ornd, shck, inex, innd, cmnd;
    component_list iexkp, indkp, cndkp;
    // endkee (mmaxav entries) is held only while the chosen columns are read.
    raw_table<std::int32_t> sbtlis, endkee;
    std::int32_t tsubli = 0;
    raw_table<float> shock;
    std::int32_t tshock = 0;
    std::vector<ftext> shknam;
    std::vector<std::int32_t> shvarn, shcomp;
    std::int32_t tshkd2 = 0;
    std::int32_t tiexre = 0, tcndre = 0, tindre = 0, tlval = 0;
    std::int32_t tiexke = 0, tindke = 0, tcndke = 0;

    // Solutions.
    std::int32_t nsubto = 0, nsubtoread = 0;
    std::vector<ftext> sbtdes;
    raw_table<char> sbtset;
    std::vector<std::int32_t> colint, colvar;
    std::vector<float> colrea;
    std::vector<ftext> colnam;
    raw_table<float> allsol, vctor;
    bool levfnd = false, lv61 = false, shalev = false, sh1lev = false, sh4lev = false, wrstat = false,
         stvaav = false;
};

}  // namespace sl4_model
