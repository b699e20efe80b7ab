/*
 * Keeps a vector of item records in step with a list box and paints the items from them.
 * WindowProc is the centre: it adds and removes slots as strings come and go, and answers the item
 * data messages from the records without passing them on. The item data methods and DeleteString
 * therefore go through SendMessage, so that direct calls and messages take the same path. Slots
 * stay null until MakeRecord is asked for one. Theme, image list and notified window are held as
 * plain pointers or handles and are not freed here.
 */
#include "Wendril/EXListBox.h"

#include "Wendril/EXListBoxTheme.h"
#include "Wendril/UItemData4ListBox.h"
#include "ui/ImageList.h"

CEXListBox::CEXListBox() = default;

CEXListBox::~CEXListBox() = default;

void CEXListBox::SetTheme(CEXListBoxTheme* theme)
{
    m_pTheme = theme;
    Init();
}

// The cast is not checked at run time: the theme has to be a CEXListBoxTheme.
void CEXListBox::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXListBoxTheme*>(theme)); }

// Copies the colours, so a later change in the theme object shows only after Init has run again. A
// theme set before there is a window is kept and applied when PreSubclassWindow calls this.
// Colours from SetItemColors are overwritten, with a null theme by the defaults.
void CEXListBox::Init()
{
    if (!m_hWnd) return;
    if (m_pTheme) {
        m_crText = m_pTheme->m_crText;
        m_crBk = m_pTheme->m_crBk;
        m_crSelText = m_pTheme->m_crSelText;
        m_crSelBk = m_pTheme->m_crSelBk;
    } else {
        m_crText = RGB(0, 0, 0);
        m_crBk = RGB(255, 255, 255);
        m_crSelText = RGB(255, 255, 255);
        m_crSelBk = RGB(49, 106, 197);
    }
}

void CEXListBox::SetItemColors(COLORREF text, COLORREF background)
{
    m_crText = text;
    m_crBk = background;
    if (m_hWnd) Invalidate();
}

CImageList* CEXListBox::SetImageList(CImageList* images)
{
    CImageList* previous = m_pImageList;
    m_pImageList = images;
    return previous;
}

BOOL CEXListBox::HasItem(int index) const { return m_hWnd && index >= 0 && index < GetCount(); }

// Items added where the list could not see them get empty slots.
void CEXListBox::FitRecords() const
{
    // GetCount can return LB_ERR (-1); that counts as an empty list, as does a missing window.
    const std::size_t count = m_hWnd ? static_cast<std::size_t>(std::max(0, GetCount())) : 0;
    if (m_records.size() != count) m_records.resize(count);
}

// Only looks up: null means an index outside the list or an item that has needed no record yet.
// Reading methods use this so that they create nothing.
CUItemData4ListBox* CEXListBox::Record(int index) const
{
    if (!HasItem(index)) return nullptr;
    FitRecords();
    return m_records[static_cast<std::size_t>(index)].get();
}

// The returned record stays at its address while other items are inserted or deleted, because the
// vector moves only the owning pointers.
CUItemData4ListBox* CEXListBox::MakeRecord(int index)
{
    if (!HasItem(index)) return nullptr;
    FitRecords();
    auto& slot = m_records[static_cast<std::size_t>(index)];
    if (!slot) slot = std::make_unique<CUItemData4ListBox>();
    return slot.get();
}

DWORD_PTR CEXListBox::GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }

void* CEXListBox::GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }

int CEXListBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

int CEXListBox::SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }

int CEXListBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }

int CEXListBox::AddItemImage(int index, int image)
{
    CUItemData4ListBox* r = MakeRecord(index);
    if (!r) return -1;
    r->AddImageIndex(image);
    return 1;
}

int CEXListBox::SetItemImage(int index, int position, int image)
{
    CUItemData4ListBox* r = MakeRecord(index);
    return r ? r->SetImageIndex(position, image) : 0;
}

int CEXListBox::GetItemImage(int index, int position) const
{
    const CUItemData4ListBox* r = Record(index);
    if (!r || position < 0 || position >= r->GetImageCount()) return -1;
    return r->GetImageIndex(position);
}

int CEXListBox::GetItemImageCount(int index) const
{
    const CUItemData4ListBox* r = Record(index);
    return r ? r->GetImageCount() : 0;
}

// Returns 0 only when the item has no record; a position outside the images removes nothing and
// still gives 1.
int CEXListBox::RemoveItemImage(int index, int position)
{
    CUItemData4ListBox* r = Record(index);
    if (!r) return 0;
    if (position >= 0 && position < r->GetImageCount()) r->RemoveImageIndex(position);
    return 1;
}

void CEXListBox::EnableSelectingNotify(BOOL on, HWND target)
{
    m_bSelectingNotify = on;
    m_hNotified = target;
}

void CEXListBox::GrowByOnePixel()
{
    CRect rect;
    GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's
    // client coordinates; without the conversion the list would jump.
    if (CWnd* parent = GetParent(); parent && (GetStyle() & WS_CHILD)) parent->ScreenToClient(&rect);
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height() + 1, SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

void CEXListBox::PreSubclassWindow()
{
    GrowByOnePixel();
    Init();
    // Data words the program gave before the list was subclassed move into records.
    m_records.clear();
    FitRecords();
    // This has to run before messages reach WindowProc, which would answer LB_GETITEMDATA from the
    // still empty records instead of the list's old words. A word of 0 needs no record, since an
    // item without one reads as 0.
    for (int i = 0; i < static_cast<int>(m_records.size()); ++i)
        if (const auto word = static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(i))); word && word != static_cast<DWORD_PTR>(LB_ERR))
            MakeRecord(i)->SetItemData(word);
    CListBox::PreSubclassWindow();
}

