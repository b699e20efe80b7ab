/*
 * Keeps the displays of the machine as records sorted from left to right, and moves, merges, locks
 * and finds the windows that lie on them. InitMonitors has to run first: the enumeration fills the
 * list through MeasureMonitor and AddMonitor, and only then are the frames created. A position is
 * an index into that sorted list, while a monitor's number is a separate label that Monitor.ini
 * can change. Lookups by point test the frame windows, so they follow a merge, whereas the screen
 * rectangles stay as they were measured.
 */
#include "Shell/XMonitorManager.h"

#include "Shell/AppFolders.h"
#include "Shell/AppTrace.h"
#include "Shell/HostGlobals.h"
#include "Shell/MergePatterns.h"
#include "Shell/VelornaApp.h"
#include "Shell/XLockFrm.h"
#include "Shell/XMonitorSetFrm.h"
#include "Ylvane/XStrTokenizer.h"
#include "api/host/IXSystemInfo.h"
#include "base/File.h"
#include "base/Library.h"
#include "base/Profile.h"
#include "ui/DisplaySettings.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace monitor_manager {

constexpr LPCWSTR kProduct = L"Tessarin Pelidor";
constexpr long long kRatio120Pixels = 3145728;
constexpr long long kRatio160Pixels = 5242880;

IXSystemInfo* SystemInfo()
{
    return static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo));
}

// Returning zero ends the enumeration. MeasureMonitor does that only when the monitor's
// information can't be read, so a display the user declines does not stop the ones after it.
BOOL EnumProc(HMONITOR monitor, HDC, LPRECT rect, LPARAM data)
{
    return reinterpret_cast<CXMonitorManager*>(data)->MeasureMonitor(monitor, *rect);
}

bool IsZero(const RECT& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

bool WindowContains(CWnd* window, int x, int y)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return false;
    RECT r{};
    ::GetWindowRect(window->GetSafeHwnd(), &r);
    // The right and bottom edges don't count as inside, so a point on the border of two adjoining
    // frames belongs to the right or lower one only.
    return ::PtInRect(&r, POINT{x, y}) != FALSE;
}

// The flag behind shown is only ever set to true, so the caller must start it at false. It tells
// the caller whether this call changed anything, which decides about the focus.
void ShowIfHidden(HWND hwnd, int update, bool* shown = nullptr)
{
    if (hwnd == nullptr || ::IsWindowVisible(hwnd))
        return;
    ::ShowWindow(hwnd, SW_SHOW);
    if (update)
        ::UpdateWindow(hwnd);
    if (shown != nullptr)
        *shown = true;
}

void HideIfVisible(HWND hwnd, int update)
{
    if (hwnd == nullptr || !::IsWindowVisible(hwnd))
        return;
    ::ShowWindow(hwnd, SW_HIDE);
    if (update)
        ::UpdateWindow(hwnd);
}

// A token of NUMBER_ORDER: a plain decimal number of at least 1.
bool ReadNumber(const CString& token, int& value)
{
    wchar_t* end = nullptr;
    const long v = std::wcstol(token.GetString(), &end, 10);
    if (end == nullptr || *end != 0 || v < 1 || v > 1000000)
        return false;
    // Writing the number back and comparing it rejects spellings that wcstol accepts: "3" passes,
    // while "03", "+3" and " 3" do not.
    CString plain;
    plain.Format(L"%d", static_cast<int>(v));
    if (plain != token)
        return false;
    value = static_cast<int>(v);
    return true;
}

int CountOf(const CString& text, wchar_t c)
{
    int count = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == c)
            ++count;
    return count;
}

} // namespace monitor_manager

// No window is destroyed here. The records hold plain pointers to the windows, which are taken
// down by DestroyFrames.
CXMonitorManager::~CXMonitorManager()
{
    // The records go before the library they may have used.
    m_monitors.clear();
    m_hidden.clear();
    if (m_hTotokuLib != nullptr)
        FreeLibrary(m_hTotokuLib);
}

int CXMonitorManager::InitMonitors()
{
    // The callback runs before this call returns, so the list is complete when the next line looks
    // at it.
    EnumDisplayMonitors(nullptr, nullptr, &monitor_manager::EnumProc, reinterpret_cast<LPARAM>(this));
    const int result = m_monitors.empty() ? 0 : 1;
    InitializeTotokuLib();
    // The first frame gets the main window as its parent and each later one the frame before it.
    // Destroying one frame can therefore take later ones along, which DestroyFrames allows for.
    CWnd* parent = AfxGetMainWnd();
    for (const std::unique_ptr<CXMonitor>& monitor : m_monitors) {
        monitor->CreateFrames(parent, 0);
        parent = monitor->GetFrame();
    }
    if (result == 0) {
        CString text =
            CString(monitor_manager::kProduct) + L" Doesn't support monitor resolution lower than 1024 x 768.";
        MessageBoxW(nullptr, text, monitor_manager::kProduct, MB_OK);
    }
    return result;
}

