#include "Ylvane/XDlgPropertySheet.h"

#include "Ylvane/YlvaneEntry.h"
#include "ui/Bitmap.h"
#include "ui/ClientDC.h"
#include "ui/Font.h"
#include "ui/ResourceModule.h"
#include "ui/SelectedObject.h"
#include "ui/TreeViewConst.h"

IMPLEMENT_DYNAMIC(CXDlgPropertySheet, CXDlgCommon)

namespace xdlg_property_sheet {

struct Ratios {
    double x = 1.0;
    double y = 1.0;
};

// How much larger the new font is than the window's; 1 where it is not larger.
Ratios Measure(CWnd* wnd, CFont* font)
{
    Ratios r;
    CClientDC dc(wnd);
    TEXTMETRICW before{}, after{};
    CFont* old = wnd->GetFont();
    {
        const CSelectedObject windowFontScope(dc.GetSafeHdc(), old != nullptr ? old->GetSafeHandle() : nullptr);
        dc.GetTextMetrics(&before);
        dc.SelectObject(font);
        dc.GetTextMetrics(&after);
    }
    if (after.tmHeight + after.tmExternalLeading > before.tmHeight + before.tmExternalLeading && before.tmHeight > 0)
        r.y = static_cast<double>(after.tmHeight + after.tmExternalLeading) / (before.tmHeight + before.tmExternalLeading);
    if (after.tmAveCharWidth > before.tmAveCharWidth && before.tmAveCharWidth > 0 && before.tmMaxCharWidth > 0)
        r.x = (static_cast<double>(after.tmMaxCharWidth) / before.tmMaxCharWidth) *
              (static_cast<double>(after.tmAveCharWidth) / before.tmAveCharWidth);
    return r;
}

bool SheetMoves(HWND child)
{
    const int id = ::GetDlgCtrlID(child);
    return id == static_cast<int>(IDC_XDLG_OPTIONS_TREE) || id == static_cast<int>(IDC_XDLG_PAGE_FRAME) || id == IDOK ||
           id == IDCANCEL || id == static_cast<int>(IDC_XDLG_APPLY);
}

} // namespace xdlg_property_sheet

CXDlgPropertySheet::COptionsList::COptionsList() = default;

CXDlgPropertySheet::COptionsList::~COptionsList() = default;

void CXDlgPropertySheet::COptionsList::PreSubclassWindow()
{
    CTreeCtrl::PreSubclassWindow();
    ModifyStyle(TVS_SHOWSELALWAYS, TVS_DISABLEDRAGDROP | TVS_NOTOOLTIPS | TVS_SINGLEEXPAND);
    if (!m_images.GetSafeHandle()) {
        m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
        const HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(GetModuleHandleGUI());
        CBitmap strip;
        strip.LoadBitmap(IDB_XDLG_TREE_IMAGES);
        AfxSetResourceHandle(previous);
        if (strip.m_hObject) ImageList_AddMasked(m_images.GetSafeHandle(), static_cast<HBITMAP>(strip.m_hObject), RGB(0, 255, 0));
    }
    SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
}

CXDlgPropertySheet::CXDlgPropertySheet(CString groupName, CWnd* parent)
    : CXDlgCommon(IDD_XDLG_PROPERTY_SHEET, parent), m_strGroupName(groupName)
{
}

CXDlgPropertySheet::~CXDlgPropertySheet() = default;

int CXDlgPropertySheet::AddPropertyPage(CXDlgPropertyPage* page, UINT templateId, CString name, int level)
{
    if (!page) return 0;
    m_records.push_back(Record{page, templateId, name, level});
    return 1;
}

int CXDlgPropertySheet::SetCaption(CString caption)
{
    m_strCaption = caption;
    return 1;
}

int CXDlgPropertySheet::EnableApplyBtn()
{
    if (HWND apply = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(IDC_XDLG_APPLY)) : nullptr) ::EnableWindow(apply, TRUE);
    return 1;
}

void CXDlgPropertySheet::ChangeFont(CWnd* wnd, CFont* font, int type)
{
    if (!wnd || !wnd->m_hWnd || !font) return;
    const xdlg_property_sheet::Ratios r = xdlg_property_sheet::Measure(wnd, font);
    const bool sheet = wnd == this;
    if (sheet && type != 2) {
        CRect window, client;
        GetWindowRect(&window);
        GetClientRect(&client);
        const int cx = static_cast<int>(client.Width() * r.x) + window.Width() - client.Width();
        const int cy = static_cast<int>(client.Height() * r.y) + window.Height() - client.Height();
        int x = window.left, y = window.top;
        if (type == 0) {
            x -= (cx - window.Width()) / 2;
            y -= (cy - window.Height()) / 2;
        }
        SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (!sheet && type != 2) {
        CRect area = m_rcPage;
        area.DeflateRect(1, 1);
        wnd->MoveWindow(&area);
    }
    wnd->SetFont(font, TRUE);
    for (HWND child = ::GetWindow(wnd->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font->m_hObject), TRUE);
        if (sheet && !xdlg_property_sheet::SheetMoves(child)) continue;
        CRect c;
        ::GetWindowRect(child, &c);
        wnd->ScreenToClient(&c);
        const CRect scaled(static_cast<int>(c.left * r.x), static_cast<int>(c.top * r.y), static_cast<int>(c.right * r.x),
                           static_cast<int>(c.bottom * r.y));
        ::MoveWindow(child, scaled.left, scaled.top, scaled.Width(), scaled.Height(), TRUE);
    }
}

