// What the user does with the strip: scroll buttons and wheel, clicks on tabs, the two menus
// and closing an exam.
#include "viewer/vmonitor/VPatientTabWnd.h"

#include "viewer/vmonitor/PatientTabServices.h"

#include "Ylvane/XTreeTab.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "api/host/LayoutQueryIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/vmonitor/PatientTabJob.h"
#include "api/host/ViewCommandIds.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

#include <algorithm>

namespace patienttab {

CPoint ScreenPoint(LPARAM lParam)
{
    // The casts to short keep the sign: on a monitor left of the primary one, the low word 0xFFF6
    // must read as -10, not 65526.
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

int WheelDelta(WPARAM wParam)
{
    // The high word is signed: turning the wheel forward by one notch gives 120, backward -120.
    return static_cast<short>(HIWORD(wParam));
}

// The position of a key among the opened studies; 0 when it is not there.
int OpenedPosition(CVDataManager& data, const CString& key)
{
    const CVDataStudyInfo* study = FindStudy(key);
    // Compares the studies that the keys lead to, not the key texts. An unknown key and the first
    // study both give 0, which PageCommand takes as nothing left to page up to.
    for (int i = 0; study != nullptr && i < data.GetOpenedStudyCount(); ++i)
        if (FindStudy(data.GetStudyKeyAt(i)) == study)
            return i;
    return 0;
}

CVPresentationStateManager* PresentationStates()
{
    return GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
}

// The simple view follows the study the active monitor now shows.
void RefreshSimpleView(CVLayoutManager& layout)
{
    auto* preview = GetViewerObject<CVSimpleViewManager>(corbant::kViewerSimpleViewManager);
    if (CVDataStudyInfo* current = layout.GetCurrentViewObject(); current != nullptr && preview != nullptr)
        preview->UpdateSimpleView(current, 0, 0);
}

} // namespace patienttab

void CVPatientTabWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const float ratio = Ratio();
    // The same width as in DrawScrollButtons: 30 pixels at ratio 1.5. The left button does nothing
    // at start 0, while ScrollNext tests for the end itself.
    const int width = static_cast<int>(20 * ratio);
    const int start = StoredStart();
    if (point.x < client.left + width) {
        if (start > 0)
            ScrollPrev(start);
    } else if (point.x >= client.right - width) {
        ScrollNext(start);
    }
    CVStripWnd::OnLButtonDown(flags, point);
}

void CVPatientTabWnd::ScrollPrev(int start)
{
    int next = start - 1;
    const CXTreeTab* last = m_listTab.empty() ? nullptr : m_listTab.back().get();
    // When the last tab is expanded with a single sub tab, ApplyScroll can add two main tabs at
    // once, so the start goes back by two: 5 becomes 3. From 1 it goes to 0, and there is no
    // second step.
    if (last != nullptr && last->IsExpand() && m_nSubTabCount == 1 && next > 0)
        --next;
    // Stored before the broadcast, because each strip reads the stored start when the notice
    // arrives.
    StoreStart(std::max(next, 0));
    Broadcast(174);
}

void CVPatientTabWnd::ScrollNext(int start)
{
    CVDataManager* data = patienttab::Data();
    if (data == nullptr)
        return;
    const int n = data->GetOpenedStudyCount();
    const int l = GetMainTabCount();
    // There are studies beyond the last main tab, and the start can still move without passing the
    // last study.
    if (n > l + start && start < n - 1) {
        int next = start;
        // An expanded first tab with several sub tabs keeps the start, and ApplyScroll takes away
        // one sub tab instead. Otherwise the start moves by one, or by two if the active study is
        // the next one beyond the slots: with start 0 and 7 main tabs, position 7 gives start 2,
        // which leaves room for its sub tab.
        if (const CXTreeTab* first = GetMainTab(0))
            next = first->IsExpand() ? (m_nSubTabCount == 1 ? start + 1 : start)
                                     : (m_nActiveTab == m_nMainTabCount + start ? start + 2 : start + 1);
        StoreStart(std::min(next, n - 1));
        Broadcast(175);
        return;
    }
    // All studies fit from here on. If the active one is in the last tab or beyond it, there is
    // nothing more to scroll.
    if (m_nActiveTab >= l + start - 1)
        return;
    const CXTreeTab* last = m_listTab.empty() ? nullptr : m_listTab.back().get();
    if (last != nullptr && last->IsExpand() && m_nSubTabCount < m_nMaxSubTabCount &&
        m_nSubTabCount < last->GetMaxNumOfChild()) {
        StoreStart(std::min(start + 1, n - 1));
        Broadcast(175);
    }
}

