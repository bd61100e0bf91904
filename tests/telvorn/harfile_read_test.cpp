// Reading whole header-array files of both flavours into the file model, and
// the refusal of corrupt files.
#include "harfile.h"
#include "lheyfile.h"

#include <gtest/gtest.h>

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
