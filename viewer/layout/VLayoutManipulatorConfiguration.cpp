// Switching the monitor configuration: the monitors grouped anew into screens, the frames and
// virtual monitors of monitors out of use removed, the rest renumbered and filled again.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ViewCommandIds.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/User.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VVirtualMonitorInfo.h"

namespace vlayoutmanipulatorconfiguration {

constexpr int kLoadingEmpty = 2002;

// Looked up anew on each call and null when the layout manager is not registered, so callers test
// the result before using it.
CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

// Sends a change code to whoever observes the toolbox data; without a toolbox manager or a change
// subject the notification is silently dropped.
void NotifyToolbarData(int code)
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVSubject* subject = toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr)
        subject->Notify(code);
}

// A monitor counts when it exists and its frame window is shown as a screen of its own or as
// the first monitor of a merged screen.
bool IsInUse(IXMonitor* monitor)
{
    return monitor != nullptr && monitor->IsEnabled() != 0;
}

// The screen area of the monitor's frame window, else the monitor's own rectangle.
RECT AreaOf(IXMonitor* monitor)
{
    // The frame window comes first because it can differ from the physical monitor, for instance
    // when it spans several. The monitor rectangle serves only when there is no live window to
    // measure.
    RECT area{0, 0, 0, 0};
    CWnd* window = monitor->GetFrame();
    if (window == nullptr || window->GetSafeHwnd() == nullptr) {
        monitor->GetMonitorRect(&area);
        return area;
    }
    ::GetClientRect(window->GetSafeHwnd(), &area);
    // A client rectangle starts at 0,0, so it has to be shifted by the screen position of its
    // origin. An 800 by 600 client area whose corner lies at 1920,0 becomes 1920,0,2720,600.
    POINT origin{0, 0};
    ::ClientToScreen(window->GetSafeHwnd(), &origin);
    ::OffsetRect(&area, origin.x, origin.y);
    return area;
}

// Digits joined as the monitor manager reports its configuration.
CString Joined(const CString& text)
{
    // "211" becomes "2-1-1"; an empty text stays empty and a single digit gets no dash.
    // ApplyMonitorConfiguration undoes this by removing the dashes before it compares.
    CString joined;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (i > 0)
            joined += L'-';
        joined += text[i];
    }
    return joined;
}

// Anything other than a decimal digit counts as 0. The index must lie within the text.
int DigitAt(const CString& text, int i)
{
    const wchar_t character = text[i];
    return character >= L'0' && character <= L'9' ? character - L'0' : 0;
}

} // namespace vlayoutmanipulatorconfiguration

// Expects one digit per screen without dashes, each digit being the number of neighbouring
// monitors the screen takes; pointer is the index of the monitor to lead its screen and become
// active. The order matters: hidden monitors first get their frames and virtual monitors back,
// then the screens are grouped, then whatever is still out of use is removed, and only then is the
// remainder placed and renumbered.
void CVLayoutManipulator::ApplyMonitorConfiguration(CString text, int pointer)
{
    using namespace vlayoutmanipulatorconfiguration;
    CVLayoutManager* layout = Layout();
    IXMonitorManager* monitors = Monitors();
    if (layout == nullptr || monitors == nullptr || layout->GetParamLayout() == nullptr || text.IsEmpty())
        return;
    if (monitors->IsMergePatternAvailable(monitors->GetMonitorCount(), text) == 0)
        return;
    // The manager reports its pattern with dashes, so "2-1" is reduced to "21" before the
    // comparison. An unchanged configuration ends here, before anything has been touched.
    CString current = monitors->GetMergePattern();
    current.Remove(L'-');
    if (current == text)
        return;
    CVParamLayout* param = layout->GetParamLayout();
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* each = layout->GetVirtualMonitor(i); each->GetInfo().GetCount() > 0)
            each->SetCurrentTool(0, 0, 1);
    // Needs the pattern that is still in force, so it must run before SetMergePattern stores the
    // new one.
    param->RestoreHiddenMonitorFrames(monitors->GetMergePattern());
    AddVirtualMonitorsForHiddenMonitors();
    // Stays -1 when no worklist is visible, which matches no monitor in GroupScreens. Otherwise
    // the centre of the worklist window decides which monitor it belongs to, even if it overlaps a
    // neighbour.
    int worklist = -1;
    if (const HWND list = monitors->GetWorklistWindow(); list != nullptr && ::IsWindowVisible(list) != FALSE) {
        RECT area{0, 0, 0, 0};
        ::GetWindowRect(list, &area);
        worklist = monitors->GetMonitorIndexAtPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2, 1);
    }
    monitors->PlaceMonitorFrames();
    GroupScreens(*layout, *monitors, text, pointer, worklist);
    monitors->SetMergePattern(Joined(text));
    // Runs after the grouping, because only then does the enabled state tell which monitors were
    // absorbed into another screen. Counting down keeps the indexes still to be visited valid even
    // if a removal closes the gap.
    for (int j = monitors->GetMonitorCount() - 1; j >= 0; --j) {
        IXMonitor* monitor = monitors->GetMonitor(j);
        CVViewerFrm* frame = layout->GetViewerFrame(j);
        if (monitor == nullptr || frame == nullptr || IsInUse(monitor))
            continue;
        frame->CloseFloatingToolbar();
        frame->CloseFloatingThumbnail();
        param->RemoveViewerFrame(j);
        RemoveVirtualMonitorsOfMonitor(j);
    }
    param->RedistributeImageSets();
    NotifyToolbarData(189);
    PlaceFramesInUse(*layout, *monitors);
    RenumberAfterConfiguration(*layout, text, pointer);
    NotifyToolbarData(173);
}

