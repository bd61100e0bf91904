// System utilities: the substring search, file and folder existence tests,
// path normalising, file removal and the system result record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "winext.h"

namespace telvorn {

struct TSysResult {
    bool OK = false;
    int32_t Code = 0;
    std::string Msg;

    void Clear(bool AOK);
    TSysResult SetResult(bool AOK);
    TSysResult SetResult(const TSysResult& ANewResult);
    TSysResult SetResult(bool AOK, int32_t ACode, std::string_view AMsg);
};

// 1-based position of the first occurrence of SubStr in S starting at Offset
// or later; 0 when there is none, when either text is empty or Offset < 1.
int PosExAnsi(std::string_view SubStr, std::string_view S, int Offset = 1);
// The same search on UTF-16 and on wide text, positions in 64 bits.
int64_t PosExUnicode(std::u16string_view SubStr, std::u16string_view S, int64_t Offset = 1);
int64_t PosExWide(std::wstring_view SubStr, std::wstring_view S, int64_t Offset = 1);

// The file title of a path: its base name (0 on success; negative, and
// Title empty, for an empty path or one ending in "/").
int16_t FileTitle(const std::string& Path, std::string& Title);
std::string FileTitleOrEmpty(const std::string& Path);
// True when the program's file title is not empty and has no extension.
bool ExtensionsHidden();
// Stand-ins of Windows facts: no Windows directory, no registry views, no Wine.
std::string WindowsDir();
int32_t RegViewFlags(int View);
std::string GetWineVersion();

// Existence tests on the literal path; they never fail, they answer false.
bool SafeFileExists(const std::string& FileName, bool FollowLink);
bool SafeDirectoryExists(const std::string& Dir, bool FollowLink);
bool DirectoryWritable(const std::string& Dir, bool FollowLink);

// NormDirPath and DirPathNoDelimiter: winext.h.

// First index from Start (negative counts as 0) at which Chars holds Ch;
// -1 when none.
int IndexOfChar(char Ch, std::string_view Chars, int Start, bool CaseSensitive);

// Deletes the file; true on success.
bool RemoveFile(const std::string& FileName);

// The unit's start-up step builds its own copy of the user's locale format
// settings; close-down releases it.
void ZqSysUtilsStartup();
void ZqSysUtilsShutdown();

// True when both names exist and are the same file (same device and inode),
// so that removing one would remove the other.
bool SameExistingFile(const std::string& A, const std::string& B);

}  // namespace telvorn
