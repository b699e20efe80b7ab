// The viewer frame's commands 1100 to 1200 (its context menu and bars) and the toolbar
// message with which the bars and the dictation buttons ask it for viewer actions.
#include "viewer/module/VViewerFrm.h"

#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/WindowHelpers.h"
#include "api/config/VGUIControllerManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/FrameMenuCommandIds.h"
#include "viewer/module/ToolbarActionIds.h"
#include "viewer/module/VViewerFrmServices.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VDlgContextToolbar.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

namespace viewer_frm_commands {

constexpr UINT kPurgeAskText = 1345;
constexpr UINT kPurgedAskText = 1346;
constexpr UINT kStudyListPurge = 1321;
constexpr UINT kStudyListPurged = 1745;

// What the study list takes with request 1321.
struct PurgeRecord {
    void* dataUnit = nullptr;
    IXMLDOMNodePtr request;
    IXMLDOMNodePtr answer;
};

IXMLDOMNodePtr PurgeRequestDocument(const CString& seriesKey)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    if (!root)
        return root;
    IXMLDOMNodePtr batch = AppendChildElement(root, L"request_ex", L"", 0);
    SetAttribute(batch, L"object", L"COMMON");
    SetAttribute(batch, L"action", L"BATCH");
    IXMLDOMNodePtr request = AppendChildElement(batch, L"request", L"", 0);
    SetAttribute(request, L"object", L"SERIES");
    SetAttribute(request, L"action", L"PURGE");
    SetAttribute(request, L"type", L"");
    SetAttribute(request, L"id", L"1");
    AppendChildElement(request, L"series_key", seriesKey, 0);
    return root;
}

CVLayoutManager* LayoutManager()
{
    return dynamic_cast<CVLayoutManager*>(viewer_frm::Layout());
}

int ToolboxPositionOf(UINT id)
{
    switch (id) {
    case corbant::kFrameMenuToolboxLeft:
        return 0;
    case corbant::kFrameMenuToolboxTop:
        return 1;
    case corbant::kFrameMenuToolboxRight:
        return 2;
    case corbant::kFrameMenuToolboxBottom:
        return 3;
    default:
        return -1;
    }
}

} // namespace viewer_frm_commands

CString CVViewerFrm::MakePurgeRequest(const CString& seriesKey)
{
    IXMLDOMNodePtr root = viewer_frm_commands::PurgeRequestDocument(seriesKey);
    return root ? CString(static_cast<LPCWSTR>(root->Getxml())) : CString();
}

void CVViewerFrm::OnUpdateCommandRange(CCmdUI* ui)
{
    (void)ui;
}

void CVViewerFrm::RunToolboxCommand(UINT id)
{
    CVToolboxContainer* first = m_toolboxes.empty() ? nullptr : m_toolboxes[0].get();
    if (first == nullptr)
        return;
    const int position = viewer_frm_commands::ToolboxPositionOf(id);
    const bool same = (position != -1 && first->GetToolboxPos() == position) ||
                      (id == corbant::kFrameMenuToolboxType1 && first->GetToolboxType() == 1) ||
                      (id == corbant::kFrameMenuToolboxType2 && first->GetToolboxType() == 2);
    if (!same) {
        for (const auto& container : m_toolboxes)
            container->OnContextCommand(id);
        RecalcLayout(kFullRepaint, 0, 1);
        return;
    }
    // The toolbox already stands there: a hidden one comes back, nothing else changes.
    if (first->GetToolboxVisible() == 5 && first->IsWindowVisible())
        return;
    if (viewer_frm::LayoutMode() == 1) {
        for (const auto& container : m_toolboxes)
            container->ShowToolbox(5);
    } else {
        for (const auto& container : m_toolboxes)
            container->ShowWindow(SW_SHOW);
        if (CVToolboxDataManager* toolbox = viewer_frm::Toolbox())
            toolbox->SetToolboxVisible(5, GetMonitorIndexOfWindow(this, 1));
    }
    RecalcLayout(kFullRepaint, 0, 1);
}

void CVViewerFrm::RunThumbnailCommand(UINT id)
{
    if (m_thumbnail == nullptr)
        return;
    const int position = id >= corbant::kFrameMenuThumbnailLeft && id <= corbant::kFrameMenuThumbnailBottom
                             ? static_cast<int>(id - corbant::kFrameMenuThumbnailLeft)
                             : -1;
    if (position != -1 && m_thumbnail->GetTNPos() == position) {
        if (m_thumbnail->GetTNVisible() != 5) {
            if (viewer_frm::LayoutMode() == 1)
                m_thumbnail->ShowContainer(5);
            else if (CVToolboxDataManager* toolbox = viewer_frm::Toolbox())
                toolbox->SetTNVisible(5, GetMonitorIndexOfWindow(this, 1));
        }
    } else {
        m_thumbnail->OnContextCommand(id);
    }
    RecalcLayout(6, 0, 1);
}

