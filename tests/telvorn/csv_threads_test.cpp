// The rows of a large header made on several threads are the bytes of the
// one-thread path, for every option that changes the rows.
#include "harmodel/harfile.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>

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

}  // namespace
