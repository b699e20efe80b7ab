// The layout presentation map of a virtual monitor. Until the presentation states land the
// monitor never makes one; a map handed to it is forgotten, as the presentation-state manager
// that holds it frees it.
#include "viewer/vmonitor/VVirtualMonitor.h"

void CVVirtualMonitor::ReleaseLayoutPS()
{
    m_pLayoutPS = nullptr;
}
