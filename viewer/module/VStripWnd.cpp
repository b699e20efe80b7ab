/*
 * Paints a plain coloured bar and works out its place in the parent. The parent passes one work
 * rectangle through CutStrip of bar after bar, so the order of the calls decides which bar gets
 * the corners, and then places each with MoveTo. CutStrip does not look at the show state.
 */
#include "viewer/module/VStripWnd.h"

#include "ui/Brush.h"
#include "ui/PaintDC.h"

BEGIN_MESSAGE_MAP(CVStripWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVStripWnd::CVStripWnd(int designSize, int position, COLORREF colour)
    : m_designSize(designSize), m_position(position), m_colour(colour)
{
}

BOOL CVStripWnd::CreateStrip(CWnd* parent, UINT id, DWORD style)
{
    return CreateEx(0, AfxRegisterWndClass(0), L"", style, CRect(), parent, id);
}

void CVStripWnd::SetShowState(int state)
{
    // Before the window exists only the state is kept.
    m_showState = state;
    if (GetSafeHwnd() != nullptr)
        ShowWindow(state);
}

CRect CVStripWnd::CutStrip(CRect& work, float ratio) const
{
    const int size = GetStripSize(ratio);
    CRect strip = work;
    switch (m_position) {
    case 0:
        // Size 60 on a work area from 0 to 1000 gives a strip 0 to 60 and leaves 60 to 1000; a
        // narrower area is used up, never exceeded.
        strip.right = std::min(work.right, work.left + size);
        work.left = strip.right;
        break;
    case 1:
        strip.bottom = std::min(work.bottom, work.top + size);
        work.top = strip.bottom;
        break;
    case 2:
        strip.left = std::max(work.left, work.right - size);
        work.right = strip.left;
        break;
    case 3:
        strip.top = std::max(work.top, work.bottom - size);
        work.bottom = strip.top;
        break;
    default:
        return CRect();
    }
    return strip;
}

bool CVStripWnd::MoveTo(const CRect& rect, BOOL repaint)
{
    if (GetSafeHwnd() == nullptr)
        return false;
    CRect current;
    GetWindowRect(&current);
    // GetWindowRect answers in screen coordinates while rect is in the parent's.
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&current);
    if (current == rect)
        return false;
    MoveWindow(&rect, repaint);
    return true;
}

void CVStripWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Must cover the whole client area, as OnEraseBkgnd paints nothing.
    dc.FillSolidRect(&client, m_colour);
}
