// The header model after reading: set and element details, dimension texts,
// header names, the order of the list and the headers kept aside.
#include "harmodel/harfile.h"

#include <gtest/gtest.h>

#include "telvorn_csv_fixture.h"
#include "har_read_support.h"
#include "support/process.h"

namespace {

using harfix::file_writer;
using harfix::real_header;
using harfix::rec;

using harread::read_bytes;
using harread::read_result;

// Builds a header with the fixed name ABCD, so the expected messages below can spell the name out.
// Its values are all 1.0 because only the set details matter to the callers.
real_header labelled(std::vector<harfix::dim> dims)
{
    real_header h;
    h.name = "ABCD";
    h.long_name = "Sales";
    h.dims = std::move(dims);
    // The product starts at 1, so an empty dimension list still gives one value. Sizes 2, 1 and 5
    // give 10 values, which keeps the data in step with the sizes.
    int64_t n = 1;
    for (const auto& d : h.dims) n *= d.size;
    h.values.assign(static_cast<std::size_t>(n), 1.0);
    return h;
}

// Writes the header as the only one in a file without the Lahey flavour and reads it back from
// memory. The result carries the file model, so header pointers taken from it are good only while
// that result is kept.
read_result read_header(const real_header& h)
{
    file_writer w(false);
    harfix::write_real(w, h);
    return read_bytes(w.out);
}

TEST(HeaderModel, SetAndElementDetails)
{
    // A set used twice is read once and labels both dimensions.
    read_result r = read_header(labelled({{2, "COM", {"c1", "c2"}, 'k'}, {2, "COM", {"c1", "c2"}, 'k'}}));
    ASSERT_TRUE(r.ok) << r.emes;
    const telvorn::TZQHeader* h = r.data->GetHeadItem(1);
    // The per-dimension arrays are filled from the top down: the first dimension is at index 7 and
    // the second at 6.
    EXPECT_EQ(h->SetElements[6], h->SetElements[7]);
    EXPECT_EQ(h->DimString, "COM*COM");

    // Known, single-element and unknown arguments; "Unk" and the size is no set name.
    r = read_header(labelled({{2, "COM", {"c1", "c2"}, 'k'}, {1, "X", {"elt"}, 'e'}, {5, "UNK5", {}, 'u'}}));
    ASSERT_TRUE(r.ok) << r.emes;
    // The earlier pointer belonged to the previous result, which the assignment to r replaced, so
    // the header has to be fetched again.
    h = r.data->GetHeadItem(1);
    EXPECT_EQ(h->SetNames[7], "COM");
    EXPECT_EQ(h->SetNames[6], "elt");
    EXPECT_EQ(h->SetNames[5], "");
    // Each part of the text comes from the kind of its argument: the set name for 'k', the element
    // name for 'e' and the bare size for the unknown one. NumericDimString takes the sizes
    // throughout.
    EXPECT_EQ(h->DimString, "COM*elt*5");
    EXPECT_EQ(h->NumericDimString, "2*1*5");

    // "n" reads as "u".
    r = read_header(labelled({{3, "REG", {}, 'n'}}));
    ASSERT_TRUE(r.ok) << r.emes;
    EXPECT_EQ(r.data->GetHeadItem(1)->redetails.RDelst[1], 'u');
}

TEST(HeaderModel, RefusesBadSetDetails)
{
    // Each function on the way out adds its own name in brackets, innermost first. The text starts
    // with a blank, so the first message below, which ends in a blank itself, has two blanks
    // before the bracket.
    const std::string tail = " [GetOrgREData] [GetREData] [GetHeaderDetails] [GetHeaderRecord] "
                             "[ReadMoreIntoHarFile] [ReadHarFile]";
    read_result r = read_header(labelled({{2, "COM", {"c1", "c2"}, 'k'}, {3, "COM", {"c1", "c2", "c3"}, 'k'}}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.emes, "At header ABCD\r\nSet COM has 2 different sizes in same header. " + tail);
    r = read_header(labelled({{2, "COM", {}, 'x'}}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.emes, "At header ABCD\r\nRDelst not k, e, u or n" + tail);
}

TEST(HeaderModel, RefusesSizesBeyondTheSetArguments)
{
    // One set argument of size 2, but the dimension record says 2 x 3 x 1 x 4.
    real_header h = labelled({{2, "COM", {"c1", "c2"}, 'k'}});
    // 2 * 3 * 1 * 4 makes 24 values, so the data agrees with the dimension record and only the set
    // record is at odds with it.
    h.values.assign(24, 1.0);
    const std::vector<int32_t> sizes{2, 3, 1, 4, 1, 1, 1};
    file_writer w(false);
    w.record(rec().text(h.name, 4));
    // The 7 says how many sizes follow. With the seven sizes that makes the 8 integers that
    // GetIntsExpected reports for a full RE header.
    std::vector<int32_t> ints{7};
    ints.insert(ints.end(), sizes.begin(), sizes.end());
    w.record(harfix::desc_record("RE", "FULL", h.long_name, ints));
    // This record is written from h, which still has its single argument of size 2, while the
    // records before and after it use the larger sizes. That is why the file is put together by
    // hand here.
    harfix::write_set_record(w, h);
    harfix::write_full_data(w, h, sizes);
    const read_result r = read_bytes(w.out);
    EXPECT_FALSE(r.ok);
    // The refusal names the sizes up to the last one above 1: the inner 1 stays and the trailing
    // three are left off.
    EXPECT_EQ(r.emes, "At header ABCD\r\nHeader ABCD has sizes 2 x 3 x 1 x 4 beyond its 1 set arguments "
                      "[GetREData] [GetHeaderDetails] [GetHeaderRecord] [ReadMoreIntoHarFile] [ReadHarFile]");
}

TEST(HeaderModel, DimensionTextsOfEachType)
{
    file_writer w(false);
    real_header rl;
    rl.name = "RL";
    rl.code = "RL";
    rl.long_name = "\tTab\tinside\t";
    rl.dims = {{3, "", {}, 'u'}, {4, "", {}, 'u'}};
    rl.values.assign(12, 1.0);
    harfix::write_real(w, rl);
    // A matrix of one row counts as one-dimensional: 1 x 5 gives the text "5" and OrigNDim 1, with
    // the 5 moved to index 7 of OrigDims. The 3 x 4 matrix keeps both dimensions.
    harfix::write_matrix(w, "ROW", "2R", 1, 5, {1, 2, 3, 4, 5});
    harfix::write_matrix(w, "MAT", "2R", 3, 4, std::vector<double>(12, 1.0));
    harfix::write_strings_header(w, "STR", "Strings", std::vector<std::string>(10, "abc"), 12);
    harfix::write_strings_header(w, "LONG", "Long strings", {std::string(300, 'z')}, 300);
    const read_result r = read_bytes(w.out);
    ASSERT_TRUE(r.ok) << r.emes;
    struct expected {
        const char* name;
        const char* type;
        const char* dims;
        int32_t ndim;
    };
    // Both the RL header and the 2R matrices come out with type code RE, so later code cannot tell
    // them apart by FHeadTypeCode.
    const expected table[] = {
        {"RL  ", "RE", "3*4", 2}, {"ROW ", "RE", "5", 1}, {"MAT ", "RE", "3*4", 2}, {"STR ", "1C", "10 length 12", 1}};
    for (const auto& e : table) {
        const telvorn::TZQHeader* h = r.data->GetHeadItem(r.data->FindHedNo(e.name));
        ASSERT_NE(h, nullptr) << e.name;
        EXPECT_EQ(h->FHeadTypeCode, e.type) << e.name;
        EXPECT_EQ(h->DimString, e.dims) << e.name;
        EXPECT_EQ(h->OrigNDim, e.ndim) << e.name;
    }
    // Tabs at either end of the long name are dropped and the one inside becomes a blank.
    EXPECT_EQ(r.data->GetHeadItem(1)->Name, "Tab inside");
    EXPECT_EQ(r.data->GetHeadItem(r.data->FindHedNo("ROW"))->OrigDims[7], 5);
    // A string of 300 characters is cut to its first 255 on reading.
    EXPECT_EQ(r.data->GetHeadItem(r.data->FindHedNo("LONG"))->StringRec[1], std::string(255, 'z'));
}

TEST(HeaderModel, FindsNamesInTheirNormalForm)
{
    file_writer w(false);
    harfix::write_strings_header(w, "AB", "x", {"a"}, 4);
    const read_result r = read_bytes(w.out);
    ASSERT_TRUE(r.ok) << r.emes;
    // All four spellings lose their blanks, go to upper case and are filled up to four characters,
    // giving "AB  ". Numbers in the list start at 1, which leaves 0 to mean that the name was not
    // found.
    for (const char* name : {"ab", "AB", " ab ", "a b"}) EXPECT_EQ(r.data->FindHedNo(name), 1) << name;
    EXPECT_EQ(r.data->FindHedNo("XXCD"), 0);
    EXPECT_EQ(r.data->FindHedNo("XXHS"), 0);
}

// Headers of the given names (all 1C) in this order; the list after reading.
std::vector<std::string> order_after_reading(std::initializer_list<const char*> names)
{
    file_writer w(true);
    for (const char* n : names) harfix::write_strings_header(w, n, std::string("about ") + n, {"line"}, 8);
    const read_result r = read_bytes(w.out);
    // A fatal assertion cannot be used in a function that returns a value, so the loop below tests
    // r.ok itself before it touches the data of a failed read.
    EXPECT_TRUE(r.ok) << r.emes;
    std::vector<std::string> order;
    for (int i = 1; r.ok && i <= r.data->HeadCount(); ++i) order.push_back(r.data->GetHeadItem(i)->Header);
    return order;
}

TEST(HeaderModel, MovesXXHeadersFirst)
{
    using names = std::vector<std::string>;
    // XX1 goes to the front first and XX2 is then put before it, so headers that are moved end up
    // in reverse order. In the last case XX0 already leads the file and keeps its place, with XX1
    // going in behind it. The other headers keep their order.
    EXPECT_EQ(order_after_reading({"A", "XX1", "XX2"}), (names{"XX2 ", "XX1 ", "A   "}));
    EXPECT_EQ(order_after_reading({"A", "XX1", "B", "XX2"}), (names{"XX2 ", "XX1 ", "A   ", "B   "}));
    EXPECT_EQ(order_after_reading({"XX0", "A", "XX1"}), (names{"XX0 ", "XX1 ", "A   "}));
}

TEST(HeaderModel, KeepsTheCreationAndHistoryHeadersAside)
{
    file_writer w(false);
    harfix::write_strings_header(w, "XXHS", "History", {"first history"}, 20);
    harfix::write_strings_header(w, "A", "(p)", {"x"}, 4);
    harfix::write_strings_header(w, "XXHS", "History", {"  #treskal run", "more"}, 20);
    harfix::write_strings_header(w, "B", "Price level (p)", {"x"}, 4);
    harfix::write_strings_header(w, "C", "Quantity (P)", {"x"}, 4);
    harfix::write_strings_header(w, "D", "Change (c)", {"x"}, 4);
    const read_result r = read_bytes(w.out);
    ASSERT_TRUE(r.ok) << r.emes;
    // Six headers are written but only A to D count. Of the two XXHS headers the later one is
    // kept, so its first line is the one found below.
    EXPECT_EQ(r.data->HeadCount(), 4);
    EXPECT_EQ(r.data->HistoryHeader->StringRec[1], "  #treskal run");
    EXPECT_TRUE(r.data->FTreskal);
    // HVCTP follows the mark at the end of the long name, and its case matters: "(p)" counts even
    // when it is the whole name, while "(P)" leaves the field at zero.
    const char expected[] = {'p', 'p', '\0', 'c'};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.data->GetHeadItem(i + 1)->HVCTP, expected[i]) << i;
    // Without creation headers the file gets the unknown ones.
    ASSERT_NE(r.data->CreationDateHeader, nullptr);
    EXPECT_EQ(r.data->CreationDateHeader->StringRec[1], "at unknown time");
    ASSERT_NE(r.data->CreatingProgHeader, nullptr);
    EXPECT_EQ(r.data->CreatingProgHeader->NumString, 2);
    EXPECT_EQ(r.data->CreatingProgHeader->StringRec[1], "unknown");
    EXPECT_EQ(r.data->CreatingProgHeader->StringRec[2], "unknown");
}

TEST(HeaderModel, JudgesDescriptions)
{
    int32_t n = 0;
    std::string emes;
    EXPECT_TRUE(telvorn::GetIntsExpected("RE", "FULL", n, emes));
    EXPECT_EQ(n, 8);
    EXPECT_FALSE(telvorn::GetIntsExpected("2I", "SPSE", n, emes));
    EXPECT_EQ(emes, "Unrecognized Storage Method: SPSE [GetIntsExpected]");
    telvorn::THAV3Info v3;
    telvorn::THAExtraInfo extra;
    telvorn::InitHAExtraInfoV1(extra);
    std::string code;
    // The six version-3 types fall in pairs onto three version-1 codes: re and de give RE, rl and
    // dl give RL, il and ie give 2I.
    const std::pair<const char*, const char*> codes[] = {{"re", "RE"}, {"de", "RE"}, {"rl", "RL"}, {"dl", "RL"},
                                                         {"il", "2I"}, {"ie", "2I"}};
    for (const auto& [type, v1] : codes) {
        v3.V3DType = type;
        EXPECT_TRUE(telvorn::CouldBeV1Header(v3, extra, code, emes)) << type << emes;
        EXPECT_EQ(code, v1) << type;
    }
    v3.V3DType = "cl";
    EXPECT_FALSE(telvorn::CouldBeV1Header(v3, extra, code, emes));
    EXPECT_EQ(emes, "v3 string type not yet supported [CouldBeV1Header]");
    // The type must go back to a supported one first, or the call would stop at the string type
    // and never reach the length check. 71 is one over the limit.
    v3.V3DType = "re";
    extra.LenLongName = 71;
    EXPECT_FALSE(telvorn::CouldBeV1Header(v3, extra, code, emes));
    EXPECT_EQ(emes, "Longname length 71 exceeds current limit=70 [CouldBeV1Header]");
}

TEST(HeaderModel, RefusesAShortV3SizesRecord)
{
    file_writer w(false);
    w.record(rec().text("V3X", 4));
    w.record(harfix::desc_record("03", "FULL", "x", {}));
    // The first integer after the blanks is 4, one less than the least value that the message asks
    // for.
    w.record(rec().blank4().i32(4).i32(4).i32(70).i32(12).i32(12).i32(12));
    const read_result r = read_bytes(w.out);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.emes, "Bad details at header \"V3X \"\r\nexpected Ints^[1]>=5 [ReadHAV3Info] [GetDesc] "
                      "[GetHeaderDetails] [GetHeaderRecord] [ReadMoreIntoHarFile] [ReadHarFile]");
}

}  // namespace

