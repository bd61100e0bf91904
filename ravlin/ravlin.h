// The solution converter's main program.
#pragma once

namespace ravlin {

int ravlin_main(int argc, char** argv);

}  // namespace ravlin
