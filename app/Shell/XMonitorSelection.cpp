// The chosen monitor turned into the running layout: the description written to the viewer
// configuration, the monitors left out, the study list's place and the taskbar kept visible.
#include "Shell/XMonitorManager.h"

#include "Shell/AppTrace.h"
#include "Shell/HostGlobals.h"
#include "api/host/IXSettingManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"
#include "xml/XMLDOMNodeList.h"

#include <cwchar>
#include <vector>

namespace monitor_selection {

constexpr UINT kShowWorklistKey = 10038;
// Values that TaskbarShift compares with ScreenTaskbar::edge; they follow the order of the Windows
// ABE_ edge constants.
constexpr int kEdgeLeft = 0, kEdgeTop = 1, kEdgeRight = 2, kEdgeBottom = 3;

// An absent, empty or unreadable value counts as 0.
int AttributeNumber(const IXMLDOMNodePtr& node, LPCWSTR name)
{
    CString text;
    if (!node || !GetAttribute(node, name, text))
        return 0;
    // The leading digits count and the rest is dropped, so "12a" reads as 12.
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// A missing frame or one without a window gives an all-zero rectangle, so callers that need a real
// size check the handle first.
RECT FrameRect(CWnd* frame)
{
    RECT rect{0, 0, 0, 0};
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr)
        frame->GetWindowRect(&rect);
    return rect;
}

} // namespace monitor_selection

// Virtual, so a subclass can supply another manager. SelectMonitor takes null as a configuration
// without monitor settings.
IXSettingManager* CXMonitorManager::SettingManager()
{
    return static_cast<IXSettingManager*>(GetHostGlobalObjectFn(corbant::kGlobalSettingManager));
}

// The order matters: the description is written first, Monitor.ini is applied while the list is
// still full, then the monitors left out are removed. Taskbar fitting, the study list and the
// merge patterns come after that, because they work with positions in the shortened list.
void CXMonitorManager::SelectMonitor()
{
    namespace sel = monitor_selection;
    CString xpath;
    xpath.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"Setting_Monitor");
    IXSettingManager* settings = SettingManager();
    const IXMLDOMNodePtr setting = settings != nullptr ? settings->GetSettingNode(xpath) : IXMLDOMNodePtr();
    ZeltoTrace(L"***** Pelidor Select Monitor (Count = %d, Select = %d) *****\n", GetMonitorCount(),
               m_nSelectedMonitor);
    if (!setting) {
        // A configuration without monitor settings describes no choice: every monitor stays.
        LoadMonitorIni();
        for (const std::unique_ptr<CXMonitor>& m : m_monitors)
            if (m->IsEnabled() && m->GetFrame() != nullptr)
                m->GetFrame()->ShowWindow(SW_SHOW);
        BuildMergePatterns();
        return;
    }
    IXMLDOMNodePtr kept;
    const IXMLDOMNodePtr monitorType = DescribeSelection(setting, kept);
    // Both flags are read from the description just written, which holds 0 for each, so a value
    // set earlier through SetAutoHideViewer does not outlast the selection.
    m_bUseMonitorIndex = sel::AttributeNumber(monitorType, L"UseMonitorIndex");
    m_bAutoHideViewer = sel::AttributeNumber(monitorType, L"AutoHideViewer");
    LoadMonitorIni();
    bool firstLeftOut = false;
    const int worklist = ApplySelection(monitorType, firstLeftOut);
    FitFramesToTaskbar(setting);
    for (const std::unique_ptr<CXMonitor>& m : m_monitors)
        if (m->IsEnabled() && m->GetFrame() != nullptr)
            m->GetFrame()->ShowWindow(SW_SHOW);
    // With the monitor at position 0 gone, the others have moved down and a stored position would
    // name a different one.
    if (firstLeftOut)
        m_nWorklistMonitor = -1;
    // The study list is shown unless the system information says otherwise, also when that object
    // is absent.
    int showWorklist = 1;
    if (auto* info = static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)))
        info->GetInfo(sel::kShowWorklistKey, &showWorklist, nullptr);
    // The position is -1 when no entry carries Show_Worklist, which happens if the selected index
    // lies outside the list.
    if (worklist >= 0)
        ShowWorklistOnMonitor(worklist, showWorklist != 0 ? SW_SHOW : SW_HIDE, 1);
    // The description the Monitors page shows and changes stays; this run's own is stored only
    // when there was none.
    if (kept)
        RemoveNode(monitorType);
    // The changes so far were made to the copy in hand; this stores them, including the removal of
    // duplicate descriptions.
    settings->SetSettingNode(L"General", L"Setting_Monitor", setting);
    BuildMergePatterns();
}