void CVPatientTabWnd::ApplyScroll(int start, std::uint64_t code)
{
    CVDataManager* data = patienttab::Data();
    if (data == nullptr)
        return;
    const int n = data->GetOpenedStudyCount();
    const int m = m_nMaxTabCount;
    const int p = m_nActiveTab;
    const int l = GetMainTabCount();
    // References to the members: the changes to t and d below are what the rebuilt strip works
    // with, and they carry over to the next scroll. The tabs themselves are still those from
    // before the scroll until RebuildTabs runs.
    int& t = m_nMainTabCount;
    int& d = m_nSubTabCount;
    // Whether the active study falls in the main tabs from start on. It reads t at the time of the
    // call, so the answer can change after t has grown.
    const auto shown = [&] { return start <= p && p < start + t; };
    if (code == halvex::kToolboxPatientTabsScrolledBack) {
        const CXTreeTab* last = m_listTab.empty() ? nullptr : m_listTab.back().get();
        if (last != nullptr && last->IsExpand()) {
            // Scrolling back with the last tab expanded trades a sub tab for a main tab: 3 and 7
            // become 2 and 8.
            if (d > 1) {
                --d;
                t += t < m ? 1 : 0;
            } else if (d == 1) {
                // The single sub tab's slot and one more go to main tabs, up to m: with 10 slots,
                // 8 becomes 10 and 9 also becomes 10. The test that follows needs this new t.
                t += t < m - 1 ? 2 : (t < m ? 1 : 0);
                if (shown())
                    d = 0;
            }
        } else if (last != nullptr && shown() && d == 0) {
            d = 1;
        }
        const CVDataStudyInfo* first = patienttab::FindStudy(data->GetStudyKeyAt(start));
        // The monitor's study has become the first tab, so its sub tabs open up again: 3
        // bookmarked exams and a limit of 5 give 4 sub tabs, and 10 slots leave 6 main tabs.
        if (first != nullptr && first->GetStudyUID() == MonitorStudyKey() && d == 1) {
            d = std::min(static_cast<int>(patienttab::BookmarkedExams(*first).size()) + 1, m_nMaxSubTabCount);
            t = m - d;
        }
        RebuildTabs(start, CString());
        return;
    }
    // ScrollNext tested with > before it moved the start, so equality has to pass here: with 12
    // studies and 7 tabs, start 4 passes there as 12 > 11, and the new start 5 passes here as 12
    // >= 12.
    if (n >= l + start && start < n - 1) {
        const CXTreeTab* first = GetMainTab(0);
        if (first == nullptr)
            return;
        // This is still the first tab from before the scroll. While it has several sub tabs it
        // gives them up one by one; when the active study has left the main tabs, its last slot
        // goes to them too.
        if (first->IsExpand()) {
            if (d > 1) {
                --d;
                t += t < m ? 1 : 0;
            } else if (d == 1 && !shown()) {
                t += t < m - 1 ? 2 : (t < m ? 1 : 0);
            }
        } else if (start < p && p < start + t) {
            // The active study stands behind the first tab, so it needs at least one sub tab; if
            // the main tabs fill all slots, they give up that many.
            d = d == 0 ? 1 : d;
            t = t == m ? m - d : t;
        }
        RebuildTabs(start, CString());
        return;
    }
    const CXTreeTab* last = m_listTab.empty() ? nullptr : m_listTab.back().get();
    if (last == nullptr)
        return;
    if (last->IsExpand()) {
        // At the end of the list, scrolling on widens the expanded last tab instead: one main slot
        // becomes a sub slot until the limit or the tab's number of children is reached.
        if (d < m_nMaxSubTabCount && d < last->GetMaxNumOfChild()) {
            --t;
            ++d;
            RebuildTabs(start, CString());
        }
    } else if (start < p && p < start + t && t + d > m) {
        t -= d;
        RebuildTabs(start, CString());
    }
}

