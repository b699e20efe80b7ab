/*
 * Keeps a dialog's controls arranged while its window changes size, and stores and restores the
 * window's placement in a private profile file. InitResize notes the starting size and adds the
 * corner grip, AddControl records further controls, and Resize carries the change in size since
 * its last run over to the recorded rectangles. InitResize has to come before AddControl, which
 * computes ratios from the noted size. Nothing here hooks the dialog's messages, so its owner has
 * to call the sizing, min/max and mouse methods.
 */
#include "Ylvane/XResize.h"

#include "Ylvane/YlvaneEntry.h"
#include "Ylvane/YlvaneResources.h"
#include "base/ProfileStruct.h"
#include "ui/ResourceModule.h"
#include "ui/WindowPlacement.h"
#include "ui/Wnd.h"

#include <cmath>

namespace xresize {

constexpr wchar_t kPlacementKey[] = L"ZeltoWndPlacement";
constexpr int kGripSize = 17;

} // namespace xresize

CXResize::CXResize(CWnd* dialog) : m_dialog(dialog) {}

void CXResize::InitResize()
{
    if (m_dialog == nullptr || m_dialog->GetSafeHwnd() == nullptr)
        return;
    m_dialog->GetWindowRect(&m_windowRect);
    // The size at this moment becomes the smallest the user can drag to.
    m_minWidth = m_windowRect.right - m_windowRect.left;
    m_minHeight = m_windowRect.bottom - m_windowRect.top;
    CreateResizeIcon();
    // Registered like any other control, so Resize keeps the grip in the corner.
    if (m_grip.GetSafeHwnd() != nullptr)
        AddControl(kGripId, SIZE_MOVE, SIZE_MOVE, true);
    m_initialised = 1;
}

void CXResize::CreateResizeIcon()
{
    const HINSTANCE previous = AfxGetResourceHandle();
    // The bitmap is in the GUI module, so the resource handle points there just for the load; left
    // switched, later loads would search the wrong module.
    AfxSetResourceHandle(GetModuleHandleGUI());
    m_gripBitmap.DeleteObject();
    m_gripBitmap.LoadBitmap(IDB_SIZE_GRIP);
    AfxSetResourceHandle(previous);
    if (m_grip.GetSafeHwnd() == nullptr &&
        !m_grip.Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(0, 0, xresize::kGripSize, xresize::kGripSize), m_dialog, kGripId))
        return;
    m_grip.SetBitmap(m_gripBitmap);
    CRect client;
    m_dialog->GetClientRect(&client);
    m_grip.SetWindowPos(nullptr, client.right - xresize::kGripSize, client.bottom - xresize::kGripSize, xresize::kGripSize, xresize::kGripSize,
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

// An id without a window is ignored, so the control must exist by now. The rectangle is kept in
// client coordinates.
void CXResize::AddControl(UINT id, eSizeType horizontal, eSizeType vertical, bool repaint)
{
    CWnd* control = m_dialog != nullptr ? m_dialog->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (control == nullptr || control->GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    control->GetWindowRect(&rect);
    m_dialog->ScreenToClient(&rect);
    Control record{id, horizontal, vertical, rect, repaint, 0.0, 0.0};
    const int width = m_windowRect.right - m_windowRect.left;
    const int height = m_windowRect.bottom - m_windowRect.top;
    // The ratio compares the space before the control with the space after its near edge: left 80
    // in a width of 400 gives 80 / 320 = 0.25. The test avoids dividing by zero.
    if (horizontal == SIZE_RATIO && width != rect.left)
        record.ratioX = static_cast<double>(rect.left) / (width - rect.left);
    if (vertical == SIZE_RATIO && height != rect.top)
        record.ratioY = static_cast<double>(rect.top) / (height - rect.top);
    m_controls.push_back(record);
}

bool CXResize::Place(eSizeType type, LONG& nearEdge, LONG& farEdge, int delta, int extent, double ratio)
{
    switch (type) {
    case SIZE_STRETCH:
        farEdge += delta;
        return delta != 0;
    case SIZE_MOVE:
        nearEdge += delta;
        farEdge += delta;
        return delta != 0;
    case SIZE_RATIO: {
        // Turns the ratio back into a position: 0.25 at an extent of 600 gives 600 * 0.25 / 1.25 =
        // 120. Working from the whole extent and not from the delta keeps rounding from adding up
        // over many steps, and the control keeps its size.
        const LONG moved = static_cast<LONG>(std::trunc(extent * ratio / (ratio + 1))) - nearEdge;
        nearEdge += moved;
        farEdge += moved;
        return moved != 0;
    }
    default:
        return false;
    }
}

void CXResize::Resize()
{
    if (m_controls.empty() || m_dialog == nullptr || m_dialog->GetSafeHwnd() == nullptr)
        return;
    CRect now;
    m_dialog->GetWindowRect(&now);
    const int dw = now.Width() - (m_windowRect.right - m_windowRect.left);
    const int dh = now.Height() - (m_windowRect.bottom - m_windowRect.top);
    HDWP batch = BeginDeferWindowPos(static_cast<int>(m_controls.size()));
    for (Control& c : m_controls) {
        // The starting point is the recorded rectangle, not the window's current one, so a control
        // moved by other code goes back to its recorded course.
        RECT r = c.rect;
        const bool movedX = Place(c.horizontal, r.left, r.right, dw, now.Width(), c.ratioX);
        const bool movedY = Place(c.vertical, r.top, r.bottom, dh, now.Height(), c.ratioY);
        if (!movedX && !movedY)
            continue;
        CWnd* control = m_dialog->GetDlgItem(static_cast<int>(c.id));
        // DeferWindowPos may return a different handle, so the result has to be kept; null means
        // failure and ends the batching.
        if (control != nullptr && batch != nullptr)
            batch = DeferWindowPos(batch, control->GetSafeHwnd(), nullptr, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        c.rect = r;
    }
    EndDeferWindowPos(batch);
    // The next difference counts from here, matching the updated rectangles: 400 to 450 and then
    // to 430 gives +50 and -20, so a moving control ends 30 further on.
    m_windowRect = now;
}

// Before InitResize the system's limits stay untouched. An axis whose allow value is 0 gets a
// maximum equal to its minimum, which locks it.
void CXResize::GetMinMaxInfo(MINMAXINFO* info) const
{
    if (m_initialised == 0 || info == nullptr)
        return;
    info->ptMinTrackSize = POINT{m_minWidth, m_minHeight};
    if (m_allowX == 0) {
        info->ptMaxSize.x = m_minWidth;
        info->ptMaxTrackSize.x = m_minWidth;
    }
    if (m_allowY == 0) {
        info->ptMaxSize.y = m_minHeight;
        info->ptMaxTrackSize.y = m_minHeight;
    }
}

void CXResize::AllowSizing(eSizeType horizontal, eSizeType vertical)
{
    m_allowX = horizontal;
    m_allowY = vertical;
}

// A later InitResize would replace these limits with the window's size again.
void CXResize::UnLockMinimizeFix()
{
    m_minWidth = 100;
    m_minHeight = 10;
}

void CXResize::HideSizeIcon()
{
    if (m_grip.GetSafeHwnd() != nullptr)
        m_grip.ShowWindow(SW_HIDE);
}

void CXResize::LbuttonDown(CPoint clientPoint)
{
    if (m_grip.GetSafeHwnd() == nullptr || m_dialog == nullptr)
        return;
    CRect grip;
    m_grip.GetWindowRect(&grip);
    m_dialog->ScreenToClient(&grip);
    if (!grip.PtInRect(clientPoint))
        return;
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENWSE));
    // Poses as a press on the window's bottom right corner, so the system runs its own sizing
    // loop.
    m_dialog->PostMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTBOTTOMRIGHT),
                          MAKELPARAM(static_cast<WORD>(clientPoint.x), static_cast<WORD>(clientPoint.y)));
}

