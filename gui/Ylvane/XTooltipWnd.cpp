#include "Ylvane/XTooltipWnd.h"

#include "Ylvane/XBufferDC.h"
#include "Ylvane/XClientRect.h"
#include "Ylvane/XWindowRect.h"
#include "Ylvane/YlvaneMonitors.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "ui/ClientDC.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CXTooltipWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace xtooltip {

// The set's first font, its size raised by 10 as the tip draws it; null without one.
bool TipFont(const CRFontSet& set, CRFont& out)
{
    const CRFont* first = set.GetFont(0);
    if (first == nullptr)
        return false;
    out = *first;
    out.SetSize(first->GetSize() + 10);
    return true;
}

} // namespace xtooltip

BOOL CXTooltipWnd::Create(CWnd* owner, UINT style)
{
    return CreateTip(owner, style, 100);
}

BOOL CXTooltipWnd::CreateWithResRatio(CWnd* owner, UINT style, int ratio)
{
    return CreateTip(owner, style, ratio);
}

BOOL CXTooltipWnd::CreateTip(CWnd* owner, UINT style, int ratio)
{
    LPCWSTR windowClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    const HWND parent = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    const BOOL created = CreateEx(0, windowClass, nullptr, style | WS_POPUP, 0, 0, 0, 0, parent, nullptr);
    if (created && owner != nullptr)
        SetOwner(owner);
    // Without the theme's set the tip uses the window's own font.
    if (const CEXResMngr* resources = ylvane::ResManagerFor(owner, ratio))
        if (const CRFontSet* set = resources->GetFontSet(ylvane::kTooltipFontSet))
            m_fontSet = *set;
    return created;
}

void CXTooltipWnd::SetDelayTime(UINT show, UINT hide)
{
    m_nShowDelay = show;
    m_nHideDelay = hide;
}

int CXTooltipWnd::AddTool(CWnd* window, LPCTSTR text)
{
    m_tools[window != nullptr ? window->GetSafeHwnd() : nullptr] = text;
    return 1;
}

int CXTooltipWnd::AddToolByIndex(int index, LPCTSTR text)
{
    m_indexTools[index] = text;
    return 1;
}

int CXTooltipWnd::ChangeResource(CWnd* window, LPCTSTR text)
{
    DelTool(window);
    return AddTool(window, text);
}

int CXTooltipWnd::DelTool(CWnd* window)
{
    const HWND hwnd = window != nullptr ? window->GetSafeHwnd() : nullptr;
    m_tools.erase(hwnd);
    if (hwnd == m_hCurrent)
        m_hCurrent = nullptr;
    return 1;
}

int CXTooltipWnd::DelToolByIndex(int index)
{
    m_indexTools.erase(index);
    return 1;
}

int CXTooltipWnd::DelAllTool()
{
    m_tools.clear();
    m_hCurrent = nullptr;
    return 1;
}

int CXTooltipWnd::DelAllToolByIndex()
{
    m_indexTools.clear();
    return 1;
}

LPCTSTR CXTooltipWnd::GetMsg() const
{
    return m_hCurrent != nullptr ? m_strText.GetString() : nullptr;
}

void CXTooltipWnd::Hide()
{
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_HIDE);
}

void CXTooltipWnd::StopTimer()
{
    if (GetSafeHwnd() != nullptr && m_nTimer != 0)
        KillTimer(m_nTimer);
    m_nTimer = 0;
}

void CXTooltipWnd::Active()
{
    Hide();
    if (GetSafeHwnd() != nullptr)
        m_nTimer = SetTimer(kShowTimer, m_nShowDelay);
}

