#include "viewer/module/VWndFUBar.h"

#include "api/framework/FUBarCommands.h"
#include "ui/PaintDC.h"

BEGIN_MESSAGE_MAP(CVWndFUBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CVWndFUBar::CVWndFUBar(CVWindowPane* owner) : m_pOwner(owner) {}

CVWndFUBar::~CVWndFUBar()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVWndFUBar::Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return FALSE;
    return CreateEx(0, AfxRegisterWndClass(0), name, style, rect, parent, id);
}

int CVWndFUBar::SetValue(int command, void* first, void* second)
{
    switch (command) {
    case corbant::kFUBarName:
        m_strName = first != nullptr ? *static_cast<CString*>(first) : CString();
        if (GetSafeHwnd() != nullptr)
            Invalidate(FALSE);
        return 1;
    case corbant::kFUBarEnableButtons:
        m_bButtonsEnabled = first != nullptr && *static_cast<int*>(first) != 0 ? 1 : 0;
        return 1;
    case corbant::kFUBarToolTexts:
        m_strToolText[0] = first != nullptr ? *static_cast<CString*>(first) : CString();
        m_strToolText[1] = second != nullptr ? *static_cast<CString*>(second) : CString();
        return 1;
    default:
        return 0;
    }
}

void CVWndFUBar::Reset()
{
    m_strName.Empty();
    m_strToolText[0].Empty();
    m_strToolText[1].Empty();
    if (m_pToolWnd != nullptr && m_pToolWnd->GetSafeHwnd() != nullptr)
        m_pToolWnd->SendMessage(WM_COMMAND, 1011, 0);
}

void CVWndFUBar::SetToolWindow(CWnd* tool)
{
    if (tool == m_pToolWnd)
        return;
    // The previous tool window belongs to its unit: it only leaves the bar's view.
    if (m_pToolWnd != nullptr && m_pToolWnd->GetSafeHwnd() != nullptr)
        m_pToolWnd->ShowWindow(SW_HIDE);
    m_pToolWnd = tool;
    PlaceToolWindow();
}

void CVWndFUBar::PlaceToolWindow()
{
    if (m_pToolWnd == nullptr || m_pToolWnd->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_pToolWnd->MoveWindow(&client, TRUE);
    m_pToolWnd->ShowWindow(SW_SHOW);
}

void CVWndFUBar::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    (void)cx;
    (void)cy;
    PlaceToolWindow();
}

void CVWndFUBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kColour);
}
