// The layout manipulator's small services: the study shown on one monitor, a test of two cell
// counts, one study field as text, lookups of monitors and virtual monitors, and the mark a
// series thumbnail carries.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"

#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XTime.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "ui/User.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <vector>

namespace vlayoutmanipulatorservices {

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// An empty key or a missing data manager gives null without a lookup, so callers can pass a
// monitor's study key unchecked.
CVDataStudyInfo* StudyOfKey(CVDataManager* data, const CString& key)
{
    return data != nullptr && !key.IsEmpty() ? data->GetStudyInfoByKey(key) : nullptr;
}

// The open simple view follows the active study; a null study closes it.
void RefreshSimpleView(CVLayoutManager& layout, bool alsoWithoutStudy)
{
    // ChangeStudyInMonitor passes true, so losing the active study also closes the view.
    // ShowStudyOnMonitor passes false, and the view then stays as it is.
    CVDataStudyInfo* active = layout.GetActiveBaseStudy();
    if (active == nullptr && !alsoWithoutStudy)
        return;
    if (auto* preview = GetViewerObject<CVSimpleViewManager>(corbant::kViewerSimpleViewManager))
        preview->UpdateSimpleView(active, 0, 0);
}

// The series' distinct body parts in series order, compared without case; the first form met
// stays.
CString BodyPartsOf(const CVDataStudyInfo& study)
{
    std::vector<CString> parts;
    for (int s = 0; s < study.GetNumOfSeries(); ++s) {
        const CVDataSeriesInfo* series = study.GetSeriesInfo(s);
        const CString part = series != nullptr ? series->GetBodyPart() : CString();
        // An empty body part starts out as held and is therefore left out. "CHEST", "Chest", ""
        // and "ABDOMEN" come out as "CHEST/ABDOMEN".
        bool held = part.IsEmpty();
        for (const CString& each : parts)
            held = held || each.CompareNoCase(part) == 0;
        if (!held)
            parts.push_back(part);
    }
    CString text;
    for (const CString& part : parts)
        text += (text.IsEmpty() ? L"" : L"/") + part;
    return text;
}

// The active index is asked for only when there is a parameter layout; without one the first
// virtual monitor counts as active.
int ActiveOrZero(const CVLayoutManager& layout)
{
    return layout.GetParamLayout() != nullptr ? layout.GetActiveIndex() : 0;
}

// The unit whose play state decides whether a virtual monitor plays: "Mammo" or "FMX" when
// shown, else "2D".
CVFunctionUnit* PlayingUnitOf(CVVirtualMonitor& monitor)
{
    // Both named units must exist and be shown to count, and "Mammo" is tried before "FMX". The
    // result can still be null when there is no "2D" unit either.
    for (const wchar_t* name : {L"Mammo", L"FMX"})
        if (CVFunctionUnit* unit = monitor.FindFUByName(name); unit != nullptr && unit->IsShowFU() != 0)
            return unit;
    return monitor.FindFUByName(L"2D");
}

bool ShowsSeries(CVVirtualMonitor& monitor, const CString& seriesUID)
{
    CString study;
    CString series;
    CString sequence;
    CString dimension;
    monitor.GetImageSetKeys(study, series, sequence, dimension);
    CStringList* kept = monitor.GetKeptKeyList();
    // The kept keys decide only when there are at least two. With one or none, the series key of
    // the pane's own image set is compared.
    if (kept == nullptr || kept->GetCount() <= 1)
        return series == seriesUID;
    for (POSITION at = kept->GetHeadPosition(); at != nullptr;) {
        const CString& key = kept->GetNext(at);
        if (!key.IsEmpty() && key == seriesUID)
            return true;
    }
    return false;
}

} // namespace vlayoutmanipulatorservices

// Tells whether one cell count is a multiple of the other, in either order: 2 and 4 give 1, 4 and
// 6 give 0.
int CVLayoutManipulator::IsDivisibleLayout(int a, int b)
{
    // Has to come before the remainders below, which would divide by zero.
    if (a == 0 || b == 0)
        return 0;
    if (a == 1 || b == 1)
        return 1;
    return a % b == 0 || b % a == 0 ? 1 : 0;
}

