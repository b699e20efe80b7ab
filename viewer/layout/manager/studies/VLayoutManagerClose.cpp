// Closing exams on screen: what the exam-close actions ask of the layout manager and of the
// layout manipulator. An exam that goes leaves every monitor and thumbnail bar that showed
// it; the last one leaves the monitors empty.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VDataUnit.h"
#include "base/StringList.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <algorithm>

namespace vlayoutmanagerclose {

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// The keys of the given text's parts, without empty ones.
std::vector<CString> SplitKeys(const CString& text, const CString& separator)
{
    std::vector<CString> keys;
    if (separator.IsEmpty()) {
        if (!text.IsEmpty())
            keys.push_back(text);
        return keys;
    }
    int start = 0;
    while (start <= text.GetLength()) {
        int end = text.Find(separator, start);
        if (end < 0)
            end = text.GetLength();
        const CString part = text.Mid(start, end - start);
        if (!part.IsEmpty())
            keys.push_back(part);
        start = end + separator.GetLength();
    }
    return keys;
}

// An opened study named by the viewer's key (its UID) or by the study list's own study key,
// which the close actions take from the study records.
CVDataStudyInfo* FindStudy(CVDataManager& data, const CString& key)
{
    CVDataStudyInfo* study = data.GetStudyInfoByKey(key);
    if (study == nullptr)
        study = data.FindStudyByUID(key);
    if (study == nullptr && !key.IsEmpty())
        study = data.FindStudyByKey(key);
    return study;
}

bool SameStudy(const CVDataStudyInfo* study, const CString& key)
{
    return study != nullptr && !key.IsEmpty() &&
           (study->GetStudyKey().CompareNoCase(key) == 0 || study->GetStudyUID().CompareNoCase(key) == 0);
}

} // namespace vlayoutmanagerclose

CVDataStudyInfo* CVLayoutManager::GetActiveStudyInfo()
{
    CVVirtualMonitor* monitor = GetVirtualMonitor(GetActiveIndex());
    CVDataUnit* unit = monitor != nullptr ? monitor->GetDataUnit() : nullptr;
    return unit != nullptr ? unit->GetBaseStudy() : nullptr;
}

void CVLayoutManager::ToggleCineInAllFrames()
{
    for (const auto& frame : m_frames)
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr && frame->IsCinePlaying())
            frame->ToggleCine();
}

void CVLayoutManager::SetPaneState(int value)
{
    for (const auto& monitor : m_virtualMonitors)
        for (int i = 0; i < monitor->GetPaneCount(); ++i)
            if (CVWindowPane* pane = monitor->GetPane(i))
                pane->SetPaneState(value);
}

int CVLayoutManager::UpdateLayoutFromDataToPS(CStringList* studies, CStringList* series)
{
    if (studies == nullptr || series == nullptr)
        return 0;
    for (POSITION position = studies->GetHeadPosition(); position != nullptr;) {
        const CString uid = studies->GetNext(position);
        for (const auto& frame : m_frames) {
            CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
            if (bar == nullptr || bar->GetCurrentStudyUID().CompareNoCase(uid) != 0)
                continue;
            const int mode = bar->GetThumbnailMode();
            bar->ClearThumbnails();
            bar->OpenThumbnail(uid, mode, 0, nullptr);
        }
    }
    ApplyDataLayout(1000, nullptr, nullptr, nullptr);
    return 2;
}

int CVLayoutManipulator::GetActiveMonitorIndex()
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    const CVVirtualMonitor* monitor = layout != nullptr ? layout->GetVirtualMonitor(layout->GetActiveIndex()) : nullptr;
    return monitor != nullptr ? monitor->GetFirstMonitor() : -1;
}

// Each exam leaves the monitors, virtual monitors and thumbnail bars that show it and the
// opened exams; the exams left are laid out again, or, with none left, every monitor empties.
int CVLayoutManipulator::CloseExams(CVLayoutManager& layout, const std::vector<CString>& keys)
{
    using vlayoutmanagerclose::SameStudy;
    CVDataManager* data = vlayoutmanagerclose::Data();
    if (data == nullptr)
        return 0;
    int closed = 0;
    for (const CString& key : keys) {
        CVDataStudyInfo* study = vlayoutmanagerclose::FindStudy(*data, key);
        if (study == nullptr)
            continue;
        const CString uid = study->GetStudyUID();
        for (int i = 0; i < layout.GetVirtualMonitorCount(); ++i) {
            CVVirtualMonitor* monitor = layout.GetVirtualMonitor(i);
            CVDataUnit* unit = monitor != nullptr ? monitor->GetDataUnit() : nullptr;
            if (unit != nullptr && unit->GetBaseStudy() == study) {
                monitor->ReleaseData();
                monitor->DeleteData();
            }
        }
        for (int m = 0; m < layout.GetViewerFrameCount(); ++m) {
            if (SameStudy(study, layout.GetMonitorStudyKey(m)))
                layout.DisplayStudyInMonitor(m, CString());
            CVViewerFrm* frame = layout.GetViewerFrame(m);
            CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
            if (bar == nullptr)
                continue;
            if (bar->GetCurrentStudyUID().CompareNoCase(uid) == 0)
                bar->ClearThumbnails();
            bar->RemoveStudyMode(uid);
            bar->CloseStudy(uid);
        }
        data->RemoveExam(uid, 1);
        ++closed;
    }
    if (closed == 0)
        return 0;
    if (data->GetOpenedStudyCount() == 0)
        layout.DeleteData();
    else
        layout.ApplyDefaultLayout(CString(), 0, 0);
    return closed;
}

int CVLayoutManipulator::ActionCloseCurrentExam(CString studyKey)
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr || studyKey.IsEmpty())
        return 0;
    ZeltoTraceEx(L"CVLayoutManipulator::ActionCloseCurrentExam %s\n", studyKey.GetString());
    return CloseExams(*layout, {studyKey});
}

int CVLayoutManipulator::CloseExam(CString patientKey, CString examKey)
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr || patientKey.IsEmpty() || examKey.IsEmpty())
        return 0;
    ZeltoTraceEx(L"CVLayoutManipulator::CloseExam %s %s\n", patientKey.GetString(), examKey.GetString());
    return CloseExams(*layout, {examKey});
}

int CVLayoutManipulator::ActionCloseCurrentPatient(CString studyKey)
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVDataManager* data = vlayoutmanagerclose::Data();
    CVDataStudyInfo* study = data != nullptr ? vlayoutmanagerclose::FindStudy(*data, studyKey) : nullptr;
    if (layout == nullptr || study == nullptr)
        return 0;
    const CString patient = study->GetPatientID();
    std::vector<CString> keys;
    for (int i = 0; i < data->GetOpenedStudyCount(); ++i) {
        const CString key = data->GetStudyKeyAt(i);
        CVDataStudyInfo* other = vlayoutmanagerclose::FindStudy(*data, key);
        if (other != nullptr && other->GetPatientID() == patient)
            keys.push_back(key);
    }
    for (int m = 0; m < layout->GetViewerFrameCount(); ++m)
        if (CVViewerFrm* frame = layout->GetViewerFrame(m))
            if (CVThumbnailContainer* bar = frame->GetThumbnailContainer())
                bar->RemovePatientModes(patient);
    return CloseExams(*layout, keys);
}

int CVLayoutManipulator::CloseExamList(CString keys, CString separator)
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr)
        return 0;
    return CloseExams(*layout, vlayoutmanagerclose::SplitKeys(keys, separator));
}