// The digits of the text are walked with i, while m is the first monitor of the current screen.
// With "21", three monitors and pointer 1, the first digit merges monitors 0 and 1 under monitor
// 1, then m moves to 2 and the second digit leaves monitor 2 on its own.
void CVLayoutManipulator::GroupScreens(CVLayoutManager& layout, IXMonitorManager& monitors, const CString& text,
                                       int pointer, int worklist)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    int m = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (monitors.GetMonitor(m) == nullptr)
            continue;
        // A screen spans only the monitors that exist.
        const int n = std::min(vlayoutmanipulatorconfiguration::DigitAt(text, i), monitors.GetMonitorCount() - m);
        // The pointer monitor leads a merged screen when it lies inside it; otherwise the first
        // monitor does. With m = 1 and n = 2, pointer 2 gives f = 2, while pointer 3 lies outside
        // and gives f = 1.
        const int f = n > 1 && m < pointer && pointer < m + n ? pointer : m;
        CVViewerFrm* frame = f < layout.GetViewerFrameCount() ? layout.GetViewerFrame(f) : nullptr;
        if (frame == nullptr)
            continue;
        // A leading monitor without a study receives the current one, so that its screen does not
        // come up empty.
        if (layout.GetMonitorStudyKey(f).IsEmpty() && data != nullptr)
            layout.DisplayStudyInMonitor(f, data->GetCurrentStudyUID());
        if (n > 1) {
            if (f == m)
                monitors.MergeMonitors(m, m + n - 1);
            else
                monitors.MergeMonitorsInto(m, m + n - 1, f);
            // The area is read after the merge so that it reflects the spanned screen. The move
            // does not repaint; RenumberAfterConfiguration does a full repaint later.
            if (IXMonitor* spanned = monitors.GetMonitor(f)) {
                const RECT area = vlayoutmanipulatorconfiguration::AreaOf(spanned);
                if (frame->GetSafeHwnd() != nullptr)
                    frame->MoveWindow(&area, FALSE);
                frame->SetToolboxCount(n);
            }
            m += n;
            continue;
        }
        // The monitor holding the worklist is left as it is, so that showing the viewer frame does
        // not cover the list.
        if (m != worklist && frame->GetSafeHwnd() != nullptr)
            frame->ShowWindow(SW_SHOW);
        // A count above 1 means the frame spanned several monitors before, so it must also shrink
        // back to its own monitor. A count of 0 only needs setting, and 1 is already right.
        if (frame->GetToolboxCount() == 0) {
            frame->SetToolboxCount(1);
        } else if (frame->GetToolboxCount() > 1) {
            if (IXMonitor* own = monitors.GetMonitor(m); own != nullptr && frame->GetSafeHwnd() != nullptr) {
                const RECT area = vlayoutmanipulatorconfiguration::AreaOf(own);
                frame->MoveWindow(&area, FALSE);
            }
            frame->SetToolboxCount(1);
        }
        ++m;
    }
}

void CVLayoutManipulator::PlaceFramesInUse(CVLayoutManager& layout, IXMonitorManager& monitors)
{
    // Counts only the frames in use, whereas j runs over all monitors. If monitors 0 and 2 are in
    // use, their areas are stored under 0 and 1.
    int k = 0;
    for (int j = 0; j < monitors.GetMonitorCount(); ++j) {
        CVViewerFrm* frame = layout.GetViewerFrame(j);
        if (frame == nullptr || !vlayoutmanipulatorconfiguration::IsInUse(monitors.GetMonitor(j)))
            continue;
        frame->CloseFloatingToolbar();
        frame->CloseFloatingThumbnail();
        layout.Monitors().SetViewerFrameInfoInMonitor(k);
        CRect area;
        frame->GetMonitorArea(&area);
        RECT rect = area;
        layout.GetParamLayout()->SetParam(CVParamLayout::kFrameArea, 0, &k, &rect);
        ++k;
    }
}

