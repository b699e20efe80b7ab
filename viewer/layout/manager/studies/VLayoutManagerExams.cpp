#include "viewer/layout/VLayoutManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/framework/StandInJournal.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/annotation/VTICManager.h"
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

void CVLayoutManager::SetAutoCloseExam(int autoClose, int openFromWorklist)
{
    m_nAutoCloseCount = autoClose;
    m_nOpenFromWorklist = openFromWorklist;
    int values[2] = {m_nAutoCloseCount, m_nOpenFromWorklist};
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Send(corbant::kMsgAutoCloseExamChanged, nullptr, values);
}

int CVLayoutManager::CloseExam(int which)
{
    NoteStandInCall("CVLayoutManager::CloseExam " + std::to_string(which));
    return 2;
}

// Every monitor gives its data unit back before the exams go, so no unit outlives its study.
void CVLayoutManager::DeleteData()
{
    StopAllFU(-1);
    auto* scouts = dynamic_cast<CVScoutManager*>(GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager));
    if (scouts != nullptr)
        scouts->SetActiveData(nullptr);
    if (GetViewerObject<CVVolumeMeasureManager>(corbant::kViewerVolumeMeasureManager) == nullptr ||
        GetViewerObject<CVTICManager>(corbant::kViewerTICManager) == nullptr)
        return;
    ZeltoTraceEx(L"----------------DeleteData lock ---------------\n");
    {
        CVLayoutLockGuard guard(*this, false);
        for (const auto& monitor : m_virtualMonitors) {
            ZeltoTraceEx(L"----------------VM DeleteLastData ---------------\n");
            monitor->ReleaseData();
            ZeltoTraceEx(L"----------------VM DeleteData ---------------\n");
            monitor->DeleteData();
        }
        int first = 0;
        if (m_pParamLayout != nullptr)
            m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, &first, nullptr);
        for (const auto& frame : m_frames) {
            CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
            if (bar == nullptr)
                continue;
            ZeltoTraceEx(L"----------------TN DeleteData ---------------\n");
            bar->ClearThumbnails();
        }
        ZeltoTraceEx(L"----------------DeleteData Unlock ---------------\n");
    }
    ZeltoTraceEx(L"----------------RemoveAllExam ---------------\n");
    if (auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager))
        data->RemoveAllExam(1);
    ZeltoTraceEx(L"----------------DeleteAllPresentation ---------------\n");
    if (auto* states = GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager))
        states->RemoveAllPresentations();
    int off = 0;
    int flag = 1;
    DoCommand(8207, &off, &flag, nullptr);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVSubject* subject = toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr) {
        subject->Notify(112);
        subject->Notify(188);
    }
    EndDedicatedFunctions();
}

void CVLayoutManager::EndDedicatedFunctions()
{
    std::vector<CString> names;
    for (const auto& entry : m_dedicatedFunctions)
        if (std::find(names.begin(), names.end(), entry.second) == names.end())
            names.push_back(entry.second);
    m_dedicatedFunctions.clear();
    for (const CString& name : names)
        AskStudyList(vlayoutmanagerexams::kRequestFunctionEnd, name);
}

void CVLayoutManager::StartShowFUInAllMonitors()
{
    for (const auto& monitor : m_virtualMonitors)
        monitor->StartShowFU();
}

int CVLayoutManager::StopFUsInAllMonitors(int which)
{
    for (const auto& monitor : m_virtualMonitors)
        monitor->StopFUs(which);
    return 2;
}

IXMLDOMNodePtr CVLayoutManager::FindSavedLayout(IXMLDOMNodePtr node, int ordinal)
{
    IXMLDOMNodeListPtr layouts = node ? SelectNodes(node, L"LayoutManager") : IXMLDOMNodeListPtr();
    for (long i = 0; layouts && i < layouts->Getlength(); ++i) {
        IXMLDOMNodePtr layout = layouts->Getitem(i);
        const CString text = GetAttributeText(layout, L"ordinal");
        const int value = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
        if (value != (ordinal == -1 ? 0 : ordinal))
            continue;
        for (const wchar_t* part : {L"LayoutInfo", L"ParamLayout", L"ImageSetInfo", L"Toolbar"})
            if (!SelectSingleNode(layout, part))
                return IXMLDOMNodePtr();
        return layout;
    }
    return IXMLDOMNodePtr();
}

void CVLayoutManager::LoadPS(CString studyUID, IXMLDOMNodePtr node, int refresh, int ordinal)
{
    if (!FindSavedLayout(node, ordinal))
        return;
    if (CVDataStudyInfo* current = GetCurrentStudy(); current != nullptr && (m_nDisplayMode == 0 || m_nDisplayMode == 1))
        for (int i = 0; i < GetViewerFrameCount(); ++i)
            DisplayStudyInMonitor(i, current->GetStudyUID());
    // The saved image sets and units are not laid out yet: the monitors go on with what they
    // show, their units running again.
    (void)studyUID;
    NoteStandInCall("CVLayoutManager::LoadPS");
    StartShowFUInAllMonitors();
    if (refresh != 0)
        NotifyToolbarContainer();
}

// The viewer module goes: the frames the start-up made go with their virtual monitors.
int CVLayoutManager::DestroyLayout()
{
    for (const auto& frame : m_frames)
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->RefreshToolboxes();
    while (!m_virtualMonitors.empty()) {
        const std::unique_ptr<CVVirtualMonitor> monitor = std::move(m_virtualMonitors.back());
        m_virtualMonitors.pop_back();
        monitor->Destroy();
    }
    FreeFrames();
    return 1;
}

int CVLayoutManager::PrepareMonitors()
{
    NoteStandInCall("CVLayoutManager::PrepareMonitors");
    return 1;
}

int CVLayoutManager::SaveLayoutToXML(IXMLDOMNodePtr document)
{
    (void)document;
    NoteStandInCall("CVLayoutManager::SaveLayoutToXML");
    return 1;
}
