// Common functions: the result record, the extended string list and the
// text routines.
#include <gtest/gtest.h>

#include <cfenv>
#include <filesystem>

#include "runtime/CommonFunc.h"
#include "runtime/rtl.h"

namespace {

using namespace telvorn;

std::unique_ptr<TStringListEx> list_of(std::initializer_list<std::string> items)
{
    auto l = std::make_unique<TStringListEx>();
    for (const auto& s : items) l->Add(s);
    return l;
}

TEST(CommonFunc, ResultMerging)
{
    TResult r;
    r.Clear(true);
    // OK stays false once any part has failed, even if a later part succeeds, and the messages are
    // joined with a semicolon.
    r.AddResult(false, 0, "first");
    r.AddResult(true, 7, "second", "data");
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 7);
    EXPECT_EQ(r.Msg, "first;second");
    EXPECT_EQ(r.Data, "data");
    // An empty message adds no semicolon.
    r.AddResult(true, 0, "");
    EXPECT_EQ(r.Msg, "first;second");

    TResult s;
    s.Clear(true, 0);
    // A failure without a code turns 0 into -1 but keeps a code already set, as the 5 below;
    // success resets the code to 0.
    EXPECT_EQ(s.SetResult(false).Code, -1);
    s.Code = 5;
    EXPECT_EQ(s.SetResult(false).Code, 5);
    EXPECT_EQ(s.SetResult(true).Code, 0);
    s.SetResult(false, 3, "say \"hi\"");
    EXPECT_EQ(s.AsString(), "OK=0,Code=3,Msg=\"say \"\"hi\"\"\",Data=");
    EXPECT_TRUE(ResultFailed(s));

    TStringList l;
    l.Add("code=old");
    l.Add("Other=1");
    // Names are matched without regard to case, so "code=old" is replaced in place by "Code=3";
    // with "Other=1" kept and three fields added, the list has five lines.
    s.ToStrings(&l);
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l.Get(0), "Code=3");
    EXPECT_EQ(l.Value("msg"), "say \"hi\"");
}

TEST(CommonFunc, FormattedResults)
{
    TResult r;
    r.SetResult(false, 4, "header %s: %d of %d", TFormatArgs{"ABCD", 3, int64_t{7}});
    EXPECT_EQ(r.AsString(), "OK=0,Code=4,Msg=\"header ABCD: 3 of 7\",Data=");
    r.SetResult(true, 0, "%5.2f|%-4s|%c|%x|%%|%03u", TFormatArgs{3.14159, "ab", 'Z', 255, 7u}, "d");
    EXPECT_EQ(r.Msg, " 3.14|ab  |Z|ff|%|007");
    EXPECT_EQ(r.Data, "d");
    // Without a data argument AddResult leaves Data as it was; the call below that passes one
    // replaces it.
    r.AddResult(false, 9, "then %s", TFormatArgs{std::string("more")});
    EXPECT_EQ(r.Msg, " 3.14|ab  |Z|ff|%|007;then more");
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 9);
    EXPECT_EQ(r.Data, "d");
    r.AddResult(true, 0, "%s", TFormatArgs{"x"}, "new");
    EXPECT_EQ(r.Data, "new");

    // An argument that does not fit its directive, a missing argument and an
    // unknown or refused directive raise the conversion error and leave the
    // record as it was.
    struct bad_case {
        const char* fmt;
        TFormatArgs args;
    };
    // Numbers are not converted between kinds: %f refuses the integer 5 and %d refuses 2.5. A
    // width taken from the arguments (%*d) is refused too, and %c takes a single character only.
    const bad_case bad[] = {
        {"%d", TFormatArgs{"x"}}, {"%s", TFormatArgs{5}}, {"%f", TFormatArgs{5}}, {"%d", TFormatArgs{2.5}},
        {"%d %d", TFormatArgs{1}}, {"%n", TFormatArgs{1}}, {"%*d", TFormatArgs{3, 4}}, {"%", TFormatArgs{1}},
        {"%c", TFormatArgs{"ab"}},
    };
    for (const auto& c : bad) {
        // The copy shows that formatting has to finish before the first field is changed, for
        // SetResult and AddResult alike.
        TResult before = r;
        EXPECT_THROW(r.SetResult(false, 1, c.fmt, c.args), EConvertError) << c.fmt;
        EXPECT_THROW(r.AddResult(false, 1, c.fmt, c.args), EConvertError) << c.fmt;
        EXPECT_EQ(r.AsString(), before.AsString()) << c.fmt;
    }
    EXPECT_EQ(Format("%.2s|%-4s|%3s|%ld", TFormatArgs{"abcd", "ab", "x", -5}), "ab|ab  |  x|-5");
    // Texts are kept whole, NUL characters included; extra arguments are ignored.
    EXPECT_EQ(Format("[%s]", TFormatArgs{std::string("a\0b", 3), 1}), std::string("[a\0b]", 5));
}

