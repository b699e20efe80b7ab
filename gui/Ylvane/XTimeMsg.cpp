#include "Ylvane/XTimeMsg.h"

#include "Ylvane/XClientRect.h"
#include "Ylvane/XFontDC.h"
#include "Ylvane/YlvaneResources.h"
#include "ui/PaintDC.h"
#include "ui/WinApp.h"

#include <chrono>

CXTimeMsg* CXTimeMsg::g_pThis = nullptr;

namespace xtime_msg {

// The main window, or the popup of it that is active, as the class library's safe owner.
CWnd* SafeOwner()
{
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->GetSafeHwnd() == nullptr)
        return nullptr;
    CWnd* active = CWnd::GetActiveWindow();
    if (active != nullptr && active->GetSafeHwnd() != nullptr && ::GetWindow(*active, GW_OWNER) == main->GetSafeHwnd())
        return active;
    return main;
}

} // namespace xtime_msg

BEGIN_MESSAGE_MAP(CXTimeMsg, CDialog)
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CXTimeMsg::CXTimeMsg(CWnd* parent) : CDialog(IDD_XTIME_MSG, parent)
{
    g_pThis = this;
}

CXTimeMsg::CXTimeMsg(LPCTSTR text, UINT time, CWnd* focus) : m_nTime(time), m_strMsg(text)
{
    m_created = Create(IDD_XTIME_MSG, xtime_msg::SafeOwner()) != FALSE;
    if (g_pThis != nullptr && g_pThis != this)
        g_pThis->Discard();
    g_pThis = this;
    m_hFocusWnd = focus != nullptr ? focus->GetSafeHwnd() : nullptr;
}

CXTimeMsg::~CXTimeMsg()
{
    if (g_pThis == this)
        g_pThis = nullptr;
}

void CXTimeMsg::ShowMessage(LPCTSTR text, UINT time, _tmsgOption, CWnd* focus)
{
    if (g_pThis != nullptr && g_pThis->GetSafeHwnd() != nullptr) {
        g_pThis->Replace(text, time, focus);
        return;
    }
    CXTimeMsg* shown = new CXTimeMsg(text, time, focus);
    if (!shown->m_created)
        delete shown;  // no window: nothing would ever free it
}

void CXTimeMsg::Release()
{
    if (g_pThis != nullptr)
        g_pThis->Discard();
    g_pThis = nullptr;
}

void CXTimeMsg::Discard()
{
    if (g_pThis == this)
        g_pThis = nullptr;
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();  // PostNcDestroy frees the object
    else
        delete this;
}

void CXTimeMsg::Replace(LPCTSTR text, UINT time, CWnd* focus)
{
    KillTimer(kCloseTimer);
    m_hFocusWnd = focus != nullptr ? focus->GetSafeHwnd() : nullptr;
    m_strMsg = text;
    m_nTime = time;
    // A run of replacements (a progress count per record built on a busy thread) paints at
    // most at the screen's pace; the next one or the message loop paints the latest text.
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    constexpr long long kFramePaceMs = 16;
    const bool paintNow = m_lastPaintMs < 0 || now - m_lastPaintMs >= kFramePaceMs;
    if (paintNow)
        m_lastPaintMs = now;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | (paintNow ? RDW_UPDATENOW : 0u));
    // A time of 0 keeps the message until it is closed, as on a first show.
    if (m_nTime != 0)
        SetTimer(kCloseTimer, m_nTime);
}

BOOL CXTimeMsg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_nTime != 0)
        SetTimer(kCloseTimer, m_nTime);
    UpdateWindow();
    CenterWindow();
    return TRUE;
}

void CXTimeMsg::PostNcDestroy()
{
    delete this;
}

void CXTimeMsg::OnTimer(UINT_PTR id)
{
    if (id != kCloseTimer)
        return;
    // A box opened while the message showed is owned by it, and disables it while it runs;
    // closing now would take the box with it before it is answered.
    if (!IsWindowEnabled())
        return;
    KillTimer(kCloseTimer);
    PostMessage(WM_CLOSE);
}

// A closed message is destroyed and freed, so that nothing hidden stays behind.
void CXTimeMsg::OnClose()
{
    if (g_pThis == this)
        g_pThis = nullptr;
    if (m_hFocusWnd != nullptr && ::IsWindow(m_hFocusWnd))
        ::SetFocus(m_hFocusWnd);
    DestroyWindow();
}

void CXTimeMsg::OnPaint()
{
    CPaintDC dc(this);
    CRect rect = CXClientRect(this);
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_INFOBK));
    CBrush frame(::GetSysColor(COLOR_WINDOWFRAME));
    dc.FrameRect(&rect, &frame);
    rect.DeflateRect(5, 5);
    CBrush inner(::GetSysColor(COLOR_INACTIVEBORDER));
    dc.FrameRect(&rect, &inner);
    const CXFontDC font(&dc, GetFont());
    dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_strMsg, &rect,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS);
}
