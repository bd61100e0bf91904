// Reading whole header-array files of both flavours into the file model, and
// the refusal of corrupt files.
#include "harmodel/harfile.h"
#include "harmodel/lheyfile.h"
#include "runtime/memstat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "telvorn_csv_fixture.h"
#include "har_read_support.h"
#include "support/process.h"

namespace {

using harfix::dim;
using harfix::file_writer;
using harfix::real_header;

// A 2 x 3 header with both sets labelled. The six values must match the product of the sizes; they
// take in a negative, a zero, a fraction and a large number, which the golden CSV file then shows
// as text.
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

using harread::read_bytes;
using harread::read_result;

// Saves the model as CSV to a temporary file and returns the file's text. A failed save is
// reported with its message but does not end the caller's test.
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
        // The caller does not tell the reader which flavour to expect; it works that out from the
        // bytes and reports it in OldLahey. Both flavours are then compared with the same golden
        // file, so they must give identical text.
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
    // Notes the length reached so far, and does nothing for callers that pass no vector.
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
    // No mark follows the last header. Its end is the length of the whole file, which the
    // truncation loop does not reach because it stops one byte short.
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
        // The lengths start at 0, so an empty file is among those that must be refused.
        for (std::size_t len = 0; len < bytes.size(); ++len) {
            read_result r;
            ASSERT_NO_THROW(r = read_bytes(bytes.substr(0, len))) << len;
            const auto at = std::find(ends.begin(), ends.end(), len);
            if (at != ends.end()) {
                ASSERT_TRUE(r.ok) << len << r.emes;
                // The position in ends gives the header count: a cut at ends[0] leaves one header,
                // at ends[1] two.
                EXPECT_EQ(r.data->HeadCount(), at - ends.begin() + 1);
                continue;
            }
            EXPECT_FALSE(r.ok) << len;
            EXPECT_FALSE(r.emes.empty()) << len;
            // A refused read hands back no model at all, not even the complete headers that came
            // before the cut.
            EXPECT_EQ(r.data, nullptr);
        }
    }
}

// Fixed memory figures for the time of a test: a budget of Budget MB.
class memory_budget {
public:
    // The memory code takes 50 MB off the total, so that much is added here. With a Budget of 10
    // the total is 60 MB and the messages below say 10 MB available. The 7 MB in use is reported
    // but not taken off. Shifting by 20 turns megabytes into bytes, in 64 bits so that large
    // figures do not overflow.
    explicit memory_budget(uint32_t Budget)
    {
        telvorn::TMemSystemAnswer a;
        a.TotalRam = uint64_t{Budget + 50} << 20;
        a.AddressLimit = uint64_t{Budget + 50} << 20;
        a.ResidentBytes = uint64_t{7} << 20;
        telvorn::SetMemSystemAnswer(a);
    }
    // The answer is shared by the whole program, so it has to be cleared again or later tests
    // would run with this budget. The object must be a named variable that lives as long as the
    // reads it is meant for.
    ~memory_budget() { telvorn::SetMemSystemAnswer(std::nullopt); }
};

TEST(ReadHarFile, SurvivesEveryFlippedByteOfASmallFile)
{
    // Flipped sizes make large headers: a small budget leaves them out.
    const memory_budget budget(10);
    for (bool lahey : {false, true}) {
        const std::string bytes = small_file(lahey);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            for (char mask : {'\xFF'}) {
                // Each pass starts from a fresh copy, so exactly one byte differs from the good
                // file. The mask inverts all eight bits of it.
                std::string bad = bytes;
                bad[i] = static_cast<char>(bad[i] ^ mask);
                read_result r;
                ASSERT_NO_THROW(r = read_bytes(bad)) << i;
                // A flip in a name or a value can leave a readable file, so success is allowed
                // here. What is required is that nothing throws and that a refusal has a message.
                if (!r.ok) {
                    EXPECT_FALSE(r.emes.empty()) << i;
                }
                // A flipped size can still pass as a large header. Above a million reals the CSV
                // step is skipped, since its text would grow with the cell count.
                if (r.ok && r.data->TotRealCount < 1e6) {
                    std::string csv;
                    ASSERT_NO_THROW(csv = csv_of(*r.data, true, false, false, true, true)) << i;
                }
            }
        }
    }
}

}  // namespace

