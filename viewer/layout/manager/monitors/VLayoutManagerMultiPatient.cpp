// Multi-patient mode: every opened study on monitors of its own, the study list's monitor kept
// for it (or the list hidden), the current study on the monitors left over. One routine serves
// the open of a study and the change of display mode; the switches say where they differ.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/manager/protocols/DefaultLayoutFormat.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/host/ViewCommandIds.h"

#include <algorithm>
#include <cwchar>

namespace vlayoutmanagermultipatient {

// Given in RebuildMultiPatientMonitors to the virtual monitors of the rest, the monitors that
// repeat the current study.
constexpr int kLoadingStarted = 2002;
constexpr int kProtocolQuery = 1041;

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

bool Contains(const std::vector<int>& monitors, int monitor)
{
    return std::find(monitors.begin(), monitors.end(), monitor) != monitors.end();
}

} // namespace vlayoutmanagermultipatient

// The monitor rule's Hide_worklist; false without a rule or its modality sequence.
bool CVLayoutMonitors::ReadMultiPatientRule(bool& hideWorklist) const
{
    using namespace vlayoutmanagermultipatient;
    IXMLDOMNodePtr rules = m_manager.GetDefaultLayoutNode();
    CString name;
    if (!rules || !GetAttribute(rules, L"Default_layout", name))
        return false;
    IXMLDOMNodePtr sequence = defaultlayout::FindEntry(rules, name);
    if (!sequence)
        return false;
    // The arrangement written for the multi-patient mode wins; without one, the entry keyed by the
    // number of viewer frames answers instead.
    IXMLDOMNodePtr monitors = defaultlayout::FindArrangement(sequence, defaultlayout::kMultiPatient);
    if (!monitors) {
        monitors =
            defaultlayout::FindArrangement(sequence, defaultlayout::ArrangementKey(m_manager.GetViewerFrameCount()));
    }
    // Stays empty when neither arrangement exists. The number read from it is then 0, so the list
    // is kept, and the rule still counts as found.
    CString hide;
    if (monitors)
        GetAttribute(monitors, L"Hide_worklist", hide);
    // Read as a number: "x" or a missing attribute does not hide the list.
    hideWorklist = std::wcstol(hide.GetString(), nullptr, 10) == 1;
    return true;
}

// The study list's monitor, -1 when it keeps none (hidden, or hidden here by the rule).
int CVLayoutMonitors::WorklistMonitorForMultiPatient(bool hideWorklist) const
{
    // Asking has a side effect despite the const: a visible list that gets no monitor is hidden on
    // the way.
    IXMonitorManager* monitors = vlayoutmanagermultipatient::Monitors();
    const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    if (list == nullptr || ::IsWindowVisible(list) == FALSE)
        return -1;
    const int used = monitors->GetEnabledMonitorCount();
    // With a single enabled monitor the list gives way whatever the rule says, since the studies
    // need that screen.
    if (used >= 2 && !hideWorklist) {
        RECT rect{};
        ::GetWindowRect(list, &rect);
        // The centre of the window decides, so a list lying across two screens belongs to the one
        // under its middle. Left 1900 and right 3820 test the point x = 2860.
        return monitors->GetMonitorIndexAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 1);
    }
    if (used >= 1)
        monitors->HideWorklist(1);
    return -1;
}

// A monitor with a study key still counts as free while no virtual monitor starting on it has
// finished loading; one finished virtual monitor makes it taken.
bool CVLayoutMonitors::IsMonitorFreeForStudy(int monitor)
{
    if (GetMonitorStudyKey(monitor).IsEmpty())
        return true;
    return std::none_of(m_core.m_virtualMonitors.begin(), m_core.m_virtualMonitors.end(), [monitor](const auto& v) {
        return v->GetFirstMonitor() == monitor && v->IsLoadingFinished() == 1;
    });
}

