// The main of the test programs above the base layer: installs the services
// of the header-array layer, as every program's main does, then runs the
// tests.
#include <gtest/gtest.h>

#include "har/har_install.h"
#include "modelgen/base_install.h"

int main(int argc, char** argv)
{
    base_install::install();
    har_install::install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