int CXMonitorManager::MeasureMonitor(HMONITOR handle, const RECT& rect)
{
    CXMonitor record;
    if (!GetMonitorInfoW(handle, &record.m_monitorInfo))
        return 0;
    EnumDisplaySettingsW(record.m_monitorInfo.szDevice, ENUM_CURRENT_SETTINGS, &record.m_displaySettings);
    const int width = static_cast<int>(record.m_displaySettings.dmPelsWidth);
    const int height = static_cast<int>(record.m_displaySettings.dmPelsHeight);
    // Either orientation will do: 1280 x 1024 passes the first test and 800 x 1280 the second,
    // while 1280 x 720 fails both and leads to the question. Answering No leaves the display out
    // and goes on with the next.
    if (!((width >= 1024 && height >= 768) || (width >= 768 && height >= 1024))) {
        CString text = monitor_manager::kProduct;
        text += width < height ? L" doesn't display properly in monitor resolution lower than 768 x 1024."
                               : L" doesn't display properly in monitor resolution lower than 1024 x 768.";
        text += L"Do you want to display in this monitor?";
        if (MessageBoxW(nullptr, text, monitor_manager::kProduct, MB_YESNO) != IDYES)
            return 1;
    }
    // A mode without a refresh rate is left out even when the user has just answered Yes.
    if (record.m_displaySettings.dmDisplayFrequency == 0)
        return 1;
    // At least 1 each way, because the pixel pitch below divides by these values.
    const int horz = std::max(1, width);
    const int vert = std::max(1, height);
    const long long pixels = 1LL * horz * vert;
    // 1920 x 1080 is 2073600 pixels and stays at 100. 2048 x 1536 is exactly 3145728 and already
    // counts as 120, and 2560 x 2048 is exactly 5242880 and counts as 160.
    record.m_nDpiRatio = pixels < monitor_manager::kRatio120Pixels   ? 100
                         : pixels < monitor_manager::kRatio160Pixels ? 120
                                                                     : 160;
    SIZE mm{0, 0};
    GetMonitorPhysicalSize(handle, &mm);
    record.m_physicalSize = mm;
    record.m_resolution = SIZE{horz, vert};
    record.m_dPitchX = static_cast<double>(mm.cx) / horz;
    record.m_dPitchY = static_cast<double>(mm.cy) / vert;
    AddMonitor(record);
    // Inserting before the first rectangle that starts further right keeps the list sorted, with
    // equal left edges in the order of enumeration. AddMonitor sorts the records by the same rule,
    // so at measuring an index means the same display in both lists; GetMonitorPositionAtPoint
    // relies on that.
    auto at =
        std::find_if(m_screenRects.begin(), m_screenRects.end(), [&](const RECT& r) { return r.left > rect.left; });
    m_screenRects.insert(at, rect);
    return 1;
}

void CXMonitorManager::AddMonitor(const CXMonitor& monitor)
{
    auto record = std::make_unique<CXMonitor>(monitor);
    // The number is taken before the insertion, so it follows the enumeration and not the
    // position. If a display at left 0 comes first and one at left -1920 second, the second gets
    // number 1 but stands at position 0.
    record->m_nNumber = GetMonitorCount();
    ZeltoTrace(L"CXMonitorManager::AddMonitor(%d)", record->m_nNumber);
    auto at = std::find_if(m_monitors.begin(), m_monitors.end(), [&](const std::unique_ptr<CXMonitor>& m) {
        return m->m_monitorInfo.rcMonitor.left > record->m_monitorInfo.rcMonitor.left;
    });
    m_monitors.insert(at, std::move(record));
}

void CXMonitorManager::DestroyFrames()
{
    // The records let go of their windows first: a window tells only the program's own
    // manager that it is gone, and a frame takes the frames it owns with it. A window is
    // destroyed only while its handle is still a window (its object lives as long).
    std::vector<std::pair<CWnd*, HWND>> windows;
    for (auto* list : {&m_monitors, &m_hidden}) {
        for (const std::unique_ptr<CXMonitor>& m : *list) {
            for (CWnd* window : {static_cast<CWnd*>(std::exchange(m->m_pFrame, nullptr)),
                                 static_cast<CWnd*>(std::exchange(m->m_pLockFrm, nullptr))})
                if (window != nullptr && window->GetSafeHwnd() != nullptr)
                    windows.emplace_back(window, window->GetSafeHwnd());
        }
    }
    // With two frames, destroying the first may already have destroyed the second, its child in
    // the chain. The remembered handle then fails IsWindow and the stale object pointer is not
    // touched.
    for (const auto& [window, handle] : windows)
        if (::IsWindow(handle))
            window->DestroyWindow();
}

// The pointer is only compared, never followed, so this works for a window that is already on its
// way out. It may be a frame or a lock window, of a listed or a hidden monitor.
void CXMonitorManager::ForgetWindow(CWnd* window)
{
    for (auto* list : {&m_monitors, &m_hidden}) {
        for (const std::unique_ptr<CXMonitor>& m : *list) {
            if (m->m_pFrame == window)
                m->m_pFrame = nullptr;
            if (m->m_pLockFrm == window)
                m->m_pLockFrm = nullptr;
        }
    }
}

