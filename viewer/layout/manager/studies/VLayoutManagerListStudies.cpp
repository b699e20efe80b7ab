// Studies and series opened from the study list while others are shown: the new data goes to a
// virtual monitor still free, else to the active one, and the study list stays where the
// receiving monitor's layout wants it.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VSubject.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ViewCommandIds.h"

#include <cwchar>

namespace vlayoutmanagerliststudies {

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

CVToolboxDataManager* Toolbox()
{
    return GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
}

// Layout options arrive as text. An empty or non-numeric option counts as 0, which the callers
// treat as switched off.
int Number(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// The monitor under the centre of the visible study list, -1 when it is hidden.
int MonitorOfWorklist(IXMonitorManager* monitors)
{
    const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    if (list == nullptr || ::IsWindowVisible(list) == FALSE)
        return -1;
    RECT rect{};
    ::GetWindowRect(list, &rect);
    // The centre decides when the list spans two screens: a list from x = 1000 to x = 3000 is
    // looked up at x = 2000.
    return monitors->GetMonitorIndexAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 1);
}

} // namespace vlayoutmanagerliststudies

// A virtual monitor counts as free while IsLoadingFinished gives 0. The first match in list order
// is returned, still owned by the list; a negative monitor number accepts a match on any screen,
// and null tells the caller to replace data already shown.
CVVirtualMonitor* CVLayoutStudies::FindFreeVirtualMonitor(int monitor) const
{
    for (const auto& candidate : m_core.m_virtualMonitors)
        if ((monitor < 0 || candidate->GetFirstMonitor() == monitor) && candidate->IsLoadingFinished() == 0)
            return candidate.get();
    return nullptr;
}

void CVLayoutStudies::PlaceWorklistFor(int monitor)
{
    IXMonitorManager* monitors = vlayoutmanagerliststudies::Monitors();
    IXMonitor* target = monitors != nullptr ? monitors->GetMonitor(monitor) : nullptr;
    CWnd* frameWindow = target != nullptr ? target->GetFrame() : nullptr;
    const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    // The list is moved or hidden only when its window sits inside the frame of the receiving
    // monitor. A list on another screen covers nothing there and is left alone.
    if (frameWindow == nullptr || frameWindow->GetSafeHwnd() == nullptr || list == nullptr ||
        ::IsChild(frameWindow->GetSafeHwnd(), list) == FALSE)
        return;
    CString name;
    // The layout name of this monitor decides: "Worklist" in any letter case keeps the list on it,
    // while another name, or an empty one, hides the list so that the new images can be seen.
    m_core.m_pParamLayout->GetParam(CVParamLayout::kISLayoutName, 0, &monitor, &name);
    if (name.CompareNoCase(L"Worklist") == 0)
        monitors->ShowWorklistOnMonitor(monitor, 5, 1);
    else
        monitors->HideWorklist(0);
}

void CVLayoutStudies::NotifyToolbarContainer()
{
    CVToolboxDataManager* toolbox = vlayoutmanagerliststudies::Toolbox();
    if (CVSubject* subject = toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr) {
        subject->Notify(100);
        subject->Notify(173);
    }
}

