// The layout presentation map of a virtual monitor: the monitor's own until the presentation-state
// manager holds it, and then only let go.
#include "viewer/vmonitor/monitor/VMonitorData.h"

#include "api/framework/CorbantEntry.h"
#include "viewer/viewmodel/VPresentationStateManager.h"

void CVMonitorData::ReleaseLayoutPS()
{
    CVPresentationStateManager* states =
        GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
    if (m_core.m_pLayoutPS != nullptr && (states == nullptr || !states->HoldsLayoutPresentation(m_core.m_pLayoutPS)))
        m_monitor.DeleteImageSetPS(1);
    m_core.m_pLayoutPS = nullptr;
}

void CVMonitorData::AdoptLayoutPS(CVPresentationMap* map)
{
    m_core.m_pOwnLayoutPS.reset(map);
    m_core.m_pLayoutPS = map;
}

void CVMonitorData::BorrowLayoutPS(CVPresentationMap* map)
{
    m_core.m_pOwnLayoutPS.reset();
    m_core.m_pLayoutPS = map;
}