// The opened studies on the free monitors (or, when too few are free, on every monitor from
// the first on), in the order they were opened.
std::vector<int> CVLayoutMonitors::AssignStudiesToMonitors(const MultiPatientRun& run, const std::vector<int>& free)
{
    CVDataManager* data = vlayoutmanagermultipatient::Data();
    IXMonitorManager* monitors = vlayoutmanagermultipatient::Monitors();
    std::vector<int> assigned;
    const int opened = data != nullptr ? data->GetOpenedStudyCount() : 0;
    // Enough room: the studies go onto the free monitors in turn. An empty study key uses up no
    // monitor, so three opened studies with the keys "", A and B on the free monitors 0, 1 and 2
    // put A on 0 and B on 1.
    if (static_cast<int>(free.size()) >= opened) {
        size_t next = 0;
        for (int i = 0; i < opened && next < free.size(); ++i) {
            const CString key = data->GetStudyKeyAt(i);
            if (key.IsEmpty())
                continue;
            DisplayStudyInMonitor(free[next], key);
            assigned.push_back(free[next++]);
        }
        return assigned;
    }
    // Too little room: monitors are now taken by index, whether free or not. The limit is compared
    // with the next monitor index, not with the number of studies placed.
    const int limit = run.onModeChange ? run.used : m_manager.GetViewerFrameCount();
    int next = 0;
    for (int i = 0; i < opened; ++i) {
        const CString key = data->GetStudyKeyAt(i);
        if (key.IsEmpty())
            continue;
        if (next >= limit)
            break;
        int taken = -1;
        // On a mode change with 3 monitors in use, the list on 1 and 3 studies, the first study
        // takes 0, the second passes over 1 and takes 2, and the third finds next at the limit of
        // 3 and is not shown.
        for (int m = next; m < run.used && taken < 0; ++m) {
            // One study opened on two monitors with none kept for the list goes to the monitor
            // that GetWorklistMonitor names, and the other is passed over. Without a monitor
            // manager nothing is taken.
            if (!run.onModeChange && run.used == 2 && opened == 1 && run.worklist == -1)
                taken = monitors != nullptr && m == monitors->GetWorklistMonitor() ? m : -1;
            else if (m != run.worklist)
                taken = m;
        }
        if (taken < 0)
            continue;
        DisplayStudyInMonitor(taken, key);
        assigned.push_back(taken);
        // Moving past the taken monitor keeps the result ascending and without duplicates. The
        // insertion of the list's monitor and the later use of front() and back() count on that
        // order.
        next = taken + 1;
    }
    return assigned;
}

// Entry for the open of a study. Answers 0 in display mode 0, without a rule or with no study
// open, else 2.
int CVLayoutMonitors::ApplyMultiPatientLayout()
{
    MultiPatientRun run;
    run.onModeChange = false;
    return LayOutStudiesPerMonitor(run);
}

// Entry for the change of display mode, which does not stop when no study is open. A non-zero
// argument also rearranges the viewer frames and resets the layout info of the virtual monitors
// that hold data.
int CVLayoutMonitors::SwitchToMultiPatientLayout(int moreMonitors)
{
    MultiPatientRun run;
    run.onModeChange = true;
    run.moreMonitors = moreMonitors != 0;
    return LayOutStudiesPerMonitor(run);
}

