// The tabs both tool-information hosts keep: a first tab with every function unit's general
// window and, while a hanging protocol is in force, a "Protocol" tab with its unit's window.
#pragma once

#include "base/Module.h"
#include "viewer/module/HalvexExport.h"

class CXTabCtrl;

namespace toolsinfo {

// The first page and tab (viewer text 1266) with the general window of every GUI controller;
// disabled windows when asked.
HALVEX_EXPORT void AddGeneralTab(CXTabCtrl& tabs, int zoomPercent, bool disabled);
// 0 for a null module, one without a GUI controller, or a controller without a protocol
// window (an existing tab stays); else the new "Protocol" tab is selected and 1 answered.
HALVEX_EXPORT int AddProtocolTab(CXTabCtrl& tabs, HINSTANCE module, int zoomPercent);
HALVEX_EXPORT int RemoveProtocolTab(CXTabCtrl& tabs);
HALVEX_EXPORT int EnableTabTools(CXTabCtrl& tabs, int enable);

} // namespace toolsinfo