LRESULT CVPatientTabWnd::OnWheel(WPARAM wParam, LPARAM)
{
    CVDataManager* data = patienttab::Data();
    const int start = StoredStart();
    // PreTranslateMessage calls this directly too. Turning forward goes towards the first study;
    // turning back stops once the last opened study has the last tab.
    if (patienttab::WheelDelta(wParam) > 0) {
        if (start != 0)
            ScrollPrev(start);
    } else if (data != nullptr && data->GetOpenedStudyCount() > 0 && !m_listTab.empty()) {
        const CVDataStudyInfo* last = patienttab::FindStudy(data->GetStudyKeyAt(data->GetOpenedStudyCount() - 1));
        if (last == nullptr || last->GetStudyUID() != m_listTab.back()->GetKey())
            ScrollNext(start);
    }
    return 0;
}

LRESULT CVPatientTabWnd::OnSubTabWheel(WPARAM wParam, LPARAM)
{
    for (const auto& tab : m_listTab) {
        if (!tab->IsExpand())
            continue;
        // The same sense as the main tabs' wheel: turning back moves on, turning forward moves
        // back.
        if (patienttab::WheelDelta(wParam) < 0)
            tab->MoveNext();
        else
            tab->MovePrev();
    }
    return 0;
}

LRESULT CVPatientTabWnd::OnTabsScrolled(WPARAM, LPARAM)
{
    RefreshSubTabs();
    return 0;
}

LRESULT CVPatientTabWnd::OnMainTabClick(WPARAM, LPARAM lParam)
{
    using namespace patienttab;
    const CPoint point = ScreenPoint(lParam);
    CString key;
    // Collapses the tabs away from the point and expands the one under it. A click on the tab that
    // is already expanded ends here, so the monitor is not laid out again.
    for (const auto& tab : m_listTab) {
        CRect rect;
        tab->GetWindowRect(&rect);
        if (!rect.PtInRect(point)) {
            tab->Collapse();
            continue;
        }
        if (tab->IsExpand())
            return 0;
        tab->Expand();
        key = tab->GetKey();
    }
    CVDataManager* data = Data();
    CVLayoutManager* layout = Layout();
    if (key.IsEmpty() || data == nullptr || layout == nullptr)
        return 0;
    // Read before the switch: DisplayStudyInMonitor gives the monitor a new key, after which the
    // previous study could not be found this way.
    CVDataStudyInfo* previous = FindStudy(MonitorStudyKey());
    if (data->ChangeOpenedStudy(key, 1) != 1)
        return 0;
    CVDataStudyInfo* study = FindStudy(key);
    if (study == nullptr)
        return 0;
    const int monitor = MonitorIndex();
    layout->DisplayStudyInMonitor(monitor, study->GetStudyUID());
    CalcStartIndex();
    // Painting is held back while the layout changes. SetRedraw(TRUE) draws nothing by itself,
    // hence the Repaint after it.
    SetRedraw(FALSE);
    // Mode 1 rebuilds the thumbnails of this monitor alone. Otherwise loading stops before the
    // study is exchanged and starts again after it, whichever way the study is opened.
    if (layout->GetMode() == 1) {
        layout->ResetThumbnail(monitor, study->GetStudyUID(), 1);
    } else {
        data->StopLoading(0);
        CVPresentationStateManager* states = PresentationStates();
        if (previous != nullptr && states != nullptr)
            states->NewStudyPresentation(previous->GetStudyUID());
        const bool presented = states != nullptr && states->HasPresentation(study->GetStudyUID()) != 0;
        ZeltoTraceEx(L"!!!!!!!!pStudyInfo->m_isOpenedByJob : %d \n", study->Jobs().IsOpenedByJob());
        // A study once opened by its job goes that way again. Any other uses a job only if it has
        // no presentation yet and a job can be applied; without a usable job it is displayed from
        // its presentation or reloaded.
        const bool byJob = study->Jobs().IsOpenedByJob() != 0 || (!presented && study->Jobs().CanApplyJob() != 0);
        if (!byJob || !OpenByJob(*layout, *study)) {
            CVDataStudyInfo* shown[] = {study, nullptr};
            if (presented)
                layout->DisplayStudy(shown, 1, 1);
            else
                layout->ReloadStudy(shown, 1, 1);
        }
        data->StartLoading(0);
    }
    SetRedraw(TRUE);
    Repaint();
    RefreshSimpleView(*layout);
    return 0;
}