// Works in two stages. First it decides which monitors take an opened study (assigned) and which
// repeat the current one (rest), writing the study keys through DisplayStudyInMonitor; then
// RebuildMultiPatientMonitors builds the layouts from both lists. The helpers that receive run
// read its worklist and used, so both must be set before they are called.
int CVLayoutMonitors::LayOutStudiesPerMonitor(MultiPatientRun& run)
{
    using namespace vlayoutmanagermultipatient;
    bool hideWorklist = false;
    if (m_core.m_nDisplayMode == 0 || !ReadMultiPatientRule(hideWorklist))
        return 0;
    IXMonitorManager* monitors = Monitors();
    CVDataManager* data = Data();
    // With nothing open there is no layout to build, but the rule may still want the list hidden,
    // so that is done before leaving.
    if (!run.onModeChange && (data == nullptr || data->GetOpenedStudyCount() == 0)) {
        const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
        if (list != nullptr && ::IsWindowVisible(list) != FALSE && hideWorklist)
            monitors->HideWorklist(1);
        return 0;
    }
    m_core.m_nHoverIndex = -1;
    if (monitors != nullptr && (run.onModeChange || monitors->GetPlacementFlag() != 0))
        monitors->PlaceMonitorFrames();
    // Must come before ArrangeViewerFrames, which gets it as the hidden frame, and before the
    // search for free monitors, which leaves it out.
    run.worklist = WorklistMonitorForMultiPatient(hideWorklist);
    if (run.onModeChange && run.moreMonitors)
        ArrangeViewerFrames(CString(), run.worklist);
    // Read before the rebuild; ActivateMultiPatientMonitor compares it with the virtual monitor it
    // wants active.
    int active = -1;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i);
        if (monitor->GetDataUnit() == nullptr)
            continue;
        monitor->SetCurrentTool(0, 1, i == active ? 1 : 0);
        if (run.onModeChange && run.moreMonitors)
            monitor->ResetFULayoutInfo();
    }
    const CString current = data != nullptr ? data->GetCurrentStudyUID() : CString();
    run.used = m_core.GetMonitorsInUse();
    // Filled in ascending order. On the open of a study a monitor must also be enabled to count as
    // free; the change of mode skips that test.
    std::vector<int> free;
    for (int m = 0; m < run.used; ++m)
        if (m != run.worklist &&
            (run.onModeChange || monitors == nullptr || monitors->GetEnabledMonitor(m) != nullptr) &&
            IsMonitorFreeForStudy(m))
            free.push_back(m);
    std::vector<int> assigned = AssignStudiesToMonitors(run, free);
    if (!run.onModeChange)
        UpdateMonitorCineFlags();
    // The study list's monitor takes its sorted place; the unsigned test keeps -1 out.
    for (auto at = assigned.begin(); at != assigned.end(); ++at) {
        // With studies on 0 and 2 and the list on 1, the loop stops at 2 and the result is 0, 1,
        // 2. A list monitor behind the last assigned one is not inserted. The break is required,
        // because the insertion invalidates the iterator.
        if (static_cast<unsigned>(*at) >= static_cast<unsigned>(run.worklist)) {
            assigned.insert(at, run.worklist);
            DisplayStudyInMonitor(run.worklist, current);
            break;
        }
    }
    for (int monitor : assigned)
        m_core.m_pParamLayout->RemoveImageSetsOfViewer(monitor, 0);
    std::vector<int> rest;
    // With nothing assigned the rest starts after the viewer frames, as for the open of a study.
    const int firstRest = !assigned.empty() ? assigned.back() + 1 : m_manager.GetViewerFrameCount();
    // Starts behind the last assigned monitor, so a gap before it is not filled here. With 4
    // monitors in use and 0 and 2 assigned, 3 alone is looked at, and it takes the current study
    // if its frame has no key.
    for (int m = std::max(firstRest, 0); m < run.used; ++m) {
        if (Contains(assigned, m) || !GetMonitorStudyKey(m).IsEmpty())
            continue;
        DisplayStudyInMonitor(m, current);
        m_core.m_pParamLayout->RemoveImageSetsOfViewer(m, 0);
        rest.push_back(m);
    }
    if (run.onModeChange && assigned.empty() && rest.empty())
        return 0;
    RebuildMultiPatientMonitors(run, assigned, rest, active);
    return 2;
}

