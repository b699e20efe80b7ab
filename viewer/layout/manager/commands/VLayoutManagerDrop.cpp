// A series dropped or clicked onto a monitor (data command 1002): it goes into the active virtual
// monitor when that covers the monitor, else into the first one that does, unless it shows there.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VVirtualMonitorInfo.h"

namespace vlayoutmanagerdrop {

constexpr int kActiveIndex = 1012;
constexpr int kCrossLink = 1004;

} // namespace vlayoutmanagerdrop

// Offers the series to the active virtual monitor first and then to the others in list order,
// until DropSeriesOn reports something other than 0. The active one comes up again in the loop,
// which does no harm: it is there because it does not cover the monitor, so it returns 0 once
// more.
void CVLayoutCommands::DataDropSeries(void* p1, void* p2)
{
    if (p1 == nullptr || p2 == nullptr || m_core.m_pParamLayout == nullptr)
        return;
    const CString seriesUID = *static_cast<CString*>(p1);
    const int monitorIndex = *static_cast<int*>(p2);
    int active = -1;
    m_core.m_pParamLayout->GetParam(vlayoutmanagerdrop::kActiveIndex, &active, nullptr);
    // The index is checked against the current list because the stored parameter may be -1 or lie
    // past its end.
    if (active >= 0 && active < m_manager.GetVirtualMonitorCount()) {
        const int result = DropSeriesOn(m_manager.GetVirtualMonitor(active), monitorIndex, seriesUID, true);
        if (result != 0)
            return;
    }
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
        if (DropSeriesOn(m_manager.GetVirtualMonitor(i), monitorIndex, seriesUID, i == active) != 0)
            return;
}

// Returns 0 when the virtual monitor has no pane on the monitor, 1 when the series was placed and
// 2 when it already shows there. DataDropSeries stops on both 1 and 2, so a series already shown
// is not placed a second time elsewhere.
int CVLayoutCommands::DropSeriesOn(CVVirtualMonitor* monitor, int monitorIndex, const CString& seriesUID, bool active)
{
    if (monitor == nullptr)
        return 0;
    const CVVirtualMonitorInfo& info = monitor->GetInfo();
    for (int entry = 0; entry < info.GetCount(); ++entry) {
        if (info.GetPaneID(entry) != monitorIndex)
            continue;
        CVViewerFrm* frame = m_manager.GetViewerFrame(monitorIndex);
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        // The study is the one current in the thumbnail bar of the target monitor, since the
        // command carries only a series UID. Without a bar it stays empty.
        const CString studyUID = bar != nullptr ? bar->GetCurrentStudyUID() : CString();
        CString study, series, sequence, dimension;
        monitor->GetImageSetKeys(study, series, sequence, dimension);
        // Runs before the early return, so the kept key is checked even if the series turns out to
        // be shown already.
        monitor->CheckKeptKey(seriesUID);
        // The same series with a dimension set does not count as shown; dropping it again places
        // the plain series.
        if (seriesUID == series && dimension.IsEmpty())
            return 2;
        PlaceSeries(monitor, studyUID, seriesUID, active);
        m_manager.ResetThumbnail(monitor);
        return 1;
    }
    return 0;
}

void CVLayoutCommands::PlaceSeries(CVVirtualMonitor* monitor, const CString& studyUID, const CString& seriesUID,
                                  bool resetCombine)
{
    using namespace vlayoutmanagerdrop;
    monitor->SetCurrentTool(0, 1, 0);
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByUID(studyUID) : nullptr;
    CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfo(seriesUID, 0) : nullptr;
    // Study and series may both be null here, when the study is not loaded or does not hold the
    // series.
    PrepareCombinedView(monitor, study, series, resetCombine);
    int crossLink = 0;
    m_core.m_pParamLayout->GetParam(kCrossLink, &crossLink, nullptr);
    // Kept data is extended in the combined view only while cross link is off. In that case the
    // first instance of the series goes along, or null if there is none; otherwise the series
    // replaces what is shown.
    if (monitor->IsDataKept() != 0 && crossLink == 0)
        monitor->SetDataWithLayoutPSInCombine(studyUID, studyUID,
                                              series != nullptr && series->GetInstanceCount() > 0 ? series->GetInstanceInfo(0)
                                                                                                  : nullptr);
    else
        monitor->SetDataBySequence(studyUID, seriesUID, CString(), 0);
}
