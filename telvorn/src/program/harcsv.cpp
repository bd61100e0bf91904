/*
 * Turns a header-array model that is already in memory into a CSV file. MarkNamedHeaders runs
 * first and leaves its choice in the User1 field of the headers; WriteHarDataAsCsv later reads
 * those marks when AnyNames is true, so both need the same model. The writing goes through create,
 * write and close, and the first step that fails supplies the error message.
 */
#include "harcsv.h"

#include <iostream>

#include "harmodel/txtfile.h"

namespace telvorn {

bool MarkNamedHeaders(THarData& HarData, const std::vector<std::string>& HeadNames, std::string& UsageMsg)
{
    UsageMsg.clear();
    if (HeadNames.empty()) {
        std::cout << "No headers were specified - so all real headers will be saved.\n";
        return true;
    }
    for (const std::string& name : HeadNames) {
        const int pos = HarData.FindHedNo(name);
        // Positions count from 1, so anything lower means the name was not found.
        if (pos < 1) {
            UsageMsg = "Cannot locate header \"" + name + "\".";
            return false;
        }
        TZQHeader* head = HarData.GetHeadItem(pos);
        if (head == nullptr || !head->IsRealHeader()) {
            UsageMsg = "Header \"" + name + "\" does not contain real numbers.";
            return false;
        }
        // Marks set before a later name fails stay set. A name given twice just sets the same mark
        // again.
        head->User1 = 1;
    }
    return true;
}

namespace {

bool write_headers(const THarData& HarData, TTextFile& F, bool AnyNames, const TCsvOptions& O, int& Written,
                   std::string& Emes)
{
    std::vector<const TZQHeader*> heads;
    for (int i = 1; i <= HarData.HeadCount(); ++i) {
        const TZQHeader* head = HarData.GetHeadItem(i);
        // User1 counts only when names were given; without names each real header passes.
        if (head == nullptr || !head->IsRealHeader() || (AnyNames && head->User1 == 0)) continue;
        heads.push_back(head);
    }
    const auto before = [&heads](std::size_t i) { std::cout << "Processing header " << heads[i]->Header << '\n'; };
    return WriteHeadsAsCSV(F, heads, O.WriteDesc, O.WriteZeros, O.NoLabRow, O.CoeffCol, O.HeadCol, O.DelimChar,
                           before, Written, Emes);
}

void report_success(int Written, const std::string& OutName, bool WriteDesc)
{
    std::cout << "Saved " << Written << " headers into output file " << OutName << '\n';
    if (Written > 1 && !WriteDesc) {
        std::cout << "When saving several headers, consider adding option \"/D\"\n"
                  << "at the end of the command line, eg:\n"
                  << "telvorn OLD.HAR NEW.CSV /D\n"
                  << "The \"/D\" causes an additional descriptive row to precede each item.\n";
    }
    std::cout << "Finished OK\n";
}

}  // namespace

int WriteHarDataAsCsv(PHarData& HarData, const std::string& OutName, bool AnyNames, const TCsvOptions& Options)
{
    std::string emes;
    std::string ignored;
    TTextFile out;
    int written = 0;
    // The steps stop at the first failure, so emes holds that step's message. The close is part of
    // the success test because buffered output may fail only there.
    const bool ok = TxtCreate(out, OutName, emes) && write_headers(*HarData, out, AnyNames, Options, written, emes) &&
                    TxtClose(out, emes);
    FreeHarData(HarData, ignored);
    if (!ok) {
        // The message of this close goes to ignored, which keeps the first error in emes for the
        // report.
        TxtClose(out, ignored);
        std::cout << "Error: " << emes << '\n';
        // An output that cannot be created: the system's reason follows.
        if (const std::string reason = out.CreateFailure(); !reason.empty()) std::cout << reason << '\n';
        return 1;
    }
    report_success(written, OutName, Options.WriteDesc);
    return 0;
}

}  // namespace telvorn
