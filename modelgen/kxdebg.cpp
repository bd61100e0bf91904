#include "modelgen/kxdebg.h"

namespace kxdebg {

std::array<std::int32_t, 400> debg{};

}  // namespace kxdebg
