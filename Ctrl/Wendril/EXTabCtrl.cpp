#include "Wendril/EXTabCtrl.h"

#include "Wendril/EXTabCtrlTheme.h"
#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/RFont.h"
#include "Wendril/UItemData4TabCtrl.h"
#include "ui/ClientDC.h"
#include "ui/ImageList.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

IMPLEMENT_DYNAMIC(CEXTabCtrl, CTabCtrl)

CEXTabCtrl::CEXTabCtrl() = default;

CEXTabCtrl::~CEXTabCtrl() = default;

void CEXTabCtrl::SetTheme(CEXTabCtrlTheme* theme)
{
    m_pTheme = theme;
    if (!m_pTheme || !m_pTheme->m_pFontNormal || !m_hWnd) return;
    CClientDC dc(this);
    if (CFont* font = m_pTheme->m_pFontNormal->GetStaticFont(&dc)) SetFont(font, TRUE);
}

void CEXTabCtrl::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXTabCtrlTheme*>(theme)); }

CUItemData4TabCtrl* CEXTabCtrl::MakeRecord(DWORD_PTR data)
{
    auto record = std::make_unique<CUItemData4TabCtrl>();
    record->SetItemData(data);
    CUItemData4TabCtrl* raw = record.get();
    m_records.emplace(raw, std::move(record));
    return raw;
}

CUItemData4TabCtrl* CEXTabCtrl::Record(int tab) const
{
    if (!m_hWnd || tab < 0 || tab >= GetItemCount()) return nullptr;
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    if (!CTabCtrl::GetItem(tab, &item)) return nullptr;
    const auto it = m_records.find(reinterpret_cast<const CUItemData4TabCtrl*>(item.lParam));
    return it == m_records.end() ? nullptr : it->second.get();
}

void CEXTabCtrl::FreeRecord(int tab)
{
    if (CUItemData4TabCtrl* r = Record(tab)) m_records.erase(r);
}

void CEXTabCtrl::FreeAllRecords()
{
    for (int tab = GetItemCount() - 1; tab >= 0; --tab) FreeRecord(tab);
}

int CEXTabCtrl::InsertItem(int index, TCITEMW* item)
{
    if (!item) return -1;
    if (m_bItemRecords) {
        CUItemData4TabCtrl* r = MakeRecord((item->mask & TCIF_PARAM) ? static_cast<DWORD_PTR>(item->lParam) : 0);
        item->mask |= TCIF_PARAM;
        item->lParam = reinterpret_cast<LPARAM>(r);
        const int at = static_cast<int>(CTabCtrl::InsertItem(index, item));
        if (at < 0) m_records.erase(r);
        return at;
    }
    return static_cast<int>(CTabCtrl::InsertItem(index, item));
}

int CEXTabCtrl::InsertItem(int index, const wchar_t* text) { return InsertItem(TCIF_TEXT, index, text, 0, 0); }

int CEXTabCtrl::InsertItem(int index, const wchar_t* text, int image)
{
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, index, text, image, 0);
}

int CEXTabCtrl::InsertItem(UINT mask, int index, const wchar_t* text, int image, LPARAM data)
{
    TCITEMW item{};
    item.mask = mask;
    item.pszText = const_cast<LPWSTR>(text ? text : L"");
    item.iImage = image;
    item.lParam = data;
    if (m_bItemRecords) item.mask |= TCIF_PARAM;
    return InsertItem(index, &item);
}

BOOL CEXTabCtrl::DeleteItem(int index)
{
    FreeRecord(index);
    return CTabCtrl::DeleteItem(index);
}

BOOL CEXTabCtrl::DeleteAllItems()
{
    FreeAllRecords();
    return CTabCtrl::DeleteAllItems();
}

BOOL CEXTabCtrl::SetItem(int index, TCITEMW* item)
{
    if (!item) return FALSE;
    if ((item->mask & TCIF_PARAM) && m_bItemRecords && index >= 0 && index < GetItemCount()) {
        CUItemData4TabCtrl* r = Record(index);
        if (!r) r = MakeRecord(0);
        r->SetItemData(static_cast<DWORD_PTR>(item->lParam));
        item->lParam = reinterpret_cast<LPARAM>(r);
    }
    return CTabCtrl::SetItem(index, item);
}