// The study's saved job lays it out; false leaves the study to be opened as without a job.
bool CVPatientTabWnd::OpenByJob(CVLayoutManager& layout, CVDataStudyInfo& study)
{
    IXMLDOMNodePtr saveJob;
    switch (PatientTabJob::Read(study.GetLocalJobPath(), saveJob)) {
    case PatientTabJob::kNoFile: {
        // The study is reloaded here, so the answer is true: with false the caller would open it a
        // second time.
        ZeltoTraceEx(L"Can't find matched job file. Now skip job opening mode.\n");
        CVDataStudyInfo* shown[] = {&study, nullptr};
        layout.ReloadStudy(shown, 1, 1);
        return true;
    }
    case PatientTabJob::kUnreadable:
        return true;
    case PatientTabJob::kNoSaveJob:
        // A job file without its layout is no job.
        return false;
    case PatientTabJob::kFound:
        break;
    }
    // The function units are stopped before the saved layout replaces what they work on.
    layout.StopFUsInAllMonitors(-1);
    layout.LoadPS(study.GetStudyUID(), saveJob, 1, -1);
    // Makes the next click on this tab take the job path again, whether or not there is a
    // presentation by then.
    study.Jobs().SetOpenedByJob(1);
    return true;
}

LRESULT CVPatientTabWnd::OnSubTabClick(WPARAM wParam, LPARAM lParam)
{
    using namespace patienttab;
    CVLayoutManager* layout = Layout();
    CVDataStudyInfo* study = FindStudy(MonitorStudyKey());
    const auto* clicked = reinterpret_cast<LPCTSTR>(wParam);
    if (layout == nullptr || study == nullptr || clicked == nullptr)
        return 0;
    const CString key = clicked;
    // The first sub tab stands for the study itself, under its own UID; other keys are looked up
    // among its related exams.
    CVDataStudyInfo* exam = key == study->GetStudyUID() ? study : study->GetRelatedExam(key);
    if (exam == nullptr)
        return 0;
    const CPoint point = ScreenPoint(lParam);
    int done = 0;
    if (layout->GetOpenTNMode() == 1) {
        // The exam is opened for this monitor by its UID (an empty one opens nothing), then laid
        // out by its own default rule at the strip's centre.
        auto* manipulator = GetViewerObject<CVDataManipulator>(corbant::kViewerDataManipulator);
        const CString related = key == study->GetStudyUID() ? CString() : key;
        CRect strip;
        GetWindowRect(&strip);
        const CPoint centre = strip.CenterPoint();
        // Each step runs only if the one before it succeeded, and done becomes 1 only if the
        // layout step answers 2.
        done = manipulator != nullptr &&
               manipulator->OpenRelatedExam(MonitorIndex(), -1, nullptr, related, nullptr) != -1 &&
               layout->Monitors().ApplyStudyLayoutAtPoint(centre.x, centre.y, key) == 2;
    } else if (layout->GetMode() == 1) {
        layout->ResetThumbnail(MonitorIndex(), key, 1);
        done = 1;
    } else
        done = layout->DisplayStudySeries(point.x, point.y, -1, exam, -1);
    // The tab states and the selection follow only if something was laid out; after a failure the
    // strip keeps showing what it did.
    if (done != 0) {
        UpdateSubTabStates();
        CString command = key;
        layout->DoCommand(corbant::kLayoutSelectStudyTab, &command, nullptr, nullptr);
    }
    return 0;
}

