#include "modelgen/krkxcom1.h"

namespace krkxcom1 {

std::vector<platform::ftext> stnam;
std::vector<char> sspostsim;

void reset()
{
    stnam.clear();
    sspostsim.clear();
}

}  // namespace krkxcom1