BOOL CEXListBox::SubclassWindow(HWND hwnd)
{
    const BOOL result = CListBox::SubclassWindow(hwnd);
    if (result) GrowByOnePixel();
    return result;
}

void CEXListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!dis || !dis->hDC) return;
    // An item ID of 0xFFFFFFFF, sent for an empty list, becomes -1 here and is turned away by
    // HasItem.
    const int index = static_cast<int>(dis->itemID);
    if (!HasItem(index)) return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    const int selection = GetCurSel();
    // When the selection goes from item 2 to item 5, drawing 5 first repaints 2 as unselected, so
    // that no old highlight stays behind.
    if (index == selection && m_nLastDrawn != index && HasItem(m_nLastDrawn)) DrawItem(dc, m_nLastDrawn, FALSE);
    DrawItem(dc, index, index == selection);
    m_nLastDrawn = index;
}

void CEXListBox::DrawItem(CDC* dc, int index, BOOL selected)
{
    if (!dc || !HasItem(index)) return;
    CRect rect;
    if (GetItemRect(index, &rect) == LB_ERR || rect.IsRectEmpty()) return;
    dc->FillSolidRect(&rect, selected ? m_crSelBk : m_crBk);
    // Moves rect.left past the images, so the text below starts after them.
    DrawItemIcon(dc, rect, index);
    const COLORREF oldColor = dc->SetTextColor(selected ? m_crSelText : m_crText);
    CString text;
    GetText(index, text);
    const CSize size = dc->GetTextExtent(text);
    // DT_VCENTER works only together with DT_SINGLELINE, so the text is centred by shrinking the
    // rectangle: a 16 pixel text in a 20 pixel row loses 2 at the top and 2 at the bottom.
    if (size.cy < rect.Height()) rect.DeflateRect(0, (rect.Height() - size.cy) / 2);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &rect, DT_VCENTER);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
}

void CEXListBox::DrawItemIcon(CDC* dc, CRect& rect, int index)
{
    if (!m_pImageList) return;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m_pImageList->GetSafeHandle(), &cx, &cy);
    const int top = cy < rect.Height() ? rect.top + (rect.Height() - cy) / 2 : rect.top;
    for (int i = 0; i < GetItemImageCount(index); ++i) {
        m_pImageList->Draw(dc, GetItemImage(index, i), CPoint(rect.left, top), ILD_TRANSPARENT);
        rect.left += cx;
    }
}

// A click counts only if the button comes up at exactly the point where it went down. The message
// carries the current selection, not the item under the mouse, and is not sent when nothing is
// selected.
void CEXListBox::OnRightButtonUp(LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    CRect client;
    GetClientRect(&client);
    if (m_bSelectingNotify && m_hNotified && point == m_ptRClick && client.PtInRect(point)) {
        const int selection = GetCurSel();
        if (selection != LB_ERR) ::SendMessageW(m_hNotified, WM_EXLISTBOX_RCLICK, static_cast<WPARAM>(selection), 0);
    }
    m_ptRClick = CPoint(0, 0);
}

LRESULT CEXListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // The records must match the items before the insertion, or the new slot would go in at
        // the wrong place. The position comes from the list's answer, because a sorted list
        // chooses it itself.
        FitRecords();
        const LRESULT at = CListBox::WindowProc(message, wParam, lParam);
        if (at >= 0 && static_cast<std::size_t>(at) <= m_records.size())
            m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(at), nullptr);
        // If painting during the insertion already made FitRecords add an empty slot, there is now
        // one too many. Records A, C grew to A, C, empty, then to A, empty, C, empty, and the last
        // one is cut off here.
        FitRecords();
        return at;
    }
    case LB_DELETESTRING:
        if (!HasItem(index)) return LB_ERR;
        FitRecords();
        m_records.erase(m_records.begin() + index);
        // Items behind the deleted one move up, so a remembered index at or after it would name
        // another item.
        if (m_nLastDrawn >= index) m_nLastDrawn = -1;
        return CListBox::WindowProc(message, wParam, lParam);
    case LB_RESETCONTENT:
        m_records.clear();
        m_nLastDrawn = -1;
        return CListBox::WindowProc(message, wParam, lParam);
    case LB_SETITEMDATA:
        if (!HasItem(index)) return LB_ERR;
        MakeRecord(index)->SetItemData(static_cast<DWORD_PTR>(lParam));
        return 0;
    case LB_GETITEMDATA: {
        if (!HasItem(index)) return LB_ERR;
        const CUItemData4ListBox* r = Record(index);
        return r ? static_cast<LRESULT>(r->GetItemData()) : 0;
    }
    case WM_SHOWWINDOW: {
        const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return result;
    }
    case WM_RBUTTONDOWN:
        m_ptRClick = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_RBUTTONUP:
        OnRightButtonUp(lParam);
        break;
    default: break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
