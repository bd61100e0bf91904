// Labelled array output: one array, or a rectangular slice of it, written as
// one header of an open header-array file, with its long name, the name of
// the coefficient it holds and the set of each argument with its element
// names. The header is built in the unit's index (its "DATA" sub-header
// refers to the caller's array, which must stay alive until the unit is
// closed) and then written; the on-file layout is the header writer's choice.
// put7re and put7r write a header of 4-byte reals straight to the file
// instead, with the same records, where version 1 holds it as the model
// would (a new name of at most 4 characters, labels that fit, no set named
// twice in ways the model links or the file would not give back) on a unit
// that may be read: the index then keeps only its name and place, and reads
// the header back from the file into the model the header model builds
// when a query needs it.
//
//   put7re      4-byte reals of up to 7 dimensions with the classic argument
//               description; put7r when the arguments are not known.
//   put7r       4-byte reals of up to 7 dimensions, long name only.
//   putv3haess  4- or 8-byte reals, integers or characters, any dimension
//               selected through subset maps, labels from a set and element
//               record; or, instead of a header, the selection copied into an
//               output array of another type.
//
// The shape tables hold at least 7 entries (15 for putv3haess). A slice
// outside the array, or set tables smaller than the counts say, stops the
// run before anything is built.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "har/putheaders_links.h"
#include "platform/ftext.h"

namespace putheaders {

using putheaders_links::tphasetandeltinfo;

// dimarr: extents of arr seen as 7-dimensional; stposarray, hmtowritearray:
// first position and number of positions of the slice per dimension (these
// become the header's dimensions). report: print the echo line.
void put7r(std::int32_t unitnr, std::string_view header, std::span<float> arr, std::span<const std::int64_t> dimarr,
           std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray,
           std::string_view lname, bool report, platform::ftext& errmes);

// The classic argument description of the coefficient csname with acdim
// arguments: stname(i) its set, stelst(i) 'k' (elements known), 'u' (set
// without names) or 'e' (fixed to one element); elad(i) the position in stel
// of the set's first name ('k') or of the element's name ('e'); elno(i) the
// element's number in its set ('e'); ddset the size of elad and elno; mmel
// the names in stel. writse: record the sets; stknow false: put7r instead.
// acdmkn is accepted and not read.
struct classic_arguments {
    bool writse = false;
    bool acdmkn = false;
    std::int32_t acdim = 0;
    std::string_view csname;
    bool stknow = false;
    std::int32_t ddset = 0;
    std::span<const platform::ftext> stname;
    std::string_view stelst;
    std::span<const std::int32_t> elno;
    std::span<const std::int32_t> elad;
    std::int32_t mmel = 0;
    std::span<const platform::ftext> stel;
    // The values of arr unequal to zero, when the caller has counted them
    // (the writer then does not count them again).
    std::optional<std::int64_t> nonzero;
};

void put7re(std::int32_t unitnr, std::string_view header, std::span<float> arr, std::span<const std::int64_t> dimarr,
            std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray,
            const classic_arguments& args, std::string_view lname, bool report, platform::ftext& errmes);

// putv3haess: the copy targets (at most one chosen; none writes a header),
// each with its size and 1-based start position.
struct copy_targets {
    bool copytooutarray = false;
    std::int64_t dimoutarray = 0;
    std::span<float> outarray;
    std::int64_t outarraystartpos = 1;
    bool copytooutarraydbl = false;
    std::int64_t dimoutarraydbl = 0;
    std::span<double> outarraydbl;
    std::int64_t outarraydblstartpos = 1;
    bool copytooutintarray = false;
    std::int64_t dimoutintarray = 0;
    std::span<std::int32_t> outintarray;
    std::int64_t outintarraystartpos = 1;
    std::string_view copystyle;
    std::span<const std::int64_t> outarraydims;  // 15 entries
};

// The input data (exactly one flag true), each array with its size. Strings
// are lenstringsinmemory characters apart in chararr, the first
// lenstringstowrite of each written; charstpos is accepted and not read.
struct input_data {
    std::int32_t numdims = 0;
    std::span<const std::int64_t> dimarray;  // 15 entries
    bool writefromsingle = false;
    std::int64_t sizesinglearray = 0;
    std::span<float> singlearr;
    bool writefromdouble = false;
    std::int64_t sizedoublearray = 0;
    std::span<double> doublearr;
    bool writefromint = false;
    std::int64_t sizeintarray = 0;
    std::span<std::int32_t> intarr;
    bool writefromchar = false;
    std::int64_t sizechararray = 0;
    std::int32_t lenstringsinmemory = 0;
    std::int32_t charstpos = 0;
    std::int32_t lenstringstowrite = 0;
    std::span<char> chararr;
    bool writeassingle = false;  // 8-byte reals written as 4-byte reals
    bool writeas2r = false;      // accepted and not read
};

// The selection: start and count per dimension (15 entries each) and the
// subset tables with their sizes.
struct selection {
    std::span<const std::int64_t> stposarray;
    std::span<const std::int64_t> hmtowritearray;
    std::span<const std::int32_t> nssmap;  // 15 entries
    std::int32_t dssdecn = 0;
    std::span<const std::int32_t> ssdecn;
    std::int64_t dssmp = 0;
    std::span<const std::int64_t> ssmp;
    std::int32_t mmnss = 0;
    std::span<const std::int64_t> ssmpst;
    std::span<const std::int64_t> ssios;
};

void putv3haess(std::int32_t unitnr, std::string_view header, const copy_targets& targets, const input_data& input,
                const selection& sel, bool writse, const tphasetandeltinfo& hsei, std::string_view lname, bool report,
                platform::ftext& errmes);

}  // namespace putheaders
