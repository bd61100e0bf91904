// The main program's error text: passed as the last argument of every
// library call the main program makes and handed to the error stop.
#pragma once

#include "platform/ftext.h"

namespace zqmain1 {

// 70 characters; blank means success, a text beginning "E" an error.
extern platform::ftext errmes;

}  // namespace zqmain1
