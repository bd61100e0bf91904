#include "fastpos.h"

#include <array>

#include "rtl.h"
#include "zqSysUtils.h"

namespace telvorn {

namespace {

// The routes installed, one slot per string kind (slot 0 stays empty): each
// slot knows how to take its route out again.
using TRouteRemover = void (*)();
std::array<TRouteRemover, 4> installed{};

}  // namespace

void InstallFastPos()
{
    installed = {};
    PosRoutes.Unicode = PosExUnicode;
    installed[1] = [] { PosRoutes.Unicode = nullptr; };
    PosRoutes.Ansi = PosExAnsi;
    installed[2] = [] { PosRoutes.Ansi = nullptr; };
    PosRoutes.Wide = PosExWide;
    installed[3] = [] { PosRoutes.Wide = nullptr; };
}

void RemoveFastPos()
{
    for (TRouteRemover& remove : installed) {
        if (remove != nullptr) remove();
        remove = nullptr;
    }
}

bool FastPosInstalled()
{
    return PosRoutes.Ansi != nullptr || PosRoutes.Unicode != nullptr || PosRoutes.Wide != nullptr;
}

}  // namespace telvorn
