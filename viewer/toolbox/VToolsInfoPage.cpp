#include "viewer/toolbox/VToolsInfoPage.h"

#include "Ylvane/XBufferDC.h"
#include "Ylvane/XWindowRect.h"
#include "api/framework/WindowHelpers.h"
#include "ui/PaintDC.h"
#include "ui/User.h"
#include "viewer/toolbox/ToolboxResources.h"

#include <algorithm>

namespace vtoolsinfopage {

constexpr COLORREF kPageBackground = RGB(132, 137, 163);

bool Tall(const CRect& r)
{
    return r.Height() > r.Width();
}

bool Wide(const CRect& r)
{
    return r.Width() > r.Height();
}

} // namespace vtoolsinfopage

BEGIN_MESSAGE_MAP(CVToolsInfoPage, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVToolsInfoPage::~CVToolsInfoPage()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    ReleaseWindows();
}

// A function unit's window deletes itself when its window is destroyed (the panels end in
// PostNcDestroy); only one that never had a window is deleted here.
void CVToolsInfoPage::ReleaseWindows()
{
    for (CWnd* window : m_windows) {
        if (window != nullptr && window->GetSafeHwnd() != nullptr)
            window->DestroyWindow();
        else
            delete window;
    }
    m_windows.clear();
}

BOOL CVToolsInfoPage::CreatePage(CWnd* tabControl)
{
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(), tabControl, kPageId);
}

int CVToolsInfoPage::AddWindow(CWnd* window)
{
    if (window != nullptr && std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
        m_windows.push_back(window);
    return 1;
}

CWnd* CVToolsInfoPage::GetWindowAt(int index) const
{
    return index >= 0 && index < GetWindowCount() ? m_windows[static_cast<std::size_t>(index)] : nullptr;
}

void CVToolsInfoPage::RecalcLayout()
{
    CRect r;
    GetClientRect(&r);
    CRect last = m_last.IsRectEmpty() ? r : m_last;
    const bool vertical = vtoolsinfopage::Tall(r);
    const bool changed = (vtoolsinfopage::Tall(last) && vtoolsinfopage::Wide(r)) ||
                         (vtoolsinfopage::Wide(last) && vtoolsinfopage::Tall(r));
    int at = vertical ? r.top + 2 : r.left + 4;
    for (CWnd* window : m_windows) {
        if (window == nullptr || window->GetSafeHwnd() == nullptr)
            continue;
        CRect own;
        window->GetWindowRect(&own);
        int extent;
        if (vertical) {
            if (own.Height() == 0)
                extent = r.Height();
            else if (changed)
                extent = own.Width() == last.Width() ? r.Height() : own.Width();
            else
                extent = own.Height();
            window->MoveWindow(r.left + 4, at, r.Width() - 4, extent, TRUE);
        } else {
            if (own.Width() == 0)
                extent = r.Width();
            else if (changed)
                extent = own.Height() == last.Height() ? r.Width() : own.Height();
            else
                extent = own.Width();
            window->MoveWindow(at, r.top + 2, extent, r.Height() - 4, TRUE);
        }
        at += extent;
    }
    m_last = r;
}

void CVToolsInfoPage::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

void CVToolsInfoPage::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CRect fill = client;
    const int half = ::GetSystemMetrics(SM_CXFULLSCREEN) / 2;
    if (fill.Width() < half)
        fill.right = fill.left + half;
    CXBufferDC dc(paint.GetSafeHdc(), client);
    dc.FillSolidRect(&fill, vtoolsinfopage::kPageBackground);
}

BOOL CVToolsInfoPage::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}

void CVToolsInfoPage::OnDestroy()
{
    ReleaseWindows();
    Default();
}

BOOL CVToolsInfoPage::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE)
        CHANGECURSOR(CXWindowRect(this).CenterPoint(), toolbox::kToolboxCursor, toolbox::ViewerResources());
    return CWnd::PreTranslateMessage(msg);
}
