// The rows of a large header made on several threads, and the small headers
// of a file written in groups made on several threads, are the bytes of the
// one-thread path, for every option that changes the rows.
#include "harmodel/harfile.h"
#include "harmodel/txtfile.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <ostream>
#include <span>

#include "telvorn_csv_fixture.h"
#include "har_read_support.h"
#include "support/process.h"

namespace {

std::vector<std::string> names(const std::string& stem, int32_t n)
{
    std::vector<std::string> v;
    for (int32_t i = 1; i <= n; ++i) v.push_back(stem + std::to_string(i));
    return v;
}

std::string convert(const telvorn::THarData& data, int threads, bool zeros, char sep)
{
    testsupport::temp_dir dir;
    const std::string out = (dir / "out.csv").string();
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    int n = 0;
    std::string emes;
    EXPECT_TRUE(data.SaveHARasCSVFile(out, true, zeros, false, true, true, sep, n, emes)) << emes;
    omp_set_num_threads(saved);
    return testsupport::read_file(out);
}

TEST(CsvThreads, GiveTheBytesOfOneThread)
{
    // 7 x 9001 x 2 cells: runs and blocks end at different places; every
    // third value is zero, some labels need quotes.
    harfix::real_header h;
    h.name = "BIG";
    h.long_name = "Many values";
    h.coeff = "big";
    std::vector<std::string> com = names("c", 7);
    com[3] = "c,4";
    h.dims = {{7, "COM", com, 'k'}, {9001, "REG", names("r", 9001), 'k'}, {2, "", {}, 'u'}};
    for (int64_t i = 0; i < 7 * 9001 * 2; ++i) h.values.push_back(i % 3 == 0 ? 0.0 : std::ldexp(double(i), -20));
    harfix::file_writer w(false);
    harfix::write_real(w, h);
    const harread::read_result r = harread::read_bytes(w.out);
    ASSERT_TRUE(r.ok) << r.emes;
    for (const bool zeros : {false, true}) {
        for (const char sep : {',', '\t'}) {
            const std::string one = convert(*r.data, 1, zeros, sep);
            EXPECT_GT(one.size(), 1000000u);
            for (const int threads : {2, 5}) EXPECT_TRUE(convert(*r.data, threads, zeros, sep) == one) << threads;
        }
    }
}

// ---- many small headers in groups ----

struct group_case {
    const char* name;
    bool desc, zeros, nolabrow, coeffcol, headcol;
    char sep;
};

void PrintTo(const group_case& c, std::ostream* os) { *os << c.name; }

// What writing the headers gives: the file's bytes, the headers announced
// before each went out, the count written and the message.
struct written {
    std::string bytes;
    std::vector<std::string> announced;
    int count = 0;
    bool ok = false;
    std::string emes;
};

written write_heads(std::span<const telvorn::TZQHeader* const> heads, const group_case& c, int threads)
{
    testsupport::temp_dir dir;
    const std::string out = (dir / "out.csv").string();
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    written w;
    telvorn::TTextFile f;
    std::string ignored;
    EXPECT_TRUE(telvorn::TxtCreate(f, out, ignored));
    w.ok = telvorn::WriteHeadsAsCSV(
        f, heads, c.desc, c.zeros, c.nolabrow, c.coeffcol, c.headcol, c.sep,
        [&](std::size_t i) { w.announced.push_back(heads[i]->Header); }, w.count, w.emes);
    EXPECT_TRUE(telvorn::TxtClose(f, ignored));
    omp_set_num_threads(saved);
    w.bytes = testsupport::read_file(out);
    return w;
}

// The same, header after header through WriteHeadAsCSV: the one-thread path.
written write_one_by_one(std::span<const telvorn::TZQHeader* const> heads, const group_case& c)
{
    testsupport::temp_dir dir;
    const std::string out = (dir / "out.csv").string();
    written w;
    telvorn::TTextFile f;
    std::string ignored;
    EXPECT_TRUE(telvorn::TxtCreate(f, out, ignored));
    w.ok = true;
    for (const telvorn::TZQHeader* h : heads) {
        w.announced.push_back(h->Header);
        if (!h->WriteHeadAsCSV(f, c.desc, c.zeros, c.nolabrow, c.coeffcol, c.headcol, c.sep, w.emes)) {
            w.ok = false;
            break;
        }
        ++w.count;
    }
    EXPECT_TRUE(telvorn::TxtClose(f, ignored));
    w.bytes = testsupport::read_file(out);
    return w;
}

// 600 small headers of several shapes (one without cells, labels that need
// quotes, zeros), with a large header among them.
telvorn::PHarData small_headers_file()
{
    harfix::file_writer w(false);
    for (int k = 1; k <= 600; ++k) {
        harfix::real_header h;
        h.name = "S" + std::to_string(k);
        h.long_name = "Small header " + std::to_string(k);
        h.coeff = k % 7 == 0 ? "co,\"ef" : "coef" + std::to_string(k);
        const int32_t n = k % 5 + 1;
        std::vector<std::string> com = names("c", n);
        if (k % 11 == 0) com[0] = "c\t1";
        h.dims = {{n, "COM" + std::to_string(n), com, 'k'}};
        if (k % 3 == 0) h.dims.push_back({4, "COLS", {"TOTAL", "SUB1", "SUB2", "SUB3"}, 'k'});
        if (k == 250) h.dims.push_back({0, "NONE", {}, 'u'});
        if (k == 300) h.dims.push_back({3000, "REG", names("r", 3000), 'k'});
        int64_t cells = 1;
        for (const auto& d : h.dims) cells *= d.size;
        for (int64_t i = 0; i < cells; ++i) h.values.push_back(i % 4 == 1 ? 0.0 : std::ldexp(double(i + k), -7));
        harfix::write_real(w, h);
    }
    harread::read_result r = harread::read_bytes(w.out);
    EXPECT_TRUE(r.ok) << r.emes;
    return std::move(r.data);
}

// 100 headers of 40 x 100 cells: several groups, each made while the one
// before is written.
telvorn::PHarData many_groups_file()
{
    harfix::file_writer w(false);
    for (int k = 1; k <= 100; ++k) {
        harfix::real_header h;
        h.name = "G" + std::to_string(k);
        h.long_name = "Group header " + std::to_string(k);
        h.coeff = "grp" + std::to_string(k);
        h.dims = {{40, "COM", names("c", 40), 'k'}, {100, "REG", names("r", 100), 'k'}};
        for (int64_t i = 0; i < 4000; ++i) h.values.push_back(i % 9 == 2 ? 0.0 : std::ldexp(double(i * k), -9));
        harfix::write_real(w, h);
    }
    harread::read_result r = harread::read_bytes(w.out);
    EXPECT_TRUE(r.ok) << r.emes;
    return std::move(r.data);
}

// Writes every header of the file on 1, 2 and 5 threads and compares with
// header after header; then the cells of header FailAt go, so that it fails
// inside a group: what went out before it, its own text up to the failure
// and the message are those of the one-thread path, and nothing after it is
// written.
void check_groups(const telvorn::THarData& data, const group_case& c, int FailAt)
{
    std::vector<const telvorn::TZQHeader*> heads;
    for (int i = 1; i <= data.HeadCount(); ++i) heads.push_back(data.GetHeadItem(i));
    const written one = write_one_by_one(heads, c);
    ASSERT_TRUE(one.ok) << one.emes;
    EXPECT_EQ(one.count, data.HeadCount());
    for (const int threads : {1, 2, 5}) {
        const written w = write_heads(heads, c, threads);
        EXPECT_TRUE(w.ok) << w.emes;
        EXPECT_EQ(w.count, one.count) << threads;
        EXPECT_EQ(w.announced, one.announced) << threads;
        EXPECT_TRUE(w.bytes == one.bytes) << threads;
    }
    std::string ignored;
    telvorn::FreeRealZQMat(data.GetHeadItem(FailAt)->RealMat, ignored);
    const written failed_one = write_one_by_one(heads, c);
    ASSERT_FALSE(failed_one.ok);
    EXPECT_EQ(failed_one.count, FailAt - 1);
    EXPECT_EQ(failed_one.emes, "p1 is nil pointer at header " + data.GetHeadItem(FailAt)->Header + " [WriteHeadAsCSV]");
    for (const int threads : {2, 5}) {
        const written w = write_heads(heads, c, threads);
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.count, failed_one.count) << threads;
        EXPECT_EQ(w.emes, failed_one.emes) << threads;
        EXPECT_EQ(w.announced, failed_one.announced) << threads;
        EXPECT_TRUE(w.bytes == failed_one.bytes) << threads;
    }
}

class CsvGroups : public testing::TestWithParam<group_case> {};

TEST_P(CsvGroups, GiveTheBytesAndCallsOfOneHeaderAfterTheOther)
{
    const telvorn::PHarData data = small_headers_file();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->HeadCount(), 600);
    check_groups(*data, GetParam(), 401);
}

// A header failing in the second group, while the third is made.
TEST_P(CsvGroups, OfManyGroupsGiveTheBytesAndCallsOfOneHeaderAfterTheOther)
{
    const telvorn::PHarData data = many_groups_file();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->HeadCount(), 100);
    check_groups(*data, GetParam(), 40);
}

const group_case group_cases[] = {
    {"plain", false, false, false, false, false, ','},
    {"desc_zeros", true, true, false, false, false, ','},
    {"tab_nolabrow", false, false, true, false, false, '\t'},
    {"coeff_head", true, false, false, true, true, ','},
    {"all_tab", true, true, true, true, true, '\t'},
};

INSTANTIATE_TEST_SUITE_P(Options, CsvGroups, testing::ValuesIn(group_cases),
                         [](const testing::TestParamInfo<group_case>& i) { return std::string(i.param.name); });

}  // namespace
