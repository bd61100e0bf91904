// Whole text files kept on binary files under a header of 4 characters (the
// model-compiler input "KRFL", the Command file "CMDF", the Stored-input
// file "STFL", the text "NCVR" that the Solution Information file repeats,
// ...), copied between a binary file in either storage form and a text file
// or a direct-access file of fixed-length lines, in either direction, or from
// one "4b" file to another.
//
//   copy_stored_text(sl4, sifun, "NCVR", headfd, totlin, errmes);     // the stored lines appended to sifun
//   zqdt4b("ttoha", txtun, harun, 0, "CMDF", headfd, totlin, errmes);  // a text file stored under CMDF
//
// A stored text in the "4b" form is three kinds of unformatted record:
//   "NCVR"                                   the header record
//   4 blanks, int32 lines, int32 length      the size record (12 bytes)
//   4 blanks, the line blank-padded          one record per line (4 + length bytes)
// In the "ha" form it is one character header of that name, one string per
// line, all of the line length, with a long name chosen by the header name.
// The line length written is the longest trimmed source line, at least 1;
// lines are handled in a work line of 512 characters (longer ones are cut).
// A text line is written back cut after its last non-blank, at least one
// character long.
//
// A source without lines gives a stored text of 0 lines of length 1, and
// reading such a text writes nothing. Every failure stops the run; a size
// record that the rest of its file cannot hold is refused before anything is
// allocated.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// action: the source and the target, "dto4b", "tto4b", "dtoha", "ttoha",
// "4btod", "4btot", "hatod", "hatot" or "4bto4b" (d a direct-access file on
// drtun of records of lldaf characters, t a text file on drtun, 4b and ha the
// binary file on unfun in that storage form; "4bto4b" reads drtun and writes
// unfun). headfd: set by the five actions that read a stored text (whether
// the header is there; nothing is written when it is not). totlin: the
// number of lines, given for "dto4b" and "dtoha", returned by the others.
void zqdt4b(std::string_view action, std::int32_t drtun, std::int32_t unfun, std::int32_t lldaf,
            std::string_view header, bool& headfd, std::int32_t& totlin, platform::ftext& errmes);

// The text stored under header on an open solution file, appended to the
// text file on txtun: zqdt4b's "4btot" on a "4b" file, "hatot" on any other.
void copy_stored_text(const sl4_file::handle& from, std::int32_t txtun, std::string_view header, bool& headfd,
                      std::int32_t& totlin, platform::ftext& errmes);