namespace {

TEST(ReadHarFile, RefusesAFileLargerThanTheBudget)
{
    real_header big;
    big.name = "BIG";
    big.code = "RL";
    big.dims = {{300000, "", {}, 'u'}};
    // 300000 reals of 4 bytes are 1200000 bytes, a little over 1 MB, which gives the
    // "required:1MB" in the message.
    big.values.assign(300000, 1.0);
    file_writer w(false);
    harfix::write_real(w, big);
    testsupport::temp_dir dir;
    const std::string path = (dir / "big.har").string();
    testsupport::write_file(path, w.out);
    const memory_budget budget(0);
    telvorn::PHarData data;
    bool bad = false;
    std::string emes;
    EXPECT_FALSE(telvorn::ReadHarFile(path, data, false, false, bad, emes));
    // This check covers the file as a whole, so the read fails outright. In the next test a single
    // header is too large and only that one is left out.
    EXPECT_EQ(emes, "Insufficient Memory to read HAR file " + path +
                        "\r\n  required:1MB  available:0MB [ReadMoreIntoHarFile] [ReadHarFile]");
}

TEST(ReadHarFile, LeavesOutARealHeaderLargerThanTheBudget)
{
    real_header big;
    big.name = "BIG";
    big.code = "RL";
    big.long_name = "Too big";
    big.dims = {{1000, "", {}, 'u'}, {3000, "", {}, 'u'}};
    // Sparse storage keeps the file small, with one value other than zero, so the check on file
    // size passes. In memory the header needs all 3000000 cells of 4 bytes, about 11.4 MB, which
    // is over the budget of 10.
    big.sparse = true;
    big.values.assign(3000000, 0.0);
    big.values[5] = 1;
    file_writer w(true);
    harfix::write_real(w, big);
    // A good header after the large one shows that the reader skips the rest of the large header's
    // records and goes on at the right place.
    harfix::write_real(w, abcd());
    testsupport::temp_dir dir;
    const std::string path = (dir / "big.har").string();
    testsupport::write_file(path, w.out);
    const memory_budget budget(10);
    telvorn::PHarData data;
    bool bad = false;
    std::string emes;
    // The warning goes to standard output and not into emes, because the read as a whole succeeds.
    // The capture is closed before the first assertion, which could otherwise leave the test with
    // output still captured.
    testing::internal::CaptureStdout();
    const bool ok = telvorn::ReadHarFile(path, data, false, false, bad, emes);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok) << emes;
    ASSERT_EQ(data->HeadCount(), 1);
    EXPECT_EQ(data->GetHeadItem(1)->Header, "ABCD");
    // A 32-bit build adds two more lines to the warning, so the expected text depends on the
    // pointer size.
    const std::string bits = sizeof(void*) == 4 ? "\r\nRunning exe is 32-bit.\r\nConsider using 64-bit version." : "";
    EXPECT_EQ(out, "Warning: At header BIG    Too big\r\nof file " + path +
                       "\r\nNot enough memory for Real array size (1000*3000*1*1*1*1*1) \r\n"
                       "Required: 11 MB, [Reals:11MB, Pointers:0MB, Heap overhead:0MB]\r\n"
                       "Available: 10 MB.   Already used: 7 MB. \r\n\r\nThis header will be ignored. " +
                       bits + "\n");
}

// One damaged file and the text its refusal must give, without the two function names that end
// every such message. A null message means that only the beginning is compared.
struct corrupt_case {
    const char* what;
    std::string bytes;
    const char* message;
};

// One header's records, each built by the caller.
std::string one_header(std::initializer_list<rec> records, bool lahey = false)
{
    // The records go out in the order given, and nothing checks that they belong together, so a
    // case can leave records out or make them disagree.
    file_writer w(lahey);
    for (const rec& r : records) w.record(r);
    return w.out;
}

