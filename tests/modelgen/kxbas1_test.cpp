// Base module of generated programs: work-file names and array views.
#include <cstdint>
#include <string>
#include <vector>

#include "modelgen/kxbas1.h"
#include "modelgen/modelgen_test_util.h"
#include "runctl/zqcmdline.h"

namespace {

using platform::ftext;

// Checks kxbas1 through its global state: the file names getucxfilename builds from cmdfil, the
// kxinit routines that aim pointer views at module placeholders, and the values that reset leaves.
// The fixture resets kxbas1 before and after each test. It also saves and restores cmdfil, which
// belongs to zqbas1_variables and is overwritten by the name test. Calls that may stop the run go
// through expect_no_stop or expect_stop, and the results are then read from reference arguments or
// globals.
class base_module : public modelgen_tests::fresh_tables {
protected:
    void SetUp() override
    {
        fresh_tables::SetUp();
        kxbas1::reset();
        saved_ = zqbas1_variables::cmdfil.str();
    }
    void TearDown() override
    {
        zqbas1_variables::cmdfil = saved_;
        kxbas1::reset();
        fresh_tables::TearDown();
    }
    std::string saved_;
};

TEST_F(base_module, work_file_names)
{
    struct name_case {
        const char* name;
        const char* cmdfil;
        std::int32_t kmstsl, ksint;
        std::size_t length;
        std::string expected;
    };
    // The name is cmdfil up to its last dot, then ksint, then kmstsl, then a suffix whose digit is
    // kmstsl + 4. So "sim.cmf" with kmstsl 1 and ksint 3 gives "sim-3-1.uc5", while kmstsl 4 drops
    // its own part and gives "sim-3.uc8". Only a dot after the last slash counts, and an empty
    // stem becomes one blank.
    const std::vector<name_case> cases = {
        {"suffix 1", "sim.cmf", 1, 3, 20, "sim-3-1.uc5"},
        {"suffix 2", "sim.cmf", 2, 3, 20, "sim-3-2.uc6"},
        {"suffix 3", "sim.cmf", 3, 3, 20, "sim-3-3.uc7"},
        {"suffix 4 has no kmstsl part", "sim.cmf", 4, 3, 20, "sim-3.uc8"},
        {"every digit of ksint", "sim.cmf", 1, 12, 20, "sim-12-1.uc5"},
        {"ksint 0", "sim.cmf", 1, 0, 20, "sim-0-1.uc5"},
        {"no dot", "model", 1, 7, 20, "model-7-1.uc5"},
        {"last dot of the file part", "a.b.cmf", 4, 1, 20, "a.b-1.uc8"},
        {"dot only in a directory part", "/a.b/sim", 1, 2, 20, "/a.b/sim-2-1.uc5"},
        {"current directory", "./sim", 1, 2, 20, "./sim-2-1.uc5"},
        {"directory and suffix", "./run/sim.cmf", 2, 5, 30, "./run/sim-5-2.uc6"},
        {"blank name", "", 1, 1, 20, " -1-1.uc5"},
        {"only a leading dot", ".cmf", 1, 1, 20, " -1-1.uc5"},
        {"cut to the length", "sim.cmf", 1, 3, 6, "sim-3-"},
    };
    for (const auto& c : cases) {
        zqbas1_variables::cmdfil = c.cmdfil;
        ftext filename(c.length), errmes(40);
        modelgen_tests::expect_no_stop([&] { kxbas1::getucxfilename(c.kmstsl, c.ksint, filename, errmes); }, c.name);
        std::string expected = c.expected;
        // The result has a fixed length, so the expected text is padded to match: the 11
        // characters of "sim-3-1.uc5" get nine blanks at length 20.
        expected.resize(c.length, ' ');
        EXPECT_EQ(filename.full(), expected) << c.name;
    }
    zqbas1_variables::cmdfil = "sim.cmf";
    ftext filename(20), errmes(80);
    // 0 and 5 lie just outside the accepted range 1 to 4.
    for (std::int32_t kmstsl : {0, 5}) {
        modelgen_tests::expect_stop([&] { kxbas1::getucxfilename(kmstsl, 1, filename, errmes); },
                                    modelgen_tests::stop_kind{4, " (E-Unexpected KMSTSL)\n"}, "GetUCXFileName");
    }
    // A negative kmstsl is refused by the integer conversion, so the report names ZQPITC and not
    // GetUCXFileName.
    modelgen_tests::expect_stop([&] { kxbas1::getucxfilename(-1, 1, filename, errmes); },
                                modelgen_tests::stop_kind{4, "Negative integer not allowed in zqpitc"}, "ZQPITC");
}

TEST_F(base_module, views_point_at_the_placeholders)
{
    kxbas1::tpcsvcipointers cvip;
    std::int32_t other = 0;
    // A foreign target and bounds of 4 are planted here so that any write to pivalues9 by
    // kxinitipv3 would show below.
    cvip.pivalues9.target = &other;
    cvip.pivalues9.upper.fill(4);
    ftext errmes(20);
    kxbas1::kxinitipv3(cvip, errmes);
    EXPECT_EQ(cvip.pivalues3.target, &kxbas1::tempia3.element);
    EXPECT_EQ(decltype(cvip.pivalues3)::rank, 3u);
    // Bounds 1:1 with stride 1 in each dimension describe exactly one element, which is all the
    // placeholder holds.
    for (std::size_t d = 0; d < 3; ++d) {
        EXPECT_EQ(cvip.pivalues3.lower[d], 1);
        EXPECT_EQ(cvip.pivalues3.upper[d], 1);
        EXPECT_EQ(cvip.pivalues3.stride[d], 1);
    }
    EXPECT_EQ(cvip.pivalues7.target, &kxbas1::tempia7.element);
    EXPECT_EQ(cvip.pivalues9.target, &other);
    EXPECT_EQ(cvip.pivalues9.upper[6], 4);
    EXPECT_EQ(cvip.pivalues9.lower[0], 0);
    EXPECT_TRUE(errmes.is_blank());

    kxbas1::tpcscpointers cscp;
    kxbas1::kxinitcp(cscp, errmes);
    EXPECT_EQ(cscp.pcvalues1.target, &kxbas1::tempca1.element);
    kxbas1::tpcsvcdpointers cvdp;
    kxbas1::kxinitdpv3(cvdp, errmes);
    EXPECT_EQ(cvdp.pdvalues5.target, &kxbas1::tempda5.element);
    EXPECT_EQ(cvdp.pdvalues15.target, nullptr);
    kxbas1::tpcsvcrpointers cvrp;
    kxbas1::kxinitspv3(cvrp, errmes);
    EXPECT_EQ(cvrp.prvalues1.target, &kxbas1::tempra1.element);
}

TEST_F(base_module, start_values)
{
    EXPECT_FALSE(kxbas1::usedoublec);
    // The count constructor is needed because a literal would end at its first NUL. axsfil starts
    // as NULs but origcmfname as blanks, so the two need different tests for "not set".
    EXPECT_EQ(kxbas1::axsfil.full(), std::string(512, '\0'));
    EXPECT_EQ(kxbas1::origcmfname.full(), std::string(512, ' '));
    EXPECT_EQ(kxbas1::homotypetocheck, ' ');
    EXPECT_EQ(kxbas1::doasch, '\0');
    EXPECT_EQ(kxbas1::cmfparam[9].len(), 512u);
}

}  // namespace