void CXDlgPropertySheet::ShowPage(CWnd* page)
{
    if (!page || page == m_pCurrent) return;
    page->ShowWindow(SW_SHOW);
    page->EnableWindow(TRUE);
    page->ModifyStyle(0, WS_TABSTOP);
    if (m_pCurrent && ::IsWindow(m_pCurrent->m_hWnd)) m_pCurrent->ShowWindow(SW_HIDE);
    m_pCurrent = page;
}

BOOL CXDlgPropertySheet::OnInitDialog()
{
    CXDlgCommon::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_XDLG_OPTIONS_TREE, this);
    m_tree.SendMessage(TVM_SETBKCOLOR, 0, RGB(208, 208, 224));
    if (HWND frame = ::GetDlgItem(m_hWnd, static_cast<int>(IDC_XDLG_PAGE_FRAME))) {
        ::GetWindowRect(frame, &m_rcPage);
        ScreenToClient(&m_rcPage);
    }
    for (Record& r : m_records) {
        if (r.page->m_hWnd) r.page->SetParent(this);
        else r.page->Create(r.templateId, this);
        if (!r.page->m_hWnd) continue;
        r.page->InitOption();
        r.page->SetWindowText(r.name);
        CRect area = m_rcPage;
        area.DeflateRect(1, 1);
        r.page->MoveWindow(&area);
        // Over the frame it fills.
        ::SetWindowPos(r.page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    CFont* font = GetFont();
    if (font) ChangeFont(this, font, 1);
    if (HWND frame = ::GetDlgItem(m_hWnd, static_cast<int>(IDC_XDLG_PAGE_FRAME))) {
        ::GetWindowRect(frame, &m_rcPage);
        ScreenToClient(&m_rcPage);
    }
    TVINSERTSTRUCTW group{TVI_ROOT, TVI_LAST, TVITEMW{TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, 0, 0,
                                                     const_cast<LPWSTR>(m_strGroupName.GetString()), 0, I_IMAGECALLBACK,
                                                     I_IMAGECALLBACK, 0, 0}};
    m_hGroup = m_tree.InsertItem(&group);
    HTREEITEM previous = nullptr;
    int previousLevel = 0;
    for (Record& r : m_records) {
        if (!r.page->m_hWnd) continue;
        CString text;
        r.page->GetWindowText(text);
        HTREEITEM parent = m_hGroup;
        if (r.level > 0) {
            if (previousLevel < r.level) {
                parent = previous;
            } else {
                parent = previous;
                for (int up = previousLevel - r.level + 1; up > 0 && parent; --up) parent = m_tree.GetParentItem(parent);
            }
        }
        TVINSERTSTRUCTW ins{parent ? parent : TVI_ROOT, TVI_LAST,
                            TVITEMW{TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, nullptr, 0, 0,
                                    const_cast<LPWSTR>(text.GetString()), 0, 1, 0, 0, reinterpret_cast<LPARAM>(r.page)}};
        previous = m_tree.InsertItem(&ins);
        previousLevel = r.level;
        r.page->ShowWindow(SW_HIDE);
        if (font) ChangeFont(r.page, font, 1);
    }
    if (!m_records.empty() && m_records.front().page->m_hWnd) {
        m_records.front().page->ShowWindow(SW_SHOW);
        m_pCurrent = m_records.front().page;
        HTREEITEM first = m_tree.GetChildItem(m_hGroup);
        if (first) {
            m_tree.SelectItem(first);
            m_tree.Expand(first, TVE_COLLAPSE);
        }
    }
    SetWindowText(m_strCaption);
    if (HWND apply = ::GetDlgItem(m_hWnd, static_cast<int>(IDC_XDLG_APPLY))) ::EnableWindow(apply, FALSE);
    return TRUE;
}

void CXDlgPropertySheet::ApplyAll()
{
    for (Record& r : m_records) {
        r.page->UpdateProperties();
        r.page->UpdateOption();
    }
}

LRESULT CXDlgPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (!hdr || hdr->idFrom != IDC_XDLG_OPTIONS_TREE) break;
        if (hdr->code == TVN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
            if (info->item.hItem == m_hGroup) {
                const bool open = (info->item.state & TVIS_EXPANDED) != 0;
                info->item.iImage = info->item.iSelectedImage = open ? 3 : 2;
            }
            return 0;
        }
        if (hdr->code == TVN_SELCHANGEDW) {
            const auto* tree = reinterpret_cast<const NMTREEVIEWW*>(lParam);
            auto* page = reinterpret_cast<CWnd*>(m_tree.GetItemData(tree->itemNew.hItem));
            if (page && page != m_pCurrent) ShowPage(page);
            return 0;
        }
        break;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) break;
        if (LOWORD(wParam) == IDOK) {
            ApplyAll();
            EndDialog(IDOK);
            return 0;
        }
        if (LOWORD(wParam) == IDC_XDLG_APPLY) {
            ApplyAll();
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(IDCANCEL);
            return 0;
        }
        break;
    case WM_DESTROY: m_records.clear(); break;
    default: break;
    }
    return CXDlgCommon::WindowProc(message, wParam, lParam);
}
