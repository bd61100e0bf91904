#include "modelgen/kxbas1.h"

namespace kxbas1 {

void reset_set_expressions() {}

}  // namespace kxbas1
