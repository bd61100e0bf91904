// Character-class tables: arrays of the characters of each class, built once
// at start-up (InitCharSets), shared read-only and released at close-down.
#pragma once

#include <vector>

namespace telvorn {

using TCharArray = std::vector<char>;

// The consecutive characters from one code to the other, rising whichever
// code is given first.
TCharArray CharRange(int ACode1, int ACode2);

struct TCharSets {
    TCharArray Digits;            // "0".."9"
    TCharArray Upper;             // "A".."Z"
    TCharArray DigitsUpper;       // digits, "A".."Z"
    TCharArray Lower;             // "a".."z"
    TCharArray DigitsLower;       // digits, "a".."z"
    TCharArray Letters;           // "A".."Z", "a".."z"
    TCharArray Alpha;             // the same letters, a table of its own
    TCharArray DigitsLetters;     // digits and both letter ranges
    TCharArray Printable;         // codes 33..126
    TCharArray BlankPrintable;    // blank and codes 33..126
    TCharArray FileNameChars;     // digits, letters, blank, "_", "-", ":", ".", "\", "~"
    TCharArray SignedDigits;      // digits, "+", "-"
    TCharArray DecimalDigits;     // digits, "."
    TCharArray SignedDecimal;     // digits, "+", "-", "."
    TCharArray NumberChars;       // digits, "+", "-", ".", "E", "e"
    TCharArray IdentChars;        // digits, letters, "_"
    TCharArray IdentAtChars;      // digits, letters, "_", "@"
    TCharArray HeaderNameChars;   // digits, "A".."Z", "_", "@", blank
    TCharArray UpperNameChars;    // digits, "A".."Z", blank
};

// Builds the tables (again only after FreeCharSets).
void InitCharSets();
void FreeCharSets();
// The tables; built on first use when start-up has not built them.
const TCharSets& CharSets();

}  // namespace telvorn