// The series are first folded or unfolded and the key is chosen by the default layout options;
// only then is a receiver looked for. Mode 0 displays the study, mode 1 merely registers its key,
// and other modes end after the fold settings are changed.
void CVLayoutStudies::OpenWorklistStudies(CVDataStudyInfo* study)
{
    using namespace vlayoutmanagerliststudies;
    if (study == nullptr)
        return;
    CString modalities;
    // Each series adds its modality and a bar, repeats included: two CT series and one MR give
    // "CT|CT|MR|". This text selects the rule for both options below.
    for (int s = 0; s < study->GetNumOfSeries(); ++s)
        if (const CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(s))
            modalities += series->GetModality() + L"|";
    CString option;
    m_manager.GetDefaultLayoutOption(option, modalities, 5);
    const int unfold = Number(option);
    // Only multi-frame series are changed. A nonzero option sets fold mode 0, and zero or an empty
    // option sets 1.
    for (int s = 0; s < study->GetNumOfSeries(); ++s)
        if (CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(s);
            series != nullptr && series->IsMultiFrameSeries() != 0)
            series->SetSeriesFoldMode(unfold == 0 ? 1 : 0);
    m_manager.GetDefaultLayoutOption(option, modalities, 0);
    const int combine = Number(option);
    CVDataSeriesInfo* first = study->GetSeriesInfoByIndex(0);
    const CString studyUID = study->GetStudyUID();
    const CString seriesUID = first != nullptr ? first->GetSeriesUID(0, -1) : CString();
    // When series are combined, the study UID also stands in the place of the series key;
    // otherwise the first series is shown. A study without series leaves this key empty unless it
    // is combined.
    const CString seriesKey = combine != 0 ? studyUID : seriesUID;
    if (m_core.m_nDisplayMode == 1) {
        if (CVDataManager* data = Data())
            data->AddUniqueStudyKey(studyUID);
        return;
    }
    if (m_core.m_nDisplayMode != 0)
        return;
    CVVirtualMonitor* receiver = FindFreeVirtualMonitor(-1);
    if (receiver != nullptr) {
        // Called before the data is handed over, here and in the branch below, so that the choice
        // of cell is in place when the monitor lays out the study.
        m_manager.Protocols().SetCellOfChoice(receiver, study, first);
        receiver->SetDataWithCellLayoutEx(studyUID, seriesKey, CString(), CString());
        // The command takes a pointer, hence the local copy of the index. A receiver that was free
        // becomes the active monitor.
        int index = receiver->GetMonitorWnd();
        m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &index, nullptr, nullptr);
    } else {
        // With no free monitor, the active one gives up its content. It is active already, so the
        // command reports changed data rather than a new activation.
        receiver = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex());
        if (receiver == nullptr)
            return;
        m_manager.Protocols().SetCellOfChoice(receiver, study, first);
        receiver->SetCurrentTool(0, 1, 0);
        receiver->SetDataByStudyKey(studyUID, seriesKey, CString(), CString(), 0, -1);
        m_manager.DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    }
    // Runs once the receiver is settled, because the list's place depends on that monitor's
    // layout.
    PlaceWorklistFor(receiver->GetFirstMonitor());
    NotifyToolbarContainer();
}

// The result 1 means that both pointers were given and the series was passed on. It does not prove
// that the series is shown, as OpenWorklistSeries may return early without a receiver.
int CVLayoutStudies::AddSeriesToDisplay(CVDataStudyInfo* study, CVDataSeriesInfo* series)
{
    if (study == nullptr || series == nullptr)
        return 0;
    OpenWorklistSeries(series);
    return 1;
}

// Mode 0 takes a free virtual monitor on any screen, else the active one. Mode 1 first looks for a
// screen already showing the current patient group and stays on it. Both then update thumbnails
// and list; in other modes nothing happens.
void CVLayoutStudies::OpenWorklistSeries(CVDataSeriesInfo* series)
{
    using namespace vlayoutmanagerliststudies;
    if (series == nullptr)
        return;
    const CString studyUID = series->GetStudyUID();
    const CString seriesUID = series->GetSeriesUID(0, -1);
    CVVirtualMonitor* receiver = nullptr;
    if (m_core.m_nDisplayMode == 0) {
        receiver = FindFreeVirtualMonitor(-1);
        if (receiver != nullptr) {
            receiver->SetDataWithCellLayoutEx(studyUID, seriesUID, CString(), CString());
            int index = receiver->GetMonitorWnd();
            m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &index, nullptr, nullptr);
        } else {
            receiver = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex());
            if (receiver == nullptr)
                return;
            receiver->SetCurrentTool(0, 1, 0);
            receiver->SetDataWithLayoutPS(studyUID, seriesUID, CString(), CString());
        }
    } else if (m_core.m_nDisplayMode == 1) {
        CVDataManager* data = Data();
        CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
        const int inUse = m_core.GetMonitorsInUse();
        // The list's screen is looked up only with several monitors in use. On a single one it
        // stays -1, so the loop below does not exclude the only screen.
        const int listMonitor = inUse > 1 ? MonitorOfWorklist(Monitors()) : -1;
        int patientMonitor = -1;
        // The first fitting screen wins. With three in use, the list over 0, a study of another
        // group on 1 and one of the current group on 2, the result is 2.
        for (int m = 0; m < inUse && patientMonitor < 0; ++m) {
            const CString key = m_manager.GetMonitorStudyKey(m);
            const CVDataStudyInfo* shown = data != nullptr && !key.IsEmpty() ? data->GetStudyInfoByKey(key) : nullptr;
            // Passed over are screens without a study, the list's own screen and, while a current
            // study exists, screens whose key the data manager does not know.
            if (key.IsEmpty() || m == listMonitor || (shown == nullptr && current != nullptr))
                continue;
            // Without a current study there is no group to compare, so the first screen showing a
            // study is taken.
            if (current == nullptr ||
                (shown != nullptr && shown->Record().GetStudyGroupID() == current->Record().GetStudyGroupID()))
                patientMonitor = m;
        }
        // No screen shows this group: the thumbnails are reset for the current study and the
        // series itself is not opened. Thumbnail monitor 1 is used when the list covers 0 and more
        // than two are in use, otherwise 0.
        if (patientMonitor < 0) {
            m_manager.ResetThumbnail(listMonitor == 0 && inUse > 2 ? 1 : 0,
                                     current != nullptr ? current->GetStudyUID() : CString(), 0);
            return;
        }
        receiver = FindFreeVirtualMonitor(patientMonitor);
        if (receiver != nullptr) {
            receiver->SetDataWithLayoutPS(studyUID, seriesUID, CString(), CString());
            int index = receiver->GetMonitorWnd();
            m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &index, nullptr, nullptr);
        } else {
            receiver = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex());
            // The active monitor is replaced only if it lies on the chosen screen. Otherwise the
            // first virtual monitor there is taken, so that another patient's images are not
            // overwritten.
            if (receiver == nullptr || receiver->GetFirstMonitor() != patientMonitor) {
                receiver = nullptr;
                for (const auto& candidate : m_core.m_virtualMonitors)
                    if (candidate->GetFirstMonitor() == patientMonitor) {
                        receiver = candidate.get();
                        break;
                    }
            }
            if (receiver == nullptr)
                return;
            receiver->SetCurrentTool(0, 1, 0);
            receiver->SetDataWithLayoutPS(studyUID, seriesUID, CString(), CString());
        }
    } else {
        return;
    }
    const int monitor = receiver->GetFirstMonitor();
    // Comes after the data is set, and uses the receiver's real screen, which in mode 0 is known
    // only now.
    OpenSeriesThumbnails(monitor, studyUID, receiver);
    m_manager.ApplyDataLayout(corbant::kDataRefreshThumbnailMarks, nullptr, nullptr, nullptr);
    PlaceWorklistFor(monitor);
}