rec name_rec(const std::string& n) { return rec().text(n, 4); }

// Builds a description record from the leading sizes alone. The rest are filled with 1 up to
// seven, so {2, -3} is written as 7, 2, -3, 1, 1, 1, 1, 1. Sizes are not checked here, which lets
// a case pass a negative one.
rec re_desc(std::vector<int32_t> dims, const std::string& storage = "FULL", const std::string& code = "RE")
{
    std::vector<int32_t> ints{7};
    dims.resize(7, 1);
    ints.insert(ints.end(), dims.begin(), dims.end());
    return harfix::desc_record(code, storage, "long name", ints);
}

// A set and element record of one unknown argument.
rec set_rec_u(int32_t acdim = 1)
{
    rec r;
    // The third integer is the argument count, and the names, kinds and zeros below are repeated
    // that many times. The record therefore agrees with itself even for 16 arguments, and only the
    // limit of 15 can refuse it.
    r.blank4().i32(0).i32(1).i32(acdim).text("coef", 12).i32(1);
    for (int32_t i = 0; i < acdim; ++i) r.text("S", 12);
    for (int32_t i = 0; i < acdim; ++i) r.byte('u');
    for (int32_t i = 0; i < acdim; ++i) r.i32(0);
    r.i32(0);
    return r;
}

// Seven sizes after their count of 7: a 2 and six ones, the same as re_desc({2}) gives, so the
// cases that use it fail at a later record.
rec dim_rec() { return rec().blank4().i32(3).i32(7).i32(2).i32(1).i32(1).i32(1).i32(1).i32(1).i32(1); }

// Writes a first and last position for each of the seven dimensions. Only the first range can be
// chosen; the other six are 1..1, so the number of cells is last - first + 1.
rec slice_rec(int32_t first, int32_t last)
{
    rec r;
    r.blank4().i32(2).i32(first).i32(last);
    for (int i = 0; i < 6; ++i) r.i32(1).i32(1);
    return r;
}

// The values are written as 4-byte reals. Their number is not tied to the slice record, so
// slice_rec(1, 2) with one value makes the two disagree.
rec values_rec(std::initializer_list<float> v)
{
    rec r;
    r.blank4().i32(1);
    for (float x : v) r.f32(x);
    return r;
}