// Appends one Monitor entry per present monitor and marks only the selected one. With three
// monitors and selection 1 the Show_Monitor values are 0, 1, 0, and Show_Worklist gets the same.
// The new node is added after the search for earlier ones, so it can never be returned as `kept`.
IXMLDOMNodePtr CXMonitorManager::DescribeSelection(const IXMLDOMNodePtr& setting, IXMLDOMNodePtr& kept)
{
    const int count = GetMonitorCount();
    CString countText;
    countText.Format(L"%d", count);
    // One description per monitor count, the first: the one the Monitors page reads and writes.
    IXMLDOMNodeListPtr earlier = SelectNodes(setting, L"./Monitor_Type");
    // Duplicates are gathered first and removed after the walk, so the list is not changed while
    // it is being read.
    std::vector<IXMLDOMNodePtr> stale;
    kept = IXMLDOMNodePtr();
    while (earlier) {
        IXMLDOMNodePtr node = earlier->nextNode();
        if (!node)
            break;
        // Descriptions for other monitor counts stay as they are, ready for when that many
        // monitors are attached again.
        if (monitor_selection::AttributeNumber(node, L"Count") != count)
            continue;
        if (kept)
            stale.push_back(node);
        else
            kept = node;
    }
    for (const IXMLDOMNodePtr& node : stale)
        RemoveNode(node);
    IXMLDOMNodePtr monitorType = AppendChildElement(setting, L"Monitor_Type", CString(), 0);
    SetAttribute(monitorType, L"Count", countText);
    SetAttribute(monitorType, L"UseMonitorIndex", L"0");
    SetAttribute(monitorType, L"AutoHideViewer", L"0");
    for (int j = 0; j < count; ++j) {
        IXMLDOMNodePtr monitor = AppendChildElement(monitorType, L"Monitor", CString(), 0);
        const LPCWSTR shown = j == m_nSelectedMonitor ? L"1" : L"0";
        SetAttribute(monitor, L"Show_Monitor", shown);
        SetAttribute(monitor, L"Show_Worklist", shown);
    }
    return monitorType;
}