// Also stores the section and file that SavePlacement writes to; while the section is empty,
// saving does nothing.
void CXResize::AutoLoadPlacement(LPCWSTR section, LPCWSTR file)
{
    m_file = file;
    m_section = section;
    LoadPlacement();
}

void CXResize::LoadPlacement()
{
    if (m_section.IsEmpty() || m_dialog == nullptr || m_dialog->GetSafeHwnd() == nullptr)
        return;
    WINDOWPLACEMENT placement{};
    if (!GetPrivateProfileStructW(m_section, xresize::kPlacementKey, &placement, sizeof(placement), m_file))
        return;
    // A dialog closed while minimised would otherwise come back minimised.
    if (placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_MINIMIZE ||
        placement.showCmd == SW_SHOWMINNOACTIVE)
        placement.showCmd = SW_SHOWNORMAL;
    ::SetWindowPlacement(m_dialog->GetSafeHwnd(), &placement);
}

void CXResize::SavePlacement()
{
    if (m_section.IsEmpty() || m_dialog == nullptr || m_dialog->GetSafeHwnd() == nullptr)
        return;
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement requires the length to be set, and LoadPlacement gets it back with the
    // stored structure.
    placement.length = sizeof(placement);
    if (::GetWindowPlacement(m_dialog->GetSafeHwnd(), &placement))
        WritePrivateProfileStructW(m_section, xresize::kPlacementKey, &placement, sizeof(placement), m_file);
}

// Splits the client area along one axis into equal cells and appends them to out without clearing
// it; the other axis comes from rect. A width of 320 with 10 at both ends, gaps of 5 and three
// cells gives (310 - 10 - 10) / 3 = 96: 10 to 106, 111 to 207 and 212 to 308, with the remainder
// left at the end. It returns 1 even when nothing was added.
int CXResize::GetCtrlRelativeRepos(int start, int end, int gap, int count, CRect rect, std::vector<CRect>& out,
                                   int horizontal) const
{
    if (count <= 0 || m_dialog == nullptr)
        return 1;
    CRect client;
    m_dialog->GetClientRect(&client);
    const int first = (horizontal != 0 ? client.left : client.top) + start;
    const int last = (horizontal != 0 ? client.right : client.bottom) - end;
    const int cell = (last - first - gap * (count - 1)) / count;
    for (int i = 0; i < count; ++i) {
        CRect r = rect;
        const int from = first + i * (cell + gap);
        if (horizontal != 0) {
            r.left = from;
            r.right = from + cell;
        } else {
            r.top = from;
            r.bottom = from + cell;
        }
        out.push_back(r);
    }
    return 1;
}