// The sizes go in from left to right, as the list is sorted. The old patterns are dropped first,
// so calling this again replaces them and does not add duplicates.
void CXMonitorManager::BuildMergePatterns()
{
    std::vector<std::pair<long, long>> sizes;
    for (const std::unique_ptr<CXMonitor>& m : m_monitors) {
        if (m == nullptr)
            continue;
        RECT rect{0, 0, 0, 0};
        m->GetMonitorRect(&rect);
        sizes.emplace_back(rect.right - rect.left, rect.bottom - rect.top);
    }
    m_mergePatterns.RemoveAll();
    for (const CString& pattern : merge_patterns::ForMonitors(sizes))
        m_mergePatterns.Add(pattern);
}

// Mode 1 does not look at the list: a pattern that begins with the number 1 is available and
// others are not. Any other mode needs an exact match with a built pattern, written without dashes
// as GetMergePattern passes it.
int CXMonitorManager::IsMergePatternAvailable(int mode, CString pattern)
{
    if (mode == 1)
        return std::wcstol(pattern.GetString(), nullptr, 10) == 1 ? 1 : 0;
    for (int i = 0; i < m_mergePatterns.GetSize(); ++i)
        if (m_mergePatterns[i] == pattern)
            return 1;
    return 0;
}

void CXMonitorManager::RestoreMergedMonitors()
{
    for (const std::unique_ptr<CXMonitor>& m : m_monitors) {
        CWnd* frame = m->GetFrame();
        // Without a window there is nothing to move or show, but the monitor still has to count as
        // enabled again.
        if (frame == nullptr || frame->GetSafeHwnd() == nullptr) {
            m->SetEnabled(1);
            continue;
        }
        // Read before anything is shown, because both the frame and the viewer below depend on how
        // things stood at the start.
        const bool wasVisible = frame->IsWindowVisible() != FALSE;
        RECT rect{0, 0, 0, 0};
        m->GetMonitorRect(&rect);
        RECT now{0, 0, 0, 0};
        frame->GetWindowRect(&now);
        // Only what a merge changed goes back: a frame the study list keeps hidden stays hidden,
        // and a frame already on its monitor is neither moved nor raised.
        if (!m->IsEnabled()) {
            m->SetEnabled(1);
            if (!wasVisible)
                frame->ShowWindow(SW_SHOW);
            if (m_bAutoHideViewer && !wasVisible && m->GetViewerWindow() != nullptr)
                ::ShowWindow(m->GetViewerWindow(), SW_SHOW);
        }
        if (::EqualRect(&now, &rect) == FALSE)
            frame->MoveWindow(&rect, FALSE);
    }
    // With no stored pattern, GetMergePattern goes back to deriving one from the enabled flags.
    m_strMergePattern.Empty();
}

void CXMonitorManager::SpanFrame(CXMonitor* frameOwner, CXMonitor* first, CXMonitor* last)
{
    CWnd* frame = frameOwner->GetFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return;
    RECT from{0, 0, 0, 0};
    RECT to{0, 0, 0, 0};
    first->GetMonitorRect(&from);
    last->GetMonitorRect(&to);
    // Only the right edge comes from the last monitor; top and bottom stay those of the first.
    // Monitors at (0,0,1920,1080) and (1920,0,3840,1200) give a frame of (0,0,3840,1080).
    const RECT spanned{from.left, from.top, to.right, from.bottom};
    frame->MoveWindow(&spanned, TRUE);
}

void CXMonitorManager::MergeMonitors(int first, int last)
{
    MergeMonitorsInto(first, last, first);
}

