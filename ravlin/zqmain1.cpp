#include "ravlin/zqmain1.h"

namespace zqmain1 {

platform::ftext errmes(70);

}  // namespace zqmain1
