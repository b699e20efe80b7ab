// The monitor under a window and the resource manager that belongs to its resolution.
#pragma once

#include "Ylvane/YlvaneExport.h"

class CEXResMngr;
class CWnd;
class IXMonitor;

namespace ylvane {

// The theme font set of tooltips.
constexpr unsigned int kTooltipFontSet = 302010102;

// A host object through the library's lookup, or else through the global-object function the
// viewer module hands on; null when neither has it.
void* HostObject(int id);

// The monitor under the centre of the window's rectangle; null without a monitor manager,
// a window or a monitor.
IXMonitor* MonitorUnder(const CWnd* window);
// The resource manager for the monitor under the window: ratio below 120 global object
// 1008, below 160 1012, else 1011; without a monitor the ratio given decides.
YLVANE_EXPORT CEXResMngr* ResManagerFor(const CWnd* window, int fallbackRatio = 100);

} // namespace ylvane
