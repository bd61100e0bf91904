// Encodings, stream wrappers and text loading: the choice of an encoding by
// byte-order mark and content, the UTF-8 decoding that falls back to the
// ANSI code page, the results of loading text from streams and files, and
// the objects that own their streams.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <thread>

#include "runtime/CommonFunc.h"
#include "support/process.h"

namespace {

using namespace telvorn;

std::vector<uint8_t> bytes(std::initializer_list<int> b)
{
    std::vector<uint8_t> out;
    for (int x : b) out.push_back(static_cast<uint8_t>(x));
    return out;
}

// A plain literal ends at its first zero byte here, because it becomes a string_view through its
// length. Data with a zero inside needs an explicit length, as in string_view("a\0b", 3).
std::vector<uint8_t> bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

// Tells encodings apart by the address of their shared instance, not by kind, so a separately
// built object of a known kind reads "other".
const char* encoding_name(const TEncoding* e)
{
    if (e == nullptr) return "none";
    if (e == GetUTF8ANSI()) return "UTF8ANSI";
    if (e == TEncoding::Unicode()) return "UTF-16LE";
    if (e == TEncoding::BigEndianUnicode()) return "UTF-16BE";
    if (e == TEncoding::ASCII()) return "ASCII";
    if (e == TEncoding::ANSI()) return "ANSI";
    if (e == TEncoding::UTF8()) return "UTF-8";
    return "other";
}

TEST(TextLoading, DetectsTheEncodingByMarkThenByContent)
{
    struct detect_case {
        const char* name;
        std::vector<uint8_t> data;
        const char* want;
        // The expected return value: the length of the mark found, or 0 when the choice came from
        // the content or the default.
        int bom;
    };
    const detect_case cases[] = {
        {"utf8 mark", bytes({0xEF, 0xBB, 0xBF, 'A'}), "UTF8ANSI", 3},
        {"utf16le mark", bytes({0xFF, 0xFE, 'A', 0}), "UTF-16LE", 2},
        {"utf16be mark", bytes({0xFE, 0xFF, 0, 'A'}), "UTF-16BE", 2},
        {"zero after each letter", bytes({'A', 0, 'B', 0, 'C', 0}), "UTF-16LE", 0},
        {"zero before each letter", bytes({0, 'A', 0, 'B', 0, 'C'}), "UTF-16BE", 0},
        {"plain ascii", bytes("Hello, world"), "UTF8ANSI", 0},
        {"utf8 letters", bytes("caf\xC3\xA9 \xE2\x82\xAC"), "UTF8ANSI", 0},
        {"sequence cut by the end", bytes("ab\xE2\x82"), "UTF8ANSI", 0},
        {"E9 among ascii letters", bytes("caf\xE9 ok"), "ANSI", 0},
        {"zero bytes only", bytes({0, 0, 0, 0}), "default", 0},
        {"empty", {}, "default", 0},
        {"high bytes and zeros", bytes({0xE9, 0, 0}), "default", 0},
    };
    // Plain UTF-8 is the default because detection by mark or content yields UTF8ANSI, a different
    // instance. A row that falls through to the default therefore can't be mistaken for one that
    // was detected.
    TEncoding* const deflt = TEncoding::UTF8();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBytesStream s(c.data);
        // The stream is left at its end on purpose: detection has to look at the first bytes
        // wherever the stream stands, and has to leave it at 0.
        s.SetPosition(static_cast<int64_t>(c.data.size()));
        // A null encoding asks for detection; the choice comes back through the same variable.
        TEncoding* enc = nullptr;
        EXPECT_EQ(DetectEncoding(&s, enc, deflt), c.bom);
        // The default is compared first, since encoding_name would call that same pointer "UTF-8".
        EXPECT_STREQ(enc == deflt ? "default" : encoding_name(enc), c.want);
        EXPECT_EQ(s.Position(), 0);
    }

