// Reading whole header-array files of both flavours into the file model, and
// the refusal of corrupt files.
#include "harfile.h"
#include "lheyfile.h"
#include "memstat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../e2e/telvorn_csv_fixture.h"
#include "support/process.h"

namespace {

using harfix::dim;
using harfix::file_writer;
using harfix::real_header;

real_header abcd()
{
    real_header h;
    h.name = "ABCD";
    h.long_name = "Sales";
    h.coeff = "sales";
    h.dims = {{2, "COM", {"c1", "c2"}}, {3, "REG", {"r1", "r2", "r3"}}};
    h.values = {1, 2.5, -3, 0, 0.1, 1e10};
    return h;
}

struct read_result {
    bool ok = false;
    std::string emes;
    telvorn::PHarData data;
};

read_result read_bytes(const std::string& bytes)
{
    testsupport::temp_dir dir;
    const std::string path = (dir / "in.har").string();
    testsupport::write_file(path, bytes);
    read_result r;
    bool bad = false;
    r.ok = telvorn::ReadHarFile(path, r.data, false, false, bad, r.emes);
    return r;
}

std::string csv_of(const telvorn::THarData& data, bool desc, bool zeros, bool nolab, bool coeff, bool head,
                   char sep = ',')
{
    testsupport::temp_dir dir;
    const std::string path = (dir / "out.csv").string();
    int n = 0;
    std::string emes;
    EXPECT_TRUE(data.SaveHARasCSVFile(path, desc, zeros, nolab, coeff, head, sep, n, emes)) << emes;
    return testsupport::read_file(path);
}

TEST(ReadHarFile, ReadsALabelledHeaderInBothFlavours)
{
    for (bool lahey : {false, true}) {
        file_writer w(lahey);
        harfix::write_real(w, abcd());
        const read_result r = read_bytes(w.out);
        ASSERT_TRUE(r.ok) << r.emes;
        EXPECT_EQ(r.data->OldLahey, lahey);
        ASSERT_EQ(r.data->HeadCount(), 1);
        const telvorn::TZQHeader& h = *r.data->GetHeadItem(1);
        EXPECT_EQ(h.DimString, "COM*REG");
        EXPECT_EQ(h.NumericDimString, "2*3");
        testsupport::expect_golden("telvorn/abcd_dh.csv", csv_of(*r.data, true, false, false, false, true));
    }
}

}  // namespace

namespace {

using harfix::rec;

// A small file of several header types; ends gives the length after each header.
std::string small_file(bool lahey, std::vector<std::size_t>* ends = nullptr)
{
    file_writer w(lahey);
    auto mark = [&] {
        if (ends) ends->push_back(w.out.size());
    };
    harfix::write_real(w, abcd());
    mark();
    harfix::write_strings_header(w, "NAME", "Some strings", {"one", "two"}, 8);
    mark();
    harfix::write_matrix(w, "MATI", "2I", 2, 2, {1, 2, 3, 4});
    mark();
    real_header rl;
    rl.name = "RL1";
    rl.code = "RL";
    rl.long_name = "Unlabelled";
    rl.dims = {{3, "", {}, 'u'}};
    rl.values = {0, 4, 5};
    rl.sparse = true;
    harfix::write_real(w, rl);
    return w.out;
}

// A file cut inside a header is refused with a message; cut between headers
// it holds the headers before the cut.
TEST(ReadHarFile, RefusesEveryTruncationInsideAHeader)
{
    for (bool lahey : {false, true}) {
        std::vector<std::size_t> ends;
        const std::string bytes = small_file(lahey, &ends);
        ASSERT_TRUE(read_bytes(bytes).ok);
        for (std::size_t len = 0; len < bytes.size(); ++len) {
            read_result r;
            ASSERT_NO_THROW(r = read_bytes(bytes.substr(0, len))) << len;
            const auto at = std::find(ends.begin(), ends.end(), len);
            if (at != ends.end()) {
                ASSERT_TRUE(r.ok) << len << r.emes;
                EXPECT_EQ(r.data->HeadCount(), at - ends.begin() + 1);
                continue;
            }
            EXPECT_FALSE(r.ok) << len;
            EXPECT_FALSE(r.emes.empty()) << len;
            EXPECT_EQ(r.data, nullptr);
        }
    }
}

// Fixed memory figures for the time of a test: a budget of Budget MB.
class memory_budget {
public:
    explicit memory_budget(uint32_t Budget)
    {
        telvorn::TMemFigures f;
        f.Status.TotalPhys = Budget + 50;
        f.Status.AvailVirtual = Budget + 50;
        f.WorkingSetMB = 7;
        telvorn::SetMemFiguresOverride(f);
    }
    ~memory_budget() { telvorn::SetMemFiguresOverride(std::nullopt); }
};

TEST(ReadHarFile, SurvivesEveryFlippedByteOfASmallFile)
{
    // Flipped sizes make large headers: a small budget leaves them out.
    const memory_budget budget(10);
    for (bool lahey : {false, true}) {
        const std::string bytes = small_file(lahey);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            for (char mask : {'\xFF'}) {
                std::string bad = bytes;
                bad[i] = static_cast<char>(bad[i] ^ mask);
                read_result r;
                ASSERT_NO_THROW(r = read_bytes(bad)) << i;
                if (!r.ok) {
                    EXPECT_FALSE(r.emes.empty()) << i;
                }
                if (r.ok && r.data->TotRealCount < 1e6) {
                    std::string csv;
                    ASSERT_NO_THROW(csv = csv_of(*r.data, true, false, false, true, true)) << i;
                }
            }
        }
    }
}

}  // namespace
