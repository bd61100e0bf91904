/*
 * Sets the version-1 header lengths and serves a description that is allocated only once Make is
 * called.
 */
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

const THAV3Info& THAV3InfoBox::Get() const
{
    // One shared empty object, so reading an unmade box allocates nothing.
    static const THAV3Info empty;
    return FInfo ? *FInfo : empty;
}

THAV3Info& THAV3InfoBox::Make()
{
    if (!FInfo) FInfo = std::make_unique<THAV3Info>();
    return *FInfo;
}

}  // namespace telvorn
