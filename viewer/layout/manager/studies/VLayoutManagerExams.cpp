/*
 * Carries out the exam-wide steps of the layout manager on the state kept in m_core: the
 * auto-close values, the dedicated functions, the virtual monitors and the frames. Changes the
 * study list must know of are sent to it after m_core has been updated. Starting and stopping the
 * units is passed on to each virtual monitor in turn. A saved layout is looked up in XML by its
 * ordinal, and the teardown empties the list of virtual monitors before the frames are freed.
 */
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/framework/StandInJournal.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/render2d/VTICManager.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "xml/XMLDOMNodeList.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VScoutManager.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace vlayoutmanagerexams {

constexpr UINT kRequestFunctionEnd = 1549;

} // namespace vlayoutmanagerexams

void CVLayoutStudies::SetAutoCloseExam(int autoClose, int openFromWorklist)
{
    m_core.m_nAutoCloseCount = autoClose;
    m_core.m_nOpenFromWorklist = openFromWorklist;
    // The receiver gets the pair in this order, auto-close first. The array ends with this call,
    // so a receiver that needs the values later has to copy them.
    int values[2] = {m_core.m_nAutoCloseCount, m_core.m_nOpenFromWorklist};
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Send(corbant::kMsgAutoCloseExamChanged, nullptr, values);
}

int CVLayoutStudies::CloseExam(int which)
{
    NoteStandInCall("CVLayoutManager::CloseExam " + std::to_string(which));
    return 2;
}

void CVLayoutStudies::EndDedicatedFunctions()
{
    // Several entries may carry the same function name, and the study list is asked once for each
    // different name, in the order of first appearance.
    std::vector<CString> names;
    for (const auto& entry : m_core.m_dedicatedFunctions)
        if (std::find(names.begin(), names.end(), entry.second) == names.end())
            names.push_back(entry.second);
    // The map is emptied before the requests go out, so code that runs during a request already
    // finds no dedicated function, and the loop works on its own copy of the names.
    m_core.m_dedicatedFunctions.clear();
    for (const CString& name : names)
        m_manager.Protocols().AskStudyList(vlayoutmanagerexams::kRequestFunctionEnd, name);
}

void CVLayoutStudies::StartShowFUInAllMonitors()
{
    for (const auto& monitor : m_core.m_virtualMonitors)
        monitor->StartShowFU();
}

int CVLayoutStudies::StopFUsInAllMonitors(int which)
{
    for (const auto& monitor : m_core.m_virtualMonitors)
        monitor->StopFUs(which);
    return 2;
}

IXMLDOMNodePtr CVLayoutStudies::FindSavedLayout(IXMLDOMNodePtr node, int ordinal)
{
    IXMLDOMNodeListPtr layouts = node ? SelectNodes(node, L"LayoutManager") : IXMLDOMNodeListPtr();
    for (long i = 0; layouts && i < layouts->Getlength(); ++i) {
        IXMLDOMNodePtr layout = layouts->Getitem(i);
        const CString text = GetAttributeText(layout, L"ordinal");
        const int value = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
        // An ordinal of -1 asks for layout 0. Text that is not a number also reads as 0, so such a
        // layout is taken for ordinal 0.
        if (value != (ordinal == -1 ? 0 : ordinal))
            continue;
        // The first layout with the right ordinal decides. If one of the four parts is absent the
        // result is null, and a later layout with the same ordinal is not tried.
        for (const wchar_t* part : {L"LayoutInfo", L"ParamLayout", L"ImageSetInfo", L"Toolbar"})
            if (!SelectSingleNode(layout, part))
                return IXMLDOMNodePtr();
        return layout;
    }
    return IXMLDOMNodePtr();
}

// The viewer module goes: the frames the start-up made go with their virtual monitors.
int CVLayoutStudies::DestroyLayout()
{
    for (const auto& frame : m_core.m_frames)
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->RefreshToolboxes();
    while (!m_core.m_virtualMonitors.empty()) {
        // The monitor leaves the list before Destroy runs, so code reached from there no longer
        // finds it. Going from the back keeps the indexes of the remaining monitors unchanged, and
        // each object is freed at the end of its pass.
        const std::unique_ptr<CVVirtualMonitor> monitor = std::move(m_core.m_virtualMonitors.back());
        m_core.m_virtualMonitors.pop_back();
        monitor->Destroy();
    }
    // Freed last, when no virtual monitor is left that could still refer to a frame.
    m_core.FreeFrames();
    return 1;
}

int CVLayoutStudies::PrepareMonitors()
{
    NoteStandInCall("CVLayoutManager::PrepareMonitors");
    return 1;
}