    // A given encoding stays; the result is the length of its own mark.
    TBytesStream le(bytes({0xFF, 0xFE, 'A', 0}));
    TEncoding* enc = TEncoding::Unicode();
    EXPECT_EQ(DetectEncoding(&le, enc, nullptr), 2);
    // FF FE is not the mark of UTF-8, so the result is 0 even though the stream does start with a
    // mark.
    enc = TEncoding::UTF8();
    EXPECT_EQ(DetectEncoding(&le, enc, nullptr), 0);
    EXPECT_EQ(enc, TEncoding::UTF8());
    // Without a stream the default replaces even an encoding that was given: enc goes in as UTF-8
    // and comes out as ASCII.
    EXPECT_EQ(DetectEncoding(nullptr, enc, TEncoding::ASCII()), 0);
    EXPECT_EQ(enc, TEncoding::ASCII());

    // The mark is matched whole or not at all. One matching byte out of two gives 0, not 1, and
    // bytes after a full match don't add to the 2.
    const auto mark = bytes({0xEF, 0xBB});
    TBytesStream shorter(bytes({0xEF}));
    EXPECT_EQ(StreamStartsWith(&shorter, mark), 0);
    TBytesStream longer(bytes({0xEF, 0xBB, 0xBF}));
    EXPECT_EQ(StreamStartsWith(&longer, mark), 2);
}

TEST(TextLoading, Utf8FallsBackToTheAnsiCodePage)
{
    // E9 opens a three-byte sequence in UTF-8, but 42 is no continuation byte, so strict decoding
    // fails. In code page 1252 the same three bytes are three characters.
    const auto bad = bytes({0x41, 0xE9, 0x42});
    std::u16string chars(8, u'\0');
    // Strict UTF-8 reports a failure as a count of 0, which a caller can tell from empty input
    // only by the byte count it passed in.
    EXPECT_EQ(TEncoding::UTF8()->GetCharCount(bad.data(), 3), 0);
    EXPECT_EQ(TEncoding::UTF8()->GetChars(bad.data(), 3, chars.data(), 8), 0);
    EXPECT_EQ(GetUTF8ANSI()->GetCharCount(bad.data(), 3), 3);
    ASSERT_EQ(GetUTF8ANSI()->GetChars(bad.data(), 3, chars.data(), 8), 3);
    EXPECT_EQ(chars.substr(0, 3), u"A\u00E9B");

    // The fallback takes the whole buffer: valid sequences in it are ANSI too.
    EXPECT_EQ(GetUTF8ANSI()->GetString(bytes("\xC3\xA9\xE9")), u"\u00C3\u00A9\u00E9");

    // Valid UTF-8 decodes as UTF-8; strict decoding refuses overlong forms,
    // surrogates and cut-off sequences.
    EXPECT_EQ(GetUTF8ANSI()->GetString(bytes("\xC3\xA9\xF0\x9F\x98\x80")), u"\u00E9\U0001F600");
    // In order: an overlong slash, the surrogate U+D800, a sequence missing its third byte,
    // U+110000 just above the last code point, and a lone continuation byte.
    for (const char* invalid : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_EQ(TEncoding::UTF8()->GetString(bytes(invalid)), u"") << invalid;
    // U+1F600 is two UTF-16 units but has to become one four-byte sequence, not two three-byte
    // ones.
    EXPECT_EQ(TEncoding::UTF8()->GetBytes(u"\u00E9\U0001F600"), bytes("\xC3\xA9\xF0\x9F\x98\x80"));
    EXPECT_EQ(GetUTF8ANSI()->GetPreamble(), bytes({0xEF, 0xBB, 0xBF}));

    // The program's strings are code page 1252 and survive the round trip.
    std::string all(256, '\0');
    // The values include 81, 8D, 8F, 90 and 9D, to which code page 1252 assigns no character; they
    // too must come back as the same byte.
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<char>(i);
    EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(all)), all);
    // Both bytes lie in 80..9F, where code page 1252 differs from Latin-1; a plain widening of the
    // byte would give U+0080 and U+009F.
    EXPECT_EQ(AnsiToUnicode("\x80\x9F"), u"\u20AC\u0178");
    // The last character is a surrogate pair yet gives one question mark, so four UTF-16 units
    // become three bytes.
    EXPECT_EQ(UnicodeToAnsi(u"\u20AC\u4E2D\U0001F600"), "\x80??");
}

