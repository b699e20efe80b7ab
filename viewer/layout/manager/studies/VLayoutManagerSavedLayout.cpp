// The on-screen arrangement written as a saved layout ("LayoutManager" element), the form that
// LoadPS reads back: the protocol and screens, the layout parameter, what each virtual monitor
// shows, the toolbars and the units' volume parameters.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VDisplay.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

namespace vlayoutmanagersavedlayout {

// Decimal text with its sign; SaveLayoutToXML writes -1 this way for a missing toolbox container
// or study list.
CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Appends a new element on each call and never looks for an existing one; the repeated ImageSet
// and FUInfo siblings depend on that.
IXMLDOMNodePtr Element(IXMLDOMNodePtr parent, const wchar_t* name)
{
    return AppendChildElement(parent, name, CString(), 0);
}

} // namespace vlayoutmanagersavedlayout

// The name of the current protocol stands for the monitor layout in the saved file.
CString CVLayoutStudies::GetMonitorLayout()
{
    return m_manager.GetCurrentHPName();
}

// The monitor whose frame window holds the visible study list, -1 when none does.
int CVLayoutStudies::FindWorklistFrameIndex() const
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    // A study list that exists but is hidden counts as absent. Past this line monitors cannot be
    // null, because the list window came from it.
    if (list == nullptr || ::IsWindowVisible(list) == FALSE)
        return -1;
    for (int i = 0; i < monitors->GetMonitorCount(); ++i) {
        IXMonitor* monitor = monitors->GetMonitor(i);
        CWnd* frame = monitor != nullptr ? monitor->GetFrame() : nullptr;
        const HWND window = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
        // The list may be the frame window itself or lie at any depth inside it; IsChild also
        // finds indirect descendants but not the window itself, hence the extra comparison.
        if (window != nullptr && (window == list || ::IsChild(window, list) != FALSE))
            return i;
    }
    return -1;
}

// Appends the whole arrangement to the node and returns 1. Without a node, a current study or a
// layout parameter it returns 0 before anything is appended.
int CVLayoutStudies::SaveLayoutToXML(IXMLDOMNodePtr node)
{
    using namespace vlayoutmanagersavedlayout;
    const CVDataStudyInfo* study = m_manager.GetCurrentStudy();
    // After the module's shutdown there is no layout parameter left to write.
    if (!node || study == nullptr || m_core.m_pParamLayout == nullptr)
        return 0;
    const IXMLDOMNodePtr saved = Element(node, L"LayoutManager");
    if (!saved)
        return 0;
    SetAttribute(saved, L"last_ordinal", Number(study->ViewState().GetDemoOrdinal()));
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr;
    const IXMLDOMNodePtr info = Element(saved, L"LayoutInfo");
    // Without a toolbox or its container the attributes are still written, the key as -1 and the
    // modality as empty text.
    SetAttribute(info, L"HPKey", Number(container != nullptr ? container->GetHPKey() : -1));
    SetAttribute(info, L"MonitorLayout", GetMonitorLayout());
    SetAttribute(info, L"Modality", container != nullptr ? container->GetDefaultLayoutModality() : CString());
    SetAttribute(info, L"Worklist", Number(FindWorklistFrameIndex()));
    m_core.m_pParamLayout->SaveLayoutToXml(Element(saved, L"ParamLayout"));
    const IXMLDOMNodePtr imageSets = Element(saved, L"ImageSetInfo");
    // Counts the elements written, not the places in the monitor list: with three monitors of
    // which the second has no entry, the first and third get Index 0 and 1. ViewerFrmIndex keeps
    // the frame.
    int index = 0;
    for (const auto& monitor : m_core.m_virtualMonitors) {
        const CVVirtualMonitor& shown = *monitor;
        if (shown.GetInfo().GetCount() == 0)
            continue;
        const IXMLDOMNodePtr imageSet = Element(imageSets, L"ImageSet");
        SetAttribute(imageSet, L"Index", Number(index++));
        SetAttribute(imageSet, L"ViewerFrmIndex", Number(shown.GetFirstMonitor()));
        monitor->SaveDataUnitToDemoFolder(imageSet);
    }
    const IXMLDOMNodePtr toolbars = Element(saved, L"Toolbar");
    // Without a toolbox the Toolbar element stays in the file, but empty.
    if (toolbox != nullptr)
        toolbox->SaveToDemoFolder(toolbars);
    // Keep this ahead of the loop below, in which the monitors write their volume parameters.
    if (CVDisplay::IsEnableDemoFolder3DFU() != 0)
        CleanUpDemofolder();
    // One FUInfo for each virtual monitor, also for those skipped above, so in the example there
    // are two ImageSet but three FUInfo elements.
    for (const auto& monitor : m_core.m_virtualMonitors)
        monitor->SaveVolumeDataParam(Element(saved, L"FUInfo"));
    return 1;
}