namespace patienttab {

bool HasAnySeries(const CVDataStudyInfo& exam)
{
    // Non-image, SR and ECG series count too, so an exam without images can still be dropped on a
    // monitor.
    return exam.GetNumOfSeries() > 0 || exam.GetNumOfNonImageSeries() > 0 || exam.GetNumOfSRSeries() > 0 ||
           exam.GetNumOfECGSeries() > 0;
}

// The first opened study that a dropped exam belongs with: the exam itself when it was opened
// on its own, else a study of its group.
CVDataStudyInfo* FirstStudyOfExam(CVDataManager& data, const CVDataStudyInfo& exam)
{
    for (int i = 0; i < data.GetOpenedStudyCount(); ++i) {
        CVDataStudyInfo* opened = FindStudy(data.GetStudyKeyAt(i));
        if (opened == nullptr)
            continue;
        // An exam of open type 2 matches by its own UID, any other by study group. Of several
        // studies in one group, the first in opening order wins.
        if (exam.GetOpenType() == 2 ? opened->GetStudyUID() == exam.GetStudyUID()
                                    : opened->Record().GetStudyGroupID() == exam.Record().GetStudyGroupID())
            return opened;
    }
    return nullptr;
}

} // namespace patienttab

// A tab dragged onto a monitor: the exam is laid out where it was dropped, or, on a monitor of
// another group, the thumbnails of its study are rebuilt there.
LRESULT CVPatientTabWnd::OnDropTab(WPARAM wParam, LPARAM lParam)
{
    using namespace patienttab;
    CVDataManager* data = Data();
    CVLayoutManager* layout = Layout();
    CVDataStudyInfo* shown = FindStudy(MonitorStudyKey());
    const auto* dragged = reinterpret_cast<LPCTSTR>(wParam);
    if (data == nullptr || layout == nullptr || shown == nullptr || dragged == nullptr)
        return 0;
    // The key lives in the tab that posted it: it is copied before anything can drop the tab.
    const CString key = dragged;
    // Opened studies are searched first, then the related exams of the study this strip's monitor
    // shows.
    CVDataStudyInfo* exam = FindStudy(key);
    if (exam == nullptr)
        exam = shown->GetRelatedExam(key);
    if (exam == nullptr)
        return 0;
    // An exam without a first series may not be loaded yet. A related exam is asked to reload; any
    // other is given up if it has no series of any kind.
    if (exam->GetSeriesInfoByIndex(0) == nullptr) {
        if (shown->GetRelatedExam(key) != nullptr) {
            if (auto* manipulator = GetViewerObject<CVDataManipulator>(corbant::kViewerDataManipulator))
                manipulator->ReloadStudy(key);
        } else if (!HasAnySeries(*exam)) {
            return 0;
        }
    }
    POINT point = ScreenPoint(lParam);
    // Stays -1 when no virtual monitor lies under the point, and the drop then has no effect.
    int target = -1;
    layout->GetValue(corbant::kQueryVirtualMonitorAtPoint, &point, &target);
    if (target == -1)
        return 0;
    // An exam that is not open by itself has to be opened through the shown study first. It is
    // looked up again afterwards, so the steps below use the object the study holds now.
    if (FindStudy(key) == nullptr) {
        if (data->RequestOpenRelatedExam(-1, 0, key, 0, shown) == -1)
            return 0;
        exam = shown->GetRelatedExam(key);
        if (exam == nullptr)
            return 0;
    }
    CString group = exam->Record().GetStudyGroupID();
    if (const CVDataStudyInfo* related = shown->GetRelatedExam(key))
        group = related->Record().GetStudyGroupID();
    IXMonitorManager* monitors = Monitors();
    const int monitorAtPoint = monitors != nullptr ? monitors->GetMonitorIndexAtPoint(point.x, point.y, 1) : -1;
    const CVDataStudyInfo* there =
        monitorAtPoint >= 0 ? FindStudy(layout->GetMonitorStudyKey(monitorAtPoint)) : nullptr;
    // The same rule as in FirstStudyOfExam, but the open type tested is that of the study on the
    // target monitor.
    const bool sameGroup = there != nullptr && (there->GetOpenType() == 2 ? there->GetStudyUID() == exam->GetStudyUID()
                                                                          : there->Record().GetStudyGroupID() == group);
    // In mode 0 any monitor that shows a study accepts the exam; in other modes it must show the
    // same group.
    if (there != nullptr && (layout->GetMode() == 0 || sameGroup)) {
        CVDataStudyInfo* laid = key == shown->GetStudyUID() ? shown : shown->GetRelatedExam(key);
        if (laid == nullptr)
            return 0;
        layout->DisplayStudySeries(point.x, point.y, -1, laid, target);
        // The drop may land on another monitor than this strip's, so the notice goes to the
        // container's observers and not just to this window.
        if (CVTBContainerData* container = Container())
            container->Notify(halvex::kToolboxSubTabStatesChanged);
        return 0;
    }
    if (CVDataStudyInfo* owner = FirstStudyOfExam(*data, *exam)) {
        // The first series is what the rebuilt thumbnails are given; an exam without one passes an
        // empty UID.
        CVDataSeriesInfo* first = exam->GetSeriesInfoByIndex(0);
        layout->ResetThumbnailNonActive(target, owner->GetStudyUID(), key,
                                        first != nullptr ? first->GetSeriesUID(0, -1) : CString(), 1);
    }
    return 0;
}

