// Writing the model as a header-array file: records of each kind, the
// storage choice, the order of the headers, refusals of faulty models, and
// a model written and read back.
#include "harmodel/harfile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "harmodel/lheyfile.h"
#include "support/process.h"

#include "model_support.h"
#include "write_support.h"

namespace {

using namespace telvorn;
using modelsupport::dims;
using modelsupport::fixed_memory;
using writesupport::int_header;
using writesupport::list_of;
using writesupport::names;
using writesupport::real_header;
using writesupport::set_arg;
using writesupport::string_header;


// The records of a New Fujitsu file, each without its length words.
std::vector<std::string> records_of(const std::string& path)
{
    // A record is a 4-byte length, the contents and the length again, so the next one starts
    // length + 8 bytes further on; a 112-byte record takes 120 bytes in the file.
    const std::string bytes = testsupport::read_file(path);
    std::vector<std::string> recs;
    std::size_t p = 0;
    while (p + 4 <= bytes.size()) {
        int32_t len = 0;
        std::memcpy(&len, bytes.data() + p, 4);
        recs.push_back(bytes.substr(p + 4, static_cast<std::size_t>(len)));
        p += static_cast<std::size_t>(len) + 8;
    }
    return recs;
}

int32_t int_at(const std::string& rec, std::size_t offset)
{
    // Copying the bytes avoids an unaligned read. The record must hold at least offset + 4 bytes.
    // Offset 4 is the usual start, behind the four-byte field that opens a record.
    int32_t v = 0;
    std::memcpy(&v, rec.data() + offset, 4);
    return v;
}

// The records of the header of that name: from its name record to the next name record.
std::vector<std::string> header_records(const std::vector<std::string>& recs, const std::string& name)
{
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& r : recs) {
        // A length of exactly 4 marks a name record. Names are padded to four characters, so a
        // caller must ask for "BIG " and not "BIG". The name record itself is not returned.
        if (r.size() == 4) {
            if (in) break;
            in = r == name;
            continue;
        }
        if (in) out.push_back(r);
    }
    return out;
}

std::string write_model(THarData& data, testsupport::temp_dir& dir, std::string& emes)
{
    const std::string path = (dir / "out.har").string();
    std::string lost;
    // EXPECT is used because the ASSERT macros cannot stand in a function that returns a value.
    // The path therefore comes back even after a failure.
    EXPECT_TRUE(data.WriteHarFile(path, "testprog", "2026-12-20 14:10", lost, emes)) << emes;
    EXPECT_EQ(lost, "");
    return path;
}

// No cell is zero and no two are equal, so a value found at a slice start identifies its cell. The
// halves are exact in a float at the sizes used here.
float counting(int64_t i) { return static_cast<float>(i) + 0.5f; }
// 7 cells of 10 zero, and a NaN in cell 3.
float mostly_zero(int64_t i)
{
    // The NaN replaces a zero. In 20 cells this leaves 13 zeros, the NaN in cell 3, and six values
    // in cells 7, 8, 9, 17, 18 and 19.
    if (i == 3) return std::numeric_limits<float>::quiet_NaN();
    return i % 10 < 7 ? 0.0f : static_cast<float>(i);
}
// Twelve of 20 cells are zero, which is exactly 60 percent and so tests the edge of the threshold.
float sixty_zero(int64_t i) { return i % 10 < 6 ? 0.0f : 1.0f; }