// Sizes that the rest of the file cannot back are refused before room is
// made for them; an integer matrix's rows take room even without columns.
TEST(ReadHarFile, RefusesCorruptFilesWithAMessage)
{
    // The matrix of 10000000 rows and no columns has no values to compare with the file length, so
    // only the memory check can stop it. At even 4 bytes a row it needs about 38 MB.
    const memory_budget budget(10);
    const std::string chain = " [ReadMoreIntoHarFile] [ReadHarFile]";
    // The size and the list of values are passed separately so that they can disagree: 6 cells
    // with five values, or a million with none.
    const auto v3 = [](int32_t size, std::vector<double> values) {
        harfix::file_writer w(false);
        harfix::write_v3(w, {"V3RL", "rl", {{size, "", {}, 'u'}}, std::move(values), ""});
        return w.out;
    };
    // The figures in the messages follow from the records. Four blanks and "RE" are 6 of 80 bytes;
    // four blanks and three integers are 16 of 28. A count of 1000000000 strings of 12 gives
    // 12000000000, and 100000 * 100000 gives 10000000000. Neither fits in 32 bits, so the right
    // figures appear only if the products are formed in a wider type.
    const corrupt_case cases[] = {
        {"description too short", one_header({name_rec("ABCD"), rec().blank4().text("RE", 2)}),
         "Bad details at header \"ABCD\"\r\nRecord too Short 6/80 [GetRecBuf] [GetDesc] [GetHeaderDetails] "
         "[GetHeaderRecord]"},
        {"unknown type", one_header({name_rec("ABCD"), harfix::desc_record("XY", "FULL", "x", {2, 1, 1})}),
         "Bad details at header \"ABCD\"\r\nUnrecognized Data Type XY\r\nYou may be able to read this data using a "
         "more recent version of this program.\r\nThe DORNIX option \"Ignore Bad Headers\" lets you see remaining "
         "good headers.\r\n [GetIntsExpected] [GetDesc] [GetHeaderDetails] [GetHeaderRecord]"},
        {"sixteen integers in an 03 description",
         one_header({name_rec("ABCD"), harfix::desc_record("03", "FULL", "x", std::vector<int32_t>(16, 1))}),
         "Bad details at header \"ABCD\"\r\nDescription Record wrong length [GetDesc] [GetHeaderDetails] "
         "[GetHeaderRecord]"},
        {"negative dimension", one_header({name_rec("ABCD"), re_desc({2, -3})}),
         "At header ABCD\r\nDimension < 0 [FindNDim] [GetHeaderDetails] [GetHeaderRecord]"},
        {"huge string count",
         one_header({name_rec("ABCD"), harfix::desc_record("1C", "FULL", "x", {2, 1000000000, 12})}),
         "Cannot read 1000000000 strings length 12 (total size 12000000000) since buffer size MaxHarBuf is set "
         "to just 8000000 [GetHarStrings] [Get1CData] [ReadHeaderData:ABCD]"},
        {"AcDim 16", one_header({name_rec("ABCD"), re_desc({2}), set_rec_u(16)}),
         "At header ABCD\r\nAcDim too large=16 but max is 15 [GetOrgREData] [GetREData] [GetHeaderDetails] "
         "[GetHeaderRecord]"},
        {"set record too short", one_header({name_rec("ABCD"), re_desc({2}), rec().blank4().i32(0).i32(1).i32(3)}),
         "At header ABCD\r\nRecord too Short 16/28 [GetOrgREData] [GetREData] [GetHeaderDetails] [GetHeaderRecord]"},
        {"slice beyond the size",
         one_header({name_rec("ABCD"), re_desc({2}), set_rec_u(), dim_rec(), slice_rec(2, 3), values_rec({1, 2})}),
         "Slice 2..3 outside size 2 of dimension 1 [GetRLData] [ReadHeaderData:ABCD]"},
        {"slice and values disagree",
         one_header({name_rec("ABCD"), re_desc({2}), set_rec_u(), dim_rec(), slice_rec(1, 2), values_rec({1})}),
         "RL record wrong length [GetRLData] [ReadHeaderData:ABCD]"},
        {"sparse position beyond the cells",
         one_header({name_rec("ABCD"), re_desc({2}, "SPSE"), set_rec_u(), rec().blank4().i32(1).i32(4).i32(4),
                     rec().blank4().i32(1).i32(1).i32(1).i32(3).f32(1)}),
         "Sparse position 3 outside the 2 cells of the header [GetRLSparseData] [ReadHeaderData:ABCD]"},
        {"sparse count disagrees",
         one_header({name_rec("ABCD"), re_desc({2}, "SPSE"), set_rec_u(), rec().blank4().i32(2).i32(4).i32(4),
                     rec().blank4().i32(1).i32(2).i32(1).i32(1).f32(1)}),
         "NRead(1) <> NNZ(2) [GetRLSparseData] [ReadHeaderData:ABCD]"},
        {"integer matrix larger than the file",
         one_header({name_rec("ABCD"), harfix::desc_record("2I", "FULL", "x", {2, 100000, 100000})}),
         "Header ABCD claims 10000000000 values of 4 bytes, more than the 0 bytes left in the file [Get2IData] "
         "[ReadHeaderData:ABCD]"},
        {"integer matrix of many rows and no columns",
         one_header({name_rec("ABCD"), harfix::desc_record("2I", "FULL", "x", {2, 10000000, 0})}), nullptr},
        {"version-3 values beyond the file", v3(1000000, {}),
         "V3 data of 1000000 values of 4 bytes, more than the 36 bytes left in the file [ReadV3Data] "
         "[ReadHeaderData:V3RL]"},
        {"version-3 values fewer than the sizes", v3(6, {1, 2, 3, 4, 5}),
         "V3 data of 6 values ends after 5 [ReadV3Data] [ReadHeaderData:V3RL]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read_result r;
        ASSERT_NO_THROW(r = read_bytes(c.bytes));
        EXPECT_FALSE(r.ok);
        // A case with a message must match to the last character, including the order of the
        // function names. For the one without, the text after the array size is left open.
        if (c.message != nullptr) EXPECT_EQ(r.emes, std::string(c.message) + chain);
        else EXPECT_TRUE(r.emes.starts_with("Not enough memory for Integer array size (0*10000000*1*1*1*1*1)"))
            << r.emes;
    }
}

}  // namespace

