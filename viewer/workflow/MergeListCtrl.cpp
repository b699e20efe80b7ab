/*
 * Turns mouse presses and drags into check box toggles. A press captures the mouse and toggles the
 * row RowAt finds; each later move toggles the row under it only if that differs from m_lastRow,
 * so moving about within one row changes it once.
 */
#include "viewer/workflow/MergeListCtrl.h"

#include "ui/CommonControls.h"
#include "ui/ListViewConst.h"
#include "ui/Rect.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

int CMergeListCtrl::RowAt(LPARAM lParam) const
{
    // Signed, because a captured drag reports negative coordinates left of or above the list.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    for (int row = GetTopIndex(); row >= 0 && row < GetItemCount(); ++row) {
        CRect rect;
        if (!GetItemRect(row, &rect, LVIR_BOUNDS))
            return -1;
        // Rows run downwards, so once one starts below the point no later row can hold it.
        if (rect.top > point.y)
            return -1;
        if (rect.PtInRect(point))
            return row;
    }
    return -1;
}

void CMergeListCtrl::ToggleRow(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    const BOOL checked = !GetCheck(row);
    SetCheck(row, checked);
    const UINT flags = LVIS_SELECTED | LVIS_FOCUSED;
    SetItemState(row, checked ? flags : 0, flags);
    m_lastRow = row;
}

LRESULT CMergeListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus();
        SetCapture();
        // Forgets the previous drag: after a press beside the rows, entering the row toggled last
        // time must count as new.
        m_lastRow = -1;
        ToggleRow(RowAt(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if ((wParam & MK_LBUTTON) != 0 && ::GetCapture() == m_hWnd) {
            const int row = RowAt(lParam);
            if (row >= 0 && row != m_lastRow)
                ToggleRow(row);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        return 0;
    default:
        break;
    }
    return CEXListCtrl::WindowProc(message, wParam, lParam);
}