// The target's frame is stretched over the range and stays enabled, while the other monitors of
// the range are disabled and their frames hidden. For the range 0 to 2 with target 1, the frame of
// 1 spans all three and 0 and 2 go. A target that exists but lies outside the range gives way to
// the first monitor.
void CXMonitorManager::MergeMonitorsInto(int first, int last, int target)
{
    int kept = first;
    CXMonitor* moved = nullptr;
    if (target >= 0 && target < GetMonitorCount()) {
        const bool inRange = first <= target && target <= last;
        kept = inRange ? target : first;
        moved = static_cast<CXMonitor*>(GetMonitor(kept));
    }
    auto* from = static_cast<CXMonitor*>(GetMonitor(first));
    auto* to = static_cast<CXMonitor*>(GetMonitor(last));
    if (from != nullptr && to != nullptr && moved != nullptr)
        SpanFrame(moved, from, to);
    // Only the monitors that exist: a range past the list stops at its end.
    for (int p = std::max(first, 0); p <= last && p < GetMonitorCount(); ++p) {
        if (p == kept)
            continue;
        CXMonitor* m = m_monitors[static_cast<size_t>(p)].get();
        m->SetEnabled(0);
        if (CWnd* frame = m->GetFrame(); frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->ShowWindow(SW_HIDE);
    }
}

CString CXMonitorManager::GetNextMergePattern(int index, int, int)
{
    return index >= 0 && index < m_mergePatterns.GetSize() ? m_mergePatterns[index] : CString();
}

// Every digit counts a monitor together with the disabled ones directly after it. Three monitors
// of which only the middle one is disabled read "21": two displays joined, then one alone.
CString CXMonitorManager::PatternOfMonitorsInUse()
{
    const int count = GetMonitorCount();
    CString digits;
    for (int p = 0; p < count;) {
        int j = 1;
        while (p + j < count && !m_monitors[static_cast<size_t>(p + j)]->IsEnabled())
            ++j;
        digits.AppendFormat(L"%d", std::clamp(j, 1, count));
        p += j;
    }
    return digits;
}

CString CXMonitorManager::GetMergePattern()
{
    CString stored = m_strMergePattern;
    // A pattern stored already joined reads the same.
    stored.Remove(L'-');
    if (stored.IsEmpty()) {
        stored = PatternOfMonitorsInUse();
        // The monitor count serves as the mode here, so a single monitor takes the short test. A
        // derived pattern that is not on offer is replaced by a 1 for every monitor. A stored
        // pattern is not tested.
        if (IsMergePatternAvailable(GetMonitorCount(), stored) == 0) {
            CString ones;
            for (int i = 0; i < GetMonitorCount(); ++i)
                ones += L'1';
            return ones;
        }
    }
    // The digits are joined with dashes for the caller, so "21" is answered as "2-1".
    CString joined;
    for (int i = 0; i < stored.GetLength(); ++i) {
        if (i > 0)
            joined += L'-';
        joined += stored[i];
    }
    return joined;
}

bool CXMonitorManager::FrameContains(CXMonitor* monitor, int x, int y) const
{
    return monitor_manager::WindowContains(monitor->GetFrame(), x, y);
}

// The first frame in list order that holds the point wins, and a stretched frame also answers for
// the displays it covers. A point on no frame gets the first monitor, so the answer is null only
// for an empty list; callers can't use it to learn that a point is outside.
IXMonitor* CXMonitorManager::GetMonitorAtPoint(int x, int y)
{
    for (const std::unique_ptr<CXMonitor>& m : m_monitors) {
        if (m == nullptr)
            break;
        if (FrameContains(m.get(), x, y))
            return m.get();
    }
    return m_monitors.empty() ? nullptr : m_monitors.front().get();
}

// The viewer under the cursor comes first, then the first viewer found on any monitor, so a dialog
// still gets a viewer as parent when the cursor's monitor has none. The main window is the last
// resort, also when the viewer's handle is no longer a window.
CWnd* CXMonitorManager::GetDialogParent()
{
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    HWND viewer = nullptr;
    if (IXMonitor* under = GetMonitorAtPoint(cursor.x, cursor.y))
        viewer = under->GetViewerWindow();
    for (size_t i = 0; viewer == nullptr && i < m_monitors.size(); ++i)
        if (m_monitors[i] != nullptr)
            viewer = m_monitors[i]->GetViewerWindow();
    return viewer != nullptr && ::IsWindow(viewer) ? CWnd::FromHandle(viewer) : AfxGetMainWnd();
}

IXMonitor* CXMonitorManager::GetMonitor(int position)
{
    return position >= 0 && position < GetMonitorCount() ? m_monitors[static_cast<size_t>(position)].get() : nullptr;
}

IXMonitor* CXMonitorManager::GetEnabledMonitor(int n)
{
    const int position = GetEnabledMonitorPosition(n);
    return position < GetMonitorCount() ? GetMonitor(position) : nullptr;
}

// Turns a count among enabled monitors into a list position. With the middle one of three
// disabled, n = 1 gives position 2. When there is no such monitor the answer is the monitor count,
// which is no valid position, and GetEnabledMonitor turns it into null.
int CXMonitorManager::GetEnabledMonitorPosition(int n)
{
    int seen = 0;
    for (int i = 0; i < GetMonitorCount(); ++i) {
        if (m_monitors[static_cast<size_t>(i)]->IsEnabled()) {
            if (seen == n)
                return i;
            ++seen;
        }
    }
    return GetMonitorCount();
}

// The answer counts only the monitors that were considered, so it is not always a list position:
// with the middle one of three disabled and enabledOnly set, a point on the third gives 1. A point
// on no frame gives 0, the same as the first monitor.
int CXMonitorManager::GetMonitorIndexAtPoint(int x, int y, int enabledOnly)
{
    int count = 0;
    for (const std::unique_ptr<CXMonitor>& m : m_monitors) {
        if (m == nullptr)
            break;
        if (m->GetFrame() == nullptr || (enabledOnly && !m->IsEnabled()))
            continue;
        if (FrameContains(m.get(), x, y))
            return count;
        ++count;
    }
    return 0;
}

int CXMonitorManager::GetEnabledMonitorCount()
{
    return static_cast<int>(
        std::count_if(m_monitors.begin(), m_monitors.end(),
                      [](const std::unique_ptr<CXMonitor>& m) { return m != nullptr && m->IsEnabled(); }));
}

int CXMonitorManager::ShowWorklist(int update)
{
    ZeltoTrace(L"ShowWorklist S in CXMonitorManager\n");
    if (!m_bWorklistSuspended && m_hWorklistWnd != nullptr && !::IsWindowVisible(m_hWorklistWnd)) {
        ::ShowWindow(m_hWorklistWnd, SW_SHOW);
        if (update)
            ::UpdateWindow(m_hWorklistWnd);
        ::SetFocus(m_hWorklistWnd);
    }
    ZeltoTrace(L"ShowWorklist E in CXMonitorManager\n");
    return 1;
}

// Only SW_SHOW and SW_HIDE do anything. Showing moves the worklist's place to the given position
// and brings back the viewer on the monitor it leaves. Hiding uncovers the viewer of the given
// monitor and leaves the remembered position as it was.
int CXMonitorManager::ShowWorklistOnMonitor(int position, int showCommand, int update)
{
    if (m_bWorklistSuspended)
        return 1;
    if (showCommand == SW_SHOW) {
        if (position == m_nWorklistMonitor && m_hWorklistWnd != nullptr && ::IsWindowVisible(m_hWorklistWnd))
            return 1;
        if (m_hWorklistWnd != nullptr) {
            ::ShowWindow(m_hWorklistWnd, SW_SHOWMAXIMIZED);
            if (update)
                ::UpdateWindow(m_hWorklistWnd);
        }
        if (m_nWorklistMonitor != position) {
            if (IXMonitor* old = GetMonitor(m_nWorklistMonitor); old != nullptr && old->GetViewerWindow() != nullptr) {
                ::ShowWindow(old->GetViewerWindow(), SW_SHOW);
                if (update)
                    ::UpdateWindow(old->GetViewerWindow());
                ::SetFocus(old->GetViewerWindow());
            }
        }
        // The viewer shown above has just taken the focus, so it is given back to the worklist
        // afterwards.
        if (m_hWorklistWnd != nullptr)
            ::SetFocus(m_hWorklistWnd);
        m_nWorklistMonitor = position;
    } else if (showCommand == SW_HIDE) {
        IXMonitor* monitor = GetMonitor(position);
        if (monitor == nullptr)
            return 1;
        // The focus moves only if the viewer was hidden until now; one that was already visible
        // leaves it where it is.
        bool shown = false;
        monitor_manager::ShowIfHidden(monitor->GetViewerWindow(), update, &shown);
        monitor_manager::HideIfVisible(m_hWorklistWnd, update);
        if (shown)
            ::SetFocus(monitor->GetViewerWindow());
    }
    return 1;
}

int CXMonitorManager::SuspendWorklist(int suspend)
{
    m_bWorklistSuspended = suspend;
    return 1;
}

int CXMonitorManager::HideWorklist(int update)
{
    IXMonitor* monitor = GetMonitor(m_nWorklistMonitor);
    if (m_bWorklistSuspended || monitor == nullptr)
        return 1;
    monitor_manager::HideIfVisible(m_hWorklistWnd, update);
    bool frameShown = false;
    CWnd* frame = monitor->GetFrame();
    // The frame comes up before the viewer, since a window inside a hidden parent reads as not
    // visible.
    monitor_manager::ShowIfHidden(frame != nullptr ? frame->GetSafeHwnd() : nullptr, update, &frameShown);
    const HWND viewer = monitor->GetViewerWindow();
    bool viewerShown = false;
    monitor_manager::ShowIfHidden(viewer, update, &viewerShown);
    // Showing the frame can be enough to make the viewer visible, in which case viewerShown stays
    // false. Either flag therefore gives the viewer the focus.
    if (viewer != nullptr && (viewerShown || frameShown))
        ::SetFocus(viewer);
    return 1;
}

// Does the showing half of HideWorklist: the worklist itself is not hidden, and a suspended
// worklist does not prevent it.
int CXMonitorManager::ShowViewerWindow()
{
    IXMonitor* monitor = GetMonitor(m_nWorklistMonitor);
    if (monitor == nullptr)
        return 1;
    bool frameShown = false;
    CWnd* frame = monitor->GetFrame();
    monitor_manager::ShowIfHidden(frame != nullptr ? frame->GetSafeHwnd() : nullptr, 1, &frameShown);
    const HWND viewer = monitor->GetViewerWindow();
    bool viewerShown = false;
    monitor_manager::ShowIfHidden(viewer, 1, &viewerShown);
    if (viewer != nullptr && (viewerShown || frameShown))
        ::SetFocus(viewer);
    return 1;
}

void CXMonitorManager::MoveWorklistAndViewer(RECT rect, int repaint)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The monitor is chosen by the cursor, not by the rectangle passed in.
    IXMonitor* monitor = GetMonitorAtPoint(cursor.x, cursor.y);
    if (monitor == nullptr || monitor->GetFrame() == nullptr)
        return;
    // The rectangle arrives in screen coordinates but the windows are placed relative to the
    // frame. With the frame's client area starting at (1920,0), a rectangle (1920,0,3840,1080)
    // becomes (0,0,1920,1080).
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::MapWindowPoints(nullptr, monitor->GetFrame()->GetSafeHwnd(), corners, 2);
    for (HWND hwnd : {m_hWorklistWnd, monitor->GetViewerWindow()}) {
        if (hwnd == nullptr)
            continue;
        ::MoveWindow(hwnd, corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y,
                     repaint);
        ::UpdateWindow(hwnd);
    }
}

