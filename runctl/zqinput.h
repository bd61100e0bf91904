// The line reader through which every answer arrives, and its helpers.
//
// zqinc2 reads one line from an open text unit, or (unit 0) from the input:
// the terminal (standard input, unit 5) or the Stored-input file, as the
// Stored-input mode of the run-control string says ("n", "u" or "a"). On the
// input it numbers the lines, refuses control characters (a tab becomes a
// blank, one Control-Z may end a line), echoes each line to the terminal and
// log, writes it to the recording file when recording is on, refuses more
// than 500 characters before the comment and, in mode "a", goes on at the
// terminal at the end of the Stored-input file, appending the new answers to
// it. Text after a single "!" is a comment, "!!" stands for "!", and a line
// that is only a comment is skipped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"

// Reads one answer into chstr (blank-padded or cut). doneok is false only
// after a failed read from a text unit in recovery mode.
void zqinc2(std::int32_t readun, platform::ftext& chstr, bool& doneok, platform::ftext& errmes);
// zqinc2 into a text of the answer's own length (the characters before the
// comment); false only after a failed read from a text unit in recovery mode.
bool zqinc2_line(std::int32_t readun, std::string& line, platform::ftext& errmes);
// The same for a caller that reads many lines and has taken the recovery
// mode (isrec) from zqrec once.
bool zqinc2_line(std::int32_t readun, bool isrec, std::string& line, platform::ftext& errmes);

// Input-line bookkeeping, one slot for the terminal (issti "n") and one for
// Stored-input files. action: "b" reset both, "i" count a line (curlno the
// new count), "s" remember errch's first character with errlno and errcno,
// "?" give back the remembered character, its line and column and the count,
// "L" the count.
void zqstil(std::string_view action, std::string_view issti, platform::ftext& errch, std::int32_t& errlno,
            std::int32_t& errcno, std::int32_t& curlno, platform::ftext& errmes);

// Cuts the comment from line; newlen is the length of the line before it.
void zqisex(platform::ftext& line, std::int32_t& newlen, platform::ftext& errmes);

// Scans instr for control characters (codes 0 to 31 and 127): characters of
// spstr become blanks, control characters not in igstr become repchar and
// are counted (numcc), the first at fstpos (1-based). With makeoutputstring
// the result is written into outstr, which must be at least as long as instr.
void zqrmcc2(std::string_view instr, std::string_view spstr, std::string_view igstr, char repchar,
             bool makeoutputstring, platform::ftext& outstr, bool& anycc, std::int32_t& fstpos, std::int32_t& numcc,
             platform::ftext& errmes);
// zqrmcc2 into outstr with blanks, without the count.
void zqrmcc(std::string_view instr, std::string_view spstr, std::string_view igstr, platform::ftext& outstr,
            bool& anycc, std::int32_t& fstpos, platform::ftext& errmes);

// Positions a sequential unit at its end; ftype "header" (a byte stream),
// "formatted" or "unformatted". Either positions the file or stops the run.
void endseq(std::int32_t unit, std::string_view ftype, bool& endok, platform::ftext& errmes);

// Ends a prompt line (only under the operating-system word "windows").
void zqcpmt(platform::ftext& errmes);

// Writes array(start) .. array(start + number - 1) (1-based), one message
// each, through the message writer with mode act on unit.
void zqtoac(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const platform::ftext> array,
            std::int32_t start, std::int32_t number, platform::ftext& errmes);
