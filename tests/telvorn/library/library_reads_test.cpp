// Files that telvorn writes, read by the routine library: a header-array file
// listed by the library's header lister, and text arrays read back by the
// library's text array transfer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <regex>

#include "harmodel/harfile.h"
#include "hartext/r7rvtx.h"
#include "hartext/rwr7txs.h"
#include "hartext/text_test_util.h"
#include "hartext/txhmdf.h"
#include "platform/units.h"
#include "support/process.h"
#include "telvorn/model_support.h"
#include "telvorn/write_support.h"
#include "harmodel/txtfile.h"

namespace {

using namespace telvorn;
using modelsupport::fixed_memory;
using platform::ftext;
using writesupport::int_header;
using writesupport::names;
using writesupport::real_header;
using writesupport::string_header;
namespace units = platform::units;

float counting(int64_t i) { return static_cast<float>(i) + 0.5f; }
// Seven cells of ten zero, and a NaN in cell 3.
float mostly_zero(int64_t i)
{
    if (i == 3) return std::numeric_limits<float>::quiet_NaN();
    return i % 10 < 7 ? 0.0f : static_cast<float>(i);
}

// The model of the listing: every kind of header telvorn writes, small
// enough to be read in a listing.
void fill_model(THarData& data, bool with_double)
{
    data.AddItem(real_header("LAB", "RE", {{"COM", 2, {"food", "mfg"}}, {"REG", 3, {"usa", "eu", "row"}}}, counting));
    data.AddItem(real_header("R3", "RL", {{"", 2, {}}, {"", 3, {}}, {"", 2, {}}}, counting));
    data.AddItem(real_header("SPAR", "RE", {{"A", 2, names("a", 2)}, {"B", 5, names("b", 5)}}, mostly_zero));
    if (with_double) data.AddItem(real_header("DSPR", "DE", {{"A", 10, names("a", 10)}}, mostly_zero));
    data.AddItem(real_header("SCAL", "RE", {}, counting));
    data.AddItem(string_header("STRS", {"alpha", "beta"}, 12));
    data.AddItem(int_header("INTS", 3, 4));
    std::string emes;
    ASSERT_TRUE(data.CreateHistoryHeader(emes)) << emes;
    data.HistoryHeader->StringRec.push_back(std::string("First line of history").append(39, ' '));
    data.HistoryHeader->NumString = 1;
}

class telvorn_files : public hartext_tests::fresh_state {
protected:
    fixed_memory memory;
    testsupport::temp_dir dir;

    std::string write_model(bool with_double)
    {
        THarData data;
        fill_model(data, with_double);
        const std::string path = (dir / "model.har").string();
        std::string lost;
        std::string emes;
        EXPECT_TRUE(data.WriteHarFile(path, "testprog", "2026-12-20 14:10", lost, emes)) << emes;
        return path;
    }
    testsupport::run_result harlist(const std::string& path)
    {
        return testsupport::run({HARLIST_BIN, path}, dir.path());
    }
};

// The creation header's second string holds telvorn's build date.
std::string mask_build_date(const std::string& listing)
{
    return std::regex_replace(listing, std::regex("built [^\"]*\""), "built <date>\"");
}

TEST_F(telvorn_files, listed_by_the_library)
{
    const auto r = harlist(write_model(false));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    testsupport::expect_golden("telvorn/model_harlist.txt", mask_build_date(r.out));
}

// The library's reader refuses the 8-byte real header (type DE) that
// telvorn writes sparse, as an internal error.
TEST_F(telvorn_files, double_header_refused_by_the_library)
{
    const auto r = harlist(write_model(true));
    EXPECT_EQ(r.exit_code, 4);
    testsupport::expect_golden("telvorn/model_double_harlist.txt", mask_build_date(r.out + r.err));
}

// Text arrays of telvorn read by the library's text array transfer, sizes
// and order taken from each "how much data" line.
class telvorn_text_arrays : public telvorn_files {
protected:
    static constexpr std::int32_t text_unit = 73;

    // Writes the header alone as a text array; its text.
    std::string write_text(const TZQHeader& h)
    {
        const std::string path = (dir / "array.txt").string();
        TTextFile F;
        std::string emes;
        EXPECT_TRUE(TxtCreate(F, path, emes) && h.WriteHeadAsText(F, emes, 1.0f) && TxtClose(F, emes)) << emes;
        return testsupport::read_file(path);
    }

