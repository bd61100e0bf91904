// The audit log: one text file per program and day to which tagged lines
// (time, kind, message, source file, line, code address) are appended. It
// hooks the run-time layer's assertion failures: while an audit kind is
// selected a failed assertion becomes a log line instead of an error.
// telvorn sets it up and takes it down but writes no line: writing is off and
// nothing selects a kind.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace telvorn {

extern std::string AuditLogFile;      // empty: writing disabled
extern bool AuditEnabled;             // false at load
extern std::int32_t AuditBufferLimit; // > 0: lines written in batches
extern std::int32_t AuditKind;        // index into the kind names, reset after each hook call

// Kind name of an index ("Assert", "Audit", "Info", "Warning", "Error", "Debug").
std::string_view AuditKindName(std::int32_t Kind);

void StartAuditLog();
void StopAuditLog();
void SetAuditLogFile(const std::string& FileName);
void QueueAuditLine(const std::string& Line);
void FlushAuditLines();
void AppendAuditLine(const std::string& Line);
void AuditAssertHandler(const std::string& Message, const std::string& FileName, std::int32_t LineNumber,
                        const void* ErrorAddr);

// The log path for a program name and a day, from ZQKEEP, ZQDIR, ZQTEMP and
// TEMP (may create the ZQKEEP folder).
std::string AuditLogPathFor(std::string_view ProgramPath, const std::tm& Today);
// One line: "[yyyy-dd-mm hh:nn:ss.zzz] [Kind][Msg]..[/Msg][File]..[/File][Line]..[/Line][Addr]XXXXXXXX[/Addr]".
std::string AuditLineText(std::int32_t Kind, const std::tm& When, int Millis, std::string_view Message,
                          std::string_view FileName, std::int32_t LineNumber, std::uint32_t Addr);

}  // namespace telvorn
