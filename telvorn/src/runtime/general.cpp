/*
 * Builds the character tables into one owned object and hands out references to it. CharRange
 * makes the runs of codes, and join strings them together with single extra characters in the
 * order given. References from CharSets end with FreeCharSets, and no lock guards the pointer, so
 * building and freeing belong where no other thread uses the tables.
 */
#include "general.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

namespace telvorn {

namespace {

std::unique_ptr<TCharSets> char_sets;

TCharArray join(std::initializer_list<TCharArray> Parts, std::string_view Extra = {})
{
    TCharArray all;
    for (const TCharArray& part : Parts) all.insert(all.end(), part.begin(), part.end());
    all.insert(all.end(), Extra.begin(), Extra.end());
    return all;
}

}  // namespace

TCharArray CharRange(int ACode1, int ACode2)
{
    const auto [from, to] = std::minmax(ACode1, ACode2);
    TCharArray chars;
    chars.reserve(static_cast<std::size_t>(to - from + 1));
    // Both ends are included. The counter is an int because a signed char could not step past 127
    // to end the loop.
    for (int code = from; code <= to; ++code) chars.push_back(static_cast<char>(code));
    return chars;
}

void InitCharSets()
{
    // A repeated call keeps the present tables, so references already handed out stay valid.
    if (char_sets) return;
    auto s = std::make_unique<TCharSets>();
    const TCharArray digits = CharRange('0', '9');
    const TCharArray upper = CharRange('A', 'Z');
    const TCharArray lower = CharRange('a', 'z');
    s->Digits = digits;
    s->Upper = upper;
    s->DigitsUpper = join({digits, upper});
    s->Lower = lower;
    s->DigitsLower = join({digits, lower});
    s->Letters = join({upper, lower});
    s->Alpha = join({upper, lower});
    s->DigitsLetters = join({digits, upper, lower});
    s->Printable = CharRange(33, 126);
    s->BlankPrintable = CharRange(32, 126);
    s->FileNameChars = join({digits, upper, lower}, " _-:.\\~");
    s->SignedDigits = join({digits}, "+-");
    s->DecimalDigits = join({digits}, ".");
    s->SignedDecimal = join({digits}, "+-.");
    s->NumberChars = join({digits}, "+-.Ee");
    s->IdentChars = join({digits, upper, lower}, "_");
    s->IdentAtChars = join({digits, upper, lower}, "_@");
    s->HeaderNameChars = join({digits, upper}, "_@ ");
    s->UpperNameChars = join({digits, upper}, " ");
    // Stored only when complete: an exception during the build leaves the pointer empty and the
    // next call starts again.
    char_sets = std::move(s);
}

void FreeCharSets()
{
    char_sets.reset();
}

const TCharSets& CharSets()
{
    if (!char_sets) InitCharSets();
    return *char_sets;
}

}  // namespace telvorn
