// A labelled coefficient written by the tests of the labelled array output
// and by the harness.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "har/putheaders.h"

namespace putheaders_tests {

using platform::ftext;

// A coefficient over (COM, REG, INT): COM known with 2 elements, REG fixed
// to its element r2 (number 2), INT a set without names of size 2.
struct labelled_coefficient {
    std::vector<float> arr{1, 2, 3, 4};
    std::array<std::int64_t, 7> dims{2, 1, 2, 1, 1, 1, 1};
    std::array<std::int64_t, 7> starts{1, 1, 1, 1, 1, 1, 1};
    std::vector<ftext> stname{ftext(12, "COM"), ftext(12, "REG"), ftext(12, "INT")};
    std::vector<ftext> stel{ftext(12, "c1"), ftext(12, "c2"), ftext(12, "r1"), ftext(12, "r2")};
    std::vector<std::int32_t> elno{0, 2, 0, 0, 0, 0, 0};
    std::vector<std::int32_t> elad{1, 4, 0, 0, 0, 0, 0};
    putheaders::classic_arguments args;
    labelled_coefficient()
    {
        args.writse = true;
        args.acdim = 3;
        args.csname = "coef";
        args.stknow = true;
        args.ddset = 7;
        args.stname = stname;
        args.stelst = "keu";
        args.elno = elno;
        args.elad = elad;
        args.mmel = 4;
        args.stel = stel;
    }
    // Writes it as header ABCD of the unit, with the long name "Labelled coefficient".
    void put(std::int32_t unitnr, bool report)
    {
        ftext errmes(80);
        putheaders::put7re(unitnr, "ABCD", arr, dims, starts, dims, args, "Labelled coefficient", report, errmes);
    }
};

}  // namespace putheaders_tests