void CVViewerFrm::PurgeCurrentSeries()
{
    using namespace viewer_frm_commands;
    CVDataStudyInfo* study = m_thumbnail != nullptr ? m_thumbnail->GetCurrentStudy() : nullptr;
    CVDataSeriesInfo* series = m_thumbnail != nullptr ? m_thumbnail->GetCurrentSeries() : nullptr;
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    if (study == nullptr || series == nullptr || studyList == nullptr)
        return;
    // A series not wholly on screen is purged only when the user says so.
    if (series->GetInstanceCount() != series->Instances().GetShownImageCount()) {
        CXMsgBox box(CVViewerMLSupport::GetString(kPurgeAskText), 1, this);
        if (box.DoModal() != IDOK)
            return;
    }
    IXMLDOMNodePtr request = PurgeRequestDocument(series->GetSeriesKey());
    PurgeRecord record{study->GetWDataObject(), request, IXMLDOMNodePtr()};
    if (studyList->Send(kStudyListPurge, nullptr, &record) != 1)
        return;
    CString studyKey = study->GetStudyKey();
    studyList->Send(kStudyListPurged, nullptr, &studyKey);
    CXMsgBox box(CVViewerMLSupport::GetString(kPurgedAskText), 1, this);
    if (box.DoModal() == IDOK)
        ZeltoTraceEx(L"[Viewer Frame] series %s purged; removing it from the screen waits for the layout manager\n",
                     static_cast<LPCWSTR>(series->GetSeriesKey()));
}

void CVViewerFrm::OnCommandRange(UINT id)
{
    using namespace corbant;
    CloseFloatingToolbar();
    CloseFloatingThumbnail();
    CVLayoutManager* layout = viewer_frm_commands::LayoutManager();
    CVToolboxDataManager* toolbox = viewer_frm::Toolbox();
    if (id == kFrameMenuPrevExam || id == kFrameMenuNextExam) {
        if (!m_toolboxes.empty())
            m_toolboxes[0]->OnContextCommand(id);
    } else if (id >= kFrameMenuToolboxShow && id <= kFrameMenuToolboxBottom) {
        RunToolboxCommand(id);
    } else if ((id >= kFrameMenuThumbnailShow && id <= kFrameMenuThumbnailBottom) || id == kFrameMenuOpenSeriesMode ||
               id == kFrameMenuOpenImageMode) {
        RunThumbnailCommand(id);
    } else if (id == kFrameMenuThumbnailPreview || id == kFrameMenuThumbnailSend || id == kFrameMenuExportThumbnail ||
               id == kFrameMenuExportStudy) {
        if (m_thumbnail != nullptr)
            m_thumbnail->OnContextCommand(id);
    } else if (id == kFrameMenuRelatedExamOn || id == kFrameMenuRelatedExamOff) {
        if (layout != nullptr)
            layout->SetOpenRelatedExam(id == kFrameMenuRelatedExamOn ? 1 : 0);
    } else if (id == kFrameMenuThumbnailOpenOn || id == kFrameMenuThumbnailOpenOff) {
        if (layout != nullptr)
            layout->SetOpenTNMode(id == kFrameMenuThumbnailOpenOn ? 1 : 0);
    } else if (id >= kFrameMenuSeriesDescriptionNext && id <= kFrameMenuSeriesDescriptionOff) {
        if (toolbox != nullptr)
            toolbox->SetDisplaySeriesDesc(id == kFrameMenuSeriesDescriptionNext ? -1
                                          : id == kFrameMenuSeriesDescriptionOn ? 2
                                                                                : 0);
    } else if (id == kFrameMenuSeriesOrderToggle) {
        if (toolbox != nullptr)
            toolbox->SetDisplaySeriesOrder();
    } else if (id == kFrameMenuPurgeSeries) {
        PurgeCurrentSeries();
    } else if (id == kFrameMenuScrollBarToggle) {
        if (toolbox != nullptr)
            toolbox->SetShowTNScrollbar();
    } else if (id == kFrameMenuWorkstation3D) {
        ZeltoTraceEx(L"[Viewer Frame] the outside 3D workstation is not part of this system\n");
    }
}

void CVViewerFrm::RunStudyAction(int action)
{
    CVLayoutManager* layout = viewer_frm_commands::LayoutManager();
    if (layout == nullptr)
        return;
    const CString key = layout->GetMonitorStudyKey(GetMonitorIndexOfWindow(this, 1));
    if (!key.IsEmpty())
        for (int i = 0; i < layout->GetViewerFrameCount(); ++i)
            layout->SetMonitorCurrentStudy(i, key);
    if (action == corbant::kToolbarApplyProtocol)
        layout->ApplyHP(0, nullptr);
    else
        layout->ApplyDefaultLayout(CString(), 0, 0);
    if (CVSubject* subject = viewer_frm::ChangeSubject())
        subject->Notify(halvex::kToolboxPatientTabMoved);
}