void CVLayoutManipulator::RenumberAfterConfiguration(CVLayoutManager& layout, const CString& text, int pointer)
{
    CVParamLayout* param = layout.GetParamLayout();
    const int active = layout.GetActiveIndex();
    // Becomes the window number of the first virtual monitor that starts on the pointer monitor,
    // and stays -1 if there is none. It is set before the comparisons in the same pass, so that
    // virtual monitor is already marked active there.
    int chosen = -1;
    int position = 0;
    for (int i = 0; i < layout.GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* each = layout.GetVirtualMonitor(i);
        if (each->GetInfo().GetCount() == 0)
            continue;
        // Virtual monitors without any monitor are skipped and use up no position, so the
        // numbering has no gaps.
        each->SetMonitorIndex(position++);
        const int own = each->GetMonitorWnd();
        if (each->GetFirstMonitor() == pointer && chosen < 0)
            chosen = own;
        layout.Commands().GivePaneIDs(each, own);
        // The panes stay marked busy until their layout has been rebuilt and recalculated; each
        // call with 1 needs the matching call with 0 at the end of the pass.
        each->SetPanesBusy(1);
        each->SetActive(own == chosen ? 1 : 0);
        each->RedrawToolbars();
        int look = own == chosen ? 1 : 0;
        each->SetValue(corbant::kLayoutActivateVirtualMonitor, &look, nullptr);
        each->RebuildPaneLayout();
        each->ApplyFULayoutString(text);
        each->RecalcLayout(0);
        each->SetPanesBusy(0);
    }
    for (int i = 0; i < layout.GetMonitorsInUse(); ++i) {
        CVViewerFrm* frame = layout.FindViewerFrame(i);
        if (frame == nullptr)
            continue;
        // One virtual monitor that has finished loading is enough to keep the monitor's content;
        // the data layout is applied only where none has.
        bool anyFinished = false;
        for (int p = 0; p < layout.GetVirtualMonitorCount(); ++p)
            if (CVVirtualMonitor* each = layout.GetVirtualMonitor(p); each->GetFirstMonitor() == i)
                anyFinished = anyFinished || each->IsLoadingFinished() != 0;
        if (!anyFinished)
            ApplyDataLayoutToMonitor(i, 0, 0);
        int linked = 0;
        param->GetParam(CVParamLayout::kMonitorCrossLink, 0, &i, &linked);
        frame->SetToolbarMode(linked != 0 ? 5 : 0);
        frame->RecalcLayoutEx(CVViewerFrm::kFullRepaint, 1, 0, 0, 0);
    }
    // If the chosen virtual monitor is already the active one, only the data change is announced;
    // otherwise the activation command switches to it.
    if (active == chosen)
        layout.DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    else
        layout.DoCommand(corbant::kLayoutActivateVirtualMonitor, &chosen, nullptr, nullptr);
}

void CVLayoutManipulator::AddVirtualMonitorsForHiddenMonitors()
{
    using namespace vlayoutmanipulatorconfiguration;
    CVLayoutManager* layout = Layout();
    IXMonitorManager* monitors = Monitors();
    if (layout == nullptr || monitors == nullptr)
        return;
    for (int m = 0; m < monitors->GetMonitorCount(); ++m) {
        IXMonitor* monitor = monitors->GetMonitor(m);
        if (monitor == nullptr || IsInUse(monitor) || m >= layout->GetViewerFrameCount() ||
            layout->GetViewerFrame(m) == nullptr)
            continue;
        // Finds the insertion point that keeps the list ordered by first monitor. With first
        // monitors 0, 0, 2 and m = 1, the search stops at q = 2, ahead of the entry for monitor 2.
        int q = 0;
        while (q < layout->GetVirtualMonitorCount() && layout->GetVirtualMonitor(q)->GetFirstMonitor() < m)
            ++q;
        std::unique_ptr<CVVirtualMonitor> created = layout->Core().NewVirtualMonitor(q);
        created->GetInfo().SetMonitors({m});
        created->Create(layout->GetViewerFrame(m));
        created->SetLoadingStatus(kLoadingEmpty);
        // Ownership passes to the layout core here, so the local pointer must not be used
        // afterwards.
        layout->Core().InsertVirtualMonitor(q, std::move(created));
        // Everything behind the insertion has moved up by one, so each of these gets its new index
        // and a pane layout rebuilt to match.
        for (int p = q + 1; p < layout->GetVirtualMonitorCount(); ++p) {
            layout->GetVirtualMonitor(p)->SetMonitorIndex(p);
            layout->GetVirtualMonitor(p)->RebuildPaneLayout();
        }
    }
}

void CVLayoutManipulator::RemoveVirtualMonitorsOfMonitor(int monitor)
{
    CVLayoutManager* layout = vlayoutmanipulatorconfiguration::Layout();
    if (layout == nullptr)
        return;
    // Several virtual monitors can start on one monitor, so the whole list is searched. It runs
    // backwards because freeing an entry shifts those behind it, and a forward loop would skip
    // one.
    for (int p = layout->GetVirtualMonitorCount() - 1; p >= 0; --p) {
        CVVirtualMonitor* each = layout->GetVirtualMonitor(p);
        if (each->GetFirstMonitor() != monitor)
            continue;
        each->SetCurrentTool(0, 1, 1);
        // The virtual monitor is torn down while the object still exists; the core frees its entry
        // only afterwards, and the pointer is dead from then on.
        each->Destroy();
        layout->Core().FreeVirtualMonitorAt(p);
    }
}