TEST(TextLoading, OneInstanceWhenThreadsRace)
{
    // Drops the instance made by earlier calls, so that the threads compete to create it rather
    // than just read it.
    FreeUTF8ANSI();
    std::vector<TUTF8ANSI*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own slot, so the vector needs no lock. The index is captured by value
    // because the loop goes on changing it.
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = GetUTF8ANSI(); });
    for (auto& t : threads) t.join();
    // The instance is asked for again after the joins: had two threads created one each, at least
    // one slot would differ from it.
    for (TUTF8ANSI* p : seen) EXPECT_EQ(p, GetUTF8ANSI());
}

// A stream that tells when it is destroyed.
class watched_stream : public TBytesStream {
public:
    // Holds a reference to the caller's flag, which must outlive the stream. The flag is set to
    // true at destruction and not cleared here, so a test resets it before using it again.
    watched_stream(std::vector<uint8_t> b, bool& gone) : TBytesStream(std::move(b)), gone_(gone) {}
    ~watched_stream() override { gone_ = true; }

private:
    bool& gone_;
};

TEST(TextLoading, LoadsTextFromStreams)
{
    // One call of LoadTextFromStream and the text it must give. A null enc asks for detection,
    // position is a byte offset into data, and text is in code page 1252, so the UTF-16 bytes AC
    // 20 (the euro sign) are expected as 80.
    struct load_case {
        const char* name;
        std::vector<uint8_t> data;
        TEncoding* enc;
        int max_chars;
        int64_t position;
        std::string text;
    };
    // A limit of 3 from offset 2 of "abcdef" gives "cde". A half UTF-16 unit at the end is dropped
    // without a substitute, and a position past the end is an empty success, not a failure.
    const load_case cases[] = {
        {"utf8 with mark", bytes("\xEF\xBB\xBF" "caf\xC3\xA9\r\nline 2\n"), nullptr, 1000, 0, "caf\xE9\r\nline 2\n"},
        {"utf16le with mark", bytes({0xFF, 0xFE, 'h', 0, 'i', 0, 0xAC, 0x20}), nullptr, 1000, 0, "hi\x80"},
        {"utf16be without mark", bytes({0, 'o', 0, 'k'}), nullptr, 1000, 0, "ok"},
        {"utf16le with a stray last byte", bytes({0xFF, 0xFE, 'h', 0, 'i', 0, 'x'}), nullptr, 1000, 0, "hi"},
        {"ansi by content", bytes("d\xE9j\xE0 vu"), nullptr, 1000, 0, "d\xE9j\xE0 vu"},
        {"at most MaxChars", bytes("abcdef"), nullptr, 3, 0, "abc"},
        {"from a position", bytes("abcdef"), nullptr, 3, 2, "cde"},
        {"position past the end", bytes("abc"), nullptr, 10, 7, ""},
        {"NUL becomes a blank", bytes(std::string_view("a\0b", 3)), TEncoding::ANSI(), 10, 0, "a b"},
        {"mark kept when the encoding has none", bytes("\xEF\xBB\xBFx"), TEncoding::ANSI(), 10, 0, "\xEF\xBB\xBFx"},
        {"unmappable character", bytes("\xE4\xB8\xAD!"), nullptr, 10, 0, "?!"},
        {"empty", {}, nullptr, 10, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBytesStream s(c.data);
        TResult r;
        LoadTextFromStream(&s, c.enc, c.max_chars, r, c.position);
        // Loss is no failure: the row whose character has no place in code page 1252 also
        // succeeds, with "?" in the text.
        EXPECT_TRUE(r.OK) << r.Msg;
        EXPECT_EQ(r.Code, 0);
        // Only the characters read: no blanks where a multi-byte encoding
        // fills fewer characters than there are bytes.
        EXPECT_EQ(r.Msg, c.text);
        // On success the text is in both Msg and Data; on failure Msg holds the error message, so
        // OK has to be looked at first.
        EXPECT_EQ(r.Data, c.text);
    }
}

TEST(TextLoading, CharactersCutByTheReadersBufferAreWhole)
{
    // The 4095 letters leave room for one more byte in the first 4096, so C3 ends one fill and A9
    // begins the next.
    std::string text(4095, 'a');
    text += "\xC3\xA9";  // its two bytes are split by the reader's 4096-byte buffer
    text += std::string(5000, 'b') + "\xE2\x82\xAC";
    TBytesStream s(bytes(text));
    TResult r;
    // The largest int serves as "no limit"; the end of the stream is what stops the reading.
    LoadTextFromStream(&s, nullptr, 2147483647, r, 0);
    ASSERT_TRUE(r.OK) << r.Msg;
    // The 9100 bytes of input become 9097 characters, as the two-byte and the three-byte sequence
    // shrink to one byte each. A split character would show up as extra or wrong bytes.
    EXPECT_EQ(r.Msg, std::string(4095, 'a') + "\xE9" + std::string(5000, 'b') + "\x80");
}

TEST(TextLoading, FailuresGiveTheirCodesAndMessages)
{
    testsupport::temp_dir dir;
    const std::string file = (dir / "in.txt").string();
    testsupport::write_file(file, "one\ntwo");
    TBytesStream s(bytes("x"));
    TStringListEx list;
    struct result_case {
        const char* name;
        TResult r;
        // Codes are not unique across the entry points: a null list is 2 in the stream form and 1
        // in the file form, and 2 also stands for a missing file. That is why each row checks the
        // message as well.
        int64_t code;
        std::string msg;
    };
    TResult null_stream, empty_name, missing, strict;
    LoadTextFromStream(nullptr, nullptr, 10, null_stream);
    // A name made of blanks counts as empty.
    LoadTextFromFile("   ", nullptr, 10, empty_name);
    LoadTextFromFile((dir / "missing.txt").string(), nullptr, 10, missing);
    // The literal is in two pieces because a hex escape takes every hex digit that follows it;
    // written together, the B would become part of the escape.
    TBytesStream bad(bytes("A\xE9" "B"));
    LoadTextFromStream(&bad, TEncoding::UTF8(), 10, strict);
    const result_case cases[] = {
        {"null stream", null_stream, 1, "Empty stream"},
        {"empty file name", empty_name, 1, "Empty file name"},
        {"missing file", missing, 2, "File not found"},
        {"list: null stream", list.LoadFromStreamEx(nullptr), 1, "Stream not specified"},
        {"stream form: null list", LoadFromStreamEx(nullptr, &s, nullptr), 2, "Strings not specified"},
        {"file form: null list", LoadFromFileEx(nullptr, file, nullptr), 1, "Strings not specified"},
        {"list: missing file", list.LoadFromFileEx(" " + (dir / "missing.txt").string() + " "), 2, "File not found"},
        {"strict decoding", strict, 1,
         "No mapping for the Unicode character exists in the target multi-byte code page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.r.OK);
        EXPECT_EQ(c.r.Code, c.code);
        EXPECT_EQ(c.r.Msg, c.msg);
    }
    // The failed loads through this list left no lines in it.
    EXPECT_EQ(list.Count(), 0);
}

TEST(TextLoading, ListsTakeTheLinesOfTheLoadedText)
{
    testsupport::temp_dir dir;
    const std::string file = (dir / "in.txt").string();
    // CR LF, a lone CR and a lone LF each end a line, and two LFs in a row give an empty one. The
    // last LF ends "five" without starting a sixth line, and the mark is not part of "one".
    testsupport::write_file(file, "\xEF\xBB\xBFone\r\ntwo\rthree\n\nfive\n");
    TStringListEx list;
    // This line must be gone after the load, which replaces the content instead of adding to it.
    list.Add("old");
    // The blanks around the name are trimmed before the file is looked up.
    const TResult r = list.LoadFromFileEx("  " + file + "  ");
    EXPECT_TRUE(r.OK) << r.Msg;
    const std::vector<std::string> want = {"one", "two", "three", "", "five"};
    ASSERT_EQ(list.Count(), static_cast<int>(want.size()));
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Get(i), want[static_cast<std::size_t>(i)]);

    // There is no mark, so the zero after each letter decides for UTF-16LE; the line feed is found
    // after decoding.
    TBytesStream s(bytes({'a', 0, '\n', 0, 'b', 0}));
    EXPECT_TRUE(list.LoadFromStreamEx(&s).OK);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(1), "b");
}

