#include "v3types.h"

namespace telvorn {

void InitHAExtraInfoV1(THAExtraInfo& AInfo)
{
    AInfo.Clear();
    AInfo.LenHeader = 4;
    AInfo.LenLongName = 70;
    AInfo.MaxLenSetName = 12;
    AInfo.MaxLenSetEltName = 12;
    AInfo.LenCoeffName = 12;
    AInfo.NumBytesOneValue = -1;
}

}  // namespace telvorn