int CXMonitorManager::LockMonitors(int lock, int update)
{
    for (const std::unique_ptr<CXMonitor>& m : m_monitors) {
        if (m == nullptr)
            break;
        const HWND lockWnd = m->GetLockWindow();
        CWnd* frame = m->GetFrame();
        if (lockWnd == nullptr || frame == nullptr)
            continue;
        // In both directions the new window is shown before the old one is hidden, so the display
        // stays covered during the change.
        if (lock) {
            ::ShowWindow(lockWnd, SW_SHOW);
            if (update)
                ::UpdateWindow(lockWnd);
            monitor_manager::HideIfVisible(frame->GetSafeHwnd(), update);
            ::SetFocus(lockWnd);
        } else {
            // A monitor disabled by a merge loses its lock window but its frame stays hidden,
            // since another frame covers it.
            if (m->IsEnabled()) {
                frame->ShowWindow(SW_SHOW);
                if (update)
                    frame->UpdateWindow();
            }
            monitor_manager::HideIfVisible(lockWnd, update);
            if (m->IsEnabled())
                frame->SetFocus();
        }
    }
    return 1;
}

int CXMonitorManager::EnableMonitorFrames(int enable)
{
    for (const std::unique_ptr<CXMonitor>& m : m_monitors)
        m->EnableFrame(enable);
    return 1;
}

