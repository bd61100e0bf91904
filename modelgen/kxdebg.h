// Debug flags of the model-compiler support; nothing in this program reads them.
#pragma once

#include <array>
#include <cstdint>

namespace kxdebg {

extern std::array<std::int32_t, 400> debg;

}  // namespace kxdebg
