// The viewer frames on their monitors, and their toolbars and thumbnail bar from the default
// layout rules in the multi-patient mode.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/protocol/HPValueIds.h"

#include <cwchar>

namespace vlayoutmanagerframes {

// What a frame shows of its toolbars and thumbnail bar; visibilities are show codes.
struct FramePlacement {
    int toolbarPos = 0;
    int toolbarType = 0;
    int toolbarVisible = SW_SHOW;
    int thumbnailPos = 0;
    int thumbnailVisible = SW_SHOW;
    int thumbnailMode = 0;
};

void Override(IXMLDOMNodePtr node, const wchar_t* name, int& value)
{
    CString text;
    if (GetAttribute(node, name, text))
        value = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// What the toolbox data manager keeps for the monitor; the defaults without it.
FramePlacement StartingPlacement(CVToolboxDataManager* toolbox, int monitor)
{
    FramePlacement placement;
    if (toolbox == nullptr)
        return placement;
    placement.toolbarPos = toolbox->GetToolboxPos(monitor);
    placement.toolbarType = toolbox->GetToolboxType(monitor);
    placement.toolbarVisible = toolbox->GetToolboxVisible(monitor);
    placement.thumbnailPos = toolbox->GetTNPos(monitor);
    placement.thumbnailVisible = toolbox->GetTNVisible(monitor);
    placement.thumbnailMode = toolbox->IsTNModeImage(monitor);
    return placement;
}

// A monitor's hanging protocol brings its own toolbar arrangement; its first monitor counts.
// The protocol's value 1018 asks for the enhanced toolbar.
FramePlacement ProtocolPlacement(CVHPManager& protocols, CVHP& protocol, bool& enhanced)
{
    int flag = 0;
    protocol.GetValue(corbant::kHPCrosslink, &flag, nullptr);
    enhanced = flag != 0;
    CVToolboxDataManager copied;
    protocols.CopyTBInfo(&protocol, &copied);
    return StartingPlacement(&copied, 0);
}

IXMLDOMNodePtr RuleOfStudy(const CVLayoutManager& layout, IXMLDOMNodePtr root, const CVDataStudyInfo& study)
{
    if (IXMLDOMNodePtr rule = CVLayoutProtocols::FindRuleByName(root, study.GetModality()))
        return rule;
    for (int s = 0; s < study.GetNumOfSeries(); ++s)
        if (IXMLDOMNodePtr rule = CVLayoutProtocols::FindRuleByName(root, study.GetSeriesInfo(s)->GetModality()))
            return rule;
    (void)layout;
    return CVLayoutProtocols::FindRule(root, CString());
}

} // namespace vlayoutmanagerframes

int CVLayoutMonitors::SetViewerFrameInfoInMonitor(int monitor)
{
    using namespace vlayoutmanagerframes;
    ZeltoTraceEx(L"SetViewerFrameInfoInMonitor Start\n");
    CVViewerFrm* frame = m_core.m_nDisplayMode != 0 && monitor >= 0 && monitor < m_manager.GetViewerFrameCount()
                             ? m_manager.FindViewerFrame(monitor)
                             : nullptr;
    if (frame == nullptr)
        return 0;
    IXMLDOMNodePtr root = m_manager.GetDefaultLayoutNode();
    if (!root) {
        ZeltoTraceEx(L"Error occured in SetViewerFrameInfoInMonitor 0\n");
        return 0;
    }
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    const CString key = GetMonitorStudyKey(monitor);
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByUID(key) : nullptr;
    if (study == nullptr)
        return 0;
    IXMLDOMNodePtr rule = RuleOfStudy(m_manager, root, *study);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    FramePlacement placement = StartingPlacement(toolbox, monitor);
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    CVHP* current = protocols != nullptr ? protocols->GetCurrentHPinMonitor(monitor) : nullptr;
    const bool protocol = current != nullptr;
    bool enhanced = false;
    if (protocol)
        placement = ProtocolPlacement(*protocols, *current, enhanced);
    else if (rule) {
        IXMLDOMNodePtr sequence = CVLayoutProtocols::FindMonitorSequence(rule, L"multi_patient");
        if (IXMLDOMNodePtr first = sequence ? GetChildNode(sequence) : nullptr) {
            Override(first, L"Toolbar_Pos", placement.toolbarPos);
            Override(first, L"Toolbar_Type", placement.toolbarType);
            Override(first, L"Toolbar_Visible", placement.toolbarVisible);
            Override(first, L"Thumbnail_Pos", placement.thumbnailPos);
            Override(first, L"Thumbnail_Visible", placement.thumbnailVisible);
            Override(first, L"Tumbnail_mode", placement.thumbnailMode);
        }
        CString preset;
        if (GetAttribute(rule, L"Toolbar_preset", preset) && toolbox != nullptr)
            m_manager.Protocols().ApplyToolbarPreset(toolbox, preset);
    }
    frame->SetToolbarMode(enhanced ? 5 : 0);
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    CString spans = monitors != nullptr ? monitors->GetMergePattern() : CString();
    spans.Remove(L'-');
    if (monitor < spans.GetLength() && spans[monitor] > L'1') {
        if (placement.toolbarPos == 0 || placement.toolbarPos == 2)
            placement.toolbarPos = 1;
        if (placement.thumbnailPos == 0 || placement.thumbnailPos == 2)
            placement.thumbnailPos = 1;
    }
    for (int i = 0; i < frame->GetToolboxCount(); ++i) {
        CVToolboxContainer* container = frame->GetToolboxContainer(i);
        if (container == nullptr)
            continue;
        if (placement.toolbarVisible == SW_SHOW) {
            container->SetToolboxPos(placement.toolbarPos);
            container->SetToolboxType(placement.toolbarType);
        }
        container->ShowToolbox(placement.toolbarVisible);
        container->UpdateState(protocol ? 180 : 181, 0, 0);
    }
    if (CVThumbnailContainer* bar = frame->GetThumbnailContainer()) {
        if (placement.thumbnailVisible == SW_SHOW) {
            bar->UpdateStudyTab(study->GetStudyUID(), protocol ? 1 : 0);
            bar->SetTNPos(placement.thumbnailPos);
        }
        bar->ShowContainer(placement.thumbnailVisible);
    }
    frame->RecalcLayout(CVViewerFrm::kFullRepaint, 1, 0);
    ZeltoTraceEx(L"SetViewerFrameInfoInMonitor End");
    return 2;
}

void CVLayoutMonitors::ArrangeViewerFrames(CString toolboxCounts, int hiddenFrame)
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    int inUse = 0;
    for (int i = 0; m_core.m_pParamLayout != nullptr && i < m_manager.GetViewerFrameCount(); ++i) {
        CVViewerFrm* frame = m_manager.GetViewerFrame(i);
        IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(i) : nullptr;
        if (frame == nullptr || monitor == nullptr)
            continue;
        if (monitor->IsEnabled() == 0) {
            if (frame->GetSafeHwnd() != nullptr)
                frame->ShowWindow(SW_HIDE);
            continue;
        }
        RECT rect{0, 0, 0, 0};
        monitor->GetMonitorRect(&rect);
        if (frame->GetSafeHwnd() != nullptr) {
            frame->MoveWindow(&rect, FALSE);
            if (hiddenFrame == -1 || hiddenFrame != i)
                frame->ShowWindow(SW_SHOW);
        }
        m_core.m_pParamLayout->SetParam(CVParamLayout::kFrameArea, 0, &inUse, &rect);
        const wchar_t digit = inUse < toolboxCounts.GetLength() ? toolboxCounts[inUse] : L'1';
        frame->SetToolboxCount(digit >= L'0' && digit <= L'9' ? digit - L'0' : 1);
        ++inUse;
    }
}