// With an empty UID only the given monitor's bar is opened, for the study it shows. With a UID the
// monitor number plays no part: each frame's bar is checked and opened if it is empty or already
// belongs to the study or its group.
void CVLayoutStudies::OpenSeriesThumbnails(int monitor, CString studyUID, CVVirtualMonitor* receiver)
{
    using namespace vlayoutmanagerliststudies;
    (void)receiver;
    CVDataManager* data = Data();
    CVToolboxDataManager* toolbox = Toolbox();
    // Shared by both paths below. A missing frame or bar, or an empty UID, ends it without effect;
    // an unknown study still opens its bar, but without the mode from the default layout.
    const auto open = [&](int index, const CString& uid) {
        CVViewerFrm* frame = m_manager.FindViewerFrame(index);
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByKey(uid) : nullptr;
        if (bar == nullptr || uid.IsEmpty())
            return;
        bar->OpenStudy(uid, -1);
        if (study != nullptr && toolbox != nullptr)
            m_manager.Protocols().GetTNModeFromDefaultLayout(study, toolbox);
        // Asked after GetTNModeFromDefaultLayout, so that a mode taken from the default layout is
        // already in the toolbox. Without a toolbox the mode is 0.
        const int imageMode = toolbox != nullptr && toolbox->IsTNModeImage(index) != 0 ? 1 : 0;
        bar->OpenThumbnail(uid, imageMode, 0, nullptr);
    };
    if (studyUID.IsEmpty()) {
        open(monitor, m_manager.GetMonitorStudyKey(monitor));
        return;
    }
    const CVDataStudyInfo* given = data != nullptr ? data->GetStudyInfoByKey(studyUID) : nullptr;
    for (int i = 0; i < m_manager.GetViewerFrameCount(); ++i) {
        CVViewerFrm* frame = m_manager.FindViewerFrame(i);
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        if (bar == nullptr)
            continue;
        const CString shown = bar->GetCurrentStudyUID();
        const CVDataStudyInfo* shownStudy =
            data != nullptr && !shown.IsEmpty() ? data->GetStudyInfoByKey(shown) : nullptr;
        // Needs both studies in the data manager. If the given one is unknown, only empty bars and
        // bars with the very same UID are opened.
        const bool sameGroup = given != nullptr && shownStudy != nullptr &&
                               shownStudy->Record().GetStudyGroupID() == given->Record().GetStudyGroupID();
        if (shown.IsEmpty() || shown == studyUID || sameGroup)
            open(i, studyUID);
    }
}