    // Reads the one array of the file: the values in order, first index
    // fastest, and the sizes found; false when the library refuses it.
    bool read_back(std::vector<float>& values, std::array<std::int32_t, 7>& n, std::string& out)
    {
        hartext_tests::open_text_unit(text_unit, (dir / "array.txt").string(), units::file_action::read);
        const std::vector<ftext> stnm{ftext(12, "COM")};
        const std::vector<char> stelst{'u'};
        const std::vector<std::int32_t> elad{0};
        const std::vector<ftext> stel{ftext(12)};
        std::vector<float> vect(4096, -9.0f), arr(1);
        n.fill(1);
        ftext dftopt(3, "row");
        ftext errmes(80);
        bool doneok = false;
        const auto r = hartext_tests::run([&] {
            const std::array<std::int32_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
            const r7txs_options how{.acttp = "r", .actun = text_unit, .avch = "v", .knosz = false, .fixdim = false,
                                    .csdim = 0, .datsep = ",", .solnfl = false, .mcprow = 0, .neltx = true,
                                    .usesei = false, .csname = "X", .report = false, .wrhdln = false, .wrhead = " ",
                                    .wrlnm = " "};
            rwr7txs(how, ones, arr, ones, {vect, static_cast<std::int32_t>(vect.size()), "DVCTOR"}, 1, n, dftopt, {},
                    {}, {1, stnm, stelst, elad, 1, stel}, doneok, errmes);
        });
        units::close(text_unit);
        out = r.out;
        std::int64_t count = 1;
        for (const auto v : n) count *= v;
        values.assign(vect.begin(), vect.begin() + std::min<std::int64_t>(count, 4096));
        return r.code == -1 && doneok;
    }
};

// Values in the fixed and the scientific forms, of both signs.
float mixed_forms(int64_t i)
{
    const float base[] = {0.1f, -2.5f, 3.0e-7f, 123456.789f, -4.5e9f, 7.152557373046875e-7f, 99999999.0f, 1.0f};
    return base[i % 8] * static_cast<float>(i + 1);
}

TEST_F(telvorn_text_arrays, real_blocks_read_back_bit_for_bit)
{
    struct shape {
        const char* name;
        std::vector<std::int32_t> sizes;
    };
    const shape shapes[] = {{"2x3", {2, 3}}, {"2x3x2", {2, 3, 2}}, {"vector", {5}}, {"scalar", {}}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        std::vector<writesupport::set_arg> args;
        for (const auto size : s.sizes) args.push_back({"", size, {}});
        PZQHeader h = real_header("ABCD", "RE", args, mixed_forms);
        const std::string text = write_text(*h);
        std::vector<float> back;
        std::array<std::int32_t, 7> n{};
        std::string out;
        ASSERT_TRUE(read_back(back, n, out)) << text << out;
        const auto cells = h->RealMat.Cells();
        ASSERT_EQ(back.size(), cells.size()) << text;
        for (std::size_t k = 0; k < cells.size(); ++k)
            EXPECT_EQ(std::bit_cast<uint32_t>(back[k]), std::bit_cast<uint32_t>(cells[k])) << k << "\n" << text;
    }
}

// The library's text array transfer takes real arrays only and refuses an
// integer block; its statement reader and values reader read the block.
TEST_F(telvorn_text_arrays, integer_blocks_read_back)
{
    struct shape {
        const char* name;
        std::int32_t rows, cols;
    };
    const shape shapes[] = {{"3x4", 3, 4}, {"one row", 1, 5}, {"one column", 4, 1}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        PZQHeader h = int_header("INTS", s.rows, s.cols);
        const std::string text = write_text(*h);
        std::vector<float> back;
        std::array<std::int32_t, 7> n{};
        std::string out;
        EXPECT_FALSE(read_back(back, n, out));
        EXPECT_NE(out.find(" Expected real data but found integer data on the file."), std::string::npos) << out;

        hartext_tests::open_text_unit(text_unit, (dir / "array.txt").string(), units::file_action::read);
        std::array<std::int32_t, 15> sizes{};
        std::int32_t numdim = 0;
        std::int32_t lengthstrings = 0;
        ftext dattp(1), dftopt(3), header(4), lname(70), csname(12), errmes(80);
        bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false, doneok = false;
        std::vector<std::int32_t> arg(15);
        std::vector<ftext> arge(15, ftext(12));
        const std::vector<ftext> stnm{ftext(12, "COM")};
        std::vector<float> values(64, -9.0f);
        const auto r = hartext_tests::run([&] {
            txhmdf(text_unit, false,
                   {sizes, numdim, dattp, dftopt, imeof, isok, lengthstrings, hdfnd, header, lnfnd, lname, cffnd,
                    csname},
                   {false, {stnm, 1, "MDSTNM"}, 1, {}}, arg, arge, errmes);
            std::array<std::int32_t, 7> rdsz{1, 1, 1, 1, 1, 1, 1};
            for (std::int32_t k = 0; k < numdim && k < 7; ++k) rdsz[static_cast<std::size_t>(k)] = sizes[static_cast<std::size_t>(k)];
            if (isok) r7rvtx(text_unit, dftopt.trimmed(), rdsz, numdim, values, 64, 1, doneok, errmes);
        });
        units::close(text_unit);
        ASSERT_TRUE(isok && doneok) << text << r.out;
        EXPECT_EQ(dattp.full(), "i");
        EXPECT_EQ(dftopt.full(), "sso");
        EXPECT_EQ(header.trimmed(), "INTS");
        EXPECT_EQ(lname.trimmed(), "Integers");
        // A matrix of one row or one column is a vector on file.
        const std::int64_t count = int64_t{s.rows} * s.cols;
        EXPECT_EQ(numdim, s.rows > 1 && s.cols > 1 ? 2 : 1);
        std::vector<float> expected;
        for (std::int32_t c = 1; c <= s.cols; ++c)
            for (std::int32_t r = 1; r <= s.rows; ++r) expected.push_back(static_cast<float>(10 * c + r));
        if (s.rows > 1 && s.cols > 1) {
            // Rows of the file's matrix hold the columns' values: read back, first index fastest.
            EXPECT_EQ(sizes[0], s.rows);
            EXPECT_EQ(sizes[1], s.cols);
        }
        EXPECT_EQ(std::vector<float>(values.begin(), values.begin() + count), expected) << text;
    }
}

}  // namespace
