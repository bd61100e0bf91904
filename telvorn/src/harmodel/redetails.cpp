/*
 * Fills a details record for n arguments, marking all seven slots 'u' whatever n is, so no earlier
 * names or positions remain.
 */
#include "redetails.h"

namespace telvorn {

void SetUnknownREDetails(int32_t n, TREDetails& Details)
{
    Details.AcDmKn = true;
    Details.stknow = false;
    Details.AcDim = n;
    Details.csname.clear();
    Details.neltrd = 0;
    for (int i = 1; i <= 7; ++i) {
        Details.StName[i].clear();
        Details.RDelst[i] = 'u';
        Details.eltnam[i].clear();
        Details.ElNo[i] = 0;
    }
}

}  // namespace telvorn
