// Putting opened studies on the monitors: which study each viewer frame shows, the per-monitor
// cine flags from the default layout, and studies dropped onto a monitor.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/IXCaptureManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/host/ViewCommandIds.h"

#include <cwchar>

namespace vlayoutmanagerdisplay {

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

CVDataStudyInfo* StudyOfKey(const CString& key)
{
    CVDataManager* data = Data();
    if (data == nullptr || key.IsEmpty())
        return nullptr;
    CVDataStudyInfo* study = data->FindStudyByUID(key);
    return study != nullptr ? study : data->FindStudyByKey(key);
}

int Number(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

bool Holds(CWnd* window, int x, int y)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return false;
    RECT rect{0, 0, 0, 0};
    window->GetWindowRect(&rect);
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// A study known without its series gets them through the data manipulator.
void ReloadWhenWithoutSeries(const CString& key)
{
    const CVDataStudyInfo* study = StudyOfKey(key);
    auto* manipulator = GetViewerObject<CVDataManipulator>(corbant::kViewerDataManipulator);
    if (study != nullptr && study->Series().IsHasSeriesInfo() == 0 && manipulator != nullptr)
        manipulator->ReloadStudy(study->GetStudyUID());
}

// The series of that key, else the first.
CVDataSeriesInfo* ShownSeries(const CVDataStudyInfo& study, const CString& key)
{
    CVDataSeriesInfo* named = key.IsEmpty() ? nullptr : study.GetSeriesInfoByKey(key);
    return named != nullptr ? named : study.GetSeriesInfo(0);
}

void AddHPKeyForMonitors(int inUse)
{
    if (auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager))
        if (protocols->GetHPKeyCount() < inUse)
            protocols->CreateHPKey();
}

} // namespace vlayoutmanagerdisplay

int CVLayoutMonitors::DisplayStudy(CVDataStudyInfo** studies, int refreshToolbox, int)
{
    CVDataManager* data = vlayoutmanagerdisplay::Data();
    const CString key = data != nullptr ? data->GetCurrentStudyUID() : CString();
    if (m_core.m_nDisplayMode == 0) {
        for (int i = 0; i < m_manager.GetViewerFrameCount(); ++i)
            DisplayStudyInMonitor(i, key);
        UpdateMonitorCineFlags();
        auto* states = GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
        if (states != nullptr && studies != nullptr && studies[0] != nullptr)
            states->LoadPresentation(studies[0]->GetStudyUID());
    } else if (m_core.m_nDisplayMode == 1) {
        UpdateMonitorCineFlags();
    }
    if (refreshToolbox != 0)
        m_manager.Studies().RefreshToolbarButtons();
    return 1;
}

int CVLayoutMonitors::DisplayStudyInMonitor(int index, CString key)
{
    using namespace vlayoutmanagerdisplay;
    if (index < 0)
        return 0;
    // A monitor left without a study lets go of its thumbnails, whose data unit leans on the
    // study's records.
    if (key.IsEmpty())
        if (CVViewerFrm* frame = m_manager.GetViewerFrame(index))
            if (CVThumbnailContainer* bar = frame->GetThumbnailContainer())
                bar->ClearThumbnails();
    const int inUse = m_core.GetMonitorsInUse();
    if (m_core.m_nOpenRelatedExam == 0) {
        AddHPKeyForMonitors(inUse);
        if (CVViewerFrm* frame = m_manager.GetViewerFrame(index)) {
            frame->SetMonitorStudyKey(key);
            frame->SetCurrentStudyKey(key);
        }
        ReloadWhenWithoutSeries(key);
        return 1;
    }
    CString groupKey = key;
    const CVDataStudyInfo* given = StudyOfKey(key);
    for (int m = 0; m < inUse && given != nullptr; ++m) {
        const CVViewerFrm* frame = m_manager.FindViewerFrame(m);
        const CString shown = frame != nullptr ? frame->GetMonitorStudyKey() : CString();
        const CVDataStudyInfo* other = StudyOfKey(shown);
        if (other != nullptr && other->Record().GetStudyGroupID() == given->Record().GetStudyGroupID()) {
            groupKey = shown;
            break;
        }
    }
    AddHPKeyForMonitors(inUse);
    if (CVViewerFrm* frame = m_manager.FindViewerFrame(index)) {
        frame->SetMonitorStudyKey(groupKey);
        frame->SetCurrentStudyKey(key);
    }
    ReloadWhenWithoutSeries(key);
    return 1;
}

