// Stand-in for ConvertHarToCsvFile until the header-array reader and CSV
// writer provide it; the file that defines it replaces this one.
#include "convert_run.h"

namespace telvorn {

bool ConvertHarToCsvFile(const TConvertParams&, std::string& Emes)
{
    Emes = "reading header-array files is not available [ConvertHarToCsvFile]";
    return false;
}

}  // namespace telvorn
