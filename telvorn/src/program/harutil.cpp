/*
 * Opens the input in three steps, each one reached only if the one before passed: the file exists,
 * it has the header-array format, it can be read whole. A failure prints its own line and returns
 * false.
 */
#include "harutil.h"

#include <iostream>

#include "harmodel/lheyfile.h"
#include "runtime/zqSysUtils.h"

namespace telvorn {

bool OpenInputHarFile(PHarData& HarData, const std::string& FileName, std::string& Emes)
{
    Emes.clear();
    const std::string quoted = "\"" + FileName + "\"";
    if (!SafeFileExists(FileName, true)) {
        std::cout << "Input file " << quoted << " does not exist.\n";
        return false;
    }
    // The format check's message is dropped, so Emes stays empty unless the read itself fails.
    std::string kind_emes;
    if (!IsLaheyFile(FileName, kind_emes)) {
        std::cout << "Input file " << quoted << " is not a Header Array file.\n";
        return false;
    }
    bool some_bad = false;
    if (!ReadHarFile(FileName, HarData, false, false, some_bad, Emes)) {
        std::cout << "Error reading input file " << quoted << ". Error message is:\n" << Emes << "\n";
        return false;
    }
    std::cout << "Opened HAR file " << FileName << "     flavour: " << FlavourName(HarData->OldLahey) << "\n";
    return true;
}

}  // namespace telvorn