BOOL CEXTabCtrl::GetItem(int index, TCITEMW* item) const
{
    if (!item || !CTabCtrl::GetItem(index, item)) return FALSE;
    if (item->mask & TCIF_PARAM)
        if (const CUItemData4TabCtrl* r = Record(index)) item->lParam = static_cast<LPARAM>(r->GetItemData());
    return TRUE;
}

int CEXTabCtrl::IsItemEnabled(int index) const
{
    const CUItemData4TabCtrl* r = Record(index);
    return r ? r->GetEnabled() : 1;
}

int CEXTabCtrl::EnableItem(int index, int enable)
{
    if (!m_bItemRecords || index < 0 || index >= GetItemCount()) return 1;
    CUItemData4TabCtrl* r = Record(index);
    if (!r) {
        TCITEMW item{};
        item.mask = TCIF_PARAM;
        CTabCtrl::GetItem(index, &item);
        r = MakeRecord(static_cast<DWORD_PTR>(item.lParam));
        item.lParam = reinterpret_cast<LPARAM>(r);
        CTabCtrl::SetItem(index, &item);
    }
    r->SetEnabled(enable);
    return 1;
}

int CEXTabCtrl::GetItemPos() const
{
    const DWORD style = GetStyle();
    if (style & TCS_VERTICAL) return (style & TCS_RIGHT) ? POS_RIGHT : POS_LEFT;
    return (style & TCS_BOTTOM) ? POS_BOTTOM : POS_TOP;
}

int CEXTabCtrl::SelectedOrFirst() const
{
    const int selected = GetCurSel();
    return selected >= 0 ? selected : 0;
}

CRect CEXTabCtrl::GetFrameRect(CRect rect) const
{
    if (GetItemCount() == 0) return rect;
    const int selected = SelectedOrFirst();
    CRect t;
    GetItemRect(selected, &t);
    const int pos = GetItemPos();
    switch (pos) {
    case POS_TOP: rect.top = t.bottom; break;
    case POS_BOTTOM: rect.bottom = t.top; break;
    case POS_LEFT: rect.left = t.right; break;
    default: rect.right = t.left; break;
    }
    if (!(GetStyle() & TCS_SCROLLOPPOSITE)) return rect;
    for (int tab = selected; tab >= 1; --tab) {
        CRect o;
        GetItemRect(tab, &o);
        if (pos == POS_TOP && o.top < t.top) { rect.bottom = o.top - 1; break; }
        if (pos == POS_BOTTOM && o.bottom > t.bottom) { rect.top = o.bottom + 1; break; }
        if (pos == POS_LEFT && o.left < t.left) { rect.right = o.left - 1; break; }
        if (pos == POS_RIGHT && o.right > t.right) { rect.left = o.right + 1; break; }
    }
    return rect;
}

CRect CEXTabCtrl::GetFrameRect() const
{
    CRect client;
    GetClientRect(&client);
    CRect frame = GetFrameRect(client);
    if (CWnd* parent = GetParent()) MapWindowPoints(parent, &frame);
    return frame;
}

void CEXTabCtrl::PreSubclassWindow()
{
    ModifyStyle(TCS_SCROLLOPPOSITE, 0);
    CTabCtrl::PreSubclassWindow();
}

void CEXTabCtrl::DrawFrame(CDC* dc, CRect rect)
{
    if (m_pTheme->m_pImageFrame) m_pTheme->m_pImageFrame->Draw(dc, GetFrameRect(rect), 0, 0);
}

void CEXTabCtrl::DrawIcon(CDC* dc, CRect& rect, int tab)
{
    const HIMAGELIST images = GetImageList();
    if (!images) return;
    TCITEMW item{};
    item.mask = TCIF_IMAGE;
    if (!CTabCtrl::GetItem(tab, &item) || item.iImage < 0) return;
    int w = 0, h = 0;
    if (!ImageList_GetIconSize(images, &w, &h)) return;
    const int pos = GetItemPos();
    if (pos == POS_LEFT) {
        ImageList_Draw(images, item.iImage, dc->GetSafeHdc(), rect.left, rect.bottom - h, ILD_TRANSPARENT);
        rect.bottom -= h;
    } else if (pos == POS_RIGHT) {
        ImageList_Draw(images, item.iImage, dc->GetSafeHdc(), rect.left, rect.top, ILD_TRANSPARENT);
        rect.top += h;
    } else {
        ImageList_Draw(images, item.iImage, dc->GetSafeHdc(), rect.left, rect.top, ILD_TRANSPARENT);
        rect.left += w;
    }
}

