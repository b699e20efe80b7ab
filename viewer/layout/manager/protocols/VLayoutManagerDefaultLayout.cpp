// The default layout of the current exam: the rule of its modality, the monitors' toolbars and
// thumbnail bars from the rule's monitor sequence, one image set per cell of each monitor's
// layout, and the exam's data handed to the virtual monitors.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/config/ButtonInfo.h"
#include "api/config/OptionIds.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VProperties.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ActionGroupIds.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VSubject.h"
#include "api/host/IVPropertyManager.h"
#include "base/Module.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/viewmodel/ImageSetInfo.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "xml/XMLDOMNodeList.h"
#include "api/host/ViewCommandIds.h"

#include <cwchar>
#include <vector>

namespace vlayoutmanagerdefaultlayout {

int Number(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

CString Text(IXMLDOMNodePtr node, const wchar_t* name)
{
    CString value;
    GetAttribute(node, name, value);
    return value;
}

// Each placement attribute present and not empty goes to the toolbox data for the monitor.
void PlaceToolbars(IXMLDOMNodePtr entry, int monitor, CVToolboxDataManager* toolbox)
{
    if (toolbox == nullptr)
        return;
    const struct {
        const wchar_t* name;
        void (CVToolboxDataManager::*set)(int, int);
    } settings[] = {
        {L"Toolbar_Pos", &CVToolboxDataManager::SetToolboxPos},
        {L"Toolbar_Visible", &CVToolboxDataManager::SetToolboxVisible},
        {L"Toolbar_Type", &CVToolboxDataManager::SetToolboxType},
        {L"Thumbnail_Pos", &CVToolboxDataManager::SetTNPos},
        {L"Thumbnail_Visible", &CVToolboxDataManager::SetTNVisible},
        {L"Tumbnail_mode", &CVToolboxDataManager::SetTNMode},
    };
    for (const auto& setting : settings) {
        const CString value = Text(entry, setting.name);
        if (!value.IsEmpty())
            (toolbox->*setting.set)(Number(value), monitor);
    }
}

} // namespace vlayoutmanagerdefaultlayout

int CVLayoutProtocols::ApplyDefaultLayout(CString modalityName, int spread, int sameStudy)
{
    using namespace vlayoutmanagerdefaultlayout;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (study == nullptr || m_core.m_pParamLayout == nullptr) {
        ZeltoTraceEx(L"Error occured in ApplyDefaultLayout 0\n");
        return -1;
    }
    m_core.m_nHoverIndex = -1;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors != nullptr)
        monitors->PlaceMonitorFrames();
    const int active = m_manager.GetActiveIndex();
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i); monitor->GetDataUnit() != nullptr)
            monitor->SetCurrentTool(0, 1, i == active ? 1 : 0);
    m_core.m_pParamLayout->ResetImageSets();
    IXMLDOMNodePtr root = GetDefaultLayoutNode();
    if (!root) {
        ZeltoTraceEx(L"Error occured in ApplyDefaultLayout 1\n");
        return -1;
    }
    const int count = monitors != nullptr ? monitors->GetMonitorCount() : 0;
    for (const auto& frame : m_core.m_frames)
        if (frame != nullptr)
            frame->StopCine();
    IXMLDOMNodePtr rule;
    CString modality = study->GetModality();
    for (int s = 0; s < study->GetNumOfSeries() && !rule; ++s) {
        const CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(s);
        if (series == nullptr)
            continue;
        modality = series->GetModality();
        if (!modalityName.IsEmpty())
            rule = FindRuleByName(root, modalityName);
        if (!rule)
            rule = FindRuleByName(root, modality);
    }
    if (!rule)
        rule = FindRuleByName(root, Text(root, L"Default_layout"));
    if (!rule) {
        ZeltoTraceEx(L"Error occured in ApplyDefaultLayout 2\n");
        return -1;
    }
    CString countText;
    countText.Format(L"%d", count);
    IXMLDOMNodePtr sequence = FindMonitorSequence(rule, countText);
    if (!sequence) {
        ZeltoTraceEx(L"Error occured in ApplyDefaultLayout 3\n");
        return -1;
    }
    m_manager.StopAllFU(-1);
    ZeltoTraceEx(L"----------------ApplyDefaultLayout Lock ---------------\n");
    {
        CVLayoutLockGuard guard(m_manager, true);
        const int combine = Number(Text(rule, L"Combine_series"));
        const CString cellLayout = GetDefaultCellLayout(modality, 1, 1, 1);
        auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
        if (toolbox != nullptr)
            toolbox->ResetToolboxDataAndToolProperty();
        int worklistMonitor = -1;
        int paneID = 0;
        int imageSet = 0;
        IXMLDOMNodeListPtr entries = SelectNodes(sequence, L"*");
        for (long m = 0; entries && m < entries->Getlength(); ++m) {
            IXMLDOMNodePtr entry = entries->Getitem(m);
            int monitor = static_cast<int>(m);
            PlaceToolbars(entry, monitor, toolbox);
            CString name = Text(entry, L"Imageset_Layout_Name");
            const bool worklist = name.CompareNoCase(L"Worklist") == 0;
            if (worklist)
                worklistMonitor = monitor;
            int reset = 0;
            CString enhanced = Text(entry, L"Enhanced_mode_name");
            m_core.m_pParamLayout->SetParam(CVParamLayout::kISLayoutName, 0, &monitor, &name);
            m_core.m_pParamLayout->SetParam(CVParamLayout::kMonitorCrossLink, 0, &monitor, &reset);
            m_core.m_pParamLayout->SetParam(CVParamLayout::kLayoutExtra, 0, &monitor, &enhanced);
            std::vector<RECT> cells;
            if (enhanced.IsEmpty())
                m_core.m_pParamLayout->GetISPresetRects(worklist ? CString(L"1 X 1") : name, cells);
            else
                m_core.m_pParamLayout->GetStudyTypeISRects(enhanced, cells);
            for (const RECT& cell : cells) {
                m_core.m_pParamLayout->SetParam(CVParamLayout::kAppendVirtualMonitor, 0, nullptr, nullptr);
                _WINDOWPANE_INFO pane = MakeDefaultCellPane(paneID++, monitor, imageSet++, cell, cellLayout);
                m_core.m_pParamLayout->SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);
                _IMAGESETINFO record = MakeDefaultCellImageSet(combine);
                int append = -1;
                m_core.m_pParamLayout->SetParam(CVParamLayout::kImageSetInfo, 0, &append, &record);
                if (worklist && monitors != nullptr)
                    monitors->ShowWorklistOnMonitor(monitor, 5, 0);
            }
        }
        m_manager.Monitors().ArrangeViewerFrames(CString(), worklistMonitor);
        if (worklistMonitor < 0 && monitors != nullptr)
            monitors->HideWorklist(0);
        guard.StartLoading();
        for (const auto& monitor : m_core.m_virtualMonitors)
            monitor->ResetParamForChangingHP();
        if (auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager))
            protocols->SetDefaultLayout();
        SyncVirtualMonitors();
        ApplyToolbarPreset(toolbox, Text(rule, L"Toolbar_preset"));
        int off = 0;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kCrossLink, 0, &off, nullptr);
        ApplyToolbarContainer(toolbox, modality);
        for (int i = 0; i < m_manager.GetViewerFrameCount(); ++i) {
            CVViewerFrm* frame = m_manager.GetViewerFrame(i);
            if (frame == nullptr)
                continue;
            frame->RecalcLayout(0xFFFF, 1, 0);
            if (CVThumbnailContainer* bar = frame->GetThumbnailContainer()) {
                bar->SelectStudyTab(0);
                const int imageMode =
                    m_core.m_nImageThumbnail != 0 || (toolbox != nullptr && toolbox->IsTNModeImage(i) != 0);
                bar->UpdateStudyTab(study->GetStudyUID(), imageMode ? 1 : 0);
            }
        }
        const int matching = Number(Text(sequence, L"Matching_Type"));
        ApplyDataDefaultLayout(study, matching, worklistMonitor, combine, spread, sameStudy);
        ZeltoTraceEx(L"----------------ApplyDefaultLayout Unlock ---------------\n");
    }
    int off = 0;
    int flag = 1;
    m_manager.DoCommand(corbant::kLayoutCrossLink, &off, &flag, nullptr);
    AddRecentTool();
    DisableToolButton32833();
    return 2;
}

