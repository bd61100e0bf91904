// Units of the model compiler's files in generated programs.
#pragma once

#include <cstdint>

namespace krunits {

// Unit of the model compiler's Information file; 0 when there is none.
extern std::int32_t infun;

}  // namespace krunits