// Positions in the description refer to the full list, while the returned study list position
// refers to the list after removal. For Show_Monitor 0, 1, 0 with the study list on the middle
// entry, positions 2 and 0 are taken out and the result is 0.
int CXMonitorManager::ApplySelection(const IXMLDOMNodePtr& monitorType, bool& firstLeftOut)
{
    std::vector<int> leftOut;
    int position = 0;
    int shownSoFar = 0;
    int worklist = -1;
    firstLeftOut = false;
    for (IXMLDOMNodePtr monitor = GetChildNode(monitorType); monitor; monitor = monitor->GetnextSibling()) {
        const bool shown = monitor_selection::AttributeNumber(monitor, L"Show_Monitor") != 0;
        if (!shown) {
            leftOut.push_back(position);
            firstLeftOut = firstLeftOut || position == 0;
        }
        // The number of shown monitors before this one is the index it will have once the others
        // are gone, so it is read before the counter below goes up.
        if (monitor_selection::AttributeNumber(monitor, L"Show_Worklist") != 0)
            worklist = shownSoFar;
        ++position;
        shownSoFar += shown ? 1 : 0;
    }
    // From the last to the first, so the positions still to go stay valid.
    for (auto it = leftOut.rbegin(); it != leftOut.rend(); ++it) {
        if (*it >= GetMonitorCount())
            continue;
        // Ownership moves to m_hidden instead of ending here, so the record and its frame live on
        // and pointers to them stay valid.
        std::unique_ptr<CXMonitor> record = std::move(m_monitors[static_cast<size_t>(*it)]);
        m_monitors.erase(m_monitors.begin() + *it);
        record->SetEnabled(0);
        if (CWnd* frame = record->GetFrame(); frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->ShowWindow(SW_HIDE);
        m_hidden.push_back(std::move(record));
    }
    // A study list marked on a left-out monitor behind the last shown one would land past the end;
    // it goes to the first instead.
    if (worklist >= GetMonitorCount())
        worklist = 0;
    return worklist;
}

// FitToTaskbar has to run before MergeWithTaskbar, which needs the monitor index it records and
// the frame it has already shrunk. Only the value 1 turns either step on.
void CXMonitorManager::FitFramesToTaskbar(const IXMLDOMNodePtr& setting)
{
    const IXMLDOMNodePtr property = SelectSingleNode(setting, L"./Monitor_property");
    if (!property)
        return;
    const int showTaskbar = monitor_selection::AttributeNumber(property, L"Show_Taskbar");
    const int merge = monitor_selection::AttributeNumber(property, L"Enable_Merge_with_Taskbar");
    if (showTaskbar == 1)
        FitToTaskbar();
    if (showTaskbar == 1 && merge == 1)
        MergeWithTaskbar();
}

// The sign tells the edge and the size tells the thickness: a bottom bar 40 high gives dx 0, dy
// 40, and a left bar 60 wide gives dx -60, dy 0. With mergeOnly, side taskbars fall through to the
// last branch and fail.
bool CXMonitorManager::TaskbarShift(ScreenTaskbar& taskbar, int& dx, int& dy, bool mergeOnly)
{
    namespace sel = monitor_selection;
    if (!FindTaskbar(taskbar)) {
        ZeltoTrace(L"TASKBAR :: Can't find taskbar handle...\n");
        return false;
    }
    const int width = static_cast<int>(taskbar.right - taskbar.left);
    const int height = static_cast<int>(taskbar.bottom - taskbar.top);
    dx = dy = 0;
    if (taskbar.edge == sel::kEdgeLeft && !mergeOnly) {
        ZeltoTrace(L"TASKBAR :: Left Style\n");
        dx = -width;
    } else if (taskbar.edge == sel::kEdgeTop) {
        ZeltoTrace(L"TASKBAR :: Top Style\n");
        dy = -height;
    } else if (taskbar.edge == sel::kEdgeRight && !mergeOnly) {
        ZeltoTrace(L"TASKBAR :: Right Style\n");
        dx = width;
    } else if (taskbar.edge == sel::kEdgeBottom) {
        ZeltoTrace(L"TASKBAR :: Bottom Style\n");
        dy = height;
    } else {
        ZeltoTrace(L"TASKBAR :: Ambigous Style\n");
        return false;
    }
    return true;
}

// Only the first frame that holds the centre of the bar is shrunk. A frame from 0 to 1080 in
// height with a bottom bar from 1040 to 1080 ends at 1040.
int CXMonitorManager::FitToTaskbar()
{
    ScreenTaskbar taskbar;
    int dx = 0, dy = 0;
    if (!TaskbarShift(taskbar, dx, dy, false))
        return 0;
    const RECT bar{static_cast<LONG>(taskbar.left), static_cast<LONG>(taskbar.top), static_cast<LONG>(taskbar.right),
                   static_cast<LONG>(taskbar.bottom)};
    const POINT centre{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    for (int i = 0; i < GetMonitorCount(); ++i) {
        CXMonitor* record = m_monitors[static_cast<size_t>(i)].get();
        CWnd* frame = record != nullptr ? record->GetFrame() : nullptr;
        if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
            continue;
        RECT rect = monitor_selection::FrameRect(frame);
        RECT overlap{};
        // The centre chooses one frame even if the bar touches others; the overlap test also
        // rejects an empty bar rectangle.
        if (!::PtInRect(&rect, centre) || !::IntersectRect(&overlap, &rect, &bar))
            continue;
        m_nTaskbarMonitor = i;
        // A negative shift moves the left edge inwards, a positive one the right edge. Zero takes
        // the second branch and changes nothing; the vertical case works the same way.
        if (dx < 0)
            rect.left -= dx;
        else
            rect.right -= dx;
        if (dy < 0)
            rect.top -= dy;
        else
            rect.bottom -= dy;
        record->SetMonitorRect(rect.left, rect.top, rect.right, rect.bottom);
        return i == m_nWorklistMonitor ? 1 : 0;
    }
    return 0;
}

// Walks outwards from the taskbar monitor in both directions and takes the bar's height off each
// neighbour that has the size the taskbar monitor had before fitting. With a 40 high bottom bar
// and a fitted frame of 1920x1040, neighbours of 1920x1080 become 1920x1040 too.
int CXMonitorManager::MergeWithTaskbar()
{
    if (m_nTaskbarMonitor < 0 || m_nTaskbarMonitor >= GetMonitorCount())
        return 0;
    ScreenTaskbar taskbar;
    int dx = 0, dy = 0;
    if (!TaskbarShift(taskbar, dx, dy, true))
        return 0;
    // Side taskbars were refused above, so dy is not zero for a real bar and its sign alone tells
    // top from bottom.
    const bool top = dy < 0;
    const int h = top ? -dy : dy;
    CWnd* own = m_monitors[static_cast<size_t>(m_nTaskbarMonitor)]->GetFrame();
    if (own == nullptr || own->GetSafeHwnd() == nullptr)
        return 0;
    // The taskbar monitor's size before it was fitted.
    RECT before = monitor_selection::FrameRect(own);
    (top ? before.top : before.bottom) += top ? -h : h;
    // The first frame of another size ends the walk in that direction, even if equal ones lie
    // beyond it. Records without a frame window are passed over and do not end it.
    auto shrinkUntilOtherSize = [&](int from, int step) {
        for (int i = from; i >= 0 && i < GetMonitorCount(); i += step) {
            CXMonitor* record = m_monitors[static_cast<size_t>(i)].get();
            CWnd* frame = record != nullptr ? record->GetFrame() : nullptr;
            if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
                continue;
            RECT rect = monitor_selection::FrameRect(frame);
            if (rect.right - rect.left != before.right - before.left || rect.bottom - rect.top != before.bottom - before.top)
                return;
            (top ? rect.top : rect.bottom) += top ? h : -h;
            record->SetMonitorRect(rect.left, rect.top, rect.right, rect.bottom);
        }
    };
    shrinkUntilOtherSize(m_nTaskbarMonitor - 1, -1);
    shrinkUntilOtherSize(m_nTaskbarMonitor + 1, 1);
    return 0;
}
