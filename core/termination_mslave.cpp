/*
 * Defines the flag and the two 512-character file names declared in the header.
 */
#include "core/termination_mslave.h"

namespace mslave {

bool isslave = false;
platform::ftext thisslavefinishedfile(512);
platform::ftext thisslave_masterstopfile(512);

}  // namespace mslave