LRESULT CVPatientTabWnd::OnMainTabMenu(WPARAM, LPARAM lParam)
{
    // Emptied first: a right click beside the tabs leaves both keys empty, and a close command
    // then does nothing.
    m_strMainKey.Empty();
    m_strSubKey.Empty();
    const CPoint point = patienttab::ScreenPoint(lParam);
    for (const auto& tab : m_listTab) {
        CRect rect;
        tab->GetWindowRect(&rect);
        if (rect.PtInRect(point))
            m_strMainKey = tab->GetKey();
    }
    // Equal keys mean the patient's own opened study, so closing from this menu concerns that exam
    // and not a related one.
    if (!m_strMainKey.IsEmpty())
        m_strSubKey = m_strMainKey;
    TrackMenu(false);
    return 0;
}

void CVPatientTabWnd::PickSubTabKeys(LPARAM lParam)
{
    m_strMainKey.Empty();
    m_strSubKey.Empty();
    const CPoint point = patienttab::ScreenPoint(lParam);
    if (CXTreeTab* tab = MainTabAt(point)) {
        // Over a main tab but beside its sub tabs, the main key is set while the sub key stays
        // empty; CloseSelectedExam needs both.
        m_strMainKey = tab->GetKey();
        if (CXTreeTab* child = tab->GetChildTab(point))
            m_strSubKey = child->GetKey();
    }
}

LRESULT CVPatientTabWnd::OnSubTabMenu(WPARAM, LPARAM lParam)
{
    PickSubTabKeys(lParam);
    TrackMenu(true);
    return 0;
}

void CVPatientTabWnd::TrackMenu(bool sub)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    // Relies on the order of the command enum: Home, End, Page up and Page down follow one another
    // in both groups. For sub tabs that is 1005 to 1008, so base + 3 is Page down. The close
    // commands stand outside these runs and are named directly.
    const UINT base = sub ? kSubHome : kMainHome;
    menu.AppendMenu(MF_STRING | MF_GRAYED, 0, sub ? L"Sub tab" : L"Main tab");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, base, L"Home");
    menu.AppendMenu(MF_STRING, base + 1, L"End");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, base + 2, L"Page up");
    menu.AppendMenu(MF_STRING, base + 3, L"Page down");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, sub ? kSubClose : kMainClose, L"Exam close");
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The choice comes back to this window as a command and is handled in OnTabCommand.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

