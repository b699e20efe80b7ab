/*
 * Shows a property sheet's pages through a tree: the tab control is hidden, and choosing a tree
 * item activates the page whose index the item carries. AddPage fills the records in step with the
 * sheet's own page list, so one index serves the records, the item data and SetActivePage.
 * OnInitDialog builds the tree, shifts and scales the children, sizes the window and then fits it
 * to the monitor. The page rectangle and tree position it notes on the way are what
 * PlaceActivePage later uses for pages whose windows are created on first choice.
 */
#include "Ylvane/XPropertySheet.h"

#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXPropertySheetTheme.h"
#include "Ylvane/XWaitCursor.h"
#include "Ylvane/XYlvaneMLSupport.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/TabCtrl.h"
#include "ui/TreeViewConst.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXPropertySheet, CXPropertySheetBase)

namespace xproperty_sheet {

// TVS_SHOWSELALWAYS keeps the chosen page marked while the focus is in one of its controls.
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP |
                             TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;

// The sheet's buttons: OK and Cancel in their row, Help (and Apply, when shown) above.
constexpr int kButtons[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};
// Between the rightmost button and the scroll bar.
constexpr int kButtonClearance = 4;
// On a screen narrower than the sheet: the least room from the tree and from the sheet's right
// edge to the pages (the page frame stands 10 pixels from each, the pages inside it).
constexpr int kNarrowPageInset = 12;

} // namespace xproperty_sheet

CXPropertySheet::CXPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) : CXPropertySheetBase(captionId, parent, selectPage)
{
    // The flag keeps the Apply button out and has to be set before the sheet's window is created.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CXPropertySheet::CXPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage) : CXPropertySheetBase(caption, parent, selectPage)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CXPropertySheet::~CXPropertySheet() = default;

// Gives null for an index out of range. The pointer leads into the vector, so it holds only until
// the next AddPage or until the window is destroyed.
const _PROPERTTREEINFO* CXPropertySheet::GetRecord(int index) const
{
    return index >= 0 && index < GetRecordCount() ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

int CXPropertySheet::AddPage(CPropertyPage* page, CString name, int value, CPropertyPage* parentPage)
{
    // The base list and m_records must grow together, or a tree item would activate the wrong
    // page. Only the pointer is kept in the record.
    CPropertySheet::AddPage(page);
    _PROPERTTREEINFO record;
    record.strName = name;
    record.nValue = value;
    record.pPage = page;
    record.pParent = parentPage;
    m_records.push_back(record);
    return 1;
}

// Finds only pages without a parent, since OnInitDialog stores no handle for the others.
HTREEITEM CXPropertySheet::ItemOfPage(const CPropertyPage* page) const
{
    for (const _PROPERTTREEINFO& r : m_records)
        if (r.pPage == page && r.hItem) return r.hItem;
    return nullptr;
}

// Shifts every child but the tree right by 200 to make room for the tree, then scales all of them.
// The shift is scaled too: at ratio 150 a left edge of 10 becomes 210 * 150 / 100 = 315. At ratio
// 100 the shift still takes place, so this must run exactly once per window.
void CXPropertySheet::ScaleChildren()
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(child, &r);
        ScreenToClient(&r);
        if (child != m_tree.m_hWnd) r.OffsetRect(200, 0);
        r = CRect(r.left * m_nRatio / 100, r.top * m_nRatio / 100, r.right * m_nRatio / 100, r.bottom * m_nRatio / 100);
        ::MoveWindow(child, r.left, r.top, r.Width(), r.Height(), TRUE);
    }
}

