// A saved layout read back from its "LayoutManager" element: the screens, the layout
// parameter, one virtual monitor per saved image set, the toolbars and the units. Values of
// the element come from outside: a screen text, study-list screen or frame index that does not
// fit this workstation's monitors is not used.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/VDisplay.h"

#include "api/config/VGUIControllerManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "xml/XMLDOMNodeList.h"

#include <cwchar>
#include <utility>

namespace vlayoutmanagerlayoutxml {

// Reads the leading decimal digits and gives 0 for text that does not start with a number, so
// "12px" is 12 and an empty text is 0. An empty HPKey is therefore key 0, not the -1 that selects
// the default layout, and an empty Worklist means screen 0.
int Number(IXMLDOMNodePtr node, const wchar_t* attribute)
{
    const CString text = GetAttributeText(node, attribute);
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

} // namespace vlayoutmanagerlayoutxml

// The order matters: loading stops before the virtual monitors are replaced and starts again once
// the new ones hold their data. The replacement runs under the layout lock, while finishing, 3D
// jobs and button refresh follow after it. When no saved layout matches the ordinal, nothing on
// screen is touched.
void CVLayoutStudies::LoadPS(CString studyUID, IXMLDOMNodePtr node, int refresh, int ordinal)
{
    using namespace vlayoutmanagerlayoutxml;
    const IXMLDOMNodePtr saved = FindSavedLayout(node, ordinal);
    if (!saved)
        return;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (CVDataStudyInfo* current = m_manager.GetCurrentStudy();
        current != nullptr && (m_core.m_nDisplayMode == 0 || m_core.m_nDisplayMode == 1))
        for (int i = 0; i < m_manager.GetViewerFrameCount(); ++i)
            m_manager.DisplayStudyInMonitor(i, current->GetStudyUID());
    const IXMLDOMNodePtr info = SelectSingleNode(saved, L"LayoutInfo");
    const int protocolKey = Number(info, L"HPKey");
    const CString screens = GetAttributeText(info, L"MonitorLayout");
    const CString modality = GetAttributeText(info, L"Modality");
    const int used = m_core.GetMonitorsInUse();
    int worklist = Number(info, L"Worklist");
    // On a single screen the study list and the images would compete for screen 0. The saved list
    // position is then dropped (-1) and OpenSavedImageSets skips sets of frame 0. With one monitor
    // in use that is the only valid frame, so no virtual monitor is created.
    const bool listOnOnlyScreen = used == 1 && worklist == 0;
    worklist = listOnOnlyScreen ? -1 : CheckedWorklistScreen(worklist);
    // The screens are merged only when the saved text passes the check; otherwise the present ones
    // stay, and the rest of the layout is still loaded.
    if (IsAcceptedScreenLayout(screens))
        MergeScreens(screens, worklist);
    if (data != nullptr)
        data->StopLoading(0);
    m_manager.StopAllFU(-1);
    ZeltoTraceEx(L"----------------LoadPS lock ---------------\n");
    {
        // The guard lives until the end of this inner block, so FinishLayoutRestore and the
        // refresh below run after it is gone. Moving them inside would run them under the lock.
        CVLayoutLockGuard guard(m_manager, false);
        const int active = m_manager.GetActiveIndex();
        // Monitors without a data unit are passed over; the last argument is 1 just for the active
        // one.
        for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
            if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i); monitor->GetDataUnit() != nullptr)
                monitor->SetCurrentTool(0, 1, i == active ? 1 : 0);
        // Must precede OpenSavedImageSets, which compares the frame count stored in these
        // parameters with the monitors in use.
        m_core.m_pParamLayout->LoadLayoutFromXml(SelectSingleNode(saved, L"ParamLayout"), used);
        for (const auto& monitor : m_core.m_virtualMonitors)
            monitor->ResetParamForChangingHP();
        CString function;
        if (auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager)) {
            // Key -1 stands for a layout saved without a protocol. For other keys m_bRestoredHP
            // keeps whether the protocol could be set.
            if (protocolKey == -1)
                protocols->SetDefaultLayout();
            else
                m_core.m_bRestoredHP = protocols->SetCurrentHP(protocolKey, 1) != 0;
            // Read after the protocol is chosen, because the dedicated function belongs to
            // whichever protocol is now current. It stays empty when there is none.
            if (CVHP* protocol = protocols->GetCurrentHP())
                protocol->GetValue(corbant::kHPDedicatedFunctionName, &function, nullptr);
        }
        CloseExamsBeyondLimit();
        // A result of 0 from booking the function means the protocol cannot be kept, and the
        // default layout takes its place.
        if (!function.IsEmpty() && data != nullptr &&
            m_manager.Protocols().BookStudyFunction(data->GetCurrentStudyUID(), function) == 0)
            if (auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager))
                protocols->SetDefaultLayout();
        OpenSavedImageSets(SelectSingleNode(saved, L"ImageSetInfo"), used, listOnOnlyScreen);
        PlaceWorklistScreen(worklist);
        if (data != nullptr)
            data->StartLoading(0);
        auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
        if (toolbox != nullptr)
            toolbox->LoadFromDemoFolder(SelectSingleNode(saved, L"Toolbar"));
        if (protocolKey != -1)
            RestoreToolbars(nullptr, protocolKey, modality);
        else
            ApplyDefaultToolbars(toolbox, modality);
        IXMLDOMNodeListPtr units = SelectNodes(saved, L"FUInfo");
        // Units and virtual monitors are paired by position, and the loop ends with the shorter
        // list: with three units and two monitors the third unit is left out.
        for (long j = 0; units && j < units->Getlength() && j < m_manager.GetVirtualMonitorCount(); ++j)
            m_manager.GetVirtualMonitor(static_cast<int>(j))->LoadFUWithDemoFolder(units->Getitem(j));
        ZeltoTraceEx(L"----------------LoadPS Unlock ---------------\n");
    }
    FinishLayoutRestore(studyUID, worklist);
    if (CVDisplay::IsEnableDemoFolder3DFU() != 0)
        StartDemoFolder3DJobs(node);
    if (refresh != 0) {
        auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
        if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr) {
            container->RefreshButton(100, 0);
            container->RefreshButton(173, 0);
        }
        m_manager.DoCommand(corbant::kLayoutStudyDataChanged, nullptr, nullptr, nullptr);
    }
}

