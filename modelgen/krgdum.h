// Stand-ins for routines that only the model compiler provides: each reports
// that it should not be called here and returns an error text.
#pragma once

#include "platform/ftext.h"

void krcnsi(platform::ftext& errmes);