// Puts another study on the window's monitor. If the data manager does not accept the key or has
// no study for it, the monitor keeps its study and only the simple view is refreshed.
void CVLayoutManipulator::ChangeStudyInMonitor(CWnd* window, CString key)
{
    using namespace vlayoutmanipulatorservices;
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    if (layout == nullptr || data == nullptr)
        return;
    const int monitor = GetMonitorIndexOfWindow(window, 1);
    // Looked up before the change, because DisplayStudyInMonitor below gives the monitor its new
    // study and the old one could no longer be found through it.
    CVDataStudyInfo* old = StudyOfKey(data, layout->GetMonitorStudyKey(monitor));
    CVDataStudyInfo* changed = data->ChangeOpenedStudy(key) == 1 ? StudyOfKey(data, key) : nullptr;
    if (changed != nullptr) {
        layout->DisplayStudyInMonitor(monitor, changed->GetStudyUID());
        if (layout->GetDisplayMode() == 0) {
            // Loading is halted while the study on screen is exchanged and resumed after either
            // way of showing it. A new exit between the two calls would leave it stopped.
            data->StopLoading(0);
            auto* presentations = GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
            // The study being left gets its presentation entry before the new one is displayed.
            if (old != nullptr && presentations != nullptr)
                presentations->NewStudyPresentation(old->GetStudyUID());
            // A study that already has a presentation is displayed with it; one without, or with
            // no presentation manager at hand, is reloaded.
            if (presentations != nullptr && presentations->HasPresentation(key) != 0)
                layout->DisplayStudy(&changed, 1, 1);
            else
                layout->ReloadStudy(&changed, 1, 1);
            data->StartLoading(0);
        } else if (layout->GetDisplayMode() == 1) {
            layout->ResetThumbnail(monitor, changed->GetStudyUID(), 1);
        }
    }
    RefreshSimpleView(*layout, true);
}

// Serves only display modes other than 0 and needs a monitor that already shows a study. Returns 0
// when a requirement is not met and 1 once all checks have passed.
int CVLayoutManipulator::ShowStudyOnMonitor(int monitor, CString key)
{
    using namespace vlayoutmanipulatorservices;
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    if (layout == nullptr || data == nullptr || layout->GetDisplayMode() == 0)
        return 0;
    const CString shownKey = layout->GetMonitorStudyKey(monitor);
    CVDataStudyInfo* shown = StudyOfKey(data, shownKey);
    // A study that is not open yet is opened as a related exam of this monitor first; -1 from that
    // call means it could not be.
    if (StudyOfKey(data, key) == nullptr) {
        auto* manipulator = GetViewerObject<CVDataManipulator>(corbant::kViewerDataManipulator);
        if (manipulator == nullptr || manipulator->OpenRelatedExam(monitor, -1, nullptr, key, nullptr) == -1)
            return 0;
    }
    // Looked up afresh, since the study may only have been opened by the call above.
    CVDataStudyInfo* study = StudyOfKey(data, key);
    if (shownKey.IsEmpty() || key.IsEmpty() || shown == nullptr || study == nullptr)
        return 0;
    // When related exams are open, only the monitor's thumbnails switch to the study. Otherwise
    // the opened study itself changes, and the monitor follows only if the data manager accepts
    // it.
    if (layout->GetOpenRelatedExam() != 0) {
        layout->Monitors().ResetThumbnailForRelatedExam(monitor, study->GetStudyUID(), 1);
    } else if (data->ChangeOpenedStudy(key) == 1) {
        layout->DisplayStudyInMonitor(monitor, study->GetStudyUID());
        if (data->IsKeyInList(key) == 0)
            data->GetMaxSeriesNumber(study);
        layout->ResetThumbnail(monitor, study->GetStudyUID(), 1);
    }
    RefreshSimpleView(*layout, false);
    return 1;
}

// The study UID serves as the key of the study to change to. The toolbox is notified after the
// change, and also when the study could not be changed.
void CVLayoutManipulator::ShowExamInMonitor(CString studyUID, CWnd* window)
{
    ChangeStudyInMonitor(window, studyUID);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr)
        container->Notify(100);
}

