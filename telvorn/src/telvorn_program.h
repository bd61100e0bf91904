// telvorn's main flow.
#pragma once

namespace telvorn {

// Runs the whole program and returns its exit code.
int RunTelvorn(int argc, char** argv);

}  // namespace telvorn
