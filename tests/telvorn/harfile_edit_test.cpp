// Editing the header model: set-detail checks, list operations, sorting,
// history lines, unlabelled headers, blank data, strings and size totals.
#include "harmodel/harfile.h"

#include <gtest/gtest.h>


#include "model_support.h"

namespace {

using namespace telvorn;
using modelsupport::dims;
using modelsupport::fixed_memory;



// Builds small header models in memory, changes them through the model's own calls and checks the
// result, the exact error text and who owns a header afterwards. Most headers come from one
// helper, which makes a string header with a single string, and go into a THarData by move.
// Positions, strings and set details count from 1, so slot 0 of their arrays is a filler. Calls
// report failure by returning false with the reason in emes.
PZQHeader named(const std::string& name)
{
    PZQHeader h;
    TZQDim1<std::string> l{"", "x"};
    std::string emes;
    EXPECT_TRUE(Create1C(h, name, "Strings", l, 1, 4, emes));
    return h;
}

std::vector<std::string> names_of(const THarData& d)
{
    // Reads the headers by position from 1 to HeadCount(), so the result shows their order as well
    // as their names.
    std::vector<std::string> v;
    for (int i = 1; i <= d.HeadCount(); ++i) v.push_back(d.GetHeadItem(i)->Header);
    return v;
}

TEST(HeaderEditing, SetDetailChecks)
{
    struct detail_case {
        const char* name;
        // Breaks one thing in a header that is otherwise valid, so the message can be traced to
        // that one change.
        void (*spoil)(TZQHeader&);
        const char* emes;  // empty: valid
    };
    // The letter in RDelst decides what else a dimension needs: with 'e', the element number must
    // be above 0 and then the element name must be filled. That is why the "eltnam" case also sets
    // ElNo to 1; it would stop at "elno<=0" otherwise.
    const detail_case cases[] = {
        {"valid", [](TZQHeader&) {}, ""},
        {"stknow", [](TZQHeader& h) { h.redetails.stknow = false; }, "stknow false"},
        {"acdmkn", [](TZQHeader& h) { h.redetails.AcDmKn = false; }, "acdmkn false"},
        {"acdim", [](TZQHeader& h) { h.redetails.AcDim = 1; }, "acdim<>OrigNDim"},
        {"blank set", [](TZQHeader& h) { h.redetails.StName[2].clear(); }, "StName blank"},
        {"elno", [](TZQHeader& h) { h.redetails.RDelst[2] = 'e'; }, "elno<=0"},
        {"eltnam", [](TZQHeader& h) { h.redetails.RDelst[2] = 'e'; h.redetails.ElNo[2] = 1; }, "eltnam blank"},
        {"letter", [](TZQHeader& h) { h.redetails.RDelst[1] = 'x'; }, "RDelst not e,u, or k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZQHeader h("ABCD", "Sales");
        h.FHeadTypeCode = h.OrgHeadType = "RE";
        h.OrigNDim = 2;
        h.redetails.AcDim = 2;
        h.redetails.stknow = h.redetails.AcDmKn = true;
        // A valid start for two dimensions: entry 1 is a 'k' set COM and entry 2 a 'u' set REG.
        // The first item of both lists fills the unused slot 0.
        h.redetails.StName = {"", "COM", "REG"};
        h.redetails.RDelst = {' ', 'k', 'u'};
        c.spoil(h);
        std::string emes;
        EXPECT_EQ(h.ValidREDetails(emes), std::string(c.emes).empty());
        if (*c.emes != '\0') {
            EXPECT_EQ(emes, std::string(c.emes) + " Header:\"ABCD\" HeadType:\"RE\" OrgHeadType:\"RE\" [ValidREDetails]");
        }
    }
    TZQHeader h("ABCD", "x");
    h.FHeadTypeCode = "RE";
    h.OrigNDim = 3;
    SetDimsToOne(h.OrigDims);
    // Sizes sit at the right end of the seven slots, so the three dimensions are slots 5, 6 and 7
    // with sizes 2, 3 and 2. COM then names both slot 6 and slot 7, whose sizes 3 and 2 contradict
    // each other.
    h.OrigDims[7] = 2;
    h.OrigDims[6] = 3;
    h.OrigDims[5] = 2;
    h.SetNames[7] = h.SetNames[6] = "COM";
    std::string emes;
    EXPECT_FALSE(h.CheckDupeSetSize(emes));
    EXPECT_EQ(emes, "Header ABCD has two sets named COM with different sizes.");
    h.SetNames[6] = "REG";
    EXPECT_TRUE(h.CheckDupeSetSize(emes));
    h.redetails.AcDim = 3;
    h.redetails.StName = {"", "COM", "", ""};
    // The two 'u' dimensions have no name and get "Unk" with their size: dimension 2 is slot 6,
    // size 3, and dimension 3 is slot 7, size 2. COM is left alone, so two dimensions count as
    // unlabelled.
    h.redetails.RDelst = {' ', 'k', 'u', 'u'};
    FillUnkSetNames(h.redetails, h.OrigDims);
    EXPECT_EQ(h.redetails.StName[2], "Unk3");
    EXPECT_EQ(h.redetails.StName[3], "Unk2");
    EXPECT_TRUE(h.redetails.stknow);
    EXPECT_EQ(h.CountUnLabelledDims(), 2);
}

TEST(HeaderEditing, ListOperationsAndSorting)
{
    THarData d;
    for (const char* n : {"XXCD", "ZZZZ", "AAAA", "XXHS", "MMMM"}) d.AddItem(named(n));
    std::string emes;
    ASSERT_TRUE(d.SortHeaders(emes));
    // The XX headers go to the front and the rest follow by name, so ZZZZ does not stay ahead of
    // AAAA.
    EXPECT_EQ(names_of(d), (std::vector<std::string>{"XXCD", "XXHS", "AAAA", "MMMM", "ZZZZ"}));
    EXPECT_FALSE(d.DeleteHeader(0, emes));
    EXPECT_EQ(emes, "HedNo out of Range [DeleteHeader]");
    ASSERT_TRUE(d.DeleteHeader(2, emes));
    EXPECT_EQ(names_of(d), (std::vector<std::string>{"XXCD", "AAAA", "MMMM", "ZZZZ"}));
    PZQHeader none;
    // An empty pointer is refused, so the list gains no entry without a header.
    EXPECT_FALSE(d.AddHeaderNil(none, emes));
    PZQHeader one = named("new");
    ASSERT_TRUE(d.AddHeaderNil(one, emes));
    // The list has taken the header over and the caller's pointer is empty, so it must not be used
    // afterwards.
    EXPECT_EQ(one, nullptr);
    // Names are kept in capitals and filled with blanks to four characters, so "new" becomes "NEW
    // ".
    EXPECT_EQ(d.GetHeadItem(5)->Header, "NEW ");
    // CompleteHarFile sorts when asked.
    ASSERT_TRUE(d.CompleteHarFile(true, emes));
    EXPECT_EQ(names_of(d), (std::vector<std::string>{"XXCD", "AAAA", "MMMM", "NEW ", "ZZZZ"}));

    THarData twice;
    // Both names become "ABCD" when the headers are made, so they clash although they were written
    // differently.
    twice.AddItem(named("abcd"));
    twice.AddItem(named("ABCD"));
    // CheckHarFile returns true here although it has found something; the finding is in emes, so a
    // caller has to look at the text too.
    EXPECT_TRUE(twice.CheckHarFile(emes));
    EXPECT_EQ(emes, "Header \"ABCD\" appears twice, at positions 1 and 2");
    THarData illegal;
    illegal.AddItem(named("A-B"));
    EXPECT_TRUE(illegal.CheckHarFile(emes));
    EXPECT_TRUE(emes.starts_with("Header no 1, \"A-B \" is illegal: \r\n")) << emes;
}

TEST(HeaderEditing, HistoryLines)
{
    THarData d;
    std::string emes;
    std::string text(100, 'a');
    // The comma is the 50th character, which gives the long line a place to break before the limit
    // of 60.
    text[49] = ',';
    ASSERT_TRUE(d.AddHistoryLine("  short line  ", emes));
    ASSERT_TRUE(d.AddHistoryLines({text, std::string(130, 'b')}, emes));
    const TZQHeader& h = *d.HistoryHeader;
    // One short line, two pieces of the 100-character text and three of the 130-character text
    // make six.
    ASSERT_EQ(h.NumString, 6);
    EXPECT_EQ(h.StringRec[1], "short line");
    EXPECT_EQ(h.StringRec[2], text.substr(0, 50));
    // The break falls after the comma, so 50 characters stay on the first line and the other 50
    // follow an indent of three blanks, 53 in all.
    EXPECT_EQ(h.StringRec[3], "   " + text.substr(50));
    // A continuation longer than 60 is cut at 60, not at its own indent.
    EXPECT_EQ(h.StringRec[4], std::string(60, 'b'));
    // The indent counts towards the limit: 60 characters, then 57 and 13 after three blanks each,
    // which adds up to the 130.
    EXPECT_EQ(h.StringRec[5], "   " + std::string(57, 'b'));
    EXPECT_EQ(h.StringRec[6], "   " + std::string(13, 'b'));
    // This header has never been given a string array, and adding a line reports that instead of
    // creating one.
    TZQHeader bare("XXHS", "x");
    EXPECT_FALSE(bare.AddHistLine("x", emes));
    EXPECT_EQ(emes, "StringRec=nil [AddHistLine]");
}

TEST(HeaderEditing, UnlabelledHeadersBlankDataAndStrings)
{
    fixed_memory memory;
    PZQHeader h;
    std::string emes;
    // Two dimensions use the last two slots, 4 and 3, and give 12 cells. The five slots before
    // them must be 1.
    ASSERT_TRUE(CreateUnLabelledRE(h, "NEWH", "New", 2, dims({1, 1, 1, 1, 1, 4, 3}), true, emes)) << emes;
    EXPECT_EQ(h->RealMat.Cells().size(), 12u);
    EXPECT_EQ(h->redetails.AcDim, 2);
    // The call refuses a pointer that already holds a header, so it cannot replace one by
    // accident.
    EXPECT_FALSE(CreateUnLabelledRE(h, "NEWH", "New", 2, dims({1, 1, 1, 1, 1, 4, 3}), true, emes));
    EXPECT_EQ(emes, "Expected Nil Pointer at header \"NEWH\" [CreateUnLabelledRE]");
    PZQHeader bad;
    // Slot 5 is 2 although two dimensions use only slots 6 and 7, so the size would belong to no
    // dimension.
    EXPECT_FALSE(CreateUnLabelledRE(bad, "NEWH", "New", 2, dims({1, 1, 1, 1, 2, 4, 3}), true, emes));
    EXPECT_EQ(emes, "unused dims should=1 at header \"NEWH\" [CreateUnLabelledRE]");
    EXPECT_FALSE(CreateUnLabelledRE(bad, "NEWH", "New", 8, dims({1, 1, 1, 1, 1, 1, 1}), true, emes));
    EXPECT_EQ(emes, "NDim>7 at header \"NEWH\" [CreateUnLabelledRE]");

    TZQHeader strings("STRS", " Some strings ");
    strings.FHeadTypeCode = "1C";
    strings.NumString = 2;
    ASSERT_TRUE(strings.AllocBlankData(emes)) << emes;
    // New strings are filled with "?" and not left empty; an empty first string is an error for
    // GetStringFromHeader, as shown further down.
    EXPECT_EQ(strings.StringRec[2], "?");
    strings.StringRec[1] = "one \t";
    std::string found;
    std::string desc;
    // Blanks and tabs at the end of a string go before the strings are joined, so "one \t" and "?"
    // give "one|?". The description loses its blanks at both ends.
    ASSERT_TRUE(GetStringsFromHeader(&strings, found, desc, "|", emes));
    EXPECT_EQ(found, "one|?");
    EXPECT_EQ(desc, "Some strings");
    ASSERT_TRUE(GetStringFromHeader(&strings, found, emes));
    EXPECT_EQ(found, "one");
    strings.StringRec[1].clear();
    EXPECT_FALSE(GetStringFromHeader(&strings, found, emes));
    EXPECT_EQ(emes, "Rec1=nil [GetStringFromHeader]");
    TZQHeader other("OTHR", "x");
    other.FHeadTypeCode = "2R";
    EXPECT_FALSE(other.AllocBlankData(emes));
    EXPECT_EQ(emes, "Unrecognized header type \"2R\" [AllocBlankData]");
    EXPECT_FALSE(GetStringsFromHeader(&other, found, desc, ",", emes));
    EXPECT_EQ(emes, "Expected String type, found 2R [GetStringsFromHeader]");
}

TEST(HeaderEditing, SizeTotalsInSixtyFourBits)
{
    THarData d;
    // 5000000000 is more than 32 bits can hold, so a total or a largest value kept in a narrower
    // type would come out wrong.
    for (const int64_t n : {int64_t{5000000000}, int64_t{300}, int64_t{200}}) {
        // The remainder by 1000 gives the names R0, R300 and R200, which differ.
        auto h = std::make_unique<TZQHeader>("R" + std::to_string(n % 1000), "x");
        h->IsRealType = true;
        h->OrigNDim = 2;
        h->FElemCount = n;
        d.AddItem(std::move(h));
    }
    int64_t total = 0;
    int64_t largest = 0;
    d.SumRealSizes(0, total, largest);
    EXPECT_EQ(total, 5000000500);
    EXPECT_EQ(largest, 5000000000);
    int64_t actual = 0;
    // Finds the largest size up to which the headers fit the limit together: 200 and 300 make 500,
    // within 600, and the next one would go far beyond it. The return value is the size 300, and
    // actual receives the sum 500.
    EXPECT_EQ(d.FindTopSiz(600, actual), 300);
    EXPECT_EQ(actual, 500);
    // Even the smallest header, 200, is over this limit, so both results are 0.
    EXPECT_EQ(d.FindTopSiz(100, actual), 0);
    EXPECT_EQ(actual, 0);
}

}  // namespace

namespace {

using namespace telvorn;

// Follows single headers through the calls that hand them over. The bool of DeleteItem and
// ClearItems decides between destroying a header, with true, and giving it back to the caller,
// with false.
TEST(HeaderModelNames, OwnershipMovesWithoutDoubleFrees)
{
    THarData a;
    for (const char* n : {"AAAA", "BBBB", "CCCC"}) a.AddItem(named(n));
    a.HistoryHeader = named("XXHS");
    THarData b;
    b.Assign(a);
    // Assign moves the headers and the history header and does not copy them, so the source is
    // empty afterwards.
    EXPECT_EQ(a.HeadCount(), 0);
    EXPECT_EQ(b.HeadCount(), 3);
    EXPECT_NE(b.HistoryHeader, nullptr);
    EXPECT_TRUE(a.ExcludeObjects().Headers.empty());
    PZQHeader kept = b.DeleteItem(1, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Header, "AAAA");
    EXPECT_EQ(b.DeleteItem(1, true), nullptr);
    EXPECT_EQ(b.HeadCount(), 1);
    // Puts AAAA in the place of CCCC, the one header left, so the count stays at 1.
    b.SetHeadItem(1, std::move(kept));
    b.SetHeadItem(7, named("ZZZZ"));  // out of range: nothing
    EXPECT_EQ(names_of(b), (std::vector<std::string>{"AAAA"}));
    PZQHeader out = b.ExtractItem(b.GetHeadItem(1));
    EXPECT_EQ(out->Header, "AAAA");
    b.AddItem(std::move(out));
    std::vector<PZQHeader> handed = b.ClearItems(false);
    EXPECT_EQ(handed.size(), 1u);
    // ClearItems empties the list but leaves the history header in place, as the last check of
    // this test shows.
    EXPECT_EQ(b.HeadCount(), 0);
    b.AddItem(named("DDDD"));
    EXPECT_EQ(b.ExcludeObjects().Headers.size(), 2u);  // DDDD and the history header
}

TEST(HeaderModelNames, QueriesOfAHeader)
{
    fixed_memory memory;
    TZQHeader ints("INTS", "x");
    ints.FHeadTypeCode = "2I";
    ints.NumRow = 1;
    ints.NumCol = 3;
    std::string emes;
    ASSERT_TRUE(AllocIntArr2(ints.IntArr, 1, 3, emes));
    EXPECT_TRUE(ints.IsIntegerOrStringHeader());
    // One row of three counts as a vector; after the change to two rows it no longer does.
    EXPECT_TRUE(ints.IsHeaderAnIntegerVector());
    ints.SetIntArrElm(1, 3, 7);
    EXPECT_EQ(ints.GetIntArrElm(1, 3), 7);
    // Row 2 does not exist yet, and the access throws instead of reading outside the array.
    EXPECT_THROW(ints.GetIntArrElm(2, 1), ERangeError);
    ASSERT_TRUE(ints.ReDimIntegerHeader(2, 3, emes)) << emes;
    // Changing the size keeps the old cells at their row and column, so the 7 is still at (1, 3).
    EXPECT_EQ(ints.GetIntArrElm(1, 3), 7);
    EXPECT_FALSE(ints.IsHeaderAnIntegerVector());
    ints.SetAcDim(2);
    EXPECT_EQ(ints.GetAcDim(), 2);
    // Setting the dimension count also marks it as known, which ValidREDetails asks for.
    EXPECT_TRUE(ints.redetails.AcDmKn);

    PZQHeader re;
    ASSERT_TRUE(CreateUnLabelledRE(re, "RE", "x", 1, dims({1, 1, 1, 1, 1, 1, 3}), true, emes));
    re->RealMat.Cells()[0] = 2;
    re->RealMat.Cells()[1] = -5;
    ASSERT_TRUE(re->HedSum(true, emes));
    EXPECT_TRUE(re->HedSumCalled);
    // The extremes are chosen by absolute value but kept with their sign: 5 is larger than 2, so
    // -5 is stored.
    EXPECT_EQ(re->RealMat.LargestAbsValue, -5);
    EXPECT_EQ(re->RealMat.SmallestAbsValue, 2);

    std::vector<int32_t> v(6, 0);
    // Both ends belong to the range and count from 0, so 2 to 3 fills the third and fourth
    // elements.
    FillRange(v, 2, 3, 9);
    EXPECT_EQ(v, (std::vector<int32_t>{0, 0, 9, 9, 0, 0}));
    // The pair -1, -1 stands for the whole vector.
    FillRange(v, -1, -1, 1);
    EXPECT_EQ(v, std::vector<int32_t>(6, 1));
    // A start behind the end fills nothing, and the next call's end of 99 is cut to the last
    // element, index 5. So the 3s stand at 4 and 5 and no 5 appears.
    FillRange(v, 4, 2, 5);
    FillRange(v, 4, 99, 3);
    EXPECT_EQ(v, (std::vector<int32_t>{1, 1, 1, 1, 3, 3}));

    THarData d;
    d.AddItem(named("STRS"));
    std::string found;
    std::string desc;
    // The lookup ignores case, so "strs" finds the header STRS.
    ASSERT_TRUE(d.GetStringFromHeadName("strs", found, emes)) << emes;
    EXPECT_EQ(found, "x");
    ASSERT_TRUE(d.GetStringsFromHeadName("STRS", found, desc, ",", emes)) << emes;
    EXPECT_EQ(desc, "Strings");
    EXPECT_FALSE(d.GetStringFromHeadName("NONE", found, emes));
    EXPECT_TRUE(emes.ends_with(" [GetStringFromHeadName]")) << emes;
}

}  // namespace

#include "harmodel/recfields.h"

namespace {

TEST(HeaderModelNames, FixedWidthTexts)
{
    using namespace telvorn;
    // The first nine bytes are a text with a hyphen and blanks, followed by four zero bytes and a
    // 'z'. The checks below take different windows of this array.
    const uint8_t bytes[] = {'a', '-', 'b', ' ', '@', '_', 'x', ' ', ' ', 0, 0, 0, 0, 'z'};
    std::string s;
    // BufToText copies the field as it is, blanks included. TrimTrailingBlanks cuts the end only,
    // while CleanName also removes the hyphen and the inner blank.
    EXPECT_TRUE(BufToText(s, bytes, 9));
    EXPECT_EQ(s, "a-b @_x  ");
    EXPECT_EQ(TrimTrailingBlanks(s), "a-b @_x");
    EXPECT_EQ(CleanName(s), "ab@_x");
    // Four zero bytes at the start mark an empty field, so the 'z' behind them is ignored.
    EXPECT_TRUE(BufToText(s, std::span<const uint8_t>(bytes + 9, 5), 5));
    EXPECT_EQ(s, "");  // four zero bytes first
    // This window holds one zero byte and the 'z'. It is too short for four zeros, so both bytes
    // are kept as text.
    EXPECT_TRUE(BufToText(s, std::span<const uint8_t>(bytes + 12, 2), 2));
    EXPECT_EQ(s, std::string("\0z", 2));  // the zero test stays within the field
    // Three bytes cannot supply a field of four, so the call fails and does not read beyond the
    // span.
    EXPECT_FALSE(BufToText(s, std::span<const uint8_t>(bytes, 3), 4));
    TRecFields r(bytes, 14);
    EXPECT_TRUE(ReadFixedText(s, r, 9));
    EXPECT_EQ(s, "ab@_x");
    // The read moved on by the full field width of 9, not by the 5 characters of the cleaned name,
    // so 5 of the 14 bytes are left and a field of 6 fails.
    EXPECT_EQ(r.Left(), 5);
    EXPECT_FALSE(ReadFixedText(s, r, 6));
}

}  // namespace
