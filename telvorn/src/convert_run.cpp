/*
 * Runs one conversion in a fixed order: read the input into memory, normalise and mark the
 * requested headers, then write the CSV. The loaded data is handed from step to step through one
 * PHarData. Names are checked before any output is written, so a bad name ends the run first.
 */
#include "convert_run.h"

#include <iostream>

#include "harcsv.h"
#include "harfile.h"
#include "lheyfile.h"
#include "telvorn_program.h"

namespace telvorn {

namespace {

// Reads the whole input file into HarData, telling the user the outcome.
bool read_input_har_file(PHarData& HarData, const std::string& FileName)
{
    std::string emes;
    bool some_bad = false;
    if (!ReadHarFile(FileName, HarData, false, false, some_bad, emes)) {
        std::cout << "Error reading input file \"" << FileName << "\". Error message is:\n" << emes << "\n";
        return false;
    }
    std::cout << "Opened HAR file " << FileName << "     flavour: " << FlavourName(HarData->OldLahey) << "\n";
    return true;
}

TCsvOptions csv_options(const TConvertParams& P)
{
    TCsvOptions o;
    o.WriteDesc = P.WriteDesc;
    o.WriteZeros = P.WriteZeros;
    o.NoLabRow = P.NoLabRow;
    o.CoeffCol = P.CoeffCol;
    o.HeadCol = P.HeadCol;
    o.DelimChar = P.Sep;
    return o;
}

}  // namespace

int ConvertHarToCsvFile(const TConvertParams& AParams)
{
    PHarData har;
    // ShowUsage ends the process, so har is filled from here on.
    if (!read_input_har_file(har, AParams.InputName)) ShowUsage();
    std::vector<std::string> names;
    for (const std::string& n : AParams.HeadNames) names.push_back(NormalizeHeaderName(n));
    std::string usage_msg;
    // har is released before UsageError, which does not return.
    if (!MarkNamedHeaders(*har, names, usage_msg)) {
        std::string ignored;
        FreeHarData(har, ignored);
        UsageError(usage_msg);
    }
    // An empty name list turns off the restriction to marked headers.
    return WriteHarDataAsCsv(har, AParams.OutputName, !names.empty(), csv_options(AParams));
}

}  // namespace telvorn