CString CVViewerFrm::ContextToolbarKind(LPARAM code)
{
    return code == 1 ? CString(L"Mammo") : CString(L"2D");
}

LRESULT CVViewerFrm::OnToolbarMsg(WPARAM action, LPARAM text)
{
    const int word = static_cast<int>(action);
    const int value = static_cast<int>(text);
    ZeltoTraceEx(L"CVViewerFrm::OnToolbarMsg Start(%d, %d)\n", word, value);
    CVSysHotKeyActionProcessor& actions = CVViewerObjectSet::Get().HotKeyActions();
    const auto* label = reinterpret_cast<LPCWSTR>(text);
    switch (word) {
    case corbant::kToolbarApplyProtocol:
    case corbant::kToolbarApplyDefaultLayout:
        RunStudyAction(word);
        break;
    case corbant::kToolbarPrevExam:
        actions.ActionOpenPrevExam();
        break;
    case corbant::kToolbarNextExam:
        actions.ActionOpenNextExam();
        break;
    case corbant::kToolbarReport:
        actions.ActionReport();
        break;
    case corbant::kToolbarCloseExam:
        actions.ActionCloseExam();
        break;
    case corbant::kToolbarShowExam:
        ShowExamOnOwnMonitor(label);
        break;
    case corbant::kToolbarMonitorConfiguration:
        ApplyMonitorConfigurationAt(value);
        break;
    case corbant::kToolbarTapeDictated:
        ZeltoTraceEx(L"[Tape dictated click] received postmessage\n");
        actions.ActionTapeDictated();
        break;
    case corbant::kToolbarDictate:
        ZeltoTraceEx(L"[Dictation click] received postmessage\n");
        actions.ActionDictate();
        break;
    case corbant::kToolbarRefreshExamInfo:
        actions.ActionRefreshExamInfo();
        break;
    case corbant::kToolbarDictate2:
        ZeltoTraceEx(L"[MURTELLA VR Click] received postmessage\n");
        actions.ActionDictate2();
        break;
    case corbant::kToolbarContextToolbar: {
        // The layout manager posts the kind as a code; "Context" turns the palette off for codes
        // 0 and 1 only.
        CVDlgContextToolbar dialog(nullptr);
        dialog.SetContextKind(ContextToolbarKind(text) == L"Mammo" ? 1 : 0);
        DOMODAL(&dialog);
        if (auto* controllers =
                static_cast<CVGUIControllerManager*>(GetViewerObject(corbant::kViewerGUIControllerManager)))
            controllers->ShowContextToolbar(dialog.IsContextClicked() == 0 ? 1 : 0, value);
        break;
    }
    case corbant::kToolbarRecalcLayout:
        RecalcLayout(4, 0, 0);
        break;
    case corbant::kToolbarRefreshToolboxes:
        RefreshToolboxes();
        break;
    default:
        break;
    }
    ZeltoTraceEx(L"CVViewerFrm::OnToolbarMsg End(%d, %d)\n", word, value);
    return 1;
}

// Only while the monitor shows an opened study; multi-patient mode has its own way of showing one.
void CVViewerFrm::ShowExamOnOwnMonitor(LPCWSTR studyUID)
{
    CVLayoutManager* layout = viewer_frm_commands::LayoutManager();
    auto* data = dynamic_cast<CVDataManager*>(GetViewerObject<IVDataManager>(corbant::kViewerDataManager));
    const CString uid = studyUID != nullptr ? CString(studyUID) : CString();
    if (layout == nullptr || data == nullptr || uid.IsEmpty())
        return;
    const int monitor = GetMonitorIndexOfWindow(this, 1);
    const CString key = layout->GetMonitorStudyKey(monitor);
    if (key.IsEmpty() || data->GetStudyInfoByKey(key) == nullptr)
        return;
    CVLayoutManipulator manipulator;
    if (layout->GetDisplayMode() == 1)
        manipulator.ShowStudyOnMonitor(monitor, uid);
    else
        manipulator.ShowExamOnMonitor(monitor, uid);
}

// The configuration text at that place of the monitor manager's list, grouped around the monitor
// under the cursor.
void CVViewerFrm::ApplyMonitorConfigurationAt(int position)
{
    auto* monitors = static_cast<IXMonitorManager*>(GetViewerObject(corbant::kGlobalMonitorManager));
    if (monitors == nullptr)
        return;
    const CString text = monitors->GetNextMergePattern(position, 0, 0);
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    if (!text.IsEmpty())
        CVLayoutManipulator().ApplyMonitorConfiguration(text, monitors->GetMonitorIndexAtPoint(cursor.x, cursor.y, 0));
}