CString CVLayoutMonitors::GetMonitorStudyKey(int monitor)
{
    const CVViewerFrm* frame = m_manager.FindViewerFrame(monitor);
    return frame != nullptr ? frame->GetMonitorStudyKey() : CString();
}

CString CVLayoutMonitors::GetMonitorCurrentStudyKey(int monitor)
{
    const CVViewerFrm* frame = m_manager.FindViewerFrame(monitor);
    return frame != nullptr ? frame->GetCurrentStudyKey() : CString();
}

int CVLayoutMonitors::SetMonitorCurrentStudy(int monitor, CString key)
{
    CVViewerFrm* frame = m_manager.FindViewerFrame(monitor);
    if (frame == nullptr || m_core.m_nOpenRelatedExam != 0)
        return 0;
    frame->SetCurrentStudyKey(key);
    vlayoutmanagerdisplay::ReloadWhenWithoutSeries(key);
    return 1;
}

int CVLayoutMonitors::UpdateMonitorCineFlags()
{
    for (int i = 0; m_core.m_pParamLayout != nullptr && i < m_manager.GetViewerFrameCount(); ++i) {
        const CVDataStudyInfo* study = vlayoutmanagerdisplay::StudyOfKey(GetMonitorStudyKey(i));
        if (study == nullptr)
            continue;
        CString value;
        m_manager.GetDefaultLayoutOption(value, study->GetRepresentModality(), 6);
        bool flag = !value.IsEmpty() && vlayoutmanagerdisplay::Number(value) == 1;
        bool before = false;
        m_core.m_pParamLayout->GetParam(CVParamLayout::kMonitorCine, 0, &i, &before);
        m_core.m_pParamLayout->SetParam(CVParamLayout::kMonitorCine, 0, &i, &flag);
        // The frame gives the strip its place, or takes it back, once it lays itself out again.
        if (flag != before)
            m_manager.PostMonitorUpdate(i);
    }
    return m_manager.GetViewerFrameCount();
}

int CVLayoutMonitors::DisplayStudySeries(int x, int y, int openCheck, CVDataStudyInfo* study, int index)
{
    using namespace vlayoutmanagerdisplay;
    if (study == nullptr || m_core.m_pParamLayout == nullptr)
        return 0;
    const bool activeAsked = index == -1;
    if (activeAsked)
        index = m_manager.GetActiveIndex();
    int monitor = -1;
    for (int m = 0; m < m_core.GetMonitorsInUse() && monitor < 0; ++m)
        if (Holds(m_manager.FindViewerFrame(m), x, y))
            monitor = m;
    if (monitor < 0)
        return 0;
    CVVirtualMonitor* target = m_manager.GetVirtualMonitor(index);
    if (target == nullptr)
        return 0;
    if (activeAsked && target->GetFirstMonitor() != monitor)
        for (const auto& candidate : m_core.m_virtualMonitors)
            if (candidate->GetFirstMonitor() == monitor) {
                target = candidate.get();
                break;
            }
    if (openCheck == -1 && !OpenDroppedStudy(*study, monitor))
        return 0;
    CString modalities;
    for (int s = 0; s < study->GetNumOfSeries(); ++s)
        modalities += study->GetSeriesInfo(s)->GetModality() + L"|";
    CString unfold;
    m_manager.GetDefaultLayoutOption(unfold, modalities, 5);
    for (int s = 0; s < study->GetNumOfSeries(); ++s)
        if (CVDataSeriesInfo* series = study->GetSeriesInfo(s); series->IsMultiFrameSeries() != 0)
            series->SetSeriesFoldMode(unfold.IsEmpty() || Number(unfold) == 0 ? 1 : 0);
    CString combineText;
    m_manager.GetDefaultLayoutOption(combineText, modalities, 0);
    const int combine = combineText.IsEmpty() ? 0 : Number(combineText);
    CVFunctionUnit* unit = target->FindFUByName(L"2D");
    if (unit != nullptr && unit->IsShowFU() != 0 && (combine != 0 || study->GetNumOfSeries() > 0)) {
        auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
        CString layout = monitors != nullptr ? monitors->GetMergePattern() : CString();
        layout.Remove(L'-');
        int span = 1;
        const int first = target->GetFirstMonitor();
        if (!layout.IsEmpty() && Number(layout) != 1 && first >= 0 && first < layout.GetLength())
            span = layout[first] - L'0';
        const bool combined = combine != 0 && study->GetNumOfSeries() >= 2;
        target->SetCombinedData(L"2D", combined ? CString(L"COMBINE") : study->GetSeriesInfo(0)->GetRealModality(), 1,
                                span);
    }
    // What the study showed on that monitor before: the whole study, or one series by its key.
    auto* presentations = GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
    const CString shown = presentations != nullptr
                              ? presentations->LookupPresentationKey(study->GetStudyUID(), GetMonitorStudyKey(monitor))
                              : CString();
    if (combine != 0 || (!shown.IsEmpty() && shown == study->GetStudyUID())) {
        target->SetCurrentTool(0, 1, 0);
        target->SetDataByStudyKey(study->GetStudyUID(), study->GetStudyUID(), L"", L"", 0, -1);
    } else if (CVDataSeriesInfo* series = ShownSeries(*study, shown)) {
        target->SetCurrentTool(0, 1, 0);
        target->SetDataByStudyKey(study->GetStudyUID(), series->GetSeriesUID(0, 0), L"", L"", 0, -1);
    }
    if (target->GetMonitorWnd() == m_manager.GetActiveIndex()) {
        m_manager.DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    } else {
        int number = target->GetMonitorWnd();
        m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &number, nullptr, nullptr);
    }
    auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
    if (captures == nullptr)
        return 0;
    captures->SelectCaptureSet(study->GetStudyUID());
    return 1;
}

