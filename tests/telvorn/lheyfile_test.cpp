// The record layer: length fields, the flavour test, record limits, taking
// records apart and finding header names, on files built byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "harmodel/lheyfile.h"
#include "harmodel/ptrarith.h"
#include "support/process.h"

namespace {

using namespace telvorn;
using bytes = std::string;

// A Fujitsu record is the body between two copies of its length, each a 4-byte word with the low
// byte first. "abcd" gives 04 00 00 00, the four letters, then 04 00 00 00 again. Building the
// word by shifts keeps the byte order the same on any machine, and doing it here keeps the
// expected bytes independent of the writer under test.
bytes fuji_rec(const bytes& body)
{
    bytes out(4, '\0');
    const auto n = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + body + out;
}

// Gives a bare length word, so that a test can put a wrong, negative or oversized length where
// fuji_rec would put a matching one. The cast to unsigned makes the shifts well defined for
// negatives: -3 becomes FD FF FF FF. The tests also use it to lay out plain 32-bit integers inside
// a body.
bytes fuji_len_word(int32_t v)
{
    bytes out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

// Writes records with the layer's own writer and gives the file's bytes.
bytes written(const testsupport::temp_dir& dir, bool fujitsu, const std::vector<bytes>& records)
{
    // The name is fixed, so a later call on the same directory replaces the file; tests that
    // reopen the result rely on finding it as w.har.
    const auto path = (dir / "w.har").string();
    {
        TLaheyFile f;
        std::string emes;
        // EXPECT and not ASSERT: the fatal form returns without a value, which a function
        // returning bytes can't do.
        EXPECT_TRUE(CreateLaheyFile(f, path, fujitsu, emes)) << emes;
        for (const auto& r : records) {
            EXPECT_TRUE(WriteLaheyRec(f, reinterpret_cast<const uint8_t*>(r.data()), static_cast<int32_t>(r.size()),
                                      fujitsu, emes))
                << emes;
        }
        // The file has to be closed before it is read back, so that no written bytes are still
        // held by the open file.
        f.Close();
    }
    return testsupport::read_file(path);
}

TEST(LheyFile, OldLaheyLengthFieldsAreTheGoldenBytes)
{
    struct Case {
        std::size_t len;
        bytes prefix, trailer;
    };
    // In the old Lahey form the low two bits of a length field count its further bytes and the
    // remaining bits hold the value. The trailer holds the body length plus the size of the
    // prefix, with its bytes in reverse order. For 100 the prefix is 100*4+1 = 0x191, stored as 91
    // 01; the trailer is 102*4+1 = 0x199, stored as 01 99. For 63 the trailer's value is 64, which
    // no longer fits one byte, so it is longer than the prefix.
    const Case cases[] = {
        {4, "\x10", "\x14"},
        {63, "\xFC", bytes("\x01\x01", 2)},
        {100, bytes("\x91\x01", 2), bytes("\x01\x99", 2)},
        {20000, bytes("\x82\x38\x01", 3), bytes("\x01\x38\x8E", 3)},
    };
    testsupport::temp_dir dir;
    for (const auto& c : cases) {
        const bytes body(c.len, 'x');
        // The 0xFD is a marker byte at the start of an old Lahey file, ahead of the first record.
        // The Fujitsu form checked below has none.
        EXPECT_EQ(written(dir, false, {body}), "\xFD" + c.prefix + body + c.trailer) << c.len;
    }
    EXPECT_EQ(written(dir, true, {"abcd"}), fuji_rec("abcd"));
}

TEST(LheyFile, LengthFieldSizes)
{
    // Two bits of the field go to the byte count, which leaves 6, 14 and 22 bits for the value in
    // one, two and three bytes. The pairs sit on both sides of those limits: 63 and 64, 16383 and
    // 16384, 4194303 and 4194304.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {63, 1}, {64, 2}, {16383, 2}, {16384, 3},
                                                 {4194303, 3}, {4194304, 4}};
    for (const auto& [v, n] : cases) {
        EXPECT_EQ(LaheyLenBytes(v), n) << v;
        std::array<uint8_t, 4> b{};
        int32_t extra = -1;
        EncodeLaheyRecLen(v, b, extra);
        // The encoder reports only the bytes after the first, so one is added to compare with
        // LaheyLenBytes.
        EXPECT_EQ(extra + 1, n) << v;
    }
}

TEST(LheyFile, RecordsReadBackInBothFlavours)
{
    testsupport::temp_dir dir;
    for (bool fujitsu : {true, false}) {
        // The first record must have length 4, or the flavour test turns the file down on opening.
        // The lengths after it need old Lahey prefixes of two, three and one bytes, and the last
        // record has no body at all.
        const std::vector<bytes> recs = {"NAME", bytes(100, 'a'), bytes(20000, 'b'), bytes(63, 'c'), ""};
        written(dir, fujitsu, recs);
        TLaheyFile f;
        std::string emes;
        // Starts as the wrong answer, so the check below passes only if OpenLaheyFile sets it.
        bool is_fujitsu = !fujitsu;
        ASSERT_TRUE(OpenLaheyFile(f, (dir / "w.har").string(), is_fujitsu, emes)) << emes;
        EXPECT_EQ(is_fujitsu, fujitsu);
        for (const auto& r : recs) {
            int32_t len = -1;
            ASSERT_TRUE(GetLaheyRec(f, RecBuf(), len, fujitsu, emes)) << emes;
            EXPECT_EQ(bytes(reinterpret_cast<const char*>(RecBuf().data()), static_cast<std::size_t>(len)), r);
        }
        int32_t len = -1;
        bool at_end = false;
        // The end of the file is not an error for GetLaheyRecA: it returns true and sets at_end.
        // GetLaheyRec has no such flag and returns false there, with an empty message to tell the
        // end from a real failure.
        EXPECT_TRUE(GetLaheyRecA(f, RecBuf(), len, fujitsu, at_end, emes));
        EXPECT_TRUE(at_end);
        EXPECT_FALSE(GetLaheyRec(f, RecBuf(), len, fujitsu, emes));
        EXPECT_EQ(emes, "");
    }
}

TEST(LheyFile, FlavourTest)
{
    // The literal is split because a hex escape takes in as many hex digits as follow it:
    // "\x10ABCD" would be read as one escape.
    const bytes lahey4 = "\xFD\x10" "ABCD" "\x14";
    struct Case {
        const char* what;
        bytes content;
        bool ok, fujitsu;
        std::string emes;  // "@" stands for the file name
    };
    // The garbage after a fifth record does no harm, since reading has stopped by then. An old
    // Lahey file whose first record isn't 4 long is tried as Fujitsu from its first byte: FD 14
    // 'A' 'B' is then a length of 0x424114FD, far above 8000000, hence the message about a long
    // record. Each bracketed name in a message is a step the error passed through, innermost
    // first.
    const Case cases[] = {
        {"empty", "", false, true, "Empty file:@ [IsWhichLaheyFile]"},
        {"marker only", "\xFD", false, true,
         "Unexpected end-of-file [FileRead] [FujiGetRecLen] [IsWhichLaheyFile]"},
        {"old lahey, one record", lahey4, true, false, ""},
        {"old lahey, five records and more",
         lahey4 + "\x04X\x08" "\x04X\x08" "\x04X\x08" "\x04X\x08" "garbage", true, false, ""},
        {"old lahey, first record not 4: tested as fujitsu", "\xFD\x14" "ABCDE" "\x18", false, true,
         "File record too long [IsWhichLaheyFile]"},
        {"fujitsu, one record", fuji_rec("ABCD"), true, true, ""},
        {"fujitsu, four records", fuji_rec("ABCD") + fuji_rec("xy") + fuji_rec("") + fuji_rec("1234"), true, true, ""},
        {"fujitsu, six records", fuji_rec("ABCD") + fuji_rec("x") + fuji_rec("x") + fuji_rec("x") + fuji_rec("x") +
                                     "garbage",
         true, true, ""},
        {"fujitsu, first record not 4", fuji_rec("ABCDE"), false, true,
         "First record not length 4 [IsWhichLaheyFile]"},
        {"fujitsu, bad check word", fuji_len_word(4) + "ABCD" + fuji_len_word(5), false, true,
         "Bad RecLenCheck value [FujiChkRecLen] [IsWhichLaheyFile]"},
        {"fujitsu, short record", fuji_len_word(4) + "AB", false, true,
         "Unexpected end-of-file [FileRead] [IsWhichLaheyFile]"},
        {"fujitsu, record too long", fuji_rec("ABCD") + fuji_len_word(8000001), false, true,
         "File record too long [IsWhichLaheyFile]"},
        {"fujitsu, negative length", fuji_rec("ABCD") + fuji_len_word(-3), false, true,
         "RecLen<0 [IsWhichLaheyFile]"},
    };
    testsupport::temp_dir dir;
    for (const auto& c : cases) {
        const auto path = (dir / "f.har").string();
        testsupport::write_file(path, c.content);
        // Both outputs start out wrong, so the test shows that the call sets the flavour even when
        // it fails and clears an old message when it succeeds.
        bool fujitsu = !c.fujitsu;
        std::string emes = "stale";
        EXPECT_EQ(IsWhichLaheyFile(path, fujitsu, emes), c.ok) << c.what;
        EXPECT_EQ(fujitsu, c.fujitsu) << c.what;
        std::string want = c.emes;
        if (auto at = want.find('@'); at != std::string::npos) want.replace(at, 1, path);
        EXPECT_EQ(emes, want) << c.what;
    }
    std::string emes;
    bool fujitsu = false;
    EXPECT_FALSE(IsWhichLaheyFile((dir / "missing").string(), fujitsu, emes));
    EXPECT_EQ(emes, "No such file:" + (dir / "missing").string() + " [IsWhichLaheyFile]");
}

TEST(LheyFile, RecordLimitOfEightMillionBytes)
{
    testsupport::temp_dir dir;
    struct Case {
        bool fujitsu;
        std::size_t len;
        std::string emes;
    };
    // The limit itself is accepted and one byte more is refused, in both flavours. Only the
    // Fujitsu message gives the two sizes.
    const Case cases[] = {
        {true, 8000000, ""},
        {true, 8000001, "File record too long: is 8000001; max is 8000000 [GetLaheyRecA]"},
        {false, 8000000, ""},
        {false, 8000001, "File record too long [GetLaheyRecA]"},
    };
    for (const auto& c : cases) {
        // The flavour test reads five records: the long one comes after them.
        written(dir, c.fujitsu, {"HEAD", "x", "x", "x", "x", bytes(c.len, 'z')});
        TLaheyFile f;
        std::string emes;
        bool fujitsu = false;
        ASSERT_TRUE(OpenLaheyFile(f, (dir / "w.har").string(), fujitsu, emes)) << emes;
        int32_t len = 0;
        bool at_end = false;
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(GetLaheyRecA(f, RecBuf(), len, c.fujitsu, at_end, emes));
        EXPECT_EQ(GetLaheyRecA(f, RecBuf(), len, c.fujitsu, at_end, emes), c.emes.empty());
        EXPECT_EQ(emes, c.emes);
        if (c.emes.empty()) {
            EXPECT_EQ(len, 8000000);
        }
    }
}

// A Fujitsu file holding a name record and then the given records.
TLaheyFile& open_fuji(const testsupport::temp_dir& dir, TLaheyFile& f, const bytes& rest)
{
    // Opening runs the flavour test over HEAD and up to four records of rest. A record that the
    // test would refuse therefore needs four good ones before it in rest, or the open fails first.
    testsupport::write_file(dir / "r.har", fuji_rec("HEAD") + rest);
    std::string emes;
    bool fujitsu = false;
    EXPECT_TRUE(OpenLaheyFile(f, (dir / "r.har").string(), fujitsu, emes)) << emes;
    int32_t len = 0;
    // Takes the name record off, so that the caller's next read starts at rest.
    EXPECT_TRUE(GetLaheyRec(f, RecBuf(), len, true, emes));
    return f;
}

TEST(LheyFile, GetRecBufTakesRecordsApart)
{
    struct Case {
        std::size_t len;
        bool ok;
        int32_t num_elms;
        std::string emes;
    };
    // With the head size of 76 and element size of 4 passed below, a record needs 4 leading bytes
    // plus 76, so 80 is the least and means no elements. 84 gives (84-80)/4 = 1. 82 leaves 2 bytes
    // over, which isn't a whole element, and 40 is below the minimum.
    const Case cases[] = {
        {80, true, 0, ""},
        {84, true, 1, ""},
        {88, true, 2, ""},
        {82, false, 0, "Non-Unit Record Length [GetRecBuf]"},
        {40, false, 0, "Record too Short 40/80 [GetRecBuf]"},
    };
    testsupport::temp_dir dir;
    for (const auto& c : cases) {
        bytes body(c.len, '\0');
        // Offset 4 is the first byte after the leading field, which is where head must point.
        body[4] = 'h';
        if (c.len > 80) body[80] = 'e';
        TLaheyFile f;
        open_fuji(dir, f, fuji_rec(body));
        const uint8_t* head = nullptr;
        const uint8_t* elms = nullptr;
        // Starts at -1 to show that a refused record sets the count to 0, just as it sets both
        // pointers to null.
        int32_t n = -1;
        std::string emes;
        EXPECT_EQ(GetRecBuf(f, head, 76, elms, n, 4, true, emes), c.ok) << c.len;
        EXPECT_EQ(emes, c.emes);
        EXPECT_EQ(n, c.num_elms);
        if (c.ok) {
            EXPECT_EQ(head[0], 'h');
            // Holds for the 80-byte record too, where elms points just past the last byte and must
            // not be read.
            EXPECT_EQ(elms - head, 76);
        } else {
            EXPECT_EQ(head, nullptr);
            EXPECT_EQ(elms, nullptr);
        }
    }
}

TEST(LheyFile, GetRecBufIntsAndSizeRefusals)
{
    testsupport::temp_dir dir;
    bytes body(4, ' ');
    for (int32_t v : {1, -2, 3, 70000, 5, 6}) body += fuji_len_word(v);
    TLaheyFile f;
    // The first record is 4 blanks and six integers, 28 bytes. The second is cut to 24 and so
    // holds five, one fewer than asked for.
    open_fuji(dir, f, fuji_rec(body) + fuji_rec(body.substr(0, 24)));
    TRecInts ints{};
    std::string emes;
    ASSERT_TRUE(GetRecBufInts(f, ints, 6, true, emes)) << emes;
    // The integers are stored from index 1, so the sixth is ints[6].
    EXPECT_EQ(ints[1], 1);
    EXPECT_EQ(ints[2], -2);
    EXPECT_EQ(ints[4], 70000);
    EXPECT_EQ(ints[6], 6);
    EXPECT_FALSE(GetRecBufInts(f, ints, 6, true, emes));
    EXPECT_EQ(emes, "Record too Short 24/28 [GetRecBuf]");
    // Both records have been used by now, so this refusal comes from the count asked for and not
    // from what a record holds.
    EXPECT_FALSE(GetRecBufInts(f, ints, 16, true, emes));
    EXPECT_EQ(emes, "NumInt(16)>LenIntsArr(15) [GetRecBufInts]");
    const uint8_t* head = nullptr;
    const uint8_t* elms = nullptr;
    int32_t n = 0;
    EXPECT_FALSE(GetRecBuf(f, head, 0, elms, n, 0, true, emes));
    EXPECT_EQ(emes, "sizelms=0 [GetRecBuf]");
}

TEST(LheyFile, GetHeadFindsNamesInBothFlavours)
{
    testsupport::temp_dir dir;
    for (bool fujitsu : {true, false}) {
        // Only records of length 4 count as names, so the bodies of 100, 20000 and 7 bytes must be
        // skipped. In the old Lahey form these have prefixes of different sizes. The explicit
        // length keeps the two zero bytes in the short name.
        written(dir, fujitsu, {"HEAD", bytes(100, 'x'), bytes(20000, 'y'), bytes("ab\0\0", 4), bytes(7, 'z')});
        for (bool large : {false, true}) {
            TLaheyFile f;
            std::string emes, name;
            bool is_fujitsu = false, found = false;
            ASSERT_TRUE(OpenLaheyFile(f, (dir / "w.har").string(), is_fujitsu, emes)) << emes;
            // Set by hand so that a small file can show the same results with the flag on and off.
            f.FLargeFile = large;
            ASSERT_TRUE(GetHead(f, name, found, fujitsu, emes)) << emes;
            EXPECT_TRUE(found);
            EXPECT_EQ(name, "HEAD");
            ASSERT_TRUE(GetHead(f, name, found, fujitsu, emes)) << emes;
            // The name comes back in upper case and without its trailing zero bytes.
            EXPECT_EQ(name, "AB");
            // Running out of names is not a failure: the call returns true with found false and
            // the name set to four blanks.
            ASSERT_TRUE(GetHead(f, name, found, fujitsu, emes)) << emes;
            EXPECT_FALSE(found);
            EXPECT_EQ(name, "    ");
        }
    }
}

TEST(LheyFile, SkippingIsSafeOnLongAndCorruptRecords)
{
    testsupport::temp_dir dir;
    // A record longer than the record buffer is skipped in a large file too.
    // The flavour test reads five records: the long one comes after them.
    const bytes fillers = fuji_rec("x") + fuji_rec("x") + fuji_rec("x") + fuji_rec("x");
    TLaheyFile f;
    open_fuji(dir, f, fillers + fuji_rec(bytes(RecBufSize + 9, 'q')) + fuji_rec("NEXT"));
    f.FLargeFile = true;
    std::string emes, name;
    bool found = false;
    ASSERT_TRUE(GetHead(f, name, found, true, emes)) << emes;
    EXPECT_EQ(name, "NEXT");
    // A negative length is refused instead of moving backwards for ever.
    TLaheyFile g;
    // With -8 the 4-byte length word, the body and the 4-byte check word add up to 0, so a skip
    // that used the length as it stands would land on the same record again.
    open_fuji(dir, g, fillers + fuji_len_word(-8) + "xxxxxxxx");
    EXPECT_FALSE(GetHead(g, name, found, true, emes));
    EXPECT_EQ(emes, "RecLen<0 [SkipHead] [GetHead]");
    EXPECT_FALSE(found);
}

TEST(LheyFile, WriteRecBufFramesTheBlankFieldAndParts)
{
    testsupport::temp_dir dir;
    const auto path = (dir / "s.har").string();
    TLaheyFile f;
    std::string emes;
    ASSERT_TRUE(CreateLaheyFile(f, path, true, emes));
    const uint8_t head[3] = {'a', 'b', 'c'};
    const uint8_t elms[4] = {1, 2, 3, 4};
    ASSERT_TRUE(WriteRecBuf(f, head, 3, elms, 2, 2, true, emes)) << emes;
    EXPECT_FALSE(WriteRecBuf(f, head, 3, elms, -1, 2, true, emes));
    EXPECT_EQ(emes, "LenElms<0 [WriteRecBuf]");
    // The 4 blanks and a head size of -4 add up to 0, which is already refused as a record size.
    EXPECT_FALSE(WriteRecBuf(f, head, -4, elms, 0, 2, true, emes));
    EXPECT_EQ(emes, "RecSize<=0 [WriteRecBuf]");
    // 2^20 elements of 4096 bytes make 2^32, which is 0 in 32 bits. The refusal has to come before
    // elms is read, as that array has only 4 bytes.
    EXPECT_FALSE(WriteRecBuf(f, head, 0, elms, 1 << 20, 4096, true, emes));
    EXPECT_EQ(emes, "LenElms>MaxInt [WriteRecBuf]");
    f.Close();
    // One record of 4+3+2*2 = 11 bytes: the refused calls left nothing in the file.
    EXPECT_EQ(testsupport::read_file(path), fuji_rec(bytes("    abc\x01\x02\x03\x04", 11)));
}

}  // namespace

