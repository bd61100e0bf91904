/*
 * Normalises the requested header names, marks them in the loaded model and passes it to the CSV
 * writer with the copied options.
 */
#include "convert_run.h"

#include "harcsv.h"
#include "harmodel/harfile.h"
#include "usage.h"

namespace telvorn {

namespace {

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

int ConvertHarToCsvFile(const TConvertParams& AParams, PHarData& har)
{
    std::vector<std::string> names;
    for (const std::string& n : AParams.HeadNames) names.push_back(NormalizeHeaderName(n));
    std::string usage_msg;
    if (!MarkNamedHeaders(*har, names, usage_msg)) {
        std::string ignored;
        // The model is freed first because UsageError ends the process; usage_msg, not the text in
        // ignored, reaches the user.
        FreeHarData(har, ignored);
        UsageError(usage_msg);
    }
    return WriteHarDataAsCsv(har, AParams.OutputName, !names.empty(), csv_options(AParams));
}

}  // namespace telvorn
