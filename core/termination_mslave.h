// State of the master/servant arrangement of runs; nothing in this program
// switches it on.
#pragma once

#include "platform/ftext.h"

namespace mslave {

extern bool isslave;
extern platform::ftext thisslavefinishedfile;
extern platform::ftext thisslave_masterstopfile;

}  // namespace mslave