LRESULT CVPatientTabWnd::OnMainTabMiddleClick(WPARAM, LPARAM lParam)
{
    if (CXTreeTab* tab = MainTabAt(patienttab::ScreenPoint(lParam))) {
        // Closes without a menu, so the keys that the menu would have set are filled in here.
        m_strMainKey = tab->GetKey();
        m_strSubKey = m_strMainKey;
        CloseSelectedExam();
    }
    return 0;
}

LRESULT CVPatientTabWnd::OnSubTabMiddleClick(WPARAM, LPARAM lParam)
{
    PickSubTabKeys(lParam);
    if (!m_strSubKey.IsEmpty())
        CloseSelectedExam();
    return 0;
}

void CVPatientTabWnd::OnTabCommand(UINT id)
{
    switch (id) {
    case kMainHome:
    case kMainEnd:
    case kMainPageUp:
    case kMainPageDown:
        PageCommand(id);
        break;
    case kSubHome:
    case kSubEnd:
    case kSubPageUp:
    case kSubPageDown:
        // Sub-tab paging acts on the first expanded tab and has no effect when none is expanded.
        if (CXTreeTab* tab = FirstExpandedTab()) {
            if (id == kSubHome)
                tab->MoveHome();
            else if (id == kSubEnd)
                tab->MoveEnd();
            else if (id == kSubPageUp)
                tab->MovePageUp();
            else
                tab->MovePageDown();
            RefreshSubTabs();
        }
        break;
    case kMainClose:
    case kSubClose:
        CloseSelectedExam();
        break;
    default:
        break;
    }
}

// Home, End, Page up and Page down of the main tabs: a new start and sub-tab count that every
// strip takes (update 178).
void CVPatientTabWnd::PageCommand(UINT id)
{
    using namespace patienttab;
    CVDataManager* data = Data();
    CVTBContainerData* container = Container();
    if (data == nullptr || container == nullptr || m_listTab.empty())
        return;
    const int n = data->GetOpenedStudyCount();
    const int m = m_nMaxTabCount;
    const int p = m_nActiveTab;
    if (n == 0)
        return;
    int exams = 1;
    // The current study's own exam plus its bookmarked ones, within the sub-tab limit: 2
    // bookmarked exams give 3.
    if (const CVDataStudyInfo* current = data->GetCurrentStudy())
        exams = std::min(1 + static_cast<int>(BookmarkedExams(*current).size()), std::max(m_nMaxSubTabCount, 1));
    int start = 0;
    int sub = 0;
    // Walks the positions from j in the direction until the slots are used up.
    auto scan = [&](int j, int step, bool backward) {
        // Each study takes one slot, and the active one takes its exams as well. With 10 slots, 3
        // exams and active position 2, a walk from 0 fills up at position 6 and keeps 3 sub tabs.
        int used = 0;
        sub = 0;
        for (; j >= 0 && j < n; j += step) {
            if (j == p) {
                sub = exams;
                used += exams;
            }
            ++used;
            if (used >= m) {
                // The active study may overshoot the slots, and its sub tabs pay for that: at
                // position 8 with 3 exams, used is 12, so 3 + 10 - 12 = 1 sub tab remains beside 9
                // main tabs.
                sub = std::max(sub + m - used, 0);
                if (backward)
                    start = j;
                return true;
            }
        }
        return false;
    };
    const CString firstKey = m_listTab.front()->GetKey();
    const CString lastKey = m_listTab.back()->GetKey();
    const auto keyAt = [&](int i) {
        const CVDataStudyInfo* study = FindStudy(data->GetStudyKeyAt(i));
        return study != nullptr ? study->GetStudyUID() : CString();
    };
    switch (id) {
    case kMainHome:
        if (firstKey == keyAt(0))
            return;
        // Run for the sub-tab count alone; Home starts at 0 whatever the walk finds.
        scan(0, 1, false);
        start = 0;
        break;
    case kMainEnd:
        if (lastKey == keyAt(n - 1))
            return;
        // Walks back from the last study. If the studies run out before the slots do, they all fit
        // and the strip starts at 0.
        if (!scan(n - 1, -1, true))
            start = 0;
        break;
    case kMainPageUp: {
        const int i = OpenedPosition(*data, firstKey);
        if (i == 0)
            return;
        // The new page ends just before the study that was first, so the walk goes backward from
        // there to find its start.
        if (!scan(std::max(i - 1, 0), -1, true))
            start = 0;
        break;
    }
    default: {
        const int i = OpenedPosition(*data, lastKey);
        if (i + 1 == n)
            return;
        // Limited so that the last page stays full: with 25 studies, 10 slots and the last tab at
        // position 18, the start is 15 and not 19. With fewer studies than slots it is 0.
        start = std::max(std::min(i + 1, n - m), 0);
        scan(start, 1, false);
        break;
    }
    }
    m_nSubTabCount = sub;
    m_nMainTabCount = m - sub;
    if (id == kMainHome || id == kMainEnd)
        RebuildTabs(start, CString());
    // The start and the sub-tab count must both be stored before the broadcast, since the strips
    // read them from the container when they take the notice.
    StoreStart(start);
    container->SetPatientTabSubCount(sub);
    Broadcast(178);
}