// The open call that fails the first `failures` attempts with `error`,
// optionally removing the file at the first failure.
struct open_script {
    static inline int failures = 0;
    static inline int error = 0;
    static inline int calls = 0;
    static inline std::string remove_file;
    static int open(const char* path, int flags, mode_t mode)
    {
        // Every call is counted, also those passed on. With failures = 1, call 1 fails and call 2
        // reaches the system's open.
        if (++calls <= failures) {
            if (!remove_file.empty()) std::filesystem::remove(remove_file);
            // Set after the removal, whose own system calls could overwrite errno.
            errno = error;
            return -1;
        }
        return ::open(path, flags, mode);
    }
};

// Installs the script for one scope and puts the former open call back at the end, also when an
// assertion leaves the test early.
class scripted_open {
public:
    scripted_open(int failures, int error, std::string remove = {})
    {
        open_script::failures = failures;
        open_script::error = error;
        open_script::calls = 0;
        open_script::remove_file = std::move(remove);
        FileOpenProc = open_script::open;
    }
    ~scripted_open() { FileOpenProc = saved_; }

private:
    // This initializer runs before the constructor's body, so it takes the former procedure and
    // not open_script::open.
    TFileOpenProc saved_ = FileOpenProc;
};

TEST(TextLoading, OpeningIsTriedAgainOnlyWhileTheFailureMayPass)
{
    testsupport::temp_dir dir;
    const std::string file = (dir / "in.txt").string();
    testsupport::write_file(file, "text");
    {
        // Busy for a moment: the second attempt (after 200 ms) opens it.
        scripted_open busy(1, EBUSY);
        TResult r;
        LoadTextFromFile(file, nullptr, 100, r);
        EXPECT_TRUE(r.OK) << r.Msg;
        EXPECT_EQ(r.Msg, "text");
        // One refused attempt plus the one that opened the file.
        EXPECT_EQ(open_script::calls, 2);
    }
    {
        // A refusal does not pass: one attempt, the system's message.
        scripted_open refused(10, EACCES);
        TResult r;
        LoadTextFromFile(file, nullptr, 100, r);
        EXPECT_FALSE(r.OK);
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(r.Msg, "Cannot open file \"" + file + "\". " + std::strerror(EACCES));
        EXPECT_EQ(open_script::calls, 1);
    }
    {
        // The file vanishes while busy: the failure is passed on at once.
        scripted_open vanished(10, EBUSY, file);
        TResult r;
        LoadTextFromFile(file, nullptr, 100, r);
        EXPECT_FALSE(r.OK);
        // Code 1 is the failed open. A file missing before the first attempt gives 2 instead, as
        // the missing file in the failures test shows.
        EXPECT_EQ(r.Code, 1);
        // Ten failures were scripted, so any further attempt would have been counted.
        EXPECT_EQ(open_script::calls, 1);
    }
}

