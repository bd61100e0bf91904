#include "telvorn_program.h"

#include <iostream>

namespace telvorn {

// The converter is not built yet.
int RunTelvorn(int, char**)
{
    std::cout << "telvorn: not built yet\n";
    return 1;
}

}  // namespace telvorn
