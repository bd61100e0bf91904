#include "modelgen/krgdum.h"

#include "core/termination_reports.h"

void krcnsi(platform::ftext& errmes)
{
    zqncal("KRCNSI", errmes);
    peret("KRCNSI");
}