TEST(TextLoading, InterfaceObjectsOwnWhatTheyHold)
{
    testsupport::temp_dir dir;
    const std::string file = (dir / "f.bin").string();
    testsupport::write_file(file, "abcdef");

    auto bfs = NewBufFileStream(file, fmOpenRead | fmShareDenyWrite, 0, 4);
    uint8_t got[6] = {};
    bfs->BS().SetPosition(1);
    // Five bytes follow offset 1, so a request for six is a short read and not an error.
    EXPECT_EQ(bfs->BS().Read(got, 6), 5);
    EXPECT_EQ(std::string(got, got + 5), "bcdef");
    // One object offers several interfaces; the cast pointer shares its ownership, so the stream
    // lives as long as any of them is held.
    const auto as_stream = std::dynamic_pointer_cast<IStream>(bfs);
    ASSERT_NE(as_stream, nullptr);
    EXPECT_EQ(as_stream->S().Size(), 6);
    EXPECT_EQ(std::dynamic_pointer_cast<IFileStream>(bfs)->F().FileName(), file);

    const auto fs = TStreamImp::CreateFS(file, fmOpenRead, 0);
    EXPECT_EQ(fs->F().Size(), 6);
    // Asking for a kind of stream that is not held throws instead of returning null.
    EXPECT_THROW(fs->BS(), EInvalidCast);

    bool gone = false;
    {
        TStreamImp mem(std::make_unique<watched_stream>(bytes("x"), gone));
        // The refused cast leaves the object usable: its stream still answers on the next line.
        EXPECT_THROW(mem.F(), EInvalidCast);
        EXPECT_EQ(mem.S().Size(), 1);
    }
    EXPECT_TRUE(gone);

    // A reader that owns its stream destroys it with itself; one that does
    // not leaves it.
    gone = false;
    // Created with new because the reader takes it over; the test must not delete it.
    auto* owned = new watched_stream(bytes("\xEF\xBB\xBFhi"), gone);
    {
        const auto reader = NewStreamReader(owned, nullptr, true);
        // The mark has settled the encoding before the test reads anything.
        EXPECT_EQ(reader->SR().CurrentEncoding(), GetUTF8ANSI());
    }
    EXPECT_TRUE(gone);
    gone = false;
    watched_stream kept(bytes("hi"), gone);
    // The reader is destroyed at once while the stream, a local variable, has to survive: deleting
    // it here would destroy it twice.
    NewStreamReader(&kept, TEncoding::ASCII(), false).reset();
    EXPECT_FALSE(gone);

    const auto sb = NewStringBuilder();
    sb->SB().Append("a").Append('b');
    EXPECT_EQ(sb->SB().ToString(), "ab");
    // An ampersand brought in by an entity is not escaped again: "<" gives "&lt;", not "&amp;lt;".
    EXPECT_EQ(XmlEscape("a<\"&>"), "a&lt;&quot;&amp;&gt;");
}