namespace {

// Makes a header for the list tests without going through a file. The name is normalised here, so
// "A" is held as "A   ".
telvorn::PZQHeader made(const char* name, const char* code, const char* coeff = "", const char* long_name = "")
{
    auto h = std::make_unique<telvorn::TZQHeader>(telvorn::NormalizeHeaderName(name), long_name);
    h->FHeadTypeCode = code;
    h->redetails.csname = coeff;
    return h;
}

TEST(HeaderModel, HeaderNameRules)
{
    // An empty message marks a name that is accepted. The call must then return true and leave
    // emes empty; for the others it must return false with exactly this text.
    const std::pair<const char*, const char*> names[] = {
        {"A_B", ""},
        {"A@", ""},
        {"a b", ""},
        {"A-B", "Header must only contain letters A-Z or digits 0-9"},
        {"XXAB", "Header names beginning with \"XX\" are reserved for MODLARK internal use"},
        {"   ", "Header must not be blank or all spaces"},
    };
    for (const auto& [name, message] : names) {
        std::string n = name;
        std::string emes;
        EXPECT_EQ(telvorn::CheckHeaderName(n, emes), *message == '\0') << name;
        EXPECT_EQ(emes, message) << name;
    }
    EXPECT_TRUE(telvorn::IsReservedHeaderName(" xxab"));
    // The text between the two hash signs is taken and trimmed. Without any hash sign the whole
    // text is trimmed instead.
    EXPECT_EQ(telvorn::ExtractHashText("  Price # retail price # "), "retail price");
    EXPECT_EQ(telvorn::ExtractHashText(" no hash "), "no hash");

    telvorn::THarData data;
    data.AddItem(made("NH05", "RE"));
    EXPECT_EQ(data.SuggestNewHeader("ab"), "AB  ");
    data.NextHedNo = 5;
    // "A-B" is no valid name, so one is made from NextHedNo. NH05 is already in the list, so the
    // number goes up to 6 and stays there.
    EXPECT_EQ(data.SuggestNewHeader("A-B"), "NH06");
    EXPECT_EQ(data.NextHedNo, 6);
    data.NextHedNo = 1000;
    // A name has four characters, so a number of four digits leaves no room for the letters NH.
    EXPECT_EQ(data.SuggestNewHeader("NH05"), "1000");
}

TEST(HeaderModel, ListOperationsAndSeeking)
{
    telvorn::THarData data;
    data.AddItem(made("A", "RE", "b", "Alpha"));
    data.AddItem(made("N", "2I"));
    data.AddItem(made("C", "RE", "a"));
    data.GetHeadItem(2)->NumCol = 3;
    // Position 4 is one past the three headers in the list, and the call leaves the list as it
    // was.
    data.InsertItem(4, made("X", "1C"));  // cannot append
    EXPECT_EQ(data.HeadCount(), 3);
    // The search is by long name and ignores case: "ALPHA" finds "Alpha" at number 1.
    EXPECT_EQ(data.FindHedName("ALPHA"), 1);
    EXPECT_EQ(data.SwapItems(0, made("D", "1C")), nullptr);  // appends
    EXPECT_EQ(data.HeadCount(), 4);

    telvorn::TZQHeader* head = nullptr;
    std::string emes;
    EXPECT_FALSE(data.SeekTypedHeaderNX("A", "2I", head, emes));
    EXPECT_EQ(emes, "Header A is type RE, expected 2I");
    EXPECT_FALSE(data.SeekTypedHeaderNX("Q", "2I", head, emes));
    EXPECT_EQ(emes, "No header Q");
    EXPECT_FALSE(data.SeekTypedHeaderNX(" ", "2I", head, emes));
    EXPECT_EQ(emes, "SeekHead is empty string");
    EXPECT_FALSE(data.SeekTypedHeaderColLen("N", "2I", 2, head, emes));
    EXPECT_EQ(emes, "NumCol<>2 at header N");

    std::vector<std::string> order;
    // With true, headers that have a coefficient name come first, sorted by it: C has "a" and A
    // has "b". Those without one follow by header name, D before N, although N was added earlier.
    // With false the two groups change places.
    ASSERT_TRUE(data.SortHeadersByCoeffName(true, emes));
    for (int i = 1; i <= data.HeadCount(); ++i) order.push_back(data.GetHeadItem(i)->Header);
    EXPECT_EQ(order, (std::vector<std::string>{"C   ", "A   ", "D   ", "N   "}));
    // The loop below appends, so the names from the first sort must go first.
    order.clear();
    ASSERT_TRUE(data.SortHeadersByCoeffName(false, emes));
    for (int i = 1; i <= data.HeadCount(); ++i) order.push_back(data.GetHeadItem(i)->Header);
    EXPECT_EQ(order, (std::vector<std::string>{"D   ", "N   ", "C   ", "A   "}));
}

}  // namespace
