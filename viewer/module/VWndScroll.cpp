/*
 * Keeps a scroll bar's unscaled height and cuts a strip of that height, scaled, off the bottom of
 * the caller's rectangle.
 */
#include "viewer/module/VWndScroll.h"

#include "api/framework/ApiHelpers.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <algorithm>

namespace vwndscroll {

constexpr DWORD kTopAlign = 0x0002;  // SBS_TOPALIGN

} // namespace vwndscroll

BEGIN_MESSAGE_MAP(CVWndScroll, CScrollBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CVWndScroll::~CVWndScroll()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVWndScroll::CreateBar(CWnd* parent, UINT id)
{
    // A top-aligned bar takes the system's scroll-bar height at the top of its rectangle.
    const int height = std::max(1, ::GetSystemMetrics(SM_CYHSCROLL));
    return Create(WS_CHILD | WS_VISIBLE | SBS_HORZ | vwndscroll::kTopAlign, CRect(0, 0, 100, height), parent, id);
}

void CVWndScroll::OnSize(UINT type, int cx, int cy)
{
    CScrollBar::OnSize(type, cx, cy);
    // Later sizes are ignored: a bar moved to a scaled strip would otherwise make the scaled
    // height the new base, and TakeStrip would scale it again.
    if (m_height == 0 && cy > 0)
        m_height = cy;
}

CRect CVWndScroll::TakeStrip(CRect& rect) const
{
    CRect window;
    if (GetSafeHwnd() != nullptr)
        GetWindowRect(&window);
    return TakeStrip(rect, GetResRatio(window.CenterPoint()));
}

CRect CVWndScroll::TakeStrip(CRect& rect, float ratio) const
{
    // A height of 17 at ratio 1.5 gives 25. Before the first sizing the height is 0 and the strip
    // is empty.
    const int height = static_cast<int>(m_height * ratio);
    const CRect strip(rect.left, rect.bottom - height, rect.right, rect.bottom);
    rect.bottom -= height;
    return strip;
}

bool CVWndScroll::MoveTo(const CRect& rect, BOOL repaint)
{
    if (GetSafeHwnd() == nullptr)
        return false;
    CRect current;
    GetWindowRect(&current);
    // The window rectangle is in screen coordinates and rect in the parent's, so it is converted
    // before the comparison.
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&current);
    if (current == rect)
        return false;
    MoveWindow(&rect, repaint);
    return true;
}