// The application keeps the opposite flag, so enabling stores 0. An application object of another
// type is left alone.
void CXMonitorManager::EnableViewerKeys(int enable)
{
    if (auto* app = dynamic_cast<CVelornaApp*>(AfxGetApp()))
        app->m_bStopViewerKeys = enable == 0 ? 1 : 0;
}

CWnd* CXMonitorManager::GetLastMonitorFrame()
{
    return m_monitors.empty() || m_monitors.back() == nullptr ? nullptr : m_monitors.back()->GetFrame();
}

// Over the whole list this is the union of the rectangles. For enabled monitors only, the widths
// are lined up from the first one and the greatest bottom is taken, so gaps don't count: enabled
// monitors at 0 to 1920 and 3840 to 5760 give a width of 3840, not 5760.
RECT CXMonitorManager::GetMonitorsRect(int enabledOnly)
{
    RECT total{0, 0, 0, 0};
    bool first = true;
    for (const std::unique_ptr<CXMonitor>& m : m_monitors) {
        if (m == nullptr)
            break;
        if (enabledOnly && !m->IsEnabled())
            continue;
        RECT r{};
        m->GetMonitorRect(&r);
        if (enabledOnly) {
            if (first) {
                total = r;
            } else {
                total.right += r.right - r.left;
                total.bottom = std::max(total.bottom, r.bottom);
            }
        } else if (monitor_manager::IsZero(total)) {
            total = r;
        } else {
            ::UnionRect(&total, &total, &r);
        }
        first = false;
    }
    return total;
}

// The flag decides both how the index is counted and which total is used, so the two match. One of
// two enabled 1920 x 1080 monitors side by side gets width 0.5, height 1 and aspect 0.5625. Null
// pointers are skipped, and a value that would need a division by zero is left as the caller set
// it.
int CXMonitorManager::GetMonitorShare(int index, float* width, float* height, float* aspect, int enabledOnly)
{
    IXMonitor* monitor = enabledOnly ? GetEnabledMonitor(index) : GetMonitor(index);
    if (monitor == nullptr)
        return 1;
    const RECT t = GetMonitorsRect(enabledOnly);
    RECT m{};
    monitor->GetMonitorRect(&m);
    const float mw = static_cast<float>(m.right - m.left);
    const float mh = static_cast<float>(m.bottom - m.top);
    if (width != nullptr && t.right > t.left)
        *width = mw / static_cast<float>(t.right - t.left);
    if (height != nullptr && t.bottom > t.top)
        *height = mh / static_cast<float>(t.bottom - t.top);
    if (aspect != nullptr && mw > 0)
        *aspect = mh / mw;
    return 1;
}

// These rectangles come from the measuring and don't follow a merge or SetMonitorRect. A point
// between the displays gives an all-zero rectangle.
RECT CXMonitorManager::GetScreenRectAtPoint(POINT point)
{
    for (const RECT& r : m_screenRects)
        if (::PtInRect(&r, point))
            return r;
    return RECT{0, 0, 0, 0};
}

RECT CXMonitorManager::GetScreenRect(int index)
{
    return index >= 0 && index < GetScreenRectCount() ? m_screenRects[static_cast<size_t>(index)] : RECT{0, 0, 0, 0};
}