namespace {

// An 8-byte value too large for a 4-byte real is stored as infinite; full
// storage counts it among the non-finite values, sparse storage does not.
TEST(ReadHarFile, CountsNonFiniteValues)
{
    for (bool sparse : {false, true}) {
        real_header de = abcd();
        // DE stores 8-byte reals, so 1e300 gets into the file intact and turns infinite only when
        // it is narrowed to 4 bytes, whose largest value is about 3.4e38.
        de.code = "DE";
        de.sparse = sparse;
        de.values = {1e300, std::nan(""), 1, 0, 0, 2};
        file_writer w(false);
        harfix::write_real(w, de);
        const read_result r = read_bytes(w.out);
        ASSERT_TRUE(r.ok) << r.emes;
        const telvorn::TZQHeader& h = *r.data->GetHeadItem(1);
        EXPECT_TRUE(std::isinf(h.RealMat.Cells()[0]));
        // Full storage counts the infinite cell and the NaN, which makes 2. Sparse storage counts
        // the NaN alone, although the infinite value is in the cells there too.
        EXPECT_EQ(h.RealMat.NaNCount, sparse ? 1 : 2) << sparse;
    }
}

// Strings are read without their trailing bytes up to code 32 (blanks and
// control bytes), wherever the last other byte lies in a slot of 20; bytes
// from 128 up are text.
TEST(ReadHarFile, ReadsStringsWithoutTheirTrailingBlanksAndControls)
{
    // Each pair holds the bytes written and the text expected. The last text byte falls at
    // positions 2, 3, 6, 8, 12, 16 and 20, so both sides of any step by 4 or 8 bytes are tried.
    // Bytes from 128 up are negative where char is signed, and a signed comparison with 32 would
    // wrongly drop them.
    const std::pair<std::string, std::string> slots[] = {
        {"c1", "c1"},
        {"", ""},
        {std::string(20, ' '), ""},
        {"a\tb\t\x01\x1f  ", "a\tb"},
        {"\xe9t\xe9", "\xe9t\xe9"},
        {"       \x80", "       \x80"},
        {"x      !", "x      !"},
        {"ab  cd", "ab  cd"},
        {"twelve chars", "twelve chars"},
        {"sixteen chars ok", "sixteen chars ok"},
        {"exactly twenty chars", "exactly twenty chars"},
        {std::string("z") + std::string(18, ' ') + "\xff", std::string("z") + std::string(18, ' ') + "\xff"},
    };
    std::vector<std::string> strings;
    // Every slot is filled with blanks to 20 bytes: "c1" gets 18 and the last one none. No entry
    // may be longer than 20, since the unsigned subtraction would wrap round to a huge count.
    for (const auto& s : slots) strings.push_back(s.first + std::string(20 - s.first.size(), ' '));
    file_writer w(false);
    harfix::write_strings_header(w, "STRS", "Strings", strings, 20);
    const read_result r = read_bytes(w.out);
    ASSERT_TRUE(r.ok) << r.emes;
    const telvorn::TZQHeader& h = *r.data->GetHeadItem(1);
    // The strings start at index 1, so the vector has one entry more than there are slots. The
    // size is asserted first because the loop below indexes up to the last entry.
    ASSERT_EQ(h.StringRec.size(), std::size(slots) + 1);
    for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(h.StringRec[i + 1], slots[i].second) << i;
}

}  // namespace
