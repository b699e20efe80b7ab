/*
 * Creates the shared state with its layout parameter, and hands frame placement and the auto-close
 * option on to the manager's monitor and study parts.
 */
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "viewer/loading/VDemoFolder3DLoader.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

CVLayoutCore::CVLayoutCore(CVLayoutManager& manager)
    : m_pParamLayout(std::make_unique<CVParamLayout>()), m_manager(manager)
{
}

// Defined here because the unique_ptr members need the complete types, which the header does not
// include.
CVLayoutCore::~CVLayoutCore() = default;

void CVLayoutCore::PlaceViewerFrames(CString screenLayout, int worklist)
{
    m_manager.Monitors().ArrangeViewerFrames(screenLayout, worklist);
}

void CVLayoutCore::SetAutoCloseOption(int count, int openFromWorklist)
{
    m_manager.Studies().SetAutoCloseExam(count, openFromWorklist);
}