// The exams beyond the closing limit are closed before the saved layout is shown.
void CVLayoutStudies::CloseExamsBeyondLimit()
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* states = GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
    // A limit of -1 switches automatic closing off.
    if (m_core.m_nAutoCloseCount == -1 || data == nullptr)
        return;
    std::vector<CString> closing;
    // Keys are gathered before the first exam is closed, since closing may shift the indexes. With
    // 5 studies open and a limit of 2, n runs 2, 1, 0 and the last two stay open. With no more
    // studies than the limit, n starts below 0 and the list stays empty.
    for (int n = data->GetOpenedStudyCount() - m_core.m_nAutoCloseCount - 1; n >= 0; --n)
        closing.push_back(data->GetStudyKeyAt(n));
    m_manager.Protocols().KeepDedicatedFunctionBook();
    for (const CString& key : closing) {
        data->SendExamClose(key);
        if (states != nullptr) {
            states->RemovePresentation(key);
            states->ClearStudyPresentations(key);
        }
    }
}

// One new virtual monitor per saved image set of a monitor in use, in document order.
void CVLayoutStudies::OpenSavedImageSets(IXMLDOMNodePtr imageSets, int used, bool listOnOnlyScreen)
{
    // Each monitor leaves the list before Destroy runs, so code reached from there cannot find a
    // half-destroyed entry. The local pointer frees it at the end of the pass.
    while (!m_core.m_virtualMonitors.empty()) {
        const std::unique_ptr<CVVirtualMonitor> gone = std::move(m_core.m_virtualMonitors.back());
        m_core.m_virtualMonitors.pop_back();
        gone->Destroy();
    }
    IXMLDOMNodeListPtr sets = SelectNodes(imageSets, L"ImageSet");
    for (long i = 0; sets && i < sets->Getlength(); ++i) {
        const IXMLDOMNodePtr set = sets->Getitem(i);
        const int frame = vlayoutmanagerlayoutxml::Number(set, L"ViewerFrmIndex");
        // With two monitors in use, frames 0 and 1 are accepted and a saved 2 is skipped, which
        // keeps GetViewerFrame within the frames in use.
        if (frame < 0 || frame >= used || (listOnOnlyScreen && frame == 0))
            continue;
        // The count before adding serves as the new monitor's index, so the first one created gets
        // 0 even when earlier sets were skipped.
        CVVirtualMonitor* monitor =
            m_manager.AddVirtualMonitor(m_core.NewVirtualMonitor(m_manager.GetVirtualMonitorCount()));
        // The monitor number is set before the window is created in that frame, and the saved data
        // is opened last, into an existing window.
        monitor->GetInfo().SetMonitors({frame});
        monitor->Create(m_manager.GetViewerFrame(frame));
        monitor->OpenData(set);
    }
    // A layout saved with fewer screens is topped up: with 3 in use and 2 stored, the defaults are
    // added for the difference.
    const int stored = m_core.m_pParamLayout->GetViewerFrameCount();
    if (used > stored)
        m_manager.Monitors().AddDefaultMonitorLayouts(used, stored);
}

void CVLayoutStudies::ApplyDefaultToolbars(CVToolboxDataManager* toolbox, const CString& modality)
{
    if (toolbox == nullptr)
        return;
    // The reset comes first so that the presets of bars 1 and 2 start from empty data; the
    // container for the modality is applied on top of them.
    toolbox->ResetToolboxData();
    if (auto* controllers = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager))
        for (int bar : {1, 2})
            controllers->GetToolbarPreset(toolbox, controllers->GetDefaultToolbarPreset(bar), bar, 1);
    m_manager.Protocols().ApplyToolbarContainer(toolbox, modality);
}