TEST(TextLoading, FileStreamsRefuseWhatTheyCannotOpen)
{
    testsupport::temp_dir dir;
    EXPECT_THROW(TFileStream((dir / "none").string(), fmOpenRead), EFOpenError);
    TFileStream created((dir / "new").string(), fmCreate | fmShareDenyWrite);
    EXPECT_EQ(created.Write("xyz", 3), 3);
    EXPECT_EQ(created.Size(), 3);
    // A target before the first byte is refused; from the end, -1 in a file of 3 bytes is offset
    // 2.
    EXPECT_THROW(created.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
    EXPECT_EQ(created.Seek(-1, TSeekOrigin::soEnd), 2);
}

}  // namespace

namespace {

using namespace telvorn;

// Every split of a multi-byte character by the reader's buffer: 1..3 ASCII
// letters before a run of 3- and 4-byte characters shift the boundaries.
TEST(TextLoading, ReaderCompletesCharactersAtEveryBufferBoundary)
{
    for (const char* ch : {"\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3\xA9"}) {
        // The lead moves the cut at 128 bytes through the character. For three bytes, lead 0 cuts
        // after the second (128 = 42 * 3 + 2), lead 1 after the first, and lead 2 falls between
        // two characters.
        for (int lead = 0; lead < 4; ++lead) {
            SCOPED_TRACE(std::to_string(lead) + " letters before " + ch);
            std::string text(static_cast<std::size_t>(lead), 'a');
            for (int i = 0; i < 200; ++i) text += ch;
            TBytesStream s(bytes(text));
            TStreamReader reader(&s, TEncoding::UTF8(), false, 128);
            // Large enough for the longest case: 3 letters and 200 surrogate pairs are 403 units.
            std::u16string got(2000, u'\0');
            got.resize(static_cast<std::size_t>(reader.ReadBlock(got.data(), 0, 2000)));
            EXPECT_EQ(got, TEncoding::UTF8()->GetString(bytes(text)));
            EXPECT_TRUE(reader.EndOfStream());
        }
    }
}

// The buffered file stream against the file's bytes, for reads and seeks
// inside, across and outside its buffer, and after a write.
TEST(TextLoading, BufferedFileStreamReadsWhereItIsPut)
{
    testsupport::temp_dir dir;
    std::string content;
    // The bytes repeat after 43, which is no multiple of 8, so a read served from the wrong buffer
    // shows different text.
    for (int i = 0; i < 100; ++i) content += static_cast<char>('0' + i % 43);
    const std::string file = (dir / "f.bin").string();
    testsupport::write_file(file, content);
    TBufferedFileStream s(file, fmOpenReadWrite, 0, 8);
    struct step {
        int64_t seek;  // -1: read on from where the last step ended
        int64_t count;
    };
    // From 6, ten bytes cross buffer boundaries; {95, 10} gets the 5 bytes left; {38, 4} steps
    // back just before the previous read; {100, 5} starts at the end and gets nothing.
    const step steps[] = {{0, 3}, {-1, 3}, {-1, 10}, {5, 2}, {95, 10}, {40, 1}, {38, 4}, {99, 1}, {100, 5}, {0, 100}};
    int64_t pos = 0;
    for (const auto& st : steps) {
        if (st.seek >= 0) {
            s.SetPosition(st.seek);
            pos = st.seek;
        }
        SCOPED_TRACE(std::to_string(pos) + " +" + std::to_string(st.count));
        std::string got(static_cast<std::size_t>(st.count), '\0');
        got.resize(static_cast<std::size_t>(s.Read(got.data(), st.count)));
        // substr throws for a start beyond the length but gives an empty string at exactly 100,
        // the result wanted at the end of the file.
        const std::string want = content.substr(static_cast<std::size_t>(std::min<int64_t>(pos, 100)),
                                                static_cast<std::size_t>(st.count));
        EXPECT_EQ(got, want);
        // Moves by the bytes received, not by those asked for: after {95, 10} the position is 100,
        // not 105.
        pos += static_cast<int64_t>(got.size());
        EXPECT_EQ(s.Position(), pos);
    }
    // A write is seen by the next read, also inside the buffered part.
    s.SetPosition(2);
    char probe[4] = {};
    // This read brings bytes 2 to 5 into the buffer, so the write that follows has old data to
    // replace. Without it the last check could pass on a fresh read.
    s.Read(probe, 4);
    s.SetPosition(3);
    s.Write("XY", 2);
    s.SetPosition(2);
    s.Read(probe, 4);
    // Bytes 3 and 4 are new and their neighbours old: "2XY5".
    EXPECT_EQ(std::string(probe, 4), content.substr(2, 1) + "XY" + content.substr(5, 1));
}

}  // namespace
