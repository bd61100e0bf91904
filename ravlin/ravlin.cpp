#include "ravlin/ravlin.h"

#include <iostream>

namespace ravlin {

// The conversion itself is not built yet.
int ravlin_main(int, char**)
{
    std::cout << " RAVLIN: the solution converter is not built yet.\n";
    return 1;
}

}  // namespace ravlin
