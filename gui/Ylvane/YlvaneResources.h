// Resource ids of the common GUI library and the registration of its resources.
#pragma once

#include "base/Module.h"

constexpr unsigned int IDD_XTIME_MSG = 16069;

namespace ylvane {

// Adds the library's dialog templates to the program when the library loads.
void RegisterResources(HINSTANCE module);

} // namespace ylvane
