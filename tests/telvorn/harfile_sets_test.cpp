// Headers made from others (one more dimension, clones), set details per
// argument and as set records, and how data and headers change hands
// (Assign, ExcludeObjects, the file's set records).
#include "harmodel/harfile.h"

#include <gtest/gtest.h>

#include "runtime/general.h"
#include "model_support.h"

namespace {

using namespace telvorn;
using modelsupport::dims;
using modelsupport::fixed_memory;

using names = TZQDim1<std::string>;

// Sales(COM, REG): COM of 2 known elements, REG of 3 without elements;
// value i in cell i (natural order).
PZQHeader sales()
{
    auto h = std::make_unique<TZQHeader>("SALE", "Sales by region");
    h->FHeadTypeCode = h->OrgHeadType = "RE";
    h->StoreMethod = "FULL";
    h->IsRealType = h->HasSetLabels = true;
    h->OrigNDim = 2;
    // Sizes, set names and element lists sit in reverse argument order: argument k uses entry 8 -
    // k. COM is argument 1, so its size 2 is in entry 7, and REG is argument 2, so its size 3 is
    // in entry 6. Entries without an argument stay 1.
    h->OrigDims = dims({1, 1, 1, 1, 1, 3, 2});
    h->SetNames[7] = "COM";
    h->SetNames[6] = "REG";
    // Names count from 1 and entry 0 is a blank filler, so a list of 2 names has 3 entries.
    h->SetElements[7] = {"", "c1", "c2"};
    // The details count arguments forwards from 1, unlike the arrays above: StName[1] and
    // SetNames[7] both describe COM. Status 'k' goes with the argument that has an element list
    // and 'u' with the one that has none.
    TREDetails& d = h->redetails;
    d.AcDim = 2;
    d.AcDmKn = d.stknow = true;
    d.csname = "sales";
    d.StName[1] = "COM";
    d.StName[2] = "REG";
    d.RDelst[1] = 'k';
    d.RDelst[2] = 'u';
    std::string emes;
    EXPECT_TRUE(AllocRealZQMat(h->RealMat, h->OrigDims, emes));
    // The 2 x 3 cells get 1 to 6. Later tests rely on this: cell 5 holds 6, and the total is 21.
    for (std::size_t i = 0; i < h->RealMat.Cells().size(); ++i) h->RealMat.Cells()[i] = static_cast<float>(i + 1);
    EXPECT_TRUE(h->CompleteHeaderRecord(emes)) << emes;
    return h;
}

// Makes the record that AddADim takes over. An empty list means the elements are unknown, and a
// filled one needs the blank entry 0. The length is passed separately, so a test can ask for a set
// of 100000 elements without building its names.
PSetRec new_set(int32_t len, names elements)
{
    PSetRec s;
    std::string emes;
    EXPECT_TRUE(AllocSetRec(s, emes));
    s->SetName = "NEW";
    s->SetLen = len;
    s->ElmsKnown = !elements.empty();
    s->SetElms = std::move(elements);
    return s;
}

// A NaN also gives false, because it compares unequal to 0. An empty matrix gives true, so the
// callers check the number of cells as well.
bool all_zero(const TZQMatBase<Single>& m)
{
    for (float v : m.Cells())
        if (v != 0) return false;
    return true;
}

// Runs the same set through both ends of the argument list. Every old argument moves up by one
// place when the new set comes in at the left, and keeps its place when it comes in at the right.
TEST(HeaderEditingDims, AddADimAtEitherEnd)
{
    fixed_memory memory;
    struct dim_case {
        const char* name;
        bool at_left;
        std::array<int32_t, 7> sizes;
        const char* dim_string;
        std::array<char, 3> status;
        int new_slot;  // entry of SetNames / SetElements holding the new set
    };
    // Going left, the new set of 4 becomes argument 1 (entry 7) and pushes COM to entry 6 and REG
    // to entry 5. Going right, it becomes argument 3, which is entry 8 - 3 = 5. The statuses are
    // listed in argument order, so the 'u' of REG moves with it.
    const dim_case cases[] = {
        {"left", true, {1, 1, 1, 1, 3, 2, 4}, "NEW*COM*REG", {'k', 'k', 'u'}, 7},
        {"right", false, {1, 1, 1, 1, 4, 3, 2}, "COM*REG*NEW", {'k', 'u', 'k'}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PZQHeader in = sales();
        PSetRec set = new_set(4, {"", "a", "b", "c", "d"});
        // AddADim accepts a target that already holds a header and replaces it. The clone methods
        // differ here: they refuse a target that is taken.
        PZQHeader out = std::make_unique<TZQHeader>("OLD", "freed first");
        std::string emes;
        ASSERT_TRUE(in->AddADim(set, c.at_left, true, out, emes)) << emes;
        // On success the set record has been handed over, so the caller's pointer is null and must
        // not be used again.
        EXPECT_EQ(set, nullptr);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->Header, "SALE");
        EXPECT_EQ(out->Name, "Sales by region");
        EXPECT_EQ(out->GetHeadType(), "RE");
        EXPECT_EQ(out->OrigNDim, 3);
        EXPECT_EQ(out->OrigDims, dims(c.sizes));
        EXPECT_EQ(out->DimString, c.dim_string);
        EXPECT_EQ(out->GetCoeffName(), "sales");
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(out->GetRDelst(i), c.status[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(out->SetElements[static_cast<std::size_t>(c.new_slot)], (names{"", "a", "b", "c", "d"}));
        EXPECT_EQ(out->SetNames[static_cast<std::size_t>(c.new_slot)], "NEW");
        // 2 * 3 cells times the 4 new elements give 24.
        EXPECT_EQ(out->RealMat.Cells().size(), 24u);
        EXPECT_TRUE(all_zero(out->RealMat));
        // The input keeps its shape, labels and values.
        EXPECT_EQ(in->OrigNDim, 2);
        EXPECT_EQ(in->SetElements[7], (names{"", "c1", "c2"}));
        EXPECT_EQ(in->RealMat.Cells()[5], 6.0f);
        EXPECT_TRUE(out->ValidREDetails(emes)) << emes;
    }
}

// Each case starts from a header and a set that would be accepted and spoils one thing, so the
// message shows which check answered. Messages grow outwards: the innermost routine adds its name
// first and AddADim adds its own last.
TEST(HeaderEditingDims, AddADimRefusals)
{
    struct refusal {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything and work only on
        // the two objects passed to them.
        void (*spoil)(TZQHeader&, PSetRec&);
        const char* emes;
    };
    const refusal cases[] = {
        {"no set", [](TZQHeader&, PSetRec& s) { s.reset(); }, "Unexpected Nil Pointer NewSet [AddADim]"},
        {"empty set", [](TZQHeader&, PSetRec& s) { s->SetLen = 0; }, "Bad new set length [AddADim]"},
        {"seven dims",
         [](TZQHeader& h, PSetRec&) {
             // The dimension count and the details are raised together and the added arguments get
             // a status, so the details stay consistent and the refusal comes from the eighth
             // dimension.
             h.OrigNDim = h.redetails.AcDim = 7;
             for (int i = 3; i <= 7; ++i) h.redetails.RDelst[static_cast<std::size_t>(i)] = 'u';
         },
         "Cannot make 8-dim array [AddADim]"},
        {"unknown details", [](TZQHeader& h, PSetRec&) { h.redetails.AcDmKn = false; },
         "InHed:acdmkn false Header:\"SALE\" HeadType:\"RE\" OrgHeadType:\"RE\" [ValidREDetails] [AddADim]"},
        {"short element list", [](TZQHeader& h, PSetRec&) { h.SetElements[7] = {"", "c1"}; },
         "Element list holds 1 names, set has 2 at argument 1 [GetZQSetRecArr] [AddADim]"},
    };
    fixed_memory memory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PZQHeader in = sales();
        // No names are given, so the set counts as unknown with length 2.
        PSetRec set = new_set(2, {});
        c.spoil(*in, set);
        PZQHeader out;
        std::string emes;
        EXPECT_FALSE(in->AddADim(set, true, true, out, emes));
        EXPECT_EQ(emes, c.emes);
        EXPECT_EQ(out, nullptr);
    }
    // The memory check comes before the new values are allocated.
    fixed_memory small(64, 64, 12);
    PZQHeader in = sales();
    in->OrigDims = dims({1, 1, 1, 1, 1, 100000, 2});
    // ElemCount keeps a count once it is non-zero, so the cached value is set to match the new
    // sizes: 2 * 100000 = 200000. The matrix itself still has its six cells, since the test needs
    // the sizes and not the storage.
    in->FElemCount = 200000;
    PSetRec set = new_set(100000, {});
    PZQHeader out;
    std::string emes;
    EXPECT_FALSE(in->AddADim(set, false, true, out, emes));
    // The message lists sizes from argument 1 onwards, the reverse of OrigDims, with the new set
    // third. Only the start and the end are compared; the text between them is left open.
    EXPECT_TRUE(emes.starts_with("Not enough memory for Real array size (2*100000*100000*1*1*1*1)")) << emes;
    EXPECT_TRUE(emes.ends_with(" at header \"SALE\" [CreateUnLabelledRE] [AddADim]")) << emes;
    EXPECT_EQ(out, nullptr);
}

// CloneREHeaderNull copies the description with zeroed cells, while CloneHeader copies the values
// too. Both must give a header that can be changed without touching its source, which the writes
// to the copies check.
TEST(HeaderEditingDims, Clones)
{
    fixed_memory memory;
    const PZQHeader in = sales();
    in->VName = "v";
    // Flags, flagged elements and statistics are filled on the source first, so that their absence
    // from the null clone means something.
    in->ExoFlag->AllocMat(dims({1, 1, 1, 1, 1, 3, 2}));
    in->HExogElm = {false, true};
    std::string emes;
    ASSERT_TRUE(in->HedSum(false, emes));

    PZQHeader null;
    ASSERT_TRUE(in->CloneREHeaderNull(null, emes)) << emes;
    EXPECT_EQ(null->OrigDims, in->OrigDims);
    EXPECT_EQ(null->DimString, "COM*REG");
    EXPECT_EQ(null->VName, "v");
    EXPECT_EQ(null->RealMat.Cells().size(), 6u);
    EXPECT_TRUE(all_zero(null->RealMat));
    EXPECT_EQ(null->RealMat.MatTot, 0.0);  // no statistics of the replaced values
    EXPECT_FALSE(null->HedSumCalled);
    EXPECT_FALSE(null->ExoFlag->HasRoot());
    EXPECT_TRUE(null->HExogElm.empty());
    // The element lists are separate copies, so renaming an element in the clone leaves the source
    // at "c1".
    null->SetElements[7][1] = "changed";
    EXPECT_EQ(in->SetElements[7][1], "c1");

    PZQHeader full;
    ASSERT_TRUE(in->CloneHeader(full, emes)) << emes;
    EXPECT_EQ(full->RealMat.Cells()[5], 6.0f);
    // The statistics come along with the values here: 1 + 2 + 3 + 4 + 5 + 6 = 21, as HedSum left
    // them in the source.
    EXPECT_EQ(full->RealMat.MatTot, 21.0);
    full->RealMat.Cells()[5] = -1;
    EXPECT_EQ(in->RealMat.Cells()[5], 6.0f);  // cells of its own

    TZQHeader strings("STRS", "x");
    strings.FHeadTypeCode = "1C";
    // NumString decides how much is copied, not the length of StringRec: with a count of 2 the
    // clone gets the filler and two strings, and the third string stays behind.
    strings.NumString = 2;
    strings.StringRec = {"", "one", "two", "beyond the count"};
    PZQHeader s;
    ASSERT_TRUE(strings.CloneHeader(s, emes)) << emes;
    EXPECT_EQ(s->StringRec, (names{"", "one", "two"}));

    TZQHeader ints("INTS", "x");
    ints.FHeadTypeCode = "2I";
    ASSERT_TRUE(ints.Alloc2IArr(2, 3, emes)) << emes;
    // The integer array may be allocated once per header. A second call is refused even with the
    // same sizes, and the message carries the name Create2I.
    EXPECT_FALSE(ints.Alloc2IArr(2, 3, emes));
    EXPECT_EQ(emes, "Expected Nil Pointer [Create2I]");
    ints.SetIntArrElm(2, 3, 23);
    PZQHeader i;
    ASSERT_TRUE(ints.CloneHeader(i, emes)) << emes;
    // Clearing the element in the clone must leave 23 in the source, so the rows are not shared.
    i->SetIntArrElm(2, 3, 0);
    EXPECT_EQ(ints.GetIntArrElm(2, 3), 23);
    EXPECT_EQ(i->NumRow, 2);
    EXPECT_EQ(i->NumCol, 3);

    struct refusal {
        const char* name;
        // A pointer to member lets one loop drive both clone methods; it has to be const because
        // the clones do not change their source.
        bool (TZQHeader::*clone)(PZQHeader&, std::string&) const;
        const TZQHeader* from;
        bool taken;  // NewHed already holds a header
        const char* emes;
    };
    TZQHeader de("DDDD", "x");
    de.FHeadTypeCode = "DE";
    const refusal refusals[] = {
        {"null taken", &TZQHeader::CloneREHeaderNull, in.get(), true, "Expected Nil Pointer [CloneREHeaderNull]"},
        {"null of strings", &TZQHeader::CloneREHeaderNull, &strings, false,
         "Expected RE header Type [CloneREHeaderNull]"},
        {"full taken", &TZQHeader::CloneHeader, in.get(), true, "Expected Nil Pointer [CloneHeader]"},
        {"full of DE", &TZQHeader::CloneHeader, &de, false, "Unrecognized Header Type \"DE\" [CloneHeader]"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        PZQHeader target = c.taken ? std::make_unique<TZQHeader>("KEEP", "x") : nullptr;
        EXPECT_FALSE((c.from->*c.clone)(target, emes));
        EXPECT_EQ(emes, c.emes);
        // A refused clone leaves the target as it was: a header already there survives, and a null
        // pointer stays null.
        EXPECT_EQ(target != nullptr, c.taken);
        if (c.taken) {
            EXPECT_EQ(target->Header, "KEEP");
        }
    }
    // Both clones check the memory before they allocate.
    fixed_memory small(64, 64, 12);
    // The sizes are changed in the header and in its matrix alike, so both descriptions agree on
    // 2000 * 100000 = 200,000,000 cells, although no such storage exists.
    in->OrigDims = in->RealMat.DimLen = dims({1, 1, 1, 1, 1, 100000, 2000});
    for (auto clone : {&TZQHeader::CloneREHeaderNull, &TZQHeader::CloneHeader}) {
        PZQHeader target;
        // The header is dereferenced first because unique_ptr has no ->* operator, and the outer
        // brackets are needed because a call binds tighter than .* does.
        EXPECT_FALSE(((*in).*clone)(target, emes));
        EXPECT_TRUE(emes.starts_with("Not enough memory for Real array size (2000*100000*1*1*1*1*1)")) << emes;
        EXPECT_EQ(target, nullptr);
    }
}

// Details are stored by argument number from 1 to 7. Each store has to keep three places in step:
// the reversed name and element arrays, and the status in redetails.
TEST(HeaderEditingDims, SetDetailsOneArgumentAtATime)
{
    TZQHeader h("ABCD", "  Sales # of goods #  ");
    EXPECT_EQ(h.GetDisplayName(), "Sales # of goods #");
    // Without a VName the display name is the whole long name, trimmed. With one, it is the text
    // between the two # marks, also trimmed, so "Sales" drops out.
    h.VName = "x";
    EXPECT_EQ(h.GetDisplayName(), "of goods");

    names elements{"", "a", "b"};
    h.StoreSetDetails(1, "COM", elements);
    EXPECT_EQ(h.SetNames[7], "COM");
    EXPECT_EQ(h.GetStNameREDetails(1), "COM");
    EXPECT_EQ(h.GetRDelst(1), 'k');
    EXPECT_EQ(h.SetElements[7], elements);
    h.StoreSetDetails(2, "REG", {});
    EXPECT_EQ(h.GetRDelst(2), 'u');
    // A status of 'e' is kept when details are stored, even though the non-empty list would
    // otherwise turn it into 'k'.
    h.redetails.RDelst[3] = 'e';
    h.StoreSetDetails(3, "ONE", {"", "x"});
    EXPECT_EQ(h.GetRDelst(3), 'e');
    EXPECT_EQ(h.SetNames[5], "ONE");

    std::string emes;
    // Argument 7 lands in entry 8 - 7 = 1. The count must equal the number of names without the
    // filler, here 2.
    ASSERT_TRUE(h.StoreNewSetDetails(7, "LAST", elements, 2, emes)) << emes;
    EXPECT_EQ(h.SetElements[1], elements);
    h.SetElements[1][1] = "changed";
    EXPECT_EQ(elements[1], "a");  // a copy
    EXPECT_FALSE(h.StoreNewSetDetails(6, "SHORT", elements, 3, emes));
    EXPECT_EQ(emes, "Element list holds 2 names, set has 3 [StoreNewSetDetails]");
    EXPECT_TRUE(h.SetNames[2].empty());  // nothing stored
    // An empty list passes with any count, because it means unknown elements and not a list that
    // is too short; the status becomes 'u'.
    ASSERT_TRUE(h.StoreNewSetDetails(6, "NONE", {}, 3, emes)) << emes;
    EXPECT_EQ(h.GetRDelst(6), 'u');

    h.redetails.eltnam[3] = "x";
    h.redetails.ElNo[3] = 1;
    EXPECT_EQ(h.GetEltnamREDetails(3), "x");
    EXPECT_EQ(h.GetElnoREDetails(3), 1);
    h.SetStknowREDetails(true);
    EXPECT_TRUE(h.redetails.stknow);
    // Argument numbers outside 1 to 7 throw and do not return an error text. Both ends are tried:
    // 0 and 8.
    EXPECT_THROW(h.GetRDelst(0), ERangeError);
    EXPECT_THROW(h.GetStNameREDetails(8), ERangeError);
    EXPECT_THROW(h.StoreSetDetails(8, "X", {}), ERangeError);
}

// Reading gives one record per argument in argument order, and storing puts such records into a
// header that has no element lists yet.
TEST(HeaderEditingDims, SetRecordsToAndFromHeaders)
{
    fixed_memory memory;
    const PZQHeader in = sales();
    TZQSetRecArr sets;
    std::string emes;
    ASSERT_TRUE(in->GetZQSetRecArr(sets, emes)) << emes;
    ASSERT_NE(sets[1], nullptr);
    EXPECT_EQ(sets[1]->SetName, "COM");
    EXPECT_EQ(sets[1]->SetLen, 2);
    // A header keeps no set description, so the record gets this fixed text.
    EXPECT_EQ(sets[1]->SetDesc, "No description");
    EXPECT_TRUE(sets[1]->ElmsKnown);
    EXPECT_EQ(sets[1]->SetElms, (names{"", "c1", "c2"}));
    EXPECT_FALSE(sets[2]->ElmsKnown);
    // Places beyond the real number of arguments stay null, and SetREDetailsFromZQSetRecArr
    // insists on that when it reads the records.
    EXPECT_EQ(sets[3], nullptr);

    TZQHeader out("OUT", "x");
    ASSERT_TRUE(SetREDetailsFromZQSetRecArr(sets, "coef", 2, &out, emes)) << emes;
    EXPECT_EQ(out.GetCoeffName(), "coef");
    EXPECT_EQ(out.GetAcDim(), 2);
    EXPECT_EQ(out.SetNames[7], "COM");
    EXPECT_EQ(out.SetNames[6], "REG");
    EXPECT_EQ(out.SetElements[7], (names{"", "c1", "c2"}));
    EXPECT_EQ(out.GetRDelst(1), 'k');
    EXPECT_EQ(out.GetRDelst(2), 'u');
    EXPECT_EQ(out.GetRDelst(3), 'u');

    struct refusal {
        const char* name;
        void (*spoil)(TZQSetRecArr&, TZQHeader&);
        int32_t n;
        const char* emes;
    };
    // The flag and the list must agree in both directions: known needs names, unknown must have
    // none. "record beyond N" spoils nothing; passing 1 is enough, since the second record is
    // still present.
    const refusal cases[] = {
        {"lists present", [](TZQSetRecArr&, TZQHeader& h) { h.SetElements[3] = {"", "x"}; }, 2,
         "expected all SetElements to be nil"},
        {"missing record", [](TZQSetRecArr& s, TZQHeader&) { s[2].reset(); }, 2, "unexpected nil Set pointer"},
        {"known without names", [](TZQSetRecArr& s, TZQHeader&) { s[1]->SetElms.clear(); }, 2,
         "ElmsKnown but SetElms=nil"},
        {"names not known", [](TZQSetRecArr& s, TZQHeader&) { s[2]->SetElms = {"", "r"}; }, 2,
         "(not ElmsKnown) but SetElms<>nil"},
        {"record beyond N", [](TZQSetRecArr&, TZQHeader&) {}, 1, "expected a nil Set pointer"},
        {"short list", [](TZQSetRecArr& s, TZQHeader&) { s[1]->SetLen = 5; }, 2,
         "Element list holds 2 names, set has 5 at argument 1"},
        {"too many", [](TZQSetRecArr&, TZQHeader&) {}, 8, "N outside 0..7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The spoilers change the records themselves, so every case reads a fresh set from the
        // untouched header.
        TZQSetRecArr copy;
        ASSERT_TRUE(in->GetZQSetRecArr(copy, emes));
        TZQHeader h("H", "x");
        c.spoil(copy, h);
        EXPECT_FALSE(SetREDetailsFromZQSetRecArr(copy, "c", c.n, &h, emes));
        EXPECT_EQ(emes, std::string(c.emes) + " [SetREDetailsFromZQSetRecArr]");
    }
    EXPECT_FALSE(SetREDetailsFromZQSetRecArr(sets, "c", 2, nullptr, emes));
    EXPECT_EQ(emes, "Unexpected Nil Pointer Head [SetREDetailsFromZQSetRecArr]");

    // An element list shorter than its set gives no records at all.
    in->SetElements[7] = {"", "c1"};
    // The array still holds the records of the first read. A failed read has to empty it, so that
    // a caller cannot go on with old records.
    EXPECT_FALSE(in->GetZQSetRecArr(sets, emes));
    EXPECT_EQ(emes, "Element list holds 1 names, set has 2 at argument 1 [GetZQSetRecArr]");
    for (const auto& s : sets) EXPECT_EQ(s, nullptr);
}

// Assign makes a second holder of the same cells, in contrast to CloneHeader. ExcludeObjects then
// drops one holder's share, and the cells live on as long as the other header keeps them.
TEST(HeaderOwnership, AssignSharesMatricesAndExcludeObjectsLetsGo)
{
    fixed_memory memory;
    PZQHeader a = sales();
    // Fields get values other than their defaults, so that both a field missed by Assign and one
    // missed by Clear would show up.
    a->SetLocations = dims({1, 2, 3, 4, 5, 6, 7});
    a->HedMask = dims({-1, -1, 0, 0, 0, 1, 1});
    a->HedNDec = 3;
    a->TabTop = a->TabLeft = 2;
    a->AllZero = true;
    a->HNVSet = a->HNExog = a->HVarlen = 4;
    // These are bare addresses without ownership. They are compared below while the first header
    // still exists, and Clear sets them to null.
    a->HVarSets[1] = a.get();
    a->HVarSetNames[1] = "VS";
    a->HVCSTAT = 'c';
    a->HExoStat = 'x';
    a->Userp1 = a.get();
    a->HExogElm = {false, true};
    a->StringRec = {"", "s"};
    a->IntArr = {{}, {0, 5}};
    ASSERT_TRUE(a->IntMat->AllocMat(dims({1, 1, 1, 1, 1, 1, 2})).OK);
    ASSERT_TRUE(a->StringMat->AllocMat(dims({1, 1, 1, 1, 1, 1, 2})).OK);
    ASSERT_TRUE(a->ExoFlag->AllocMat(dims({1, 1, 1, 1, 1, 1, 2})).OK);

    TZQHeader b;
    b.Assign(a.get());
    EXPECT_EQ(b.Header, "SALE");
    EXPECT_EQ(b.DimString, "COM*REG");
    EXPECT_EQ(b.SetElements[7], a->SetElements[7]);
    EXPECT_EQ(b.SetLocations, a->SetLocations);
    EXPECT_EQ(b.HedMask, a->HedMask);
    EXPECT_EQ(b.HVarSets[1], a.get());
    EXPECT_EQ(b.HVarSetNames[1], "VS");
    EXPECT_EQ(b.HExoStat, 'x');
    EXPECT_EQ(b.Userp1, a.get());
    // Comparing addresses proves the sharing; equal values alone would also be true of a copy.
    EXPECT_EQ(b.RealMat.Cells().data(), a->RealMat.Cells().data());  // shared cells
    EXPECT_EQ(b.IntArr, a->IntArr);
    // A null source and the header itself must both leave everything as it was. Clearing the
    // target before looking at the source would lose the data in the second case.
    b.Assign(nullptr);
    b.Assign(&b);
    EXPECT_EQ(b.Header, "SALE");

    a->ExcludeObjects();
    EXPECT_FALSE(a->RealMat.HasRoot());
    EXPECT_FALSE(a->IntMat->HasRoot());
    EXPECT_FALSE(a->StringMat->HasRoot());
    EXPECT_FALSE(a->ExoFlag->HasRoot());
    EXPECT_TRUE(a->IntArr.empty() && a->StringRec.empty() && a->HExogElm.empty());
    EXPECT_EQ(a->Header, "SALE");  // the description stays
    a.reset();
    // The copy is now the only holder; its cells outlive the source.
    EXPECT_EQ(b.RealMat.Cells()[5], 6.0f);
    EXPECT_TRUE(b.IntMat->HasRoot() && b.StringMat->HasRoot() && b.ExoFlag->HasRoot());
    EXPECT_EQ(b.StringRec[1], "s");

    b.Clear();
    EXPECT_TRUE(b.Header.empty() && b.DimString.empty() && b.HVarSetNames[1].empty());
    EXPECT_EQ(b.SetLocations, TDims{});
    EXPECT_EQ(b.HedMask, TDims{});
    EXPECT_EQ(b.HVarSets[1], nullptr);
    EXPECT_EQ(b.Userp1, nullptr);
    // The counters were 4 + 4 + 4 + 3 + 2 + 2 = 19 before Clear. None was negative, so a left-over
    // value could not cancel another.
    EXPECT_EQ(b.HNVSet + b.HNExog + b.HVarlen + b.HedNDec + b.TabTop + b.TabLeft, 0);
    EXPECT_FALSE(b.AllZero || b.IsRealType || b.RealMat.HasRoot() || b.ExoFlag->HasRoot());
    EXPECT_EQ(b.HExoStat, '\0');
    EXPECT_EQ(b.HVCSTAT, '\0');
}

// File models move their contents: after Assign the target holds the headers and set records, and
// the source has nothing left to give away.
TEST(HeaderOwnership, FileModelHandsOverSetRecordsAndHeaders)
{
    std::string emes;
    auto a = std::make_unique<THarData>();
    a->AddItem(std::make_unique<TZQHeader>("AAAA", "x"));
    a->AddItem(std::make_unique<TZQHeader>("BBBB", "x"));
    a->EncryptHeader = std::make_unique<TZQHeader>("XXFF", "x");
    for (int i = 0; i < 3; ++i) {
        a->HSetData.emplace_back();
        ASSERT_TRUE(AllocSetRec(a->HSetData.back(), emes));
    }
    a->HNSet = 3;
    // The list has its filler at entry 0, so two entries mean one element. The counts are separate
    // fields, set here by hand.
    a->HElmData = {"", "e1"};
    a->HNElm = 1;
    a->NumNegVars = 2;
    a->NumNaNVars = 1;

    THarData b;
    b.Assign(*a);
    // The XXFF header has a member of its own and is not part of the list, so the count is 2 and
    // not 3.
    EXPECT_EQ(b.HeadCount(), 2);
    EXPECT_EQ(b.HNSet, 3);
    EXPECT_EQ(b.HSetData.size(), 3u);
    EXPECT_EQ(b.HElmData, (names{"", "e1"}));
    EXPECT_EQ(b.HNElm, 1);
    EXPECT_EQ(b.NumNegVars, 2);
    EXPECT_EQ(b.NumNaNVars, 1);
    const THarData::TObjects left = a->ExcludeObjects();
    EXPECT_TRUE(left.Headers.empty() && left.SetRecs.empty());
    EXPECT_EQ(a->HNSet, 0);
    // The source is destroyed before the headers are read, so the checks below would fail on
    // anything that still belonged to it.
    a.reset();
    EXPECT_EQ(b.GetHeadItem(2)->Header, "BBBB");
    EXPECT_EQ(b.EncryptHeader->Header, "XXFF");

    // SwapItems by header: in its place, or appended when it is not listed.
    TZQHeader* first = b.GetHeadItem(1);
    PZQHeader old = b.SwapItems(first, std::make_unique<TZQHeader>("CCCC", "x"));
    EXPECT_EQ(old.get(), first);
    EXPECT_EQ(b.GetHeadItem(1)->Header, "CCCC");
    // The old header has left the list, so it is not found: the new one goes to the end, giving
    // three headers, and null comes back because nothing was replaced.
    EXPECT_EQ(b.SwapItems(old.get(), std::make_unique<TZQHeader>("DDDD", "x")), nullptr);
    EXPECT_EQ(b.HeadCount(), 3);

    THarData::TObjects held = b.ExcludeObjects();
    EXPECT_EQ(held.Headers.size(), 4u);  // three listed and XXFF
    EXPECT_EQ(held.SetRecs.size(), 3u);
    EXPECT_EQ(b.HeadCount(), 0);

    THarData c;
    c.HSetData.emplace_back();
    ASSERT_TRUE(AllocSetRec(c.HSetData.back(), emes));
    c.HNSet = 1;
    c.HElmData = {"", "e"};
    c.HNElm = c.NumNegVars = c.NumNaNVars = 1;
    c.Clear();
    EXPECT_TRUE(c.HSetData.empty() && c.HElmData.empty());
    EXPECT_EQ(c.HNSet + c.HNElm + c.NumNegVars + c.NumNaNVars, 0);
}

TEST(HeaderOwnership, ElementCountIsCachedAndNeverWraps)
{
    TZQHeader h("ABCD", "x");
    // 3 * 4 = 12 is computed on the first call and kept. Code that changes OrigDims afterwards
    // must set FElemCount to 0, or it gets the old count.
    h.OrigDims = dims({1, 1, 1, 1, 1, 3, 4});
    EXPECT_EQ(h.ElemCount(), 12);
    h.OrigDims = dims({1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(h.ElemCount(), 12);  // the cache holds until it is cleared
    h.FElemCount = 0;
    // Two of these sizes multiply to about 2.9e17, which still fits 64 bits; the third takes the
    // product to about 1.5e26. The call must throw and not return a wrapped number.
    h.OrigDims = dims({536870910, 536870910, 536870910, 1, 1, 1, 1});
    EXPECT_THROW(h.ElemCount(), EIntOverflow);
}

TEST(CharacterTables, RangesAndClasses)
{
    EXPECT_EQ(CharRange('a', 'e'), (TCharArray{'a', 'b', 'c', 'd', 'e'}));
    // Both ends belong to the range, and their order does not matter.
    EXPECT_EQ(CharRange('e', 'a'), CharRange('a', 'e'));
    EXPECT_EQ(CharRange('x', 'x'), TCharArray{'x'});
    InitCharSets();
    const TCharSets& s = CharSets();
    const auto text = [](const TCharArray& a) { return std::string(a.begin(), a.end()); };
    EXPECT_EQ(text(s.Digits), "0123456789");
    EXPECT_EQ(text(s.DigitsUpper), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(s.Letters, s.Alpha);
    EXPECT_EQ(s.Letters.size(), 52u);
    // ASCII '!' (33) to '~' (126) makes 126 - 33 + 1 = 94 characters; the blank is found only in
    // BlankPrintable.
    EXPECT_EQ(s.Printable.size(), 94u);
    EXPECT_EQ(s.BlankPrintable.front(), ' ');
    EXPECT_EQ(text(s.NumberChars), "0123456789+-.Ee");
    EXPECT_EQ(text(s.HeaderNameChars), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_@ ");
    EXPECT_TRUE(text(s.FileNameChars).ends_with("z _-:.\\~"));
    FreeCharSets();
    // The tables are fetched anew here, because the reference taken above must not be used after
    // FreeCharSets.
    EXPECT_EQ(CharSets().Digits.size(), 10u);  // built again on use
    FreeCharSets();
}

}  // namespace
