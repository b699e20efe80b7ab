// The layout presentation map of a virtual monitor: the monitor's own until the presentation-state
// manager holds it, and then only let go.
#include "viewer/vmonitor/VVirtualMonitor.h"

#include "api/framework/CorbantEntry.h"
#include "viewer/viewmodel/VPresentationStateManager.h"

void CVVirtualMonitor::ReleaseLayoutPS()
{
    CVPresentationStateManager* states =
        GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
    if (m_pLayoutPS != nullptr && (states == nullptr || !states->HoldsLayoutPresentation(m_pLayoutPS)))
        DeleteImageSetPS(1);
    m_pLayoutPS = nullptr;
}

void CVVirtualMonitor::AdoptLayoutPS(CVPresentationMap* map)
{
    m_pOwnLayoutPS.reset(map);
    m_pLayoutPS = map;
}

void CVVirtualMonitor::BorrowLayoutPS(CVPresentationMap* map)
{
    m_pOwnLayoutPS.reset();
    m_pLayoutPS = map;
}
