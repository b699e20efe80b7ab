#include "Wendril/EXPropertySheetEx.h"

#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXPropertySheetExTheme.h"
#include "ui/TabCtrl.h"

IMPLEMENT_DYNAMIC(CEXPropertySheetEx, CPropertySheet)

CEXPropertySheetEx::CEXPropertySheetEx(float zoom) : m_fZoom(zoom) {}

CEXPropertySheetEx::CEXPropertySheetEx(UINT captionId, CWnd* parent, UINT selectPage, float zoom)
    : CPropertySheet(captionId, parent, selectPage), m_fZoom(zoom)
{
}

CEXPropertySheetEx::CEXPropertySheetEx(LPCWSTR caption, CWnd* parent, UINT selectPage, float zoom)
    : CPropertySheet(caption, parent, selectPage), m_fZoom(zoom)
{
}

CEXPropertySheetEx::~CEXPropertySheetEx()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

void CEXPropertySheetEx::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXPropertySheetExTheme*>(theme)); }

void CEXPropertySheetEx::SetTheme(CEXPropertySheetExTheme* theme)
{
    m_pTheme = theme;
    Init();
}

CEXDialogTheme* CEXPropertySheetEx::DialogTheme() const { return m_pTheme ? m_pTheme->m_pDialogTheme : nullptr; }

void CEXPropertySheetEx::GetDlgItem(int id, HWND* out) const
{
    if (!out) return;
    CWnd* wnd = GetDlgItem(id);
    *out = wnd ? wnd->m_hWnd : nullptr;
}

void CEXPropertySheetEx::Init()
{
    if (!m_hWnd) return;
    if (m_pTheme) m_nListWidth = m_pTheme->m_nPageListWidth;
    m_list.SetTheme(m_pTheme ? m_pTheme->m_pPageListTheme : nullptr);
}

void CEXPropertySheetEx::SubClassChildButton(CEXButton* button, UINT id, CString text)
{
    m_chrome.SubClassChildButton(*this, button, id, text, m_pTheme ? m_pTheme->m_pButtonTheme : nullptr);
}

int CEXPropertySheetEx::SubClassChild()
{
    if (m_chrome.m_tab.m_hWnd) return 1;
    if (!m_chrome.SubClassTab(*this, m_pTheme ? m_pTheme->m_pTabTheme : nullptr)) return 0;
    if (m_pTheme && m_pTheme->m_pButtonTheme) m_chrome.SubClassButtons(*this, m_pTheme->m_pButtonTheme);
    return 1;
}

CRect CEXPropertySheetEx::FirstPageRect() const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPage* page = GetPage(i); page && page->m_hWnd) {
            CRect r;
            page->GetWindowRect(&r);
            ScreenToClient(&r);
            return r;
        }
    return CRect();
}

void CEXPropertySheetEx::SetFormOfClient()
{
    if (SubClassChild() != 1 || m_chrome.m_tab.GetItemCount() < 1) return;
    CRect tab;
    m_chrome.m_tab.GetWindowRect(&tab);
    ScreenToClient(&tab);
    const int x0 = tab.left, y0 = tab.top, width = m_nListWidth;
    CRect page = FirstPageRect();
    page.OffsetRect(2 * x0 + width - page.left, y0 - page.top);
    m_rcPage = page;
    if (m_list.m_hWnd) m_list.MoveWindow(x0, y0, width, page.Height());
    m_chrome.m_tab.MoveWindow(0, 0, 0, 0);
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPage* p = GetPage(i); p && p->m_hWnd) p->MoveWindow(&m_rcPage);
    int dy = 0;
    for (CEXButton& button : m_chrome.m_buttons) {
        if (!button.m_hWnd) continue;
        CRect r;
        button.GetWindowRect(&r);
        ScreenToClient(&r);
        dy = m_rcPage.bottom + y0 - r.top;
        button.MoveWindow(r.left + width, r.top + dy, r.Width(), r.Height());
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() + width, window.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
}

BOOL CEXPropertySheetEx::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL, CRect(0, 0, 0, 0), this, IDC_PAGE_LIST);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, m_nListWidth);
    Init();
    m_list.SetColumnWidth(0, m_nListWidth);
    SetFormOfClient();
    RegChildInfo();
    m_list.DeleteAllItems();
    if (CTabCtrl* tab = GetTabControl()) {
        for (int i = 0; i < tab->GetItemCount(); ++i) {
            wchar_t text[257] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 256;
            tab->GetItem(i, &item);
            m_list.InsertItem(i, text, -1);
            m_list.SetIndent(i, 0, 2);
        }
    }
    MoveChildByChildInfo(m_fZoom);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const int border = DialogTheme() ? static_cast<int>(DialogTheme()->m_nBorderWidth) : 0;
    const int grow = border - (window.Width() - client.Width()) / 2;
    window.InflateRect(grow, grow);
    const float k = (m_fZoom - 1.0f) * 0.5f;
    window.InflateRect(static_cast<int>(k * static_cast<float>(window.Width())), static_cast<int>(k * static_cast<float>(window.Height())));
    MoveWindow(&window);
    CenterWindow();
    if (GetTabControl() && GetTabControl()->GetItemCount() > 0) m_rcPage = FirstPageRect();
    if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return result;
}

void CEXPropertySheetEx::ShowChosenPage()
{
    const int row = m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row < 0) return;
    SetActivePage(row);
    if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd) page->MoveWindow(&m_rcPage, TRUE);
}

void CEXPropertySheetEx::CalcElementPos() { m_chrome.CalcElementPos(*this, DialogTheme()); }

void CEXPropertySheetEx::DrawNcPropertySheetEx() { m_chrome.DrawNc(*this, DialogTheme()); }

void CEXPropertySheetEx::DrawPropertySheetEx() { m_chrome.DrawClient(*this, DialogTheme()); }

LRESULT CEXPropertySheetEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        const LRESULT brush = CPropertySheet::WindowProc(message, wParam, lParam);
        if (m_pTheme) SubClassChild();
        return brush;
    }
    case WM_SHOWWINDOW: {
        const LRESULT r = CPropertySheet::WindowProc(message, wParam, lParam);
        CalcElementPos();
        return r;
    }
    case WM_NOTIFY: {
        // Only the page list chooses pages, also without a theme (its tab strip is gone).
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->code == LVN_ITEMCHANGED && hdr->idFrom == IDC_PAGE_LIST) {
            ShowChosenPage();
            return 0;
        }
        break;
    }
    case WM_DESTROY: EmptyChildInfo(); break;
    default: break;
    }
    if (m_pTheme)
        if (const auto answered = m_chrome.FrameMessage(*this, DialogTheme(), message, wParam, lParam)) return *answered;
    return CPropertySheet::WindowProc(message, wParam, lParam);
}