int CVPatientTabWnd::CloseSelectedExam()
{
    using namespace patienttab;
    CVDataManager* data = Data();
    CVLayoutManager* layout = Layout();
    CVTBContainerData* container = Container();
    if (data == nullptr || layout == nullptr || container == nullptr || Monitors() == nullptr)
        return 0;
    // Both keys are needed: the main key finds the patient's study, the sub key the exam to close.
    if (m_strMainKey.IsEmpty() || m_strSubKey.IsEmpty())
        return 0;
    CVDataStudyInfo* patient = FindStudy(m_strMainKey);
    if (patient == nullptr)
        return 0;
    // Function units and loading are halted before the exam's data can go away. From here on there
    // is no early return, so both are started again even if nothing is closed.
    layout->StopFUsInAllMonitors(-1);
    data->StopLoading(0);
    // The opened exams are kept by study UID: the closing finds them by it.
    CString examKey;
    // The sub key may name an opened study or a related exam of the patient. If it names neither,
    // examKey stays empty and the closing is skipped.
    if (const CVDataStudyInfo* exam = FindStudy(m_strSubKey))
        examKey = exam->GetStudyUID();
    else if (const CVDataStudyInfo* related = patient->GetRelatedExam(m_strSubKey))
        examKey = related->GetStudyUID();
    // Copied out before the closing, which may end the study that patient points to.
    const CString patientKey = patient->GetStudyUID();
    int closed = 0;
    if (!patientKey.IsEmpty() && !examKey.IsEmpty())
        closed = CVLayoutManipulator().CloseExamFromTab(patientKey, examKey) > 0 ? 1 : 0;
    // With the last study closed, each viewer frame is given an empty key so that none keeps
    // pointing to it.
    if (data->GetOpenedStudyCount() == 0)
        for (int i = 0; i < layout->GetViewerFrameCount(); ++i)
            layout->DisplayStudyInMonitor(i, CString());
    // Forgotten before the notices go out, so that a repeated close command finds no keys of an
    // exam that is gone.
    m_strMainKey.Empty();
    m_strSubKey.Empty();
    container->Notify(halvex::kToolboxExamsChanged);
    // Makes the strips that observe the container rebuild their tabs, this one included, or drop
    // them when no study is left.
    container->Notify(halvex::kToolboxPatientTabMoved);
    data->StartLoading(0);
    layout->StartShowFUInAllMonitors();
    RefreshSimpleView(*layout);
    layout->RollbackMergedMonitor();
    return closed;
}
