// Resource ids of the common GUI library and the registration of its resources.
#pragma once

#include "base/Module.h"

constexpr unsigned int IDD_XTIME_MSG = 16069;
// The 17 x 17 size grip of resizable dialogs.
constexpr unsigned int IDB_SIZE_GRIP = 16067;

namespace ylvane {

// Adds the library's dialog templates to the program when the library loads.
void RegisterResources(HINSTANCE module);

} // namespace ylvane
