#include "modelgen/krunits.h"

namespace krunits {

std::int32_t infun = 0;

}  // namespace krunits