IXMonitor* CXMonitorManager::GetHiddenMonitorAtPoint(int x, int y)
{
    for (const std::unique_ptr<CXMonitor>& m : m_hidden) {
        if (m == nullptr)
            break;
        if (FrameContains(m.get(), x, y))
            return m.get();
    }
    return nullptr;
}

// Answers -1 when no frame holds the point. Where frames overlap, the measured screen decides: if
// frame 0 is stretched over displays 0 and 1 while hidden frame 1 still lies in its place, a point
// on display 1 matches both and the answer is 1. When the screen under the point is not among the
// matches, or there is none, the answer is -2.
int CXMonitorManager::GetMonitorPositionAtPoint(POINT point)
{
    std::vector<int> candidates;
    for (int i = 0; i < GetMonitorCount(); ++i)
        if (FrameContains(m_monitors[static_cast<size_t>(i)].get(), point.x, point.y))
            candidates.push_back(i);
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.empty())
        return -1;
    for (int r = 0; r < GetScreenRectCount(); ++r) {
        if (::PtInRect(&m_screenRects[static_cast<size_t>(r)], point))
            return std::find(candidates.begin(), candidates.end(), r) != candidates.end() ? r : -2;
    }
    return -2;
}

// Disabled monitors are passed over, so a merged area answers with the monitor whose frame covers
// it. Position 0 also stands for a point that no enabled frame holds.
int CXMonitorManager::GetEnabledMonitorPositionAtPoint(POINT point)
{
    for (int i = 0; i < GetMonitorCount(); ++i) {
        CXMonitor* m = m_monitors[static_cast<size_t>(i)].get();
        if (m->IsEnabled() && m->GetFrame() != nullptr && FrameContains(m, point.x, point.y))
            return i;
    }
    return 0;
}

int CXMonitorManager::InitializeTotokuLib()
{
    // Only the copy beside the program: a library of that name elsewhere on the search path
    // is not ours to run.
    const CString folder = m_strTotokuFolder.IsEmpty() ? pelidor::ProgramFolder() : m_strTotokuFolder;
    // The folder is joined straight to the file name, so it has to end in a slash.
    m_hTotokuLib = LoadLibraryW(folder + L"libTMILibrary.so");
    if (m_hTotokuLib == nullptr) {
        ZeltoTrace(L"[CXMonitorManager::InitializeTotokuLib] Load failed\n");
        return 0;
    }
    using InitFn = int (*)();
    auto init = reinterpret_cast<InitFn>(GetProcAddress(m_hTotokuLib, "MISDInitialize"));
    // Zero means success, so a library without this entry point gets -1 and is treated like one
    // that failed to start.
    const int result = init != nullptr ? init() : -1;
    if (result == 0) {
        ZeltoTrace(L"[CXMonitorManager::InitializeTotokuLib] ISD Ready \n");
        return 1;
    }
    ZeltoTrace(L"[CXMonitorManager::InitializeTotokuLib] Init failed [%d]\n", result);
    FreeLibrary(m_hTotokuLib);
    // Cleared so that the destructor does not free the library a second time. After a successful
    // start the handle is kept until then.
    m_hTotokuLib = nullptr;
    return 0;
}

CString CXMonitorManager::MonitorIniPath()
{
    IXSystemInfo* info = monitor_manager::SystemInfo();
    if (info == nullptr)
        return CString();
    CString common;
    info->GetInfo(corbant::kSystemInfoCommonFolder, &common, nullptr);
    return common + L"Monitor.ini";
}

