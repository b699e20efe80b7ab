// A hanging protocol as the layout of one monitor, and the mammography form that lays the
// protocol over every screen, merging the monitors its screen layout spans.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/framework/IVScoutManager.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/HPValueReaders.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/ImageSetInfo.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/host/ViewCommandIds.h"
#include "viewer/protocol/HPValueIds.h"

#include <algorithm>

namespace vlayoutmanipulatorhpmonitor {

// Turns a hanging protocol into image sets of the layout, either for one monitor or for every
// screen at once. The single-monitor form takes the protocol current on that monitor and inserts
// its image sets one by one into CVParamLayout, from the monitor's first position on. The
// mammography form takes the overall current protocol, merges its screens into groups, clears the
// old image sets and builds the new ones under a layout lock, then syncs the virtual monitors and
// the toolbar. Both return 2 when done and -1 when there is no protocol to apply.
CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

} // namespace vlayoutmanipulatorhpmonitor

// The last two arguments are ignored. A missing layout, frame or parameter set gives 0, while a
// missing study or protocol is traced and gives -1. Unlike the mammography form, this one makes no
// SyncVirtualMonitors call of its own.
int CVLayoutManipulator::ApplyHPToMonitor(int monitor, int, int)
{
    using namespace vlayoutmanagerhp;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr || layout->FindViewerFrame(monitor) == nullptr || layout->GetParamLayout() == nullptr)
        return 0;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    const CString key = layout->Monitors().GetMonitorCurrentStudyKey(monitor);
    CVDataStudyInfo* study = data != nullptr && !key.IsEmpty() ? data->GetStudyInfoByKey(key) : nullptr;
    if (study == nullptr) {
        TraceError(L"ApplyHPToMonitor", 0);
        return -1;
    }
    CVHPManager* protocols = vlayoutmanipulatorhpmonitor::Protocols();
    CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHPinMonitor(monitor) : nullptr;
    if (protocol == nullptr) {
        TraceError(L"ApplyHPToMonitor", 2);
        return -1;
    }
    CString function;
    protocols->GetHP(monitor, corbant::kHPDedicatedFunctionName, &function, nullptr);
    // The mammography sequences are restarted and chosen by the study's description only if the
    // protocol step reports 1 and a sequence manager exists.
    if (layout->Protocols().ApplyHPInMonitorData(study->GetStudyUID(), function) == 1 &&
        layout->Core().m_pMammoSequences != nullptr) {
        layout->Core().m_pMammoSequences->ResetSequenceStep();
        layout->Core().m_pMammoSequences->SelectSequenceForStudy(study->GetStudyDescription());
    }
    CVParamLayout* param = layout->GetParamLayout();
    CVLayoutProtocols::HPPaneSpot spot;
    spot.monitor = monitor;
    // One call supplies both starting values: the position of the monitor's first image set as its
    // result, and the pane number through the pointer.
    spot.imageSet = FirstImageSetOfMonitor(*layout, monitor, &spot.paneID);
    const int count = Count(protocol, corbant::kHPVirtualMonitorCount);
    CString preset = Text(protocol, corbant::kHPScreenVirtualMonitorLayout, 0);
    int crosslink = Number(protocol, corbant::kHPCrosslink);
    param->SetParam(CVParamLayout::kISLayoutName, 0, &monitor, &preset);
    // Declared outside the loop so that the same cursor passes through each BuildImageSetOfHP
    // call; a new one per turn would lose what earlier image sets left in it.
    CVLayoutProtocols::HPBoxCursor cursor;
    // Two counters run side by side: i numbers the image set within the protocol, spot.imageSet
    // its position in the layout. With a first position of 4 and three sets, protocol sets 0, 1, 2
    // go to positions 4, 5, 6.
    for (int i = 0; i < count; ++i, ++spot.imageSet) {
        int set = spot.imageSet;
        // The place is inserted before its record is written, as the record is stored under the
        // same position.
        param->SetParam(CVParamLayout::kInsertImageSet, 0, &set, nullptr);
        _IMAGESETINFO record = layout->Protocols().BuildImageSetOfHP(protocol, i, crosslink, cursor, &spot);
        param->SetParam(CVParamLayout::kInsertImageSetInfo, 0, &set, &record);
        // The layout may have no virtual monitor at this position, and then the parameters alone
        // carry the link.
        if (CVVirtualMonitor* existing = layout->GetVirtualMonitor(set)) {
            int link = crosslink;
            existing->SetValue(corbant::kLayoutCrossLink, &link, nullptr);
        }
        param->SetParam(CVParamLayout::kMonitorCrossLink, 0, &monitor, &crosslink);
    }
    // A link value of 0 leaves the general link and the scout manager as they were; only the
    // monitor's own link above receives the 0.
    if (crosslink != 0) {
        param->SetParam(CVParamLayout::kCrossLink, 0, &crosslink, nullptr);
        if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
            scouts->SetCrossLink(crosslink);
    }
    return 2;
}

