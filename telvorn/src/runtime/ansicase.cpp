/*
 * Folds case one byte at a time, by arithmetic for the regular ranges and a switch for the pairs
 * that lie elsewhere in the code page. The whole-text functions choose a byte mapper by Plain and
 * pass it to map_chars, while UpperCharLoc and the comparison built on it use the 1252 mapper.
 */
#include "ansicase.h"

namespace telvorn {

namespace {

unsigned char upper_1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // 0xF7 is the division sign, which would otherwise become the multiplication sign 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    // Subtracting 32 here would give 0xDF, the sharp s, so this letter has its own pair.
    case 0xFF: return 0x9F;
    default: return c;
    }
}

unsigned char lower_1252(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

std::string map_chars(std::string_view S, unsigned char (*f)(unsigned char))
{
    std::string out(S);
    for (char& ch : out) ch = static_cast<char>(f(static_cast<unsigned char>(ch)));
    return out;
}

unsigned char upper_plain(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

unsigned char lower_plain(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

}  // namespace

std::string UpperCaseLoc(std::string_view S, bool Plain)
{
    return map_chars(S, Plain ? upper_plain : upper_1252);
}

std::string LowerCaseLoc(std::string_view S, bool Plain)
{
    return map_chars(S, Plain ? lower_plain : lower_1252);
}

char UpperCharLoc(char Ch)
{
    return static_cast<char>(upper_1252(static_cast<unsigned char>(Ch)));
}

bool SameTextLoc(std::string_view A, std::string_view B)
{
    // One byte maps to one byte, so different lengths cannot match; the test also keeps B[i] in
    // range.
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (UpperCharLoc(A[i]) != UpperCharLoc(B[i])) return false;
    return true;
}

}  // namespace telvorn