namespace {

TEST(PtrArith, CursorReadsAndWritesLittleEndian)
{
    using namespace telvorn;
    uint8_t buf[32] = {};
    uint8_t* w = buf;
    WriteInt32Adv(w, -2);
    WriteBoolAdv(w, true);
    WriteBoolAdv(w, false);
    WriteByteAdv(w, 0xAB);
    // The integer and the two booleans take 4 bytes each and the single byte one more, 13 in all.
    // The reversed difference would be -13, and PtrDiff throws instead of returning a negative.
    EXPECT_EQ(PtrDiff(w, buf), 13);
    EXPECT_THROW(PtrDiff(buf, w), EIntOverflow);
    EXPECT_EQ(buf[0], 0xFE);
    EXPECT_EQ(buf[3], 0xFF);
    const float f = 1.5f;
    const double d = -0.25;
    std::memcpy(buf + 16, &f, 4);  // this machine is little-endian
    std::memcpy(buf + 20, &d, 8);
    const uint8_t* r = buf;
    EXPECT_EQ(ReadInt32Adv(r), -2);
    EXPECT_TRUE(ReadBoolAdv(r));
    EXPECT_FALSE(ReadBoolAdv(r));
    EXPECT_EQ(ReadByteAdv(r), 0xAB);
    // The reads so far end at 13; the 3 bytes skipped bring the cursor to 16, where the float was
    // placed. The double follows at 20 and ends at 28.
    r = PtrPlus(r, 3);
    EXPECT_EQ(ReadSingleAdv(r), 1.5f);
    EXPECT_EQ(ReadDoubleAdv(r), -0.25);
    EXPECT_EQ(PtrDiff(r, buf), 28);
    const uint8_t* q = buf;
    EXPECT_EQ(ReadInt64Adv(q), -2);  // -2 and then true (-1): all bits but the lowest
}

}  // namespace

