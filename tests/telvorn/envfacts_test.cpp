// The environment facts gathered at start-up.
#include <gtest/gtest.h>

#include "env_guard.h"
#include "runtime/rtl.h"
#include "runtime/zqUtil.h"

namespace {

using namespace telvorn;
using telvorn_test::env_guard;

// Gathers the facts twice under different environments and checks the values that come from
// variables, from the program's parameters and from the machine. Machine-dependent values get only
// a lower bound. InitEnvironmentFacts also sets the global FileMode to 0, so the test saves the
// mode first and puts it back after both calls.
TEST(EnvironmentFacts, GatheredAtStartUp)
{
    env_guard env({{"COMSPEC", "  /bin/sh \t"}, {"DeveloperPC", "yes"}, {"XDG_CONFIG_HOME", "/home/u/.config"}});
    std::string prog = "/opt/modlark/telvorn";
    char* argv[] = {prog.data(), nullptr};
    SetParams(1, argv);
    const int mode = FileMode;
    InitEnvironmentFacts();
    const TEnvironmentFacts& f = EnvironmentFacts();
    EXPECT_EQ(f.ProgramPath, prog);
    EXPECT_GE(f.ProcessorCount, 1);
    EXPECT_EQ(f.WineVersion, "");
    EXPECT_FALSE(f.Windows6OrLater || f.Windows62OrLater || f.Windows10);
    EXPECT_TRUE(f.ExtensionsHidden);
    EXPECT_GT(f.TotalMemoryMB, 0u);
    EXPECT_EQ(f.CommandInterpreter, "/bin/sh");
    EXPECT_TRUE(f.DeveloperMachine);
    EXPECT_EQ(f.WindowsDirectory, "");
    EXPECT_EQ(f.HomePath, "/home/u/.config");
    EXPECT_EQ(FileMode, 0);
    FileMode = mode;

    // Stacked on the first guard and destroyed before it, so the variables return in the right
    // order. An empty DeveloperPC counts as no, and without XDG_CONFIG_HOME the path is HOME with
    // "/.config" added.
    env_guard unset({{"DeveloperPC", ""}, {"XDG_CONFIG_HOME", std::nullopt}, {"HOME", "/home/u"}});
    InitEnvironmentFacts();
    EXPECT_FALSE(EnvironmentFacts().DeveloperMachine);
    EXPECT_EQ(EnvironmentFacts().HomePath, "/home/u/.config");
    FileMode = mode;
}

}  // namespace