TEST(CommonFunc, DelimitedText)
{
    struct Case {
        std::vector<std::string> items;
        std::string text;
    };
    // A single empty item is written as a pair of quotes to tell it from an empty list, which
    // gives no text; an empty item after others shows only as the trailing separator.
    const Case cases[] = {
        {{"a", "b c", ""}, "a \"b c\" "},
        {{""}, "\"\""},
        {{}, ""},
        {{"x\ty", "q\"q", "plain words"}, "\"x\ty\" \"q\"\"q\" \"plain words\""},
    };
    for (const auto& c : cases) {
        TStringListEx l;
        for (const auto& s : c.items) l.Add(s);
        EXPECT_EQ(l.GetDelimitedTextEx(' ', '"'), c.text);
    }
    // A blank needs no quotes when the separator is a comma.
    EXPECT_EQ(list_of({"a b", "c"})->GetDelimitedTextEx(',', '"'), "a b,c");
    // The quote character '\0' turns quoting off, so here one empty item looks like an empty list.
    EXPECT_EQ(list_of({""})->GetDelimitedTextEx(' ', '\0'), "");

    struct Split {
        std::string text;
        std::vector<std::string> items;
    };
    // Each separator opens a further item, so "a,b," has three and "," has two, while empty text
    // has none. Blanks around an item are kept.
    const Split splits[] = {
        {"a,b,", {"a", "b", ""}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {" a b ,c", {" a b ", "c"}},
        {",", {"", ""}},
        {"", {}},
    };
    for (const auto& sp : splits) {
        TStringListEx l;
        l.SetDelimitedTextEx(sp.text, ',', '"');
        std::vector<std::string> got;
        for (int i = 0; i < l.Count(); ++i) got.push_back(l.Get(i));
        EXPECT_EQ(got, sp.items) << sp.text;
    }
}

TEST(CommonFunc, ListSearchesCursorAndChanges)
{
    auto owner = list_of({"Alpha", "beta", "GAMMA=1", "beta"});
    TStringListEx& l = *owner;
    EXPECT_EQ(l.IndexOfEx("BETA"), 1);
    EXPECT_EQ(l.IndexOfEx("beta", 2), 3);
    // The search covers one item from index 0, and GAMMA=1 is at index 2.
    EXPECT_EQ(l.IndexOfEx("gamma=1", 0, 1), -1);
    EXPECT_EQ(l.IndexOfEx("alpha", 0, 1), 0);
    EXPECT_EQ(l.IndexOfEx("alpha", 9), -1);
    // The name is found with or without its trailing '='.
    EXPECT_EQ(l.IndexOfNameEx("gamma"), 2);
    EXPECT_EQ(l.IndexOfNameEx("gamma="), 2);
    EXPECT_EQ(l.LastIndexOf("BETA"), 3);
    EXPECT_EQ(l.LastIndexOf("alpha", 1), -1);

    // The cursor is held between 0 and Count: -5 becomes 0, and 4 + 3 becomes 4, the end position
    // past the last item, where CurrentStrDef returns the default.
    l.GotoPos(-5);
    EXPECT_EQ(l.CurrentPos(), 0);
    EXPECT_TRUE(l.IsBOF());
    l.GotoPos(l.Count() + 3);
    EXPECT_EQ(l.CurrentPos(), 4);
    EXPECT_TRUE(l.IsEOF());
    EXPECT_EQ(l.CurrentStrDef("def"), "def");
    l.FirstPos();
    // ReadLn returns the current item and then moves on, so the second call gives the next one.
    EXPECT_EQ(l.ReadLn(""), "Alpha");
    EXPECT_EQ(l.ReadLn(""), "beta");
    EXPECT_EQ(l.StringsDef(-1, "d"), "d");

    // Adding an item or putting back an identical text does not count as a change, but a
    // difference in case alone does. Clear also resets the mark.
    l.SetTrackChanges(true);
    l.Add("new");
    EXPECT_FALSE(l.HasChanges());
    l.Put(0, "Alpha");
    EXPECT_FALSE(l.HasChanges());
    l.Put(0, "ALPHA");
    EXPECT_TRUE(l.HasChanges());
    l.Clear();
    EXPECT_FALSE(l.HasChanges());
}

// Counts live objects through a reference, so the counter has to outlive every object, including
// those the list destroys at the end of its block.
struct Counted : TObject {
    explicit Counted(int& n) : count(n) { ++count; }
    ~Counted() override { --count; }
    int& count;
};

TEST(CommonFunc, OwnedObjectsAreDestroyed)
{
    int alive = 0;
    {
        TStringListEx l;
        l.OwnsObjects = true;
        l.AddObject("a", new Counted(alive));
        l.AddObject("b", new Counted(alive));
        l.AddObject("c", new Counted(alive));
        // Replacing an object destroys the one it displaces: four were made and one is gone, which
        // leaves three.
        l.PutObject(0, new Counted(alive));
        EXPECT_EQ(alive, 3);
        l.Delete(1);
        EXPECT_EQ(alive, 2);
        // After the deletion index 1 is "c". Extracting hands its object to the caller
        // undestroyed, so the count stays at 2 until the delete here; the list then destroys the
        // last one.
        TObject* kept = l.ExtractObject(1);
        EXPECT_EQ(alive, 2);
        delete kept;
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(CommonFunc, TextRoutines)
{
    // Texts are single bytes as in Windows-1252, where the capital of FF is 9F. With true as
    // second argument only ASCII letters change, so E9 stays.
    EXPECT_EQ(UpperCaseLoc("abz\xE9\xFF", false), "ABZ\xC9\x9F");
    EXPECT_EQ(UpperCaseLoc("abz\xE9", true), "ABZ\xE9");
    EXPECT_EQ(LowerCaseLoc("AB\xC9", false), "ab\xE9");
    EXPECT_TRUE(SameTextLoc("\xE9t\xE9", "\xC9T\xC9"));
    EXPECT_FALSE(SameTextLoc("abc", "abd"));
    // The NUL becomes a blank and the apostrophe is left as it is.
    EXPECT_EQ(XmlEscape(std::string("a\0\"&<>'", 7)), "a &quot;&amp;&lt;&gt;'");
    // The last argument picks the part kept: 1 the last two characters, 2 the first two, 0 the
    // whole text.
    EXPECT_EQ(CutString("abcdef", 2, 1), "ef");
    EXPECT_EQ(CutString("abcdef", 2, 2), "ab");
    EXPECT_EQ(CutString("abcdef", 2, 0), "abcdef");
    EXPECT_EQ(PadTextRight("ab", 4, '.', 2), "ab..");
    EXPECT_EQ(PadTextLeft("ab", 4, '.', 2), "..ab");
    // Padding also cuts a text that is too long, here to its first four characters.
    EXPECT_EQ(PadTextRight("abcdef", 4, '.', 2), "abcd");
    EXPECT_EQ(FitString("ab", 3, 5, '-'), "ab-");
    const TNameVal nv = SplitNameValue(" #name = value ", '=', "#", true, true);
    EXPECT_EQ(nv.Name, "name");
    EXPECT_EQ(nv.Value, "value");
    EXPECT_EQ(RemoveChars("a b  c", " ", 1), "abc");
    EXPECT_EQ(RemoveChars("aXbx", "x", 1), "ab");
    EXPECT_EQ(ReplaceChars("a-b_c", "-_", 0, ' '), "a b c");
    std::vector<std::string> a(3);
    // The result is the last index filled, 2 for three strings, and so -1 for an empty vector.
    EXPECT_EQ(FillStrings(a, "z", -1, -1), 2);
    EXPECT_EQ(a[2], "z");
    std::vector<std::string> empty;
    EXPECT_EQ(FillStrings(empty, "z", -1, -1), -1);
    std::string packed("AB\0\0", 4);
    AnsiFromPackedString(packed);
    EXPECT_EQ(packed, "AB");
    uint8_t buf[5] = {9, 9, 9, 9, 9};
    // Only one zero follows the text, so the fourth byte keeps its 9 although the size passed is
    // 4. An empty text fills the given size with the fill character instead.
    StringToByteBuffer("ab", buf, 4, '?');
    EXPECT_EQ(buf[2], 0);
    EXPECT_EQ(buf[3], 9);
    StringToByteBuffer("", buf, 2, '?');
    EXPECT_EQ(buf[1], '?');
}

TEST(CommonFunc, SubstringSearch)
{
    struct Case {
        const char* sub;
        const char* s;
        int offset, pos;
    };
    // Positions count from 1 and 0 means not found, which is also the answer for an empty
    // substring or an offset below 1. The "o" searched from 6 skips the one at 5 and is found at
    // 8.
    const Case cases[] = {
        {"lo", "hello world", 1, 4}, {"lo", "hello world", 5, 0}, {"lo", "hello world", 0, 0},
        {"lo", "hello world", -1, 0}, {"", "hello world", 1, 0},  {"abc", "abc", 1, 1},
        {"abc", "abc", 2, 0},         {"ld", "hello world", 1, 10}, {"o", "hello world", 6, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(PosFrom(c.sub, c.s, c.offset), c.pos) << c.sub << " " << c.offset;
}

TEST(CommonFunc, MathExceptMaskRestoresTheMask)
{
    const TFPUExceptionMask before = GetExceptionMask();
    {
        // The mask lasts as long as the returned object, so it needs a named variable. Objects go
        // in reverse order of creation: inner gives way first, then m puts back the mask from
        // before the block.
        IMathExcept m = MathExceptMask(AllFPUExceptions & ~exZeroDivide);
        EXPECT_EQ(GetExceptionMask() & exZeroDivide, 0);
        EXPECT_EQ(m->GetRestoreMask(), before);
        IMathExcept inner = MathExceptMask(AllFPUExceptions);
        EXPECT_EQ(GetExceptionMask(), AllFPUExceptions);
    }
    EXPECT_EQ(GetExceptionMask(), before);
}

}  // namespace

namespace {

TEST(CommonFunc, AddressesAndStartupValues)
{
    using namespace telvorn;
    const std::vector<uint8_t> none, some{7, 8};
    // An empty vector gives a null address, whereas an empty string gives a pointer to its
    // terminating NUL.
    EXPECT_EQ(BytesAddress(none), nullptr);
    EXPECT_EQ(BytesAddress(some), some.data());
    const std::string empty, text = "ab";
    ASSERT_NE(PCharOf(empty), nullptr);
    EXPECT_EQ(*PCharOf(empty), '\0');
    EXPECT_EQ(PCharOf(text), text.c_str());

    const char* argv[] = {"/opt/bin/telvorn.exe", nullptr};
    // The parameters have to be set before CommonFuncStartup, which derives the program's name and
    // path from the first word.
    SetParams(1, const_cast<char**>(argv));
    CommonFuncStartup();
    const auto& v = CommonStartupValues();
    EXPECT_EQ(std::string(v.Base64Alphabet.begin(), v.Base64Alphabet.end()),
              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    EXPECT_EQ(v.SecondAlphabet.size(), 68u);
    EXPECT_EQ(v.SecondAlphabetText.size(), 68u);
    EXPECT_EQ(v.ProgramName, "telvorn");
    // The path loses its extension but keeps the dot; a program without an extension gets a dot as
    // well, as the relative case below shows.
    EXPECT_EQ(v.ProgramPathNoExt, "/opt/bin/telvorn.");
    ASSERT_EQ(v.BlankAndControlChars.size(), 51u);
    for (char16_t c : {u'\0', u'\t', u' ', u'\u007F', u'\u00A0', u'\u2003', u'\u3000'})
        EXPECT_NE(v.BlankAndControlChars.find(c), std::u16string::npos) << static_cast<int>(c);
    EXPECT_EQ(v.BlankAndControlChars.find(u'!'), std::u16string::npos);
    CommonFuncShutdown();

    // A relative path is completed with the current directory and its "./" is dropped. The startup
    // values are made anew here, after the shutdown of the first round.
    const char* relative[] = {"./bin/telvorn", nullptr};
    SetParams(1, const_cast<char**>(relative));
    CommonFuncStartup();
    EXPECT_EQ(CommonStartupValues().ProgramPathNoExt, (std::filesystem::current_path() / "bin" / "telvorn.").string());
    CommonFuncShutdown();
}

}  // namespace
