// The command-line object: the words of the process's command line with
// lookups of named words and the values after them. Indexes are 0-based list
// indexes; command-line word 1 is index 0.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/CommonFunc.h"
#include "runtime/zqgenfunc.h"

namespace telvorn {

class TCmdLineParams : public TObject {
public:
    TCmdLineParams();
    ~TCmdLineParams() override;

    void LoadParams();
    int ParamCount() const;
    std::string CmdLine() const;
    const std::string& ExeName() const { return FExeName; }
    const std::string& ExePath() const { return FExePath; }
    TStringListEx& ParamList() { return *FParamList; }
    int LastIndex() const { return FLastIndex; }
    void SetLastIndex(int AValue) { FLastIndex = AValue; }

    int IndexOfParam(std::string_view AName, bool AUseCase = false, int AAfter = 0, int ABefore = -1);
    bool HasParam(std::string_view AName, bool AUseCase = false, int AAfter = 0, int ABefore = -1);
    std::string ValueAfterParam(std::string_view AName, std::string_view ADef, bool AUseCase = false,
                                int AAfter = 0, int ABefore = -1);
    std::string ValueAfterParam(int AIndex, std::string_view ADef);
    TDynArray<std::string> ValuesAfterParam(std::string_view AName, int ACount, std::string_view ADef,
                                            bool AUseCase = false, int AAfter = 0, int ABefore = -1);
    TDynArray<std::string> ValuesAfterParam(int AIndex, int ACount, std::string_view ADef);
    std::string CurrentParam(char AValueAfterChr = '\0') const;
    std::string NextParam(char AValueAfterChr = '\0');
    bool HasMoreParams(int AAfter = -1, int ABefore = -1) const;
    // AValue itself for NUL; else the part after the first AValueAfterChr,
    // empty when it does not occur.
    static std::string ValueAfterChar(std::string_view AValue, char AValueAfterChr);

private:
    std::unique_ptr<TStringListEx> FParamList;
    std::string FExePath;
    std::string FExeName;
    int FLastIndex = 0;
};

// The process-wide instance, created and loaded on first use.
TCmdLineParams& GetCmdLineParams();
// Frees the process-wide instance (close-down).
void FreeCmdLineParams();

}  // namespace telvorn
