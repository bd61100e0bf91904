// The main of the base layer's test programs: installs the base layer's
// wiring (core's table of what it takes from the folders above it), as every
// program's main does, then runs the tests.
#include <gtest/gtest.h>

#include "modelgen/base_install.h"

int main(int argc, char** argv)
{
    base_install::install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