BOOL CXPropertySheet::OnInitDialog()
{
    CXWaitCursor wait;
    const BOOL result = CXPropertySheetBase::OnInitDialog();
    CTabCtrl* tab = GetTabControl();
    if (!tab) return result;
    tab->ShowWindow(SW_HIDE);
    {
        CClientDC screen(nullptr);
        LOGFONTW lf{};
        // The point size is scaled first and cut to a whole number: at ratio 150 and 96 dpi, 9
        // becomes 13 points and the height -17. The minus sign asks for character height without
        // the internal leading.
        lf.lfHeight = -MulDiv(::GetDeviceCaps(screen.GetSafeHdc(), LOGPIXELSY), 9 * m_nRatio / 100, 72);
        wcscpy(lf.lfFaceName, L"Tahoma");
        m_treeFont.CreateFontIndirect(&lf);
    }
    CRect tabClient;
    tab->GetClientRect(&tabClient);
    // These are unscaled coordinates, which ScaleChildren enlarges later. A tab client 300 high
    // gives a tree from 15 to 330.
    m_tree.Create(xproperty_sheet::kTreeStyle, CRect(15, 15, 185, tabClient.Height() + 30), this, IDC_PAGE_TREE);
    m_tree.SendMessage(TVM_SETBKCOLOR, 0, RGB(208, 208, 224));
    m_tree.SetFont(&m_treeFont);
    HTREEITEM lastParent = nullptr;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        _PROPERTTREEINFO& r = m_records[i];
        HTREEITEM item = nullptr;
        if (r.pParent) {
            HTREEITEM parent = ItemOfPage(r.pParent);
            // A parent that has no stored handle, or is not in the tree yet, is replaced by the
            // root item; with an empty tree the page itself goes to the top level.
            if (!parent) parent = m_tree.GetRootItem();
            item = m_tree.InsertItem(r.strName, parent ? parent : TVI_ROOT);
            // Expanding needs at least one child, so it follows the insertion.
            if (parent) m_tree.Expand(parent, TVE_EXPAND);
            lastParent = parent;
        } else {
            item = m_tree.InsertItem(r.strName);
            r.hItem = item;
        }
        // The index has to be in place before SelectItem, whose notification makes WindowProc read
        // it to choose the page.
        m_tree.SetItemData(item, i);
        // Selecting here already activates the page, but PlaceActivePage leaves it alone because
        // m_pageArea is still empty.
        if (!m_strDefaultItem.IsEmpty() && r.strName.CompareNoCase(m_strDefaultItem) == 0) m_tree.SelectItem(item);
    }
    if (lastParent) m_tree.Expand(lastParent, TVE_EXPAND);
    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->SetWindowText(L"OK");
        CRect r;
        ok->GetWindowRect(&r);
        ScreenToClient(&r);
        // The move is made before ScaleChildren, so it is scaled as well. At ratio 100 a button at
        // x 300 goes to 250 here and ends at 450.
        ok->MoveWindow(r.left - 50, r.top + 30, r.Width(), r.Height());
    }
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        const CString text = CXYlvaneMLSupport::GetString(1);
        cancel->SetWindowText(text.IsEmpty() ? CString(L"Cancel") : text);
        CRect r;
        cancel->GetWindowRect(&r);
        ScreenToClient(&r);
        cancel->MoveWindow(r.left - 50, r.top + 30, r.Width(), r.Height());
    }
    ScaleChildren();
    // Measured after scaling, so the rectangle is where the first page finally stands. Without a
    // page window it stays empty, which switches off FitWidthToWorkArea and PlaceActivePage.
    if (CPropertyPage* first = GetActivePage(); first != nullptr && first->GetSafeHwnd() != nullptr) {
        first->GetWindowRect(&m_pageArea);
        ScreenToClient(&m_pageArea);
    }
    CRect tree;
    m_tree.GetWindowRect(&tree);
    ScreenToClient(&tree);
    m_treeOrigin = tree.TopLeft();
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    // The added 215 covers the 200 the children were shifted and 15 more. With the window from -8
    // to 508 in client coordinates and ratio 100, the width goes from 516 to 731.
    const int width = m_nRatio * (window.right + 215) / 100 - window.left;
    const int height = m_nRatio * (window.bottom + 30) / 100 - window.top + 10;
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centring comes first because the fitting measures the monitor the window stands on.
    // Narrowing leaves it off centre, hence the second call, and the buttons come last as they
    // depend on the final width.
    CenterWindow(GetParent());
    if (FitWidthToWorkArea())
        CenterWindow(GetParent());
    KeepButtonsInView();
    return result;
}

bool CXPropertySheet::FitWidthToWorkArea()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (m_pageArea.IsRectEmpty() || !::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
        return false;
    const CRect work(monitor.rcWork);
    CRect window, client, tree;
    GetWindowRect(&window);
    GetClientRect(&client);
    m_tree.GetWindowRect(&tree);
    ScreenToClient(&tree);
    // A sheet taller than the area also gives its vertical bar room.
    const int bar = window.Height() > work.Height() ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    int overflow = window.Width() + bar - work.Width();
    if (overflow <= 0)
        return false;
    // The spare room goes: between the tree and the pages (the pages and buttons move left; the
    // tree stays where it is on every screen), then right of the pages (the sheet narrows). What
    // is still too wide scrolls.
    const int gap =
        std::clamp(static_cast<int>(m_pageArea.left - tree.right) - xproperty_sheet::kNarrowPageInset, 0, overflow);
    // The gap was limited to the overflow, so the rest is never negative and the next clamp has a
    // valid range. Suppose the sheet is 100 too wide, with 40 between tree and pages and 40 right
    // of them: each gives up 28, and the remaining 44 is left to scrolling.
    overflow -= gap;
    const int right =
        std::clamp(static_cast<int>(client.right - m_pageArea.right) - xproperty_sheet::kNarrowPageInset, 0, overflow);
    if (gap + right == 0)
        return false;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == m_tree.m_hWnd)
            continue;
        CRect r;
        ::GetWindowRect(child, &r);
        ScreenToClient(&r);
        ::MoveWindow(child, r.left - gap, r.top, r.Width(), r.Height(), TRUE);
    }
    // The noted rectangle follows the children, or pages created later would stand too far right
    // by the gap.
    m_pageArea.OffsetRect(-gap, 0);
    // Since the children already moved left by the gap, taking off both amounts costs the right
    // margin only its own share.
    SetWindowPos(nullptr, 0, 0, window.Width() - (gap + right), window.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void CXPropertySheet::KeepButtonsInView()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const CRect work(monitor.rcWork);
    // A sheet taller than the work area gets a vertical bar, which takes its width from the
    // sheet's view once the sheet is as wide as the area.
    const int bar = window.Height() > work.Height() ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    // Width of the client area left beside the bar. With a window of 1000, a client of 984, a bar
    // of 17 and a work area of 1000 it is 1000 - 16 - 17 = 967; on a wide monitor it is the full
    // 984.
    const int visible = std::min(window.Width() + bar, work.Width()) - (window.Width() - client.Width()) - bar;
    int right = 0;
    for (const int id : xproperty_sheet::kButtons)
        if (const CWnd* button = GetDlgItem(id); button != nullptr && (button->GetStyle() & WS_VISIBLE) != 0) {
            CRect r;
            button->GetWindowRect(&r);
            ScreenToClient(&r);
            right = std::max(right, static_cast<int>(r.right));
        }
    // With 967 visible and the rightmost button ending at 975, the buttons move left by 975 + 4 -
    // 967 = 12.
    const int overflow = right + xproperty_sheet::kButtonClearance - visible;
    if (overflow <= 0)
        return;
    // Hidden buttons did not count in the measurement but move too, so the spacing among the
    // buttons stays the same.
    for (const int id : xproperty_sheet::kButtons)
        if (CWnd* button = GetDlgItem(id)) {
            CRect r;
            button->GetWindowRect(&r);
            ScreenToClient(&r);
            button->MoveWindow(r.left - overflow, r.top, r.Width(), r.Height());
        }
}