void CEXTabCtrl::DrawCaption(CDC* dc, CRect& rect, int tab)
{
    CRFont* font = tab == GetCurSel() ? m_pTheme->m_pFontSelected : m_pTheme->m_pFontNormal;
    if (!font) return;
    wchar_t text[257] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 257;
    if (!CTabCtrl::GetItem(tab, &item)) return;
    const int angles[4] = {0, 0, 900, 2700};
    font->Draw(dc, rect, CString(text), angles[GetItemPos()], 1, 0, 0, 1);
}

void CEXTabCtrl::DrawTab(CDC* dc, int tab, CRect rect, int row)
{
    if (m_pTheme->m_pImageTab) m_pTheme->m_pImageTab->Draw(dc, rect, GetItemPos(), row);
    rect.DeflateRect(m_pTheme->m_nMarginX, m_pTheme->m_nMarginY);
    DrawIcon(dc, rect, tab);
    DrawCaption(dc, rect, tab);
}

void CEXTabCtrl::DrawItem(CDC* dc)
{
    const int count = GetItemCount();
    if (count == 0) return;
    const int selected = SelectedOrFirst();
    const int pos = GetItemPos();
    const int ext = m_pTheme->m_nTabExtension;
    for (int tab = 0; tab < count; ++tab) {
        if (tab == selected) continue;
        CRect t;
        GetItemRect(tab, &t);
        if (pos == POS_LEFT || pos == POS_RIGHT) t.InflateRect(ext, 0);
        else t.InflateRect(0, ext);
        DrawTab(dc, tab, t, IsItemEnabled(tab) ? 1 : 3);
    }
    // The selected tab last, over its neighbours.
    CRect t;
    GetItemRect(selected, &t);
    t.InflateRect(2, 2);
    if (pos == POS_TOP) t.bottom += ext - 2;
    else if (pos == POS_LEFT) t.right += ext - 2;
    DrawTab(dc, selected, t, IsItemEnabled(selected) ? 0 : 2);
}

void CEXTabCtrl::DrawTabCtrl()
{
    if (!m_pTheme || !m_hWnd || !IsWindowVisible()) return;
    CClientDC dc(this);
    DrawTabCtrl(&dc);
}

void CEXTabCtrl::DrawTabCtrl(CDC* dc)
{
    if (!dc || !IsWindowVisible()) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CMemoryCanvas canvas(*dc, client.Size());
    const CRect all(0, 0, client.Width(), client.Height());
    canvas.dc().FillSolidRect(&all, m_pTheme->m_crBk);
    if (m_pTheme->m_pImageBk) m_pTheme->m_pImageBk->Draw(&canvas.dc(), all, 0, 0);
    DrawFrame(&canvas.dc(), all);
    DrawItem(&canvas.dc());
    canvas.CopyTo(*dc, client.left, client.top);
}

namespace ex_tab_ctrl {

void Outline(CDC* dc, const CRect& r)
{
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.left, r.bottom);
    dc->LineTo(r.right, r.bottom);
    dc->LineTo(r.right, r.top);
    dc->LineTo(r.left, r.top);
}

} // namespace ex_tab_ctrl

void CEXTabCtrl::DrawTransparent(CDC* dc)
{
    CPen pen(PS_SOLID, 7, RGB(77, 78, 98));
    {
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        CRect client;
        GetClientRect(&client);
        ex_tab_ctrl::Outline(dc, client);
        for (int tab = 0; tab < GetItemCount(); ++tab) {
            CRect t;
            GetItemRect(tab, &t);
            ex_tab_ctrl::Outline(dc, t);
        }
    }
    DrawItem(dc);
}

LRESULT CEXTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (!m_pTheme) break;
        {
            CPaintDC dc(this);
            if (m_bTransparentClient) DrawTransparent(&dc);
            else DrawTabCtrl(&dc);
        }
        return 0;
    case WM_ERASEBKGND:
        if (m_pTheme) return 1;
        break;
    case WM_NCPAINT: return 0;
    case WM_LBUTTONDOWN: {
        // A disabled tab takes no click, so the selection stays.
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        for (int tab = GetItemCount() - 1; tab >= 0; --tab) {
            CRect t;
            GetItemRect(tab, &t);
            if (!t.PtInRect(point)) continue;
            if (!IsItemEnabled(tab)) return 0;
            break;
        }
        break;
    }
    case WM_DESTROY: FreeAllRecords(); break;
    default: break;
    }
    return CTabCtrl::WindowProc(message, wParam, lParam);
}