int CVLayoutMonitors::IsStudyShownAtPoint(int x, int y, CString key)
{
    if (key.IsEmpty())
        return 0;
    int monitor = -1;
    for (int m = 0; m < m_core.GetMonitorsInUse(); ++m)
        if (vlayoutmanagerdisplay::Holds(m_manager.FindViewerFrame(m), x, y))
            monitor = m;
    if (monitor < 0)
        return 0;
    for (const auto& candidate : m_core.m_virtualMonitors) {
        if (candidate->GetFirstMonitor() != monitor)
            continue;
        CString study, series, first, second;
        candidate->GetImageSetKeys(study, series, first, second);
        if (study == key)
            return 2;
    }
    CVViewerFrm* frame = m_manager.FindViewerFrame(monitor);
    CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
    const CString shown = bar != nullptr ? bar->GetCurrentStudyUID() : CString();
    return !shown.IsEmpty() && shown == key ? 1 : 0;
}

int CVLayoutMonitors::OpenThumbnailsAtPoint(int x, int y, CString key)
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors == nullptr)
        return 0;
    CVViewerFrm* frame = m_manager.FindViewerFrame(monitors->GetMonitorIndexAtPoint(x, y, 1));
    CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
    const CVDataStudyInfo* study = vlayoutmanagerdisplay::StudyOfKey(key);
    if (bar == nullptr || study == nullptr)
        return 0;
    CString combine;
    m_manager.GetDefaultLayoutOption(combine, study->GetModality(), 0);
    return bar->OpenThumbnail(study->GetStudyUID(), bar->GetThumbnailMode(), vlayoutmanagerdisplay::Number(combine),
                              nullptr);
}

// A dropped study not yet listed opens as a related exam of the monitor's study; false when
// that fails.
bool CVLayoutMonitors::OpenDroppedStudy(const CVDataStudyInfo& study, int monitor)
{
    CVDataManager* data = vlayoutmanagerdisplay::Data();
    auto* manipulator = GetViewerObject<CVDataManipulator>(corbant::kViewerDataManipulator);
    if (data == nullptr || manipulator == nullptr)
        return true;
    const CString uid = study.GetStudyUID();
    const int result =
        manipulator->OpenRelatedExam(monitor, -1, nullptr, data->IsKeyInList(uid) == 0 ? uid : CString(), nullptr);
    if (result == -1)
        return false;
    if (result == 2)
        data->SendOpenedStudyList();
    return true;
}
