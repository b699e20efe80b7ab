// The resize mode: the first monitor's viewer window shrunk to a rectangle and restored to the
// monitor's own one.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/Wnd.h"
#include "viewer/layout/VResizeModeDlg.h"

namespace vlayoutmanagerresize {

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

// Tests for a rectangle that was never set, not for one without area: 0 wide and 10 high is not
// empty here and yet has no area. Moving the window therefore needs HasArea as well.
bool IsEmptyRect(const RECT& r)
{
    return r.right == r.left && r.bottom == r.top;
}

bool HasArea(const RECT& r)
{
    return r.right - r.left > 0 && r.bottom - r.top > 0;
}

// 80 % of the rectangle about its centre, the shrink truncated to whole pixels.
RECT Shrunk(const RECT& r)
{
    // Each side gives up a tenth: 1920 by 1080 at the origin becomes 192, 108, 1728, 972. A width
    // of 1014 gives 101.4, cut to 101, and leaves 812.
    const int dx = static_cast<int>((r.right - r.left) * 0.2 / 2.0);
    const int dy = static_cast<int>((r.bottom - r.top) * 0.2 / 2.0);
    return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

RECT FrameRect(IXMonitor& monitor)
{
    // The live window is preferred; the monitor's rectangle stands in while there is no frame or
    // the frame has no window yet.
    RECT rect{0, 0, 0, 0};
    if (CWnd* frame = monitor.GetFrame(); frame != nullptr && frame->GetSafeHwnd() != nullptr)
        frame->GetWindowRect(&rect);
    else
        monitor.GetMonitorRect(&rect);
    return rect;
}

} // namespace vlayoutmanagerresize

RECT CVLayoutMonitors::GetFirstMonitorRect() const
{
    // Stays all zero without a manager or a first monitor, which IsEmptyRect reports as unset.
    RECT rect{0, 0, 0, 0};
    IXMonitorManager* monitors = vlayoutmanagerresize::Monitors();
    if (IXMonitor* first = monitors != nullptr ? monitors->GetMonitor(0) : nullptr)
        first->GetMonitorRect(&rect);
    return rect;
}

RECT CVLayoutMonitors::ResizeDialogStartRect() const
{
    using namespace vlayoutmanagerresize;
    IXMonitorManager* monitors = Monitors();
    IXMonitor* first = monitors != nullptr ? monitors->GetMonitor(0) : nullptr;
    if (first == nullptr)
        return RECT{0, 0, 0, 0};
    // This rectangle counts until another one has been chosen. ToggleResizeMode follows the same
    // priority, so the two must be changed together.
    if (HasArea(m_core.m_resizeRect) && IsEmptyRect(m_core.m_chosenResizeRect))
        return m_core.m_resizeRect;
    const RECT frame = FrameRect(*first);
    // With neither rectangle set, a shrunk frame is proposed; otherwise the dialog starts on the
    // frame as it stands now.
    if (IsEmptyRect(m_core.m_resizeRect) && IsEmptyRect(m_core.m_chosenResizeRect))
        return Shrunk(frame);
    return frame;
}

void CVLayoutMonitors::ShowResizeModeDialog()
{
    const RECT start = ResizeDialogStartRect();
    if (vlayoutmanagerresize::IsEmptyRect(start))
        return;
    CVResizeModeDlg dialog(nullptr);
    dialog.SetRect(start.left, start.top, start.right, start.bottom);
    if (dialog.DoModal() == IDOK)
        ToggleResizeMode();
}

void CVLayoutMonitors::SetResizeRect(int left, int top, int right, int bottom)
{
    // Kept in memory first, so the choice holds even without a settings manager to store it.
    // Clearing m_nResized makes the next ToggleResizeMode shrink to this rectangle instead of
    // restoring the full one.
    m_core.m_chosenResizeRect = RECT{left, top, right, bottom};
    m_core.m_nResized = 0;
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    if (settings == nullptr)
        return;
    CString path;
    path.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"Resize_Setting");
    IXMLDOMNodePtr element = settings->GetSettingNode(path);
    if (!element)
        element = CreateXMLDocument(L"Resize_Setting", FALSE);
    // Stored as size and origin, not as corners: 100, 50, 900, 650 is written as 800, 600, 100,
    // 50.
    const int values[4] = {right - left, bottom - top, left, top};
    const wchar_t* names[4] = {L"resize_size_cx", L"resize_size_cy", L"resize_point_x", L"resize_point_y"};
    for (int i = 0; i < 4; ++i) {
        CString text;
        text.Format(L"%d", values[i]);
        SetAttribute(element, names[i], text);
    }
    settings->SetSettingNode(L"General", L"Resize_Setting", element);
}

void CVLayoutMonitors::MoveFirstMonitorTo(const RECT& rect)
{
    IXMonitorManager* monitors = vlayoutmanagerresize::Monitors();
    IXMonitor* first = monitors != nullptr ? monitors->GetMonitor(0) : nullptr;
    if (first == nullptr)
        return;
    // Replaces the monitor's own rectangle, so a caller that wants to return to the full one must
    // have saved it before this call.
    first->SetMonitorRect(rect.left, rect.top, rect.right, rect.bottom);
    monitors->MoveWorklistAndViewer(rect, 0);
}

void CVLayoutMonitors::ToggleResizeMode()
{
    using namespace vlayoutmanagerresize;
    IXMonitorManager* monitors = Monitors();
    IXMonitor* first = monitors != nullptr ? monitors->GetMonitor(0) : nullptr;
    if (first == nullptr)
        return;
    if (m_core.m_nResized != 0) {
        // Normally saved by the shrink; the monitor's present rectangle is used when nothing was
        // saved.
        if (IsEmptyRect(m_core.m_fullMonitorRect))
            m_core.m_fullMonitorRect = GetFirstMonitorRect();
        MoveFirstMonitorTo(m_core.m_fullMonitorRect);
        m_core.m_nResized = 0;
        return;
    }
    RECT target{0, 0, 0, 0};
    if (HasArea(m_core.m_resizeRect) && IsEmptyRect(m_core.m_chosenResizeRect)) {
        target = m_core.m_resizeRect;
    } else if (IsEmptyRect(m_core.m_chosenResizeRect)) {
        RECT current{0, 0, 0, 0};
        first->GetMonitorRect(&current);
        target = Shrunk(current);
    } else {
        target = m_core.m_chosenResizeRect;
    }
    // A rectangle without area would leave no window to restore from.
    if (!HasArea(target))
        return;
    // Saved once, before the move, and then kept: a later shrink must not overwrite it with a
    // rectangle that is already reduced.
    if (IsEmptyRect(m_core.m_fullMonitorRect))
        m_core.m_fullMonitorRect = GetFirstMonitorRect();
    MoveFirstMonitorTo(target);
    m_core.m_nResized = 1;
}