// Takes over the stored numbers and sizes, which are listed from left to right like the records.
// Either list is used completely or not at all, and one being rejected does not affect the other.
// The answer is 1 even if nothing was taken over; it is 0 only without the system information.
int CXMonitorManager::LoadMonitorIni()
{
    if (monitor_manager::SystemInfo() == nullptr)
        return 0;
    const CString path = MonitorIniPath();
    const int count = GetMonitorCount();
    wchar_t buffer[261] = {};
    GetPrivateProfileStringW(L"MONITOR", L"NUMBER_ORDER", L"", buffer, 260, path);
    CString order(buffer);
    // Three monitors need two dashes, so a list saved for another number of displays is ignored.
    if (!order.IsEmpty() && monitor_manager::CountOf(order, L'-') == count - 1) {
        std::vector<int> numbers;
        CXStrTokenizer tokens(order, L"-", TRUE);
        CString token;
        bool valid = true;
        while (valid && tokens.GetNext(&token, 0, 0, 0)) {
            if (token.IsEmpty())
                continue;
            int v = 0;
            // With no number above the count and none twice, a full list is a rearrangement of 1
            // to count, so no two monitors end up with the same number.
            valid = monitor_manager::ReadNumber(token, v) && v - 1 < count &&
                    std::find(numbers.begin(), numbers.end(), v) == numbers.end();
            if (valid)
                numbers.push_back(v);
        }
        // The file counts from 1 and the records from 0: "2-1-3" gives the monitors from left to
        // right the numbers 1, 0 and 2.
        if (valid && static_cast<int>(numbers.size()) == count)
            for (int i = 0; i < count; ++i)
                m_monitors[static_cast<size_t>(i)]->m_nNumber = numbers[static_cast<size_t>(i)] - 1;
    }
    GetPrivateProfileStringW(L"MONITOR", L"SIZE", L"", buffer, 260, path);
    CString sizes(buffer);
    if (!sizes.IsEmpty() && monitor_manager::CountOf(sizes, L'-') == count - 1) {
        std::vector<SIZE> taken;
        CXStrTokenizer tokens(sizes, L"-", TRUE);
        CString token;
        while (tokens.GetNext(&token, 0, 0, 0)) {
            // An entry reads "(width,height)" in millimetres, so "(518,324)-(376,301)" describes
            // two monitors. Entries without a comma or with a zero measure are not collected.
            token.TrimLeft(L'(');
            token.TrimRight(L')');
            const int comma = token.Find(L',');
            if (token.IsEmpty() || comma < 0)
                continue;
            const int w = static_cast<int>(std::wcstol(token.Left(comma).GetString(), nullptr, 10));
            const int h = static_cast<int>(std::wcstol(token.Mid(comma + 1).GetString(), nullptr, 10));
            if (w != 0 && h != 0)
                taken.push_back(SIZE{w, h});
        }
        // One entry missing would shift the later sizes onto the wrong monitors, so an incomplete
        // list changes nothing.
        if (static_cast<int>(taken.size()) == count) {
            for (int i = 0; i < count; ++i) {
                CXMonitor* m = m_monitors[static_cast<size_t>(i)].get();
                if (m->m_resolution.cx == 0 || m->m_resolution.cy == 0)
                    continue;
                m->m_physicalSize = taken[static_cast<size_t>(i)];
                // The pitch has to follow the new size: 518 mm across 1920 pixels is about 0.27 mm
                // a pixel.
                m->m_dPitchX = static_cast<double>(m->m_physicalSize.cx) / m->m_resolution.cx;
                m->m_dPitchY = static_cast<double>(m->m_physicalSize.cy) / m->m_resolution.cy;
            }
        }
    }
    return 1;
}

void CXMonitorManager::SetMonitorNumberAndSize(int rectIndex, int number, int widthMm, int heightMm)
{
    if (monitor_manager::SystemInfo() == nullptr || widthMm <= 1 || heightMm <= 1)
        return;
    // A screen is matched to its monitor by the centre of its rectangle, well away from the edges
    // where neighbouring frames meet.
    auto monitorAt = [this](int index) -> CXMonitor* {
        const RECT r = GetScreenRect(index);
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        IXMonitor* m = GetMonitorAtPoint(x, y);
        if (m == nullptr)
            m = GetHiddenMonitorAtPoint(x, y);
        return static_cast<CXMonitor*>(m);
    };
    CXMonitor* target = monitorAt(rectIndex);
    if (target == nullptr)
        return;
    CXMonitor* holder = nullptr;
    for (int i = 0; i < GetScreenRectCount() && holder == nullptr; ++i) {
        CXMonitor* m = monitorAt(i);
        if (m != nullptr && m->m_nNumber == number)
            holder = m;
    }
    // If no monitor holds the wanted number there is nothing to exchange, and the size is not
    // stored either.
    if (holder == nullptr)
        return;
    // The two monitors swap numbers, so each number stays in use exactly once, as LoadMonitorIni
    // demands. With numbers 0, 1, 2, giving the first monitor 2 leaves 2, 1, 0. The number here
    // counts from 0, unlike in the file.
    holder->m_nNumber = target->m_nNumber;
    target->m_nNumber = number;
    target->m_physicalSize = SIZE{widthMm, heightMm};
    target->m_dPitchX = static_cast<double>(widthMm) / std::max(1L, static_cast<long>(target->m_resolution.cx));
    target->m_dPitchY = static_cast<double>(heightMm) / std::max(1L, static_cast<long>(target->m_resolution.cy));
    WriteMonitorIni();
}

// Writes both lists in the order of the screen rectangles, the left-to-right order in which
// LoadMonitorIni hands them out again. Numbers go out counted from 1.
void CXMonitorManager::WriteMonitorIni()
{
    const CString path = MonitorIniPath();
    CString order, sizes;
    for (int i = 0; i < GetScreenRectCount(); ++i) {
        const RECT r = GetScreenRect(i);
        auto* m = static_cast<CXMonitor*>(GetMonitorAtPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        if (m == nullptr)
            m = static_cast<CXMonitor*>(GetHiddenMonitorAtPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        if (m == nullptr)
            continue;
        // Read before the number is appended, since both texts need the same answer about the
        // leading dash.
        const bool first = order.IsEmpty();
        order.AppendFormat(first ? L"%d" : L"-%d", m->m_nNumber + 1);
        sizes.AppendFormat(first ? L"(%d,%d)" : L"-(%d,%d)", static_cast<int>(m->m_physicalSize.cx),
                           static_cast<int>(m->m_physicalSize.cy));
    }
    WritePrivateProfileStringW(L"MONITOR", L"NUMBER_ORDER", order, path);
    WritePrivateProfileStringW(L"MONITOR", L"SIZE", sizes, path);
}
