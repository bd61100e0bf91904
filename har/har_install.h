// Start-up wiring of the header-array layer: fills the table of services
// that the layer below declares for it (files/har_services.h). Every
// program's main calls install() first, before anything else.
#pragma once

namespace har_install {

void install();

}  // namespace har_install