namespace {

TEST(LheyFile, BadOldLaheyRecordsAreRefusedWithTheStepsMessage)
{
    using namespace telvorn;
    struct Case {
        const char* what;
        std::string record;
        std::string emes;
    };
    // The good record has prefix 2*4 = 08 and trailer (2+1)*4 = 0C. In 0D the low bits claim a
    // further byte, while 10 has the right count but the value 4 instead of 3. The prefix 91 also
    // claims a further byte, and the file ends before it.
    const Case cases[] = {
        {"good", std::string("\x08" "ab" "\x0C", 4), ""},
        {"trailer with a wrong further-byte count", std::string("\x08" "ab" "\x0D", 4),
         "Bad NExtraCheck value [ChkRecLen] [GetLaheyRecA]"},
        {"trailer with a wrong value", std::string("\x08" "ab" "\x10", 4),
         "Bad RecLenCheck value [ChkRecLen] [GetLaheyRecA]"},
        {"short record", std::string("\x08" "a", 2), "Unexpected end-of-file [FileRead] [GetLaheyRecA]"},
        {"short prefix", std::string("\x91", 1), "Unexpected end-of-file [FileRead] [GetRecLenA] [GetLaheyRecA]"},
    };
    testsupport::temp_dir dir;
    for (const auto& c : cases) {
        testsupport::write_file(dir / "o.har", c.record);
        TLaheyFile f;
        // OpenRead runs no flavour test and reading starts at the first byte, so these files hold
        // just the record, without the 0xFD marker.
        ASSERT_TRUE(f.OpenRead((dir / "o.har").string()));
        int32_t len = 0;
        bool at_end = false;
        std::string emes;
        EXPECT_EQ(GetLaheyRecA(f, RecBuf(), len, false, at_end, emes), c.emes.empty()) << c.what;
        EXPECT_EQ(emes, c.emes) << c.what;
    }
}

}  // namespace