void CXPropertySheet::PlaceActivePage()
{
    CPropertyPage* page = GetActivePage();
    if (page == nullptr || page->GetSafeHwnd() == nullptr || m_pageArea.IsRectEmpty())
        return;
    CRect now;
    page->GetWindowRect(&now);
    ScreenToClient(&now);
    // A sheet that scrolls on a small screen has moved the tree with its content: the page
    // goes where the first one was put, as far from the tree.
    CRect tree;
    m_tree.GetWindowRect(&tree);
    ScreenToClient(&tree);
    // The tree's shift since OnInitDialog is the scroll distance. With the first page at y 20 and
    // a tree that went from 15 to -85, the page belongs at -80.
    const CPoint at = m_pageArea.TopLeft() + (tree.TopLeft() - m_treeOrigin);
    if (now.TopLeft() != at)
        page->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Before the tree exists the name is only kept, and OnInitDialog selects the item. Later the first
// match in tree order is selected at once, ignoring case; with no match the selection stays as it
// is.
void CXPropertySheet::SetDefaultItem(LPCWSTR name)
{
    m_strDefaultItem = name ? name : L"";
    if (!m_tree.m_hWnd) return;
    HTREEITEM item = m_tree.GetRootItem();
    while (item) {
        const auto index = static_cast<std::size_t>(m_tree.GetItemData(item));
        if (index < m_records.size() && m_records[index].strName.CompareNoCase(m_strDefaultItem) == 0) {
            m_tree.SelectItem(item);
            return;
        }
        HTREEITEM next = m_tree.GetChildItem(item);
        // Without a child the walk takes the next sibling, or that of the nearest ancestor which
        // has one. Running out of ancestors leaves null and ends the loop.
        for (HTREEITEM up = item; !next && up; up = m_tree.GetParentItem(up)) next = m_tree.GetNextSiblingItem(up);
        item = next;
    }
}

void CXPropertySheet::DrawPropertySheet(CPaintDC* dc)
{
    if (!dc || !GetTheme() || !GetTheme()->m_pDialogTheme) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    // The picture is composed off screen and copied in one step, so the cleared background never
    // flashes up.
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height());
    const CSelectedObject bitmapScope(mem.GetSafeHdc(), bitmap.GetSafeHandle());
    mem.FillSolidRect(&client, GetTheme()->m_pDialogTheme->m_crBk);
    if (m_tree.m_hWnd) {
        CRect tree;
        m_tree.GetWindowRect(&tree);
        ScreenToClient(&tree);
        CRect frame(tree.right + 10, tree.top, client.right - 10, tree.bottom);
        CBrush black(RGB(0, 0, 0));
        mem.FrameRect(&frame, &black);
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
}

LRESULT CXPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        // Without a theme the base class does the painting.
        if (!GetTheme()) break;
        {
            CPaintDC dc(this);
            DrawPropertySheet(&dc);
        }
        return 0;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        if (hdr && hdr->hdr.idFrom == IDC_PAGE_TREE && hdr->hdr.code == TVN_SELCHANGEDW) {
            const auto index = static_cast<INT_PTR>(m_tree.GetItemData(hdr->itemNew.hItem));
            // Each record has one tree item, so the item count is also the limit for page indexes.
            if (index >= 0 && index < static_cast<INT_PTR>(m_tree.GetCount())) {
                SetActivePage(static_cast<int>(index));
                // SetActivePage may just have created the page's window, so placing it has to come
                // after.
                PlaceActivePage();
            }
            return 0;
        }
        break;
    }
    // From here on GetRecord returns null for every index.
    case WM_DESTROY: m_records.clear(); break;
    default: break;
    }
    return CXPropertySheetBase::WindowProc(message, wParam, lParam);
}