_WINDOWPANE_INFO CVLayoutProtocols::MakeDefaultCellPane(int id, int monitor, int imageSet, const RECT& cell,
                                                        const CString& cellLayout)
{
    _WINDOWPANE_INFO pane;
    pane.Index = id;
    pane.ViewerFrmIndex = monitor;
    pane.ImageSetIndex = imageSet;
    pane.DisplaySetIndex = imageSet;
    pane.SetRatio(cell.left / 1000.0, cell.right / 1000.0, cell.top / 1000.0, cell.bottom / 1000.0);
    pane.Show = 1;
    pane.FUName = L"2D";
    pane.FUProperty = cellLayout;
    return pane;
}

_IMAGESETINFO CVLayoutProtocols::MakeDefaultCellImageSet(int combine)
{
    _IMAGESETINFO record;
    record.CombineSeries = combine;
    record.OrginPreset.Name = L"***&&&Display set original string&&&***";
    record.OrginPreset.Cells.push_back(RECT{0, 0, 100, 100});
    record.OrginPreset.CellFUNames.push_back(L"2D");
    return record;
}

// The tools of the rule's toolbar preset, for both toolbars.
void CVLayoutProtocols::ApplyToolbarPreset(CVToolboxDataManager* toolbox, const CString& preset)
{
    auto* controllers = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    if (controllers == nullptr)
        return;
    controllers->GetToolbarPreset(toolbox, preset, 1, 1);
    controllers->GetToolbarPreset(toolbox, preset, 2, 1);
}