// The order matters: the units stop before their layouts change, the layout parameters are written
// before CreateLayoutInMonitor works on them, and the data layout is applied after that. The lock
// lives to the end of the function, so it covers the activation too.
void CVLayoutMonitors::RebuildMultiPatientMonitors(const MultiPatientRun& run, const std::vector<int>& assigned,
                                                   const std::vector<int>& rest, int active)
{
    using namespace vlayoutmanagermultipatient;
    m_manager.StopAllFU(-1);
    CVLayoutLockGuard lock(m_manager, true);
    CVLayoutManipulator manipulator;
    for (int monitor : assigned)
        manipulator.ApplyLayoutToMonitorForMP(monitor, 0, 0);
    for (int monitor : rest)
        manipulator.ApplyLayoutToMonitor(monitor, 0, 0);
    lock.StartLoading();
    // The last monitor in front of the first one laid out. With 1 and 2 assigned it is 0, so on an
    // open the virtual monitors of monitor 0, which are not laid out again, start their units
    // after the StopAllFU above.
    const int before = !assigned.empty() ? assigned.front() - 1 : !rest.empty() ? rest.front() - 1 : -1;
    for (const auto& monitor : m_core.m_virtualMonitors) {
        monitor->ResetParamForChangingHP();
        if (!run.onModeChange && monitor->GetFirstMonitor() <= before)
            monitor->StartFUs(-1);
    }
    for (int monitor : assigned)
        CreateLayoutInMonitor(monitor);
    for (int monitor : rest)
        CreateLayoutInMonitor(monitor);
    if (run.onModeChange) {
        int off = 0;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kCrossLink, 0, &off, nullptr);
    }
    // On an open the untouched monitors keep their toolbars as they are; the change of mode
    // refreshes each monitor in use that has a frame.
    for (int m = 0; m < run.used; ++m) {
        const bool touched = Contains(assigned, m) || Contains(rest, m);
        if (m_manager.FindViewerFrame(m) == nullptr || (!run.onModeChange && !touched))
            continue;
        SetViewerFrameInfoInMonitor(m);
        if (run.onModeChange && !Contains(assigned, m))
            for (const auto& monitor : m_core.m_virtualMonitors)
                if (monitor->GetFirstMonitor() == m)
                    monitor->StartFUs(-1);
    }
    if (!run.onModeChange)
        m_manager.NotifyHostLayoutChanged(ProtocolFlagOf(assigned));
    for (int monitor : assigned)
        manipulator.ApplyDataLayoutToMonitorForMP(monitor, 0, 0);
    // The rest gets a loading status here but no data layout; that was applied to the assigned
    // monitors alone.
    for (const auto& monitor : m_core.m_virtualMonitors)
        if (Contains(rest, monitor->GetFirstMonitor()))
            monitor->SetLoadingStatus(kLoadingStarted);
    ActivateMultiPatientMonitor(run, assigned, active);
    m_manager.Studies().ResetOtherThumbnails();
    m_manager.DisableToolButton32833();
}

// The first non-zero flag in list order wins; 0 when no monitor has one or there is no protocol
// manager.
int CVLayoutMonitors::ProtocolFlagOf(const std::vector<int>& assigned) const
{
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    for (int monitor : assigned) {
        int flag = 0;
        if (protocols != nullptr)
            protocols->GetHP(monitor, vlayoutmanagermultipatient::kProtocolQuery, &flag, nullptr);
        if (flag != 0)
            return flag;
    }
    return 0;
}

void CVLayoutMonitors::ActivateMultiPatientMonitor(const MultiPatientRun& run, const std::vector<int>& assigned,
                                                   int active)
{
    using namespace vlayoutmanagermultipatient;
    if (assigned.empty())
        return;
    // An index of a virtual monitor, not of a screen: 0, or 1 when the list holds monitor 0 and a
    // second virtual monitor exists.
    int wanted = run.worklist == 0 && m_manager.GetVirtualMonitorCount() >= 2 ? 1 : 0;
    CVVirtualMonitor* atWanted = m_manager.GetVirtualMonitor(wanted);
    const int shownOn = atWanted != nullptr ? atWanted->GetFirstMonitor() : -1;
    // Passes over the list's own monitor when another follows it: the list on 0 with 0 and 1
    // assigned gives 1.
    const int target = assigned.front() == run.worklist && assigned.size() > 1 ? assigned[1] : assigned.front();
    // The wanted virtual monitor starts on a screen that was not assigned, so the first one on the
    // target is activated instead. When none starts there, the steps below decide.
    if (!Contains(assigned, shownOn)) {
        for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
            if (m_manager.GetVirtualMonitor(i)->GetFirstMonitor() == target) {
                m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &i, nullptr, nullptr);
                return;
            }
    }
    if (active != wanted) {
        m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &wanted, nullptr, nullptr);
        return;
    }
    // The wanted index was active already, so no activation command is sent. The state and
    // toolbars of the virtual monitor now at that index are set directly and the change of active
    // data is announced.
    int now = -1;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kActiveVirtualMonitor, 0, &now, nullptr);
    if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(now)) {
        monitor->SetActive(1);
        monitor->RedrawToolbars();
        int on = 1;
        monitor->SetValue(corbant::kLayoutActivateVirtualMonitor, &on, nullptr);
    }
    m_manager.DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
}