// The argument is the number of screens to lay the protocol over, not a monitor number, and 0 or
// less is refused. The checks come before the first change, so a result of -1 leaves the layout as
// it was.
int CVLayoutManipulator::ApplyHPToMonitorForMG(int screens)
{
    using namespace vlayoutmanagerhp;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVHPManager* protocols = vlayoutmanipulatorhpmonitor::Protocols();
    CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHP() : nullptr;
    // A protocol without screens would leave every screen without image sets.
    if (layout == nullptr || layout->GetParamLayout() == nullptr || protocol == nullptr || screens <= 0 ||
        Count(protocol, corbant::kHPScreenCount) == 0) {
        ZeltoTraceEx(L"Error occured in ApplyHPToMonitorForMG\n");
        return -1;
    }
    // Merging has to come first, since both the worklist placement and the image-set build work
    // from these groups.
    CVLayoutProtocols::HPGroups groups;
    layout->Protocols().MergeScreensOfHP(protocol, groups, screens);
    const int active = layout->GetActiveIndex();
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* each = layout->GetVirtualMonitor(i))
            each->SetCurrentTool(0, 1, i == active ? 1 : 0);
    // The reset must stay ahead of BuildImageSetsOfHP; run after it, it would clear the image sets
    // just built.
    layout->GetParamLayout()->ResetImageSets();
    layout->Protocols().PlaceWorklistForHP(groups);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (toolbox != nullptr)
        toolbox->CopyFromHP(protocols);
    // Loading is stopped before the image sets are rebuilt, so that it does not go on for a layout
    // about to be replaced.
    if (auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager))
        data->StopLoading(0);
    ZeltoTraceEx(L"----------------ApplyHPToMonitorForMG Lock ---------------\n");
    {
        // The braces bound the guard's life: it is destroyed at the closing brace, after the
        // unlock trace is written and before the method returns. Work that belongs under the lock
        // has to stay inside them.
        CVLayoutLockGuard guard(*layout, false);
        layout->Protocols().BuildImageSetsOfHP(protocol, groups, Number(protocol, corbant::kHPCrosslink));
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
            layout->GetVirtualMonitor(i)->ResetParamForChangingHP();
        // Syncing follows the build because the virtual monitors are brought in line with the new
        // image sets, and it precedes the toolbar work.
        layout->Protocols().SyncVirtualMonitors();
        if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr) {
            CString key;
            key.Format(L"%d", protocol->GetHPKey());
            container->ApplyHP(key);
            const CString function = Text(protocol, corbant::kHPDedicatedFunctionName);
            // A function name that BookHasValue does not confirm is replaced by an empty string,
            // so the toolbar call is made in both cases.
            container->ChangeToolbarToDedicatedFunction(layout->Protocols().BookHasValue(function) ? function
                                                                                                   : CString());
            container->RefreshButton(103, 0);
            container->RefreshButton(182, 0);
        }
        ZeltoTraceEx(L"----------------ApplyHPToMonitorForMG Unlock ---------------\n");
    }
    return 2;
}
