// Start-up wiring of the base layer: fills the table of what core takes from
// the folders above it (core/termination_seams.h: run control, the file
// routines, the clock's texts, the system constants and the model programs'
// stubs). It stands in the last folder of the layer, the one that may include
// all the others. Every program's main calls install() first, beside the
// header-array layer's har_install::install().
#pragma once

namespace base_install {

void install();

}  // namespace base_install
