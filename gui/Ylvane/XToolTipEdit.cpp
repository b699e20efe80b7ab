#include "Ylvane/XToolTipEdit.h"

#include "Ylvane/YlvaneMonitors.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/ClientDC.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CXToolTipEdit, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CXToolTipEdit::Create(CWnd* owner, UINT style)
{
    m_owner = owner;
    LPCWSTR windowClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    const HWND parent = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    const BOOL created = CreateEx(0, windowClass, nullptr, style | WS_POPUP, 0, 0, 0, 0, parent, nullptr);
    if (created && owner != nullptr)
        SetOwner(owner);
    if (const CEXResMngr* resources = ylvane::ResManagerFor(owner))
        if (const CRFontSet* set = resources->GetFontSet(ylvane::kTooltipFontSet))
            m_fontSet = *set;
    if (!created)
        return FALSE;
    m_edit.Create(WS_CHILD | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_WANTRETURN | ES_OEMCONVERT,
                  CRect(0, 0, 0, 0), this, kEditId);
    const CRFont* first = m_fontSet.GetFont(0);
    if (m_font.GetSafeHandle() == nullptr && first != nullptr && owner != nullptr && owner->GetSafeHwnd() != nullptr) {
        CClientDC dc(owner);
        LOGFONTW log{};
        first->GetFontlog(dc, log, 0);
        log.lfHeight = static_cast<LONG>(log.lfHeight * 1.8 + 0.5);
        m_font.CreateFontIndirect(&log);
    }
    if (m_font.GetSafeHandle() != nullptr)
        m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
    return created;
}

void CXToolTipEdit::SetDelayTime(UINT show, UINT hide)
{
    m_nShowDelay = show;
    m_nHideDelay = hide;
}

void CXToolTipEdit::RelayEvent(LPCTSTR title, LPCTSTR body, CRect target)
{
    m_title = title;
    m_body = body;
    m_target = target;
    m_textWidth = 256;
    if (m_font.GetSafeHandle() != nullptr && m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr) {
        CClientDC dc(m_owner);
        const CSelectedObject fontScope(dc.GetSafeHdc(), m_font.GetSafeHandle());
        m_textWidth = std::max(256, static_cast<int>(dc.GetTextExtent(m_title).cx));
    }
    Active();
}

void CXToolTipEdit::Active()
{
    if (GetSafeHwnd() == nullptr)
        return;
    ShowWindow(SW_HIDE);
    if (m_nTimer != 0)
        KillTimer(m_nTimer);
    m_nTimer = SetTimer(kShowTimer, m_nShowDelay);
}

CRect CXToolTipEdit::BoxRect() const
{
    const int width = static_cast<int>(m_textWidth * 1.5);
    IXMonitor* monitor = ylvane::MonitorUnder(m_owner);
    if (monitor == nullptr)
        return CRect(m_target.left - width, m_target.top, m_target.left, m_target.top + 600);
    CRect screen;
    monitor->GetMonitorRect(&screen);
    const int half = screen.Height() / 2;
    CRect box;
    if (m_target.left - screen.left < screen.right - m_target.right) {
        box.left = m_target.right;
        box.right = std::min<LONG>(m_target.right + width, screen.right - 10);
    } else {
        box.right = m_target.left;
        box.left = std::max<LONG>(m_target.left - width, screen.left + 10);
    }
    box.top = m_target.top;
    box.bottom = box.top + half;
    if (box.bottom > screen.bottom - 10) {
        box.bottom = std::min<LONG>(m_target.bottom, screen.bottom - 10);
        box.top = box.bottom - half;
    }
    return box;
}

void CXToolTipEdit::ShowBox()
{
    const CRect box = BoxRect();
    CString body = m_body;
    body.Replace(L"\n", L"\r\n");
    m_edit.SetWindowText(m_title + L"\r\n\r\n" + body);
    ::SetWindowPos(m_edit.GetSafeHwnd(), HWND_TOP, 0, 0, box.Width(), box.Height(), SWP_SHOWWINDOW);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, box.left, box.top, box.Width(), box.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CXToolTipEdit::OnTimer(UINT_PTR id)
{
    if (id == kShowTimer) {
        KillTimer(kShowTimer);
        m_nTimer = 0;
        ShowBox();
        if (m_nHideDelay != static_cast<UINT>(-1))
            m_nTimer = SetTimer(kHideTimer, m_nHideDelay);
    } else if (id == kHideTimer) {
        KillTimer(kHideTimer);
        m_nTimer = 0;
        ShowWindow(SW_HIDE);
    }
    Default();
}

void CXToolTipEdit::OnPaint()
{
    // The edit covers the window.
    CPaintDC dc(this);
}

void CXToolTipEdit::OnDestroy()
{
    if (m_edit.GetSafeHwnd() != nullptr) {
        m_edit.SendMessage(WM_SETFONT, 0, FALSE);
        m_edit.DestroyWindow();
    }
    m_font.DeleteObject();
    CWnd::OnDestroy();
}