// A slice holds whole columns and at most 7000 values. Columns of 100 fit 70 times, giving 7000
// and then 3000. Columns of 3 fit 2333 times, giving 6999 twice and then 1002.
TEST(HarWrite, FullStorageSlices)
{
    fixed_memory memory;
    struct slice_case {
        const char* name;
        std::vector<set_arg> args;
        int32_t records_to_come;
        std::vector<int32_t> values_per_slice;
    };
    const slice_case cases[] = {
        {"100x100", {{"", 100, {}}, {"", 100, {}}}, 5, {7000, 3000}},
        {"3x5000", {{"", 3, {}}, {"", 5000, {}}}, 7, {6999, 6999, 1002}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THarData data;
        data.AddItem(real_header("BIG", "RL", c.args, counting));
        testsupport::temp_dir dir;
        std::string emes;
        const auto recs = header_records(records_of(write_model(data, dir, emes)), "BIG ");
        // Two records come first, the description and the sizes; after them each slice takes two,
        // one for its position and one for its values.
        ASSERT_EQ(recs.size(), 2 + 2 * c.values_per_slice.size());
        EXPECT_EQ(recs[0].substr(4, 6), "RLFULL");
        // The type code and the storage word follow the four-byte field without a gap.
        EXPECT_EQ(int_at(recs[1], 4), c.records_to_come);
        EXPECT_EQ(int_at(recs[1], 8), 7);
        // Each record states how many are still to come, itself included. For two slices the size
        // record says 5, and the slices go on with 4, 3, 2, 1, so the counter ends at 0.
        int32_t krec = c.records_to_come - 1;
        int64_t first_value = 0;
        for (std::size_t s = 0; s < c.values_per_slice.size(); ++s) {
            const std::string& slice = recs[2 + 2 * s];
            const std::string& values = recs[3 + 2 * s];
            EXPECT_EQ(int_at(slice, 4), krec--);
            EXPECT_EQ(int_at(values, 4), krec--);
            // Eight bytes, the opening field and the counter, stand before the 4-byte values.
            ASSERT_EQ(values.size(), 8 + 4u * static_cast<std::size_t>(c.values_per_slice[s]));
            float v = 0;
            std::memcpy(&v, values.data() + 8, 4);
            // In the 3 x 5000 case the second slice starts at cell 6999, so its first value must
            // be 6999.5.
            EXPECT_EQ(v, counting(first_value));
            first_value += c.values_per_slice[s];
        }
        EXPECT_EQ(krec, 0);
    }
}

// Calls the record writers directly on one file. Refused calls stand between the good ones, and
// the record count at the end shows that they wrote nothing.
TEST(HarWrite, RecordWriters)
{
    testsupport::temp_dir dir;
    const std::string path = (dir / "r.har").string();
    TLaheyFile F;
    std::string emes;
    ASSERT_TRUE(CreateLaheyFile(F, path, true, emes));
    const int32_t ints[8] = {7, 2, 3, 1, 1, 1, 1, 1};
    // The long name is given 80 characters to show that it is cut to 70.
    EXPECT_TRUE(WriteDesc(F, "RE", "FULL", std::string(80, 'L'), ints, 8, true, emes));
    EXPECT_FALSE(WriteDesc(F, "RE", "FULL", "x", ints, 3, true, emes));
    EXPECT_EQ(emes, "Bad NInts [WriteDesc]");
    PZQHeader ints_head = int_header("INTS", 3, 5000);
    EXPECT_TRUE(ints_head->Write2IData(F, true, emes)) << emes;
    PZQHeader empty_strings = string_header("STR", {"a"}, 4);
    empty_strings->LenString = 0;
    EXPECT_FALSE(empty_strings->Write1CData(F, true, emes));
    EXPECT_EQ(emes, "LenString<=0 [Write1CData]");
    TREDetails d;
    d.AcDim = 3;
    // Arguments 1 and 2 use the same set. Its names have to be written once, while the set record
    // still describes all three arguments.
    d.StName = {"", "COM", "COM", "REG"};
    d.RDelst = {' ', 'k', 'k', 'u'};
    TDims sizes;
    // These sizes run in argument order, whereas the element lists keep the reversed order:
    // argument 1 has size V[0] and list entry 7.
    sizes.V = {3, 3, 4, 1, 1, 1, 1};
    TZQSetElements elements;
    // Argument 1 is marked 'k', so it must have a list. The refusal comes before anything is
    // written, and the same call succeeds once the lists are there.
    EXPECT_FALSE(WriteOrgREData(F, d, sizes, elements, true, emes));
    EXPECT_EQ(emes, "nil SetElements for i=1 [WriteOrgREData]");
    elements[7] = elements[6] = list_of({"a", "b", "c"});
    EXPECT_TRUE(WriteOrgREData(F, d, sizes, elements, true, emes)) << emes;
    // The file is closed before it is read back, so that nothing is left in a buffer.
    F.Close();
    const auto recs = records_of(path);
    ASSERT_EQ(recs.size(), 1u + 5u + 2u);
    // 4 bytes of opening field, 2 of type code, 4 of storage word, 70 of long name and 8 integers
    // of 4 bytes make 112.
    EXPECT_EQ(recs[0].size(), 112u);
    EXPECT_EQ(recs[0].substr(10, 70), std::string(70, 'L'));
    // Integers: name, description, then columns 1-2333, 2334-4666, 4667-5000.
    EXPECT_EQ(recs[1], "INTS");
    // Each row gives the records to come, the first column and the last. With 3 rows, 7000 / 3
    // rounds down to 2333 columns per record, and the last record takes the remaining 334.
    const int32_t expected[3][3] = {{3, 1, 2333}, {2, 2334, 4666}, {1, 4667, 5000}};
    for (int k = 0; k < 3; ++k) {
        const std::string& r = recs[static_cast<std::size_t>(3 + k)];
        EXPECT_EQ(int_at(r, 4), expected[k][0]);
        EXPECT_EQ(int_at(r, 24), expected[k][1]);
        EXPECT_EQ(int_at(r, 28), expected[k][2]);
        // 32 bytes come before the data, and a column of three integers takes 12. The last record
        // is 32 + 334 * 12 = 4040 bytes long.
        EXPECT_EQ(r.size(), 32u + 12u * static_cast<std::size_t>(expected[k][2] - expected[k][1] + 1));
        // The value of a cell is 10 * column + row, so the second record has to start with 10 *
        // 2334 + 1 = 23341.
        EXPECT_EQ(int_at(r, 32), 10 * expected[k][1] + 1);
    }
    // One set record with one distinct set, then one record of its 3 names.
    EXPECT_EQ(int_at(recs[6], 4), 1);
    // Four bytes of opening field, three integers and three names of 12 characters each, padded
    // with blanks, give 52 bytes.
    EXPECT_EQ(recs[7].size(), 4u + 12u + 36u);
    EXPECT_EQ(recs[7].substr(16, 12), "a           ");
}

// The element-name record of a set of 2000 names: its three integers and
// the names, 24,012 bytes behind the blank field (the work buffer grows to
// that size); 1666 names still fit the first buffer of 20,000 bytes.
TEST(HarWrite, ElementNameRecords)
{
    for (const int32_t n : {1666, 2000}) {
        SCOPED_TRACE(n);
        testsupport::temp_dir dir;
        const std::string path = (dir / "e.har").string();
        TLaheyFile F;
        std::string emes;
        ASSERT_TRUE(CreateLaheyFile(F, path, true, emes));
        TREDetails d;
        d.AcDim = 1;
        d.StName = {"", "BIG"};
        d.RDelst = {' ', 'k'};
        TDims sizes;
        sizes.V = {n, 1, 1, 1, 1, 1, 1};
        TZQSetElements elements;
        elements[7] = list_of(names("element", n));
        ASSERT_TRUE(WriteOrgREData(F, d, sizes, elements, true, emes)) << emes;
        F.Close();
        const auto recs = records_of(path);
        // All names go into a single record, however many there are, behind the one set record.
        ASSERT_EQ(recs.size(), 2u);
        EXPECT_EQ(recs[1].substr(0, 4), "    ");
        // The opening field is checked on its own and taken off, so the golden file holds just the
        // integers and the names.
        const std::string buffer = recs[1].substr(4);
        EXPECT_EQ(buffer.size(), 12u + 12u * static_cast<std::size_t>(n));
        if (n == 2000) testsupport::expect_golden("telvorn/element_names_2000.bin", buffer);
    }
}

// The share of zero cells decides: above SparseThreshold a header is written sparse, at or below
// it in full. DE headers can only be written sparse, so a full one is an error.
TEST(HarWrite, StorageChoice)
{
    fixed_memory memory;
    struct storage_case {
        const char* name;
        const char* code;
        float (*values)(int64_t);
        int32_t threshold;
        const char* storage;  // nullptr: refused
    };
    // With a threshold of 100 no header can exceed it, which turns sparse storage off for the same
    // values that are written sparse at 60.
    const storage_case cases[] = {
        {"70% zero", "RE", mostly_zero, 60, "SPSE"},
        {"60% zero", "RE", sixty_zero, 60, "FULL"},
        {"UseSparse false", "RE", mostly_zero, 100, "FULL"},
        {"DE mostly zero", "DE", mostly_zero, 60, "SPSE"},
        {"DE full", "DE", counting, 60, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SparseThreshold = c.threshold;
        THarData data;
        data.AddItem(real_header("ABCD", c.code, {{"COM", 4, names("c", 4)}, {"REG", 5, names("r", 5)}}, c.values));
        testsupport::temp_dir dir;
        const std::string path = (dir / "out.har").string();
        std::string lost;
        std::string emes;
        const bool ok = data.WriteHarFile(path, "testprog", "now", lost, emes);
        // The threshold is a global, so it is put back right after the call. The assertions below
        // can leave the test early and would carry the changed value into other tests.
        SparseThreshold = 60;
        if (c.storage == nullptr) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(emes, "WriteDouble not expected here [WriteV1RealFull] [WriteRLData] [WriteHead:ABCD] "
                            "[WriteHarFile]");
            continue;
        }
        ASSERT_TRUE(ok) << emes;
        const auto recs = header_records(records_of(path), "ABCD");
        // At least three records are needed, since the sparse checks look at the last two behind
        // the description.
        ASSERT_GE(recs.size(), 3u);
        EXPECT_EQ(recs[0].substr(4, 6), std::string(c.code) + c.storage);
        if (std::string(c.storage) == "SPSE") {
            // 6 non-zero cells and the NaN cell, in one block.
            const std::string& first = recs[recs.size() - 2];
            const std::string& block = recs.back();
            EXPECT_EQ(int_at(first, 4), 7);
            // Values take 8 bytes in a DE header and 4 in an RE header, though both come from the
            // same float cells.
            EXPECT_EQ(int_at(first, 12), std::string(c.code) == "DE" ? 8 : 4);
            EXPECT_EQ(int_at(block, 4), 1);
            EXPECT_EQ(int_at(block, 12), 7);
            // Positions count from 1, so cell 3 is written as 4. It is the first entry because
            // cells 0 to 2 are zero and left out.
            EXPECT_EQ(int_at(block, 16), 4);  // the NaN cell's position
            // Behind 16 bytes, each entry has a 4-byte position and its value: 16 + 7 * 8 = 72
            // bytes for RE and 16 + 7 * 12 = 100 for DE.
            EXPECT_EQ(block.size(), 16u + 7u * (std::string(c.code) == "DE" ? 12u : 8u));
        }
    }
}

TEST(HarWrite, OrderOfHeadersAndHistory)
{
    fixed_memory memory;
    THarData data;
    data.AddItem(string_header("XXAA", {"x"}, 4));
    data.AddItem(real_header("ABCD", "RE", {{"COM", 2, names("c", 2)}}, counting));
    data.AddItem(string_header("XXFF", {"secret"}, 8));
    testsupport::temp_dir dir;
    std::string emes;
    std::vector<std::string> order;
    for (const std::string& r : records_of(write_model(data, dir, emes)))
        if (r.size() == 4) order.push_back(r);
    // The headers about the file's creation come first, then those of the model in their own
    // order. The XXFF header was added to the model but does not reach the file.
    EXPECT_EQ(order, (std::vector<std::string>{"XXCD", "XXCR", "XXCP", "XXWT", "XXAA", "ABCD"}));

    // History strings of another length stop the writing before any data header.
    THarData bad;
    bad.AddItem(real_header("ABCD", "RE", {{"COM", 2, names("c", 2)}}, counting));
    // History strings must be 60 characters long. These are 30, and the header sits outside the
    // list, in its own member.
    bad.HistoryHeader = string_header("XXHS", {"line"}, 30);
    const std::string path = (dir / "bad.har").string();
    std::string lost;
    EXPECT_FALSE(bad.WriteHarFile(path, "p", "now", lost, emes));
    EXPECT_EQ(emes, "History strings are of length 30 should be 60. [WriteHarFile]");
    EXPECT_TRUE(header_records(records_of(path), "ABCD").empty());
}

// The model is correct until one fault is put in, and the writer has to name the header and the
// position. The routines in the message again run from the inside out.
TEST(HarWrite, RefusesFaultyModels)
{
    fixed_memory memory;
    struct fault_case {
        const char* name;
        void (*spoil)(THarData&);
        const char* emes;
    };
    // AddItem returns the position of the new header, which the lambdas use to reach it and damage
    // it. Names are compared without regard to case, so "abcd" clashes with "ABCD".
    const fault_case cases[] = {
        {"short element list",
         [](THarData& d) { d.GetHeadItem(1)->SetElements[7] = list_of({"c1"}); },
         "Element list of argument 1 holds 1 names for size 2 [WriteRealStart] [WriteRLData] [WriteHead:ABCD] "
         "[WriteHarFile]"},
        {"sizes disagree",
         [](THarData& d) { d.GetHeadItem(1)->OrigDims[7] = 3; },
         "RealMat sizes 2x1x1x1x1x1x1 differ from the header's sizes 3x1x1x1x1x1x1 [WriteRealStart] [WriteRLData] "
         "[WriteHead:ABCD] [WriteHarFile]"},
        {"small IntArr",
         [](THarData& d) { d.GetHeadItem(d.AddItem(int_header("INTS", 2, 2)))->IntArr[2].resize(2); },
         "IntArr smaller than 2 x 2 [Write2IData] [WriteHead:INTS] [WriteHarFile]"},
        {"few strings",
         [](THarData& d) { d.GetHeadItem(d.AddItem(string_header("STRS", {"a"}, 4)))->NumString = 3; },
         "StringRec holds fewer than 3 strings [Write1CData] [WriteHead:STRS] [WriteHarFile]"},
        {"twice",
         [](THarData& d) { d.AddItem(string_header("abcd", {"a"}, 4)); },
         "Header \"ABCD\" appears twice, at positions 1 and 2 [WriteHarFile]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THarData data;
        data.AddItem(real_header("ABCD", "RE", {{"COM", 2, names("c", 2)}}, counting));
        c.spoil(data);
        testsupport::temp_dir dir;
        std::string lost;
        std::string emes;
        EXPECT_FALSE(data.WriteHarFile((dir / "out.har").string(), "p", "now", lost, emes));
        EXPECT_EQ(emes, c.emes);
    }
}

// The headers cover the different ways of storing data: with and without set names, in several
// slices, sparse with 4-byte and 8-byte values, a scalar, strings, and integers in several column
// ranges.
TEST(HarWrite, ModelReadsBackBitForBit)
{
    fixed_memory memory;
    THarData data;
    data.AddItem(real_header("LAB", "RE", {{"COM", 2, {"food", "mfg"}}, {"REG", 3, {"usa", "eu", "row"}}}, counting));
    data.AddItem(real_header("R3", "RL", {{"", 2, {}}, {"", 3, {}}, {"", 4, {}}}, counting));
    data.AddItem(real_header("FULL", "RE", {{"A", 100, names("a", 100)}, {"B", 100, names("b", 100)}}, counting));
    // 69 of the 100 cells are zero, so this header takes the sparse form, and the NaN has to
    // survive it.
    data.AddItem(real_header("SPAR", "RE", {{"A", 10, names("a", 10)}, {"B", 10, names("b", 10)}}, mostly_zero));
    data.AddItem(real_header("DSPR", "DE", {{"A", 10, names("a", 10)}}, mostly_zero));
    data.AddItem(real_header("SCAL", "RE", {}, counting));
    data.AddItem(string_header("STRS", {"alpha", "beta"}, 12));
    data.AddItem(int_header("INTS", 3, 5000));
    std::string emes;
    ASSERT_TRUE(data.CreateHistoryHeader(emes));
    TZQHeader& hist = *data.HistoryHeader;
    // Exactly 60 characters, the length that WriteHarFile demands of a history string.
    hist.StringRec.push_back(std::string(60, 'h'));
    hist.NumString = 1;
    testsupport::temp_dir dir;
    const std::string path = write_model(data, dir, emes);

    PHarData back;
    bool bad = false;
    ASSERT_TRUE(ReadHarFile(path, back, false, false, bad, emes)) << emes;
    // Positions start at 1, so 0 means that no such header is listed.
    EXPECT_EQ(back->FindHedNo("XXFF"), 0);
    // The history and creating-program headers are taken out of the list into their own members,
    // which leaves XXWT in first place.
    EXPECT_EQ(back->GetHeadItem(1)->Header, "XXWT");
    EXPECT_EQ(back->HistoryHeader->StringRec[1], std::string(60, 'h'));
    EXPECT_EQ(back->CreatingProgHeader->StringRec[1], "testprog");
    for (int i = 1; i <= data.HeadCount(); ++i) {
        const TZQHeader& a = *data.GetHeadItem(i);
        // Headers are looked up by name, because the added creation header shifts the positions.
        const TZQHeader* b = back->GetHeadItem(back->FindHedNo(a.Header));
        ASSERT_NE(b, nullptr) << a.Header;
        SCOPED_TRACE(a.Header);
        EXPECT_EQ(b->Name, a.Name);
        if (a.IsRealType) {
            EXPECT_EQ(b->OrigDims, a.OrigDims);
            // The RL type does not come back as such: it is read as RE, while the other codes stay
            // the same.
            EXPECT_EQ(b->FHeadTypeCode, a.FHeadTypeCode == "RL" ? "RE" : a.FHeadTypeCode);
            for (int k = 1; k <= a.OrigNDim; ++k) {
                EXPECT_EQ(b->SetElements[8 - k], a.SetElements[8 - k]) << k;
                // For an argument without a set name, the name found after reading is left
                // unchecked.
                if (!a.SetNames[8 - k].empty()) {
                    EXPECT_EQ(b->SetNames[8 - k], a.SetNames[8 - k]) << k;
                }
            }
            const auto x = a.RealMat.Cells();
            const auto y = b->RealMat.Cells();
            ASSERT_EQ(x.size(), y.size());
            // The bit patterns are compared because a NaN is not equal to itself, and because 0
            // and -0 would count as equal.
            for (std::size_t k = 0; k < x.size(); ++k)
                ASSERT_EQ(std::bit_cast<uint32_t>(x[k]), std::bit_cast<uint32_t>(y[k])) << k;
        } else if (a.FHeadTypeCode == "2I") {
            ASSERT_EQ(b->IntArr.size(), a.IntArr.size());
            for (std::size_t r = 1; r < a.IntArr.size(); ++r) EXPECT_EQ(b->IntArr[r], a.IntArr[r]) << r;
        } else {
            // The strings are written at a width of 12, and the padding has to be gone after
            // reading.
            EXPECT_EQ(b->StringRec[2], "beta");
        }
    }
}

}  // namespace
