/*
 * Copies the process's command line into a list and answers lookups by word, position or range.
 * The searches and value getters share a cursor, FLastIndex, which they move to the word found or
 * the last value taken; CurrentParam, NextParam and HasMoreParams continue from it. A lookup
 * therefore changes what a later NextParam returns. GetCmdLineParams creates and loads the one
 * shared object on demand.
 */
#include "CmdLineParams.h"

#include <algorithm>
#include <unistd.h>

#include "runtime/rtl.h"

namespace telvorn {

namespace {

TCmdLineParams* the_instance = nullptr;

// Keeps the trailing slash: "bin/tool" gives "bin/", and a bare "tool" gives an empty string.
std::string directory_part(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string program_file()
{
    std::string buf(4096, '\0');
    // readlink writes no terminating NUL, so its return value sets the length; a failure gives an
    // empty string.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    return n > 0 ? buf.substr(0, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

TCmdLineParams::TCmdLineParams() : FParamList(std::make_unique<TStringListEx>()) {}

TCmdLineParams::~TCmdLineParams()
{
    // Clearing the pointer here lets GetCmdLineParams build a new object after the shared one is
    // deleted.
    if (the_instance == this) the_instance = nullptr;
}

void TCmdLineParams::LoadParams()
{
    FLastIndex = 0;
    FParamList->Clear();
    FExeName = ParamStr(0);
    FExePath = directory_part(FExeName);
    // A program started by bare name has no directory in word 0, so the link to the running
    // executable supplies it.
    if (FExePath.empty()) FExePath = directory_part(program_file());
    FParamList->SetCapacity(telvorn::ParamCount());
    for (int i = 1; i <= telvorn::ParamCount(); ++i) FParamList->Add(ParamStr(i));
}

int TCmdLineParams::ParamCount() const
{
    return FParamList->Count();
}

std::string TCmdLineParams::CmdLine() const
{
    return Trim("\"" + FExeName + "\" " + FParamList->GetDelimitedTextEx(' ', '"'));
}

int TCmdLineParams::IndexOfParam(std::string_view AName, bool AUseCase, int AAfter, int ABefore)
{
    // AAfter is itself searched, while ABefore is not: 1 and 3 cover indexes 1 and 2.
    const int start = std::max(AAfter, 0);
    const int end = (ABefore < 0 || ABefore > ParamCount()) ? ParamCount() : ABefore;
    // A failed search leaves the cursor at -1, so a following NextParam returns the first word.
    FLastIndex = -1;
    for (int i = start; i < end; ++i) {
        const std::string& s = FParamList->Get(i);
        if (AUseCase ? s == AName : SameTextLoc(s, AName)) {
            FLastIndex = i;
            break;
        }
    }
    return FLastIndex;
}

bool TCmdLineParams::HasParam(std::string_view AName, bool AUseCase, int AAfter, int ABefore)
{
    return IndexOfParam(AName, AUseCase, AAfter, ABefore) >= std::max(AAfter, 0);
}

std::string TCmdLineParams::ValueAfterParam(std::string_view AName, std::string_view ADef, bool AUseCase,
                                            int AAfter, int ABefore)
{
    const int ix = IndexOfParam(AName, AUseCase, AAfter, ABefore);
    return ix < 0 ? std::string(ADef) : ValueAfterParam(ix, ADef);
}

std::string TCmdLineParams::ValueAfterParam(int AIndex, std::string_view ADef)
{
    // The last word has no successor: the default is returned and the cursor stays where it was.
    if (AIndex < 0 || AIndex >= ParamCount() - 1) return std::string(ADef);
    FLastIndex = AIndex + 1;
    return FParamList->Get(FLastIndex);
}

TDynArray<std::string> TCmdLineParams::ValuesAfterParam(std::string_view AName, int ACount, std::string_view ADef,
                                                        bool AUseCase, int AAfter, int ABefore)
{
    const int ix = IndexOfParam(AName, AUseCase, AAfter, ABefore);
    if (ix < 0) {
        auto values = TDynArray<std::string>::Create(ACount);
        std::fill(values.A.begin(), values.A.end(), std::string(ADef));
        return values;
    }
    return ValuesAfterParam(ix, ACount, ADef);
}

TDynArray<std::string> TCmdLineParams::ValuesAfterParam(int AIndex, int ACount, std::string_view ADef)
{
    auto values = TDynArray<std::string>::Create(ACount);
    std::fill(values.A.begin(), values.A.end(), std::string(ADef));
    if (AIndex < 0) return values;
    // Following words are taken as they stand, even if they look like switches. Asking for three
    // values when two words follow leaves the default in the third.
    for (int k = 0; k < values.Length() && AIndex + 1 + k < ParamCount(); ++k) {
        FLastIndex = AIndex + 1 + k;
        values.A[static_cast<std::size_t>(k)] = FParamList->Get(FLastIndex);
    }
    return values;
}

std::string TCmdLineParams::CurrentParam(char AValueAfterChr) const
{
    if (FLastIndex < 0 || FLastIndex >= ParamCount()) return {};
    return ValueAfterChar(FParamList->Get(FLastIndex), AValueAfterChr);
}

std::string TCmdLineParams::NextParam(char AValueAfterChr)
{
    // The cursor is 0 after loading, so the first call skips to the second word; set it to -1 to
    // start a loop at the first.
    ++FLastIndex;
    return CurrentParam(AValueAfterChr);
}

bool TCmdLineParams::HasMoreParams(int AAfter, int ABefore) const
{
    const int after = AAfter < 0 ? FLastIndex : AAfter;
    const int before = ABefore < 0 ? ParamCount() : ABefore;
    // With three words, a cursor at 1 gives true and at 2 false. An empty list gives false even
    // for a cursor of -1.
    return std::max(after, -1) < before - 1;
}

std::string TCmdLineParams::ValueAfterChar(std::string_view AValue, char AValueAfterChr)
{
    if (AValueAfterChr == '\0') return std::string(AValue);
    const auto pos = AValue.find(AValueAfterChr);
    return pos == std::string_view::npos ? std::string() : std::string(AValue.substr(pos + 1));
}

TCmdLineParams& GetCmdLineParams()
{
    if (the_instance == nullptr) {
        the_instance = new TCmdLineParams();
        the_instance->LoadParams();
    }
    return *the_instance;
}

// References obtained from GetCmdLineParams dangle after this call. Without an instance it does
// nothing.
void FreeCmdLineParams()
{
    delete the_instance;
}

}  // namespace telvorn