void CXTooltipWnd::RelayEvent(MSG* msg)
{
    if (msg == nullptr)
        return;
    switch (msg->message) {
    case WM_MOUSEMOVE: {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        const HWND under = ::WindowFromPoint(cursor);
        const auto tool = under != nullptr ? m_tools.find(under) : m_tools.end();
        if (tool == m_tools.end()) {
            m_hCurrent = nullptr;
            Hide();
            return;
        }
        if (under == m_hCurrent)
            return;
        m_strText = tool->second;
        m_hCurrent = under;
        Active();
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        Hide();
        StopTimer();
        return;
    case WM_MOUSELEAVE:
        // The leave of a tool the pointer left before the current one comes after the move onto
        // the current one: only a leave of the current tool or of a window holding it ends it.
        if (m_hCurrent != nullptr && msg->hwnd != m_hCurrent && !::IsChild(msg->hwnd, m_hCurrent))
            return;
        Hide();
        StopTimer();
        m_hCurrent = nullptr;
        m_nIndex = -1;
        return;
    default:
        return;
    }
}

void CXTooltipWnd::RelayEventByIndex(int index, MSG* msg)
{
    if (msg == nullptr)
        return;
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN) {
        Hide();
        StopTimer();
        return;
    }
    if (msg->message != WM_MOUSEMOVE)
        return;
    POINT cursor{};
    const auto tool = m_indexTools.find(index);
    if (!::GetCursorPos(&cursor) || tool == m_indexTools.end()) {
        m_nIndex = -1;
        Hide();
        return;
    }
    if (m_nIndex != -1 && m_nIndex == index)
        return;
    m_nIndex = index;
    m_strText = tool->second;
    Active();
}

CSize CXTooltipWnd::GetTooltipSize()
{
    CClientDC dc(this);
    CSize size;
    CRFont font;
    if (xtooltip::TipFont(m_fontSet, font)) {
        size = font.GetTextSize(&dc, m_strText, 0);
    } else {
        CFont* own = GetOwner() != nullptr ? GetOwner()->GetFont() : nullptr;
        const CSelectedObject fontScope(dc.GetSafeHdc(), own != nullptr ? own->GetSafeHandle() : nullptr);
        size = dc.GetTextExtent(m_strText);
    }
    return CSize(size.cx + 10, size.cy + 10);
}

void CXTooltipWnd::ShowTip()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (m_hCurrent != nullptr && ::IsWindow(m_hCurrent) && !CXWindowRect(m_hCurrent).PtInRect(cursor))
        return;
    const CSize size = GetTooltipSize();
    int x = cursor.x + 10;
    int y = cursor.y + 10;
    CRect bounds(0, 0, 0, 0);
    CWnd* owner = GetOwner();
    if (owner != nullptr && CXWindowRect(owner).PtInRect(cursor))
        bounds = CXWindowRect(owner);
    else if (const HWND under = ::WindowFromPoint(cursor))
        bounds = CXWindowRect(under);
    if (!bounds.IsRectEmpty()) {
        if (x + size.cx > bounds.right)
            x = bounds.right - size.cx - 10;
        if (y + size.cy > bounds.bottom)
            y = bounds.bottom - size.cy - 10;
    }
    // A tip wider than a window at the screen's edge would be moved past it and lose its start.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfo(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &monitor)) {
        x = std::max(x, static_cast<int>(monitor.rcMonitor.left));
        y = std::max(y, static_cast<int>(monitor.rcMonitor.top));
    }
    ::SetWindowPos(m_hWnd, HWND_TOP, x, y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CXTooltipWnd::OnTimer(UINT_PTR id)
{
    if (id == kShowTimer) {
        KillTimer(kShowTimer);
        m_nTimer = 0;
        if (m_hCurrent == nullptr && m_nIndex == -1)
            return;
        ShowTip();
        if (m_nHideDelay != static_cast<UINT>(-1))
            m_nTimer = SetTimer(kHideTimer, m_nHideDelay);
    } else if (id == kHideTimer) {
        KillTimer(kHideTimer);
        m_nTimer = 0;
        Hide();
    }
    Default();
}

void CXTooltipWnd::OnPaint()
{
    CPaintDC dc(this);
    const CXClientRect client(this);
    CXBufferDC buffer(dc, client);
    CRect rect = client;
    buffer.FillSolidRect(&rect, ::GetSysColor(COLOR_INFOBK));
    CBrush frame(::GetSysColor(COLOR_WINDOWFRAME));
    buffer.FrameRect(&rect, &frame);
    rect.left += 5;
    CRFont font;
    if (xtooltip::TipFont(m_fontSet, font)) {
        // The theme's font is coloured for the dark controls; the tip's ground is the light
        // system one, so the text takes the system's tip text colour to stay readable.
        font.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
        font.Draw(&buffer, rect, m_strText, 0, 1, 0, 0, 1);
        return;
    }
    CFont* own = GetOwner() != nullptr ? GetOwner()->GetFont() : nullptr;
    const CSelectedObject fontScope(buffer.GetSafeHdc(), own != nullptr ? own->GetSafeHandle() : nullptr);
    buffer.SetBkMode(TRANSPARENT);
    buffer.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    buffer.DrawText(m_strText, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