void CVLayoutProtocols::ApplyToolbarContainer(CVToolboxDataManager* toolbox, const CString& modality)
{
    CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr;
    if (container == nullptr)
        return;
    container->ApplyDefaultLayout(modality);
    container->ChangeToolbarToDedicatedFunction(CString());
    if (CVSubject* subject = toolbox->GetChangeSubject())
        subject->Notify(182);
}

// The most recently used tool goes back among the recent buttons of every plug-in whose
// controller maps tools, and becomes the current tool.
void CVLayoutProtocols::AddRecentTool()
{
    const unsigned int tool = GetToolbarOptionValue();
    auto* controllers = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    auto* buttons = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    for (int i = 0; controllers != nullptr && buttons != nullptr && i < controllers->GetControllerCount(); ++i) {
        CVGUIController* controller = controllers->GetControllerAt(i);
        if (controller == nullptr || controller->GetRSMapCount() < 1)
            continue;
        _BUTTON_INFO* button = buttons->GetBtnInfo(tool);
        HMODULE module = button != nullptr ? ::GetModuleHandleW(button->moduleFileName) : nullptr;
        if (module == nullptr)
            continue;
        if (toolbox != nullptr)
            toolbox->AddRecentBtn(module, button->buttonId);
        unsigned int value = tool;
        if (states != nullptr)
            states->SetParam(corbant::kActionGroupView, &value, nullptr);
    }
}

// The default tool of the property set "OPTION" (12132 maps its choice to a tool id); the
// pointer tool 10101 without the set.
unsigned int CVLayoutProtocols::GetToolbarOptionValue() const
{
    unsigned int tool = corbant::kViewToolPointer;
    auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    if (CVProperties* options = properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr) {
        int value = 0;
        unsigned int mapped = corbant::kViewToolPointer;
        if (options->GetProperty(corbant::kOptionDefaultTool, &value, &mapped) == 2)
            tool = mapped;
    }
    return tool;
}

void CVLayoutProtocols::DisableToolButton32833()
{
    if (auto* buttons = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager))
        buttons->DisableButtons(toolbox::kRefreshTool);
}

// The 2D view-parameter text of an empty property element with the cell grid of the rule.
CString CVLayoutProtocols::GetDefaultCellLayout(CString modality, int monitorRows, int monitorColumns, int) const
{
    int rows = 1;
    int columns = 1;
    if (!GetDefaultCellGrid(modality, rows, columns))
        return CString();
    CString text;
    text.Format(L"<FU_Property><ViewParam_2D><rows>%d</rows><cols>%d</cols><monitor_rows>%d</monitor_rows>"
                L"<monitor_cols>%d</monitor_cols></ViewParam_2D></FU_Property>",
                rows, columns, monitorRows, monitorColumns);
    return text;
}

// As many virtual monitors as the layout parameter has image sets, each on the monitor of its
// first pane.
void CVLayoutProtocols::SyncVirtualMonitors()
{
    int wanted = 0;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kVirtualMonitorCount, 0, &wanted, nullptr);
    while (m_manager.GetVirtualMonitorCount() > wanted) {
        const std::unique_ptr<CVVirtualMonitor> surplus = std::move(m_core.m_virtualMonitors.back());
        m_core.m_virtualMonitors.pop_back();
        surplus->Destroy();
    }
    for (int v = 0; v < wanted; ++v) {
        CArrayWindowPane panes;
        m_core.m_pParamLayout->GetParam(CVParamLayout::kPanes, 0, &panes, &v);
        const int monitor = panes.GetSize() > 0 ? panes.GetAt(0).ViewerFrmIndex : -1;
        CVVirtualMonitor* cell = m_manager.GetVirtualMonitor(v);
        if (cell == nullptr) {
            cell = m_manager.AddVirtualMonitor(m_core.NewVirtualMonitor(v));
            cell->GetInfo().SetMonitors({monitor});
            cell->Create(m_manager.GetViewerFrame(monitor));
            cell->RecalcLayout(0);
        } else {
            cell->GetInfo().SetMonitors({monitor});
            cell->SetMonitorIndex(v);
            cell->RebuildPanes();
            cell->RecalcLayout(0);
        }
    }
}