// The kind numbers are a contract with the callers and have gaps. A kind without a case, such as 7
// or 13, gives an empty text, as does a null study.
CString CVLayoutManipulator::GetStudyInfoText(CVDataStudyInfo* study, int kind)
{
    if (study == nullptr)
        return CString();
    switch (kind) {
    case 0:
        return study->Record().GetStudyStatus();
    case 5:
        return study->GetModality();
    // Gathered from all series, so it can name several parts joined by '/'.
    case 6:
        return vlayoutmanipulatorservices::BodyPartsOf(*study);
    case 8:
        return study->Record().GetStudyID();
    case 9:
        return CXTime(study->GetStudyDate(), 1, 1, 0).GetZeltoTimeFormatYMDHMS();
    case 10:
        return study->Record().GetAccessionNo();
    case 11:
        return study->GetStudyDescription();
    case 12:
        return study->Record().GetReasonOfEXam();
    case 15:
        return study->Record().GetRequestName();
    case 16:
        return study->Record().GetSpecialty();
    case 17:
        return study->Record().GetPerformDoc();
    case 18:
        return study->Record().GetReferDoctor();
    case 19:
        return study->Record().GetRequestDoctor();
    case 20:
        return study->Record().GetDepartment();
    case 21:
        return study->Record().GetStudyComment();
    default:
        return CString();
    }
}

// Returns 1 as soon as one virtual monitor has not finished loading. Those on the monitor under
// the study list are left out, because they would otherwise be reported as loading while the list
// covers them.
int CVLayoutManipulator::IsAnyMonitorLoading()
{
    CVLayoutManager* layout = vlayoutmanipulatorservices::Layout();
    if (layout == nullptr)
        return 0;
    // Stays -1 when there is no study list to leave out, so that all virtual monitors are
    // examined.
    int listMonitor = -1;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    // With a single enabled monitor the list shares it with the images. Leaving that monitor out
    // would then hide every load in progress.
    if (list != nullptr && ::IsWindowVisible(list) != FALSE && monitors->GetEnabledMonitorCount() > 1) {
        RECT rect{};
        ::GetWindowRect(list, &rect);
        listMonitor = monitors->GetMonitorIndexAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 1);
    }
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* monitor = layout->GetVirtualMonitor(i);
            monitor->GetFirstMonitor() != listMonitor && monitor->IsLoadingFinished() == 0)
            return 1;
    return 0;
}

CVVirtualMonitor* CVLayoutManipulator::FindVirtualMonitorAt(int x, int y)
{
    return FindOnMonitorAt(x, y, false);
}

// Gives null when the active virtual monitor starts on another monitor than the one under the
// point.
CVVirtualMonitor* CVLayoutManipulator::FindActiveVirtualMonitorAt(int x, int y)
{
    return FindOnMonitorAt(x, y, true);
}

// The point is resolved only to a monitor, not to a pane. With four panes on a monitor, a point
// over the third still gives the first of them, or with activeOnly the active one if it is there.
CVVirtualMonitor* CVLayoutManipulator::FindOnMonitorAt(int x, int y, bool activeOnly)
{
    using namespace vlayoutmanipulatorservices;
    CVLayoutManager* layout = Layout();
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (layout == nullptr || monitors == nullptr)
        return nullptr;
    const int active = ActiveOrZero(*layout);
    const int monitor = monitors->GetMonitorIndexAtPoint(x, y, 1);
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* candidate = layout->GetVirtualMonitor(i);
            candidate->GetFirstMonitor() == monitor && (!activeOnly || i == active))
            return candidate;
    return nullptr;
}

// The mark is 1 when the active virtual monitor shows the series, 2 when another one that is
// playing does, and 0 otherwise. The first match in list order decides: with pane 3 active and
// pane 1 playing the same series, the result is 2.
int CVLayoutManipulator::GetSeriesDisplayMark(CString seriesUID, CString secondKey)
{
    using namespace vlayoutmanipulatorservices;
    CVLayoutManager* layout = Layout();
    if (layout == nullptr || seriesUID.IsEmpty())
        return 0;
    const int active = ActiveOrZero(*layout);
    // Without a valid active pane no series is marked, not even one that is playing elsewhere.
    if (active == -1 || active >= layout->GetVirtualMonitorCount())
        return 0;
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* monitor = layout->GetVirtualMonitor(i);
        // Stays 0 when the pane has no unit to ask, so such a pane counts only if it is the active
        // one.
        int playing = 0;
        if (CVFunctionUnit* unit = PlayingUnitOf(*monitor))
            unit->GetValue(corbant::kUnitSyncFlag, &playing, nullptr);
        if (i != active && playing == 0)
            continue;
        // A second key that is not empty matches no pane, so the mark for it is 0.
        if (secondKey.IsEmpty() && ShowsSeries(*monitor, seriesUID))
            return i == active ? 1 : 2;
    }
    return 0;
}
