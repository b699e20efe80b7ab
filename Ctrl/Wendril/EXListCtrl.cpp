/*
 * Keeps a record behind each row inserted under a theme and paints the report view itself from
 * those records, the theme and the colour sets. The control's own item parameter holds the
 * record's address, while the caller's parameter lives inside the record; the item methods
 * translate between the two. Rows inserted without a theme stay plain, so the theme should be set
 * before rows are added. WM_PAINT leads through DrawListCtrl and DrawListCtrlPart to DrawCell,
 * which draws into a bitmap that is then copied to the window. m_records owns the records, and a
 * record has to be freed before its item goes, because it is found through the item.
 */
#include "Wendril/EXListCtrl.h"

#include "Wendril/EXHeaderCtrlTheme.h"
#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/RFont.h"
#include "Wendril/UCol4ListCtrl.h"
#include "Wendril/URow4ListCtrl.h"
#include "ui/ClientDC.h"
#include "ui/Font.h"
#include "ui/ImageList.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

IMPLEMENT_DYNAMIC(CEXListCtrl, CListCtrl)

namespace ex_list_ctrl {

constexpr int kTextMax = 1024;

// The mask takes off other flags that a column format can carry, such as an image flag, which
// would otherwise send a right or centred column to the default case.
UINT FontAlign(int format)
{
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return 0x24;
    case LVCFMT_CENTER: return 0x22;
    default: return 0x21;
    }
}

// When the column's format could not be read, format is ignored and the text goes to the left.
UINT TextFormat(int format, bool known)
{
    const int justify = known ? (format & LVCFMT_JUSTIFYMASK) : LVCFMT_LEFT;
    return DT_VCENTER | (justify == LVCFMT_RIGHT ? DT_RIGHT : justify == LVCFMT_CENTER ? DT_CENTER : DT_LEFT);
}

// Null for an index without a set, which makes DrawCell fall back to the list's ordinary colours.
// That also covers a row that still holds an index after the sets were emptied.
template <typename Set>
Set* SetAt(const std::vector<std::unique_ptr<Set>>& sets, int index)
{
    if (index < 0 || index >= static_cast<int>(sets.size())) return nullptr;
    return sets[static_cast<std::size_t>(index)].get();
}

} // namespace ex_list_ctrl

CEXListCtrl::CEXListCtrl() = default;

CEXListCtrl::~CEXListCtrl()
{
    EmptyItemCustomBkCrSet();
    EmptyItemCustomFontCrSet();
    m_rowColors.clear();
}

// ---- theme ------------------------------------------------------------------------------

void CEXListCtrl::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXListCtrlTheme*>(theme)); }

// Stores the pointer without taking ownership, so the theme has to outlive its use here. No
// repaint is requested for the values that Init copies into members.
void CEXListCtrl::SetTheme(CEXListCtrlTheme* theme)
{
    m_pTheme = theme;
    Init();
}

void CEXListCtrl::Init()
{
    m_bFontSwapped = 0;
    // A theme may be set before the window exists. The members are filled at once, and the calls
    // that need the control are made when WM_CREATE runs Init again.
    const bool window = ::IsWindow(m_hWnd) != FALSE;
    if (m_pTheme) {
        m_crGridLine = m_pTheme->m_crGridLine;
        m_crSelText = m_pTheme->m_crSelText;
        m_crSelTextBk = m_pTheme->m_crSelBk;
        m_crSelTextNoFocus = m_pTheme->m_crSelTextNoFocus;
        m_crSelTextBkNoFocus = m_pTheme->m_crSelBkNoFocus;
        // Replaces the whole list of row colours, so alternating colours have to be added after
        // the theme is set.
        m_rowColors.assign(1, m_pTheme->m_crBk);
        if (window) {
            CListCtrl::SetBkColor(m_pTheme->m_crBk);
            CListCtrl::SetTextColor(m_pTheme->m_crText);
            CListCtrl::SetTextBkColor(m_pTheme->m_crBk);
        }
        m_nCellMargin = m_pTheme->m_nCellMargin;
        SetHeaderTheme(m_pTheme->m_pHeaderTheme);
        return;
    }
    // Without a theme, the selection swaps the two ordinary colours, the same with and without
    // focus. Row colours, cell margin and header theme keep their last values.
    m_crGridLine = 0x007D7D7D;
    m_crSelText = 0x00FDE4D6;
    m_crSelTextBk = 0x0055524F;
    m_crSelTextNoFocus = 0x00FDE4D6;
    m_crSelTextBkNoFocus = 0x0055524F;
    if (window) {
        CListCtrl::SetBkColor(0x00FDE4D6);
        CListCtrl::SetTextColor(0x0055524F);
        CListCtrl::SetTextBkColor(0x00FDE4D6);
    }
}

void CEXListCtrl::SetHeaderTheme(ITheme* theme) { SetHeaderTheme(static_cast<CEXHeaderCtrlTheme*>(theme)); }

void CEXListCtrl::SetHeaderTheme(CEXHeaderCtrlTheme* theme)
{
    m_pHeaderTheme = theme;
    // The header has to be attached first, because the theme is passed on only to a header that
    // has a window.
    SubClassHeader();
    if (m_header.m_hWnd) m_header.SetTheme(m_pHeaderTheme);
}

// May be called any number of times: it returns at once when the header is already attached or the
// list has no window. That lets WindowProc try again later if the header was not there at first.
void CEXListCtrl::SubClassHeader()
{
    if (m_header.m_hWnd || !::IsWindow(m_hWnd)) return;
    const HWND header = ::GetDlgItem(m_hWnd, 0);
    // A header that already belongs to another window object is left to that object.
    if (!header || CWnd::FromHandlePermanent(header)) return;
    if (m_header.SubclassWindow(header)) m_header.SetTheme(m_pHeaderTheme);
}

// ---- rows and records ---------------------------------------------------------------------

CURow4ListCtrl* CEXListCtrl::MakeRecord(LPARAM param, int image)
{
    auto record = std::make_unique<CURow4ListCtrl>();
    const int columns = GetCountOfColumn();
    // The record gets one entry for each column that exists now. For columns added after the row,
    // SetItem appends the missing entries when it is given an image.
    for (int c = 0; c < columns; ++c) record->AddCol();
    if (image >= 0) record->AddImage(0, image);
    record->SetParam(param);
    // The address is taken before the move, after which record is empty. It serves both as the key
    // in m_records and as the value stored in the control's item.
    CURow4ListCtrl* raw = record.get();
    m_records.emplace(raw, std::move(record));
    return raw;
}

// Reads what the control itself stores, through the base class, because GetItem of this class
// would already put the caller's parameter in its place. The flag tells a stored 0 from a failed
// read.
LPARAM CEXListCtrl::RawParam(int item, bool* ok) const
{
    LVITEMW lv{};
    lv.mask = LVIF_PARAM;
    lv.iItem = item;
    const BOOL read = m_hWnd && item >= 0 && CListCtrl::GetItem(&lv);
    if (ok) *ok = read != FALSE;
    return read ? lv.lParam : 0;
}

CURow4ListCtrl* CEXListCtrl::GetRow4ListCtrl(int item) const
{
    bool ok = false;
    const LPARAM param = RawParam(item, &ok);
    if (!ok) return nullptr;
    // The parameter is compared with the known records before anything is read through it. A row
    // inserted without a theme carries the caller's own value there, which must not be used as an
    // address.
    const auto it = m_records.find(reinterpret_cast<const CURow4ListCtrl*>(param));
    return it == m_records.end() ? nullptr : it->second.get();
}

void CEXListCtrl::FreeRecord(int item)
{
    if (CURow4ListCtrl* record = GetRow4ListCtrl(item)) m_records.erase(record);
}

int CEXListCtrl::InsertItem(int item, LPCWSTR text, int image)
{
    if (!m_pTheme) {
        LVITEMW lv{LVIF_TEXT | LVIF_IMAGE, item, 0, 0, 0, const_cast<LPWSTR>(text), 0, image, 0, 0};
        return CListCtrl::InsertItem(&lv);
    }
    CURow4ListCtrl* record = MakeRecord(0, image);
    LVITEMW lv{LVIF_TEXT | LVIF_PARAM, item, 0, 0, 0, const_cast<LPWSTR>(text), 0, 0, reinterpret_cast<LPARAM>(record), 0};
    const int at = CListCtrl::InsertItem(&lv);
    // No item refers to the record after a failed insertion, so nothing could free it later.
    if (at < 0) m_records.erase(record);
    return at;
}

int CEXListCtrl::InsertItem(UINT mask, int item, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM param)
{
    LVITEMW lv{mask, item, 0, state, stateMask, const_cast<LPWSTR>(text), 0, image, param, 0};
    return InsertItem(&lv);
}

int CEXListCtrl::InsertItem(const LVITEMW* item)
{
    if (!item) return -1;
    if (!m_pTheme) return CListCtrl::InsertItem(item);
    LVITEMW lv = *item;
    CURow4ListCtrl* record = MakeRecord(item->lParam, item->iImage);
    // The control gets the record's address in place of the caller's parameter, and no image,
    // since the images are kept in the record and painted by DrawCellIcon.
    lv.lParam = reinterpret_cast<LPARAM>(record);
    lv.iImage = 0;
    lv.mask &= ~LVIF_IMAGE;
    // A row inserted without the parameter flag would lose its record; it is kept anyway.
    lv.mask |= LVIF_PARAM;
    const int at = CListCtrl::InsertItem(&lv);
    if (at < 0) m_records.erase(record);
    return at;
}

BOOL CEXListCtrl::SetItem(int item, int subItem, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask, LPARAM param)
{
    LVITEMW lv{mask, item, subItem, state, stateMask, const_cast<LPWSTR>(text), 0, image, param, 0};
    BOOL result = FALSE;
    if (m_pTheme || GetRow4ListCtrl(item)) {
        bool ok = false;
        RawParam(item, &ok);
        // Stops at an item that does not exist, before any text is written.
        if (!ok) return 0;
        result = SetItem(&lv);
    } else {
        result = CListCtrl::SetItem(&lv);
    }
    // The text is written by a call of its own, whatever the mask holds; the result still speaks
    // only for SetItem.
    CListCtrl::SetItemText(item, subItem, text);
    return result;
}

BOOL CEXListCtrl::SetItem(const LVITEMW* item)
{
    if (!item) return FALSE;
    CURow4ListCtrl* record = GetRow4ListCtrl(item->iItem);
    if (!record) return CListCtrl::SetItem(item);
    LVITEMW lv = *item;
    // Entries are added until the cell exists: for subitem 3 in a record with two columns the
    // count goes from 2 to 4. Only the first image is set or replaced; further images of the cell
    // stay.
    if ((item->mask & LVIF_IMAGE) && item->iImage >= 0) {
        while (record->GetColCount() <= item->iSubItem) record->AddCol();
        if (CUCol4ListCtrl* col = record->GetColumn(item->iSubItem)) {
            if (col->GetImageCount() == 0) col->AddImage(item->iImage);
            else col->SetImage(0, item->iImage);
        }
    }
    record->SetParam(item->lParam);
    // With LVIF_PARAM in the mask the control would otherwise store the caller's value over the
    // record's address, and the row would lose its record.
    lv.lParam = reinterpret_cast<LPARAM>(record);
    return CListCtrl::SetItem(&lv);
}

BOOL CEXListCtrl::GetItem(LVITEMW* item) const
{
    if (!item || !CListCtrl::GetItem(item)) return FALSE;
    // The control has filled in the record's address; callers get back the parameter they gave.
    // Rows without a record already hold the caller's value.
    if (item->mask & LVIF_PARAM) {
        const auto it = m_records.find(reinterpret_cast<const CURow4ListCtrl*>(item->lParam));
        if (it != m_records.end()) item->lParam = it->second->GetParam();
    }
    return TRUE;
}

BOOL CEXListCtrl::DeleteItem(int item)
{
    // The record is reached through the item's parameter, so it goes first; after the deletion the
    // same index would name the next row.
    FreeRecord(item);
    return CListCtrl::DeleteItem(item);
}

BOOL CEXListCtrl::DeleteAllItems()
{
    if (!m_hWnd) return FALSE;
    // The records are freed while the items can still be asked for them; afterwards there would be
    // no way from a row to its record.
    for (int item = GetItemCount() - 1; item >= 0; --item) FreeRecord(item);
    return CListCtrl::DeleteAllItems();
}

BOOL CEXListCtrl::SetItemData(int item, DWORD_PTR data)
{
    if (CURow4ListCtrl* record = GetRow4ListCtrl(item)) {
        record->SetParam(static_cast<LPARAM>(data));
        // Writes the record's address again, not the data: the control's parameter must keep
        // pointing to the record, and GetItemData reads the data from there.
        return CListCtrl::SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
    }
    return CListCtrl::SetItemData(item, data);
}

DWORD_PTR CEXListCtrl::GetItemData(int item) const
{
    if (!m_hWnd || item < 0 || item >= GetItemCount()) return 0;
    if (const CURow4ListCtrl* record = GetRow4ListCtrl(item)) return static_cast<DWORD_PTR>(record->GetParam());
    return static_cast<DWORD_PTR>(RawParam(item));
}

// Walks through the selected rows until it meets the item, so the cost grows with the size of the
// selection. DrawCell does this for each cell it paints.
int CEXListCtrl::IsSelectedItem(int item) const
{
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        if (row == item) return 1;
    return 0;
}

// Asks for column after column until the control refuses one. With three columns the calls for 0,
// 1 and 2 succeed, the one for 3 fails, and count is 3.
int CEXListCtrl::GetCountOfColumn() const
{
    if (!m_hWnd) return 0;
    int count = 0;
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    while (GetColumn(count, &column)) ++count;
    return count;
}

// ---- colour sets --------------------------------------------------------------------------

int CEXListCtrl::AddItemCustomBkCrSet(COLORREF normal, COLORREF selFocus, COLORREF selNoFocus)
{
    // The returned index is what SetItemBkCrSet expects. Each set is allocated on its own, so
    // pointers from GetItemCustomBkCrSet stay valid while more sets are added. Rows share a set by
    // index, and a change made through such a pointer reaches all rows that use it.
    m_bkSets.push_back(std::make_unique<SItemBkCrSet>(SItemBkCrSet{normal, selFocus, selNoFocus}));
    return static_cast<int>(m_bkSets.size()) - 1;
}

int CEXListCtrl::AddItemCustomFontCrSet(COLORREF normal, COLORREF selFocus, COLORREF selNoFocus)
{
    m_fontSets.push_back(std::make_unique<SItemFontCrSet>(SItemFontCrSet{normal, selFocus, selNoFocus}));
    return static_cast<int>(m_fontSets.size()) - 1;
}

int CEXListCtrl::SetItemBkCrSet(int item, int index)
{
    if (!m_hWnd || item < 0 || item >= GetItemCount()) return 0;
    CURow4ListCtrl* record = GetRow4ListCtrl(item);
    if (!record) return 0;
    // The index is stored unchecked; one without a set leaves the row in the ordinary colours. The
    // row is not repainted here.
    record->SetIndexOfBkCrSet(index);
    return 1;
}

int CEXListCtrl::SetItemFontCrSet(int item, int index)
{
    if (!m_hWnd || item < 0 || item >= GetItemCount()) return 0;
    CURow4ListCtrl* record = GetRow4ListCtrl(item);
    if (!record) return 0;
    record->SetIndexOfFontCrSet(index);
    return 1;
}

SItemBkCrSet* CEXListCtrl::GetItemBkCrSet(int item) const
{
    const CURow4ListCtrl* record = GetRow4ListCtrl(item);
    return record ? ex_list_ctrl::SetAt(m_bkSets, record->GetIndexOfBkCrSet()) : nullptr;
}

SItemFontCrSet* CEXListCtrl::GetItemFontCrSet(int item) const
{
    const CURow4ListCtrl* record = GetRow4ListCtrl(item);
    return record ? ex_list_ctrl::SetAt(m_fontSets, record->GetIndexOfFontCrSet()) : nullptr;
}

SItemBkCrSet* CEXListCtrl::GetItemCustomBkCrSet(int index) const { return ex_list_ctrl::SetAt(m_bkSets, index); }

SItemFontCrSet* CEXListCtrl::GetItemCustomFontCrSet(int index) const { return ex_list_ctrl::SetAt(m_fontSets, index); }

void CEXListCtrl::EmptyItemCustomBkCrSet()
{
    while (!m_bkSets.empty()) m_bkSets.pop_back();
}

void CEXListCtrl::EmptyItemCustomFontCrSet()
{
    while (!m_fontSets.empty()) m_fontSets.pop_back();
}

// On failure the caller's color is left as it was.
int CEXListCtrl::GetTextBkColor(int index, COLORREF& color) const
{
    if (index < 0 || index >= GetCountOfTextBkColor()) return 0;
    color = m_rowColors[static_cast<std::size_t>(index)];
    return 1;
}

// When the last row colour is gone, DrawCell uses the control's own text background.
int CEXListCtrl::RemoveTextBkColor(int index)
{
    if (index < 0 || index >= GetCountOfTextBkColor()) return 0;
    m_rowColors.erase(m_rowColors.begin() + index);
    return 1;
}

// ---- cells --------------------------------------------------------------------------------

void CEXListCtrl::SetCellMargin(int margin, BOOL redraw)
{
    // Setting a theme replaces this margin with the theme's, so a margin of the program's own has
    // to be set afterwards.
    m_nCellMargin = margin;
    if (redraw && m_hWnd) Invalidate(TRUE);
}

int CEXListCtrl::SetIndent(int item, int column, int indent)
{
    if (!m_hWnd || item < 0 || item >= GetItemCount() || column < 0 || column >= GetCountOfColumn()) return 0;
    CURow4ListCtrl* record = GetRow4ListCtrl(item);
    CUCol4ListCtrl* col = record ? record->GetColumn(column) : nullptr;
    // Fails for a row without a record and for a column the record has no entry for.
    if (!col) return 0;
    col->SetIndent(indent);
    return 1;
}

int CEXListCtrl::GetIndent(int item, int column) const
{
    if (!m_hWnd || item < 0 || item >= GetItemCount() || column < 0 || column >= GetCountOfColumn()) return 0;
    const CURow4ListCtrl* record = GetRow4ListCtrl(item);
    const CUCol4ListCtrl* col = record ? record->GetColumn(column) : nullptr;
    // A result of 0 can mean no indent as well as a row or cell that does not exist.
    return col ? col->GetIndent() : 0;
}

int CEXListCtrl::AddImage(int item, int column, int image)
{
    CURow4ListCtrl* record = GetRow4ListCtrl(item);
    if (!record) return 0;
    record->AddImage(column, image);
    return 1;
}

int CEXListCtrl::SetImage(int item, int column, int position, int image)
{
    CURow4ListCtrl* record = GetRow4ListCtrl(item);
    if (!record) return 0;
    record->SetImage(column, position, image);
    return 1;
}

int CEXListCtrl::GetImage(int item, int column, int position) const
{
    const CURow4ListCtrl* record = GetRow4ListCtrl(item);
    return record ? record->GetImage(column, position) : -1;
}

int CEXListCtrl::RemoveImage(int item, int column, int position)
{
    CURow4ListCtrl* record = GetRow4ListCtrl(item);
    const CUCol4ListCtrl* col = record ? record->GetColumn(column) : nullptr;
    if (!record) return 0;
    // A position the cell does not have removes nothing.
    if (col && (position < 0 || position >= col->GetImageCount())) return 0;
    record->RemoveImageIndex(column, position);
    return 1;
}

// ---- painting -----------------------------------------------------------------------------

int CEXListCtrl::HeaderHeight() const
{
    CHeaderCtrl* header = GetHeaderCtrl();
    // A hidden header takes no room, so the rows start at the top of the client area.
    if (!header || !(header->GetStyle() & WS_VISIBLE)) return 0;
    CRect r;
    header->GetWindowRect(&r);
    return r.Height();
}

// Moves rect.left past the picture, so icons and text follow it: with a 13 pixel picture, a left
// edge of 4 becomes 19. Without check boxes in the extended style or without a theme picture, no
// room is taken.
void CEXListCtrl::DrawCheckBox(CDC* dc, CRect& rect, int item, int column)
{
    if (column != 0 || !(GetExtendedStyle() & LVS_EX_CHECKBOXES) || !m_pTheme || !m_pTheme->m_pImageCheckBox) return;
    IImage* image = m_pTheme->m_pImageCheckBox;
    const int width = image->GetSize().cx;
    image->Draw(dc, CRect(rect.left, rect.top, rect.left + width + 2, rect.bottom), 0, GetCheck(item) ? 1 : 0);
    rect.left += width + 2;
}

// Draws the cell's images side by side and moves rect.left by one image width for each. An image
// lower than the row is centred: 16 pixels in a row of 20 start 2 below the top. Without a small
// image list the text moves up to where the images would be.
void CEXListCtrl::DrawCellIcon(CDC* dc, CRect& rect, int item, int column)
{
    const HIMAGELIST images = GetImageList(LVSIL_SMALL);
    const CURow4ListCtrl* record = GetRow4ListCtrl(item);
    const CUCol4ListCtrl* col = record ? record->GetColumn(column) : nullptr;
    if (!images || !col || col->GetImageCount() < 1) return;
    int width = 0, height = 0;
    if (!ImageList_GetIconSize(images, &width, &height)) return;
    int top = rect.top;
    if (height < rect.Height()) top = rect.top + (rect.Height() - height) / 2;
    for (int i = 0; i < col->GetImageCount(); ++i) {
        ImageList_Draw(images, col->GetImage(i), dc->GetSafeHdc(), rect.left, top, ILD_TRANSPARENT);
        rect.left += width;
    }
}

// Draws nothing and takes no room; DrawCell calls it between the icons and the text.
void CEXListCtrl::DrawCellControls(CDC*, CRect&, int, int) {}

// Fills the cell and then narrows rect from the left step by step: margin, indent, check box,
// icons, controls. The text gets what is left, so the order of these calls fixes the layout of the
// cell.
void CEXListCtrl::DrawCell(CDC* dc, int item, int column)
{
    if (!dc || !m_pTheme) return;
    CRect rect;
    if (!GetSubItemRect(item, column, LVIR_BOUNDS, rect)) return;
    // For subitem 0 the control returns the bounds of the whole row. The cell is cut off before
    // column 1, or its background and text would run across the other columns.
    if (column == 0 && GetCountOfColumn() > 1) {
        CRect next;
        if (GetSubItemRect(item, 1, LVIR_BOUNDS, next)) rect.right = next.left - 1;
    }
    // The bottom pixel row, and in later columns the leftmost pixel column, are kept out of the
    // fill as room for the grid lines.
    rect.bottom -= 1;
    if (column > 0) rect.left += 1;
    const bool selected = IsSelectedItem(item) != 0;
    const bool focused = ::GetFocus() == m_hWnd;
    COLORREF bk = 0;
    // A colour set of the row comes before everything else, the selection colours included.
    // Unselected rows without a set take the row colours in turn: with three colours, row 7 gets
    // number 7 % 3 = 1.
    if (const SItemBkCrSet* set = GetItemBkCrSet(item)) {
        bk = !selected ? set->crNormal : focused ? set->crSelFocus : set->crSelNoFocus;
    } else if (!selected) {
        bk = m_rowColors.empty() ? CListCtrl::GetTextBkColor() : m_rowColors[static_cast<std::size_t>(item) % m_rowColors.size()];
    } else {
        bk = focused ? m_crSelTextBk : m_crSelTextBkNoFocus;
    }
    // FillSolidRect leaves its colour behind as the context's background colour, so the old one is
    // put back.
    const COLORREF oldBk = dc->GetBkColor();
    dc->FillSolidRect(&rect, bk);
    dc->SetBkColor(oldBk);
    rect.DeflateRect(m_nCellMargin, 0);
    rect.left += GetIndent(item, column);
    DrawCheckBox(dc, rect, item, column);
    DrawCellIcon(dc, rect, item, column);
    DrawCellControls(dc, rect, item, column);
    LVCOLUMNW info{};
    info.mask = LVCF_FMT;
    const bool known = GetColumn(column, &info) != FALSE;
    COLORREF ink = 0;
    if (const SItemFontCrSet* set = GetItemFontCrSet(item)) ink = !selected ? set->crNormal : focused ? set->crSelFocus : set->crSelNoFocus;
    else ink = !selected ? CListCtrl::GetTextColor() : focused ? m_crSelText : m_crSelTextNoFocus;
    const CString text = GetItemText(item, column);
    if (CRFont* font = m_pTheme->m_pFont) {
        // The font object belongs to the theme and may serve other text, so its alignment and
        // colour are changed only for this call and then restored. When the column's format is
        // unknown, the font's own alignment is used.
        const UINT align = font->GetAlign();
        if (known) font->SetAlign(ex_list_ctrl::FontAlign(info.fmt));
        const COLORREF oldInk = font->GetTextColor();
        font->SetTextColor(ink);
        font->Draw(dc, rect, text, 0, 1, 0, 1, 1);
        font->SetTextColor(oldInk);
        font->SetAlign(align);
        return;
    }
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldInk = dc->SetTextColor(ink);
    dc->DrawText(text, &rect, ex_list_ctrl::TextFormat(info.fmt, known));
    dc->SetTextColor(oldInk);
    dc->SetBkMode(mode);
}

// Both coordinates start from rect, so the caller can shift the grid: DrawListCtrl passes a
// negative top for a bitmap that begins below the header.
void CEXListCtrl::DrawGridLine(CDC* dc, CRect rect)
{
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!dc || !header) return;
    CPen pen(PS_SOLID, 1, m_crGridLine);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    if (m_nRedrawColumn == 1) {
        // The header's item rectangles already follow the horizontal scroll position.
        CRect place;
        header->GetWindowRect(&place);
        ScreenToClient(&place);
        const int count = header->GetItemCount();
        for (int i = 0; i < count; ++i) {
            CRect item;
            if (!header->GetItemRect(i, &item)) break;
            // With the list scrolled 30 pixels to the right the header's left edge is at -30, so a
            // column ending at 100 in the header gets its line at 70.
            const int x = place.left + item.right;
            dc->MoveTo(x, rect.top);
            dc->LineTo(x, rect.bottom);
        }
    }
    int step = 0, y = rect.top;
    CRect row0;
    // Row 0 gives the row height and the starting point even when it is scrolled out, in which
    // case its top is negative. An empty list has no row to measure, so the step comes from the
    // font height.
    if (GetItemCount() > 0 && GetSubItemRect(0, 0, LVIR_BOUNDS, row0)) {
        step = row0.Height();
        y = rect.top + row0.top - 1;
    } else {
        TEXTMETRICW tm{};
        dc->GetTextMetrics(&tm);
        step = tm.tmHeight - 1;
    }
    // A step of 0 would never reach the bottom and the loop would not end.
    if (step > 0) {
        // Skips whole steps, so the lines stay aligned with the rows. With rect.top 0, step 18 and
        // row 0 at -160, y starts at -161, moves by 8 * 18 = 144 to -17, and the lines follow at
        // 1, 19 and 37.
        if (y < rect.top - step) y += ((rect.top - y) / step) * step; // rows scrolled out above
        for (; y < rect.bottom; y += step) {
            dc->MoveTo(rect.left, y);
            dc->LineTo(rect.right, y);
        }
    }
}

void CEXListCtrl::DrawListCtrlPart(CDC* dc, int firstRow, int lastRow, int firstCol, int lastCol, int)
{
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = firstCol; col <= lastCol; ++col) DrawCell(dc, row, col);
}

// The bitmap has the size of the client area, so cells are drawn at their window coordinates
// without any shift. Only the rows and columns that touch the update rectangle are painted, and
// only that part is copied back.
void CEXListCtrl::DrawListCtrlPart(CDC* dc, CRect update, int unused)
{
    if (!dc) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CMemoryCanvas canvas(*dc, client.Size());
    CDC& mem = canvas.dc();
    mem.FillSolidRect(&client, CListCtrl::GetBkColor());
    const int count = GetItemCount();
    if (count > 0) {
        const int top = std::max(0, GetTopIndex());
        int first = top;
        for (; first < count; ++first) {
            CRect r;
            if (GetSubItemRect(first, 0, LVIR_BOUNDS, r) && r.bottom >= update.top) break;
        }
        if (first >= count) first = count - 1;
        // GetCountPerPage counts rows that fit completely. With row 10 on top and five full rows,
        // last becomes 15, the row that may be cut off at the bottom; the loop below then drops
        // rows beneath the update rectangle.
        int last = top + GetCountPerPage();
        if (last >= count) {
            last = count - 1;
        } else {
            CRect r;
            while (last > first && GetSubItemRect(last, 0, LVIR_BOUNDS, r) && r.top > update.bottom) --last;
        }
        const int columns = GetCountOfColumn();
        int lastCol = 0;
        CRect measured;
        // Searches from the right for the last column that begins at or before the right edge of
        // the update rectangle.
        for (int c = columns - 1; c >= 0; --c) {
            CRect r;
            if (GetSubItemRect(first, c, LVIR_BOUNDS, r) && r.left <= update.right) {
                lastCol = c;
                measured = r;
                break;
            }
        }
        int firstCol = lastCol;
        // Starts at 1 because the bounds of column 0 cover the whole row and would always match.
        // With columns 100 wide and an update from 150 to 250, lastCol is 2, and column 1 is the
        // first to end beyond 150.
        for (int c = 1; c < lastCol; ++c) {
            CRect r;
            if (!GetSubItemRect(first, c, LVIR_BOUNDS, r)) continue;
            measured = r;
            if (r.right > update.left) {
                firstCol = c;
                break;
            }
        }
        // Column 0 is needed only if the update begins left of column 1. With column 1 at 100, an
        // update from 50 gives 99 > 50 and adds column 0, while one from 150 does not. When
        // lastCol is 1 the loop above did not run, and measured still holds column 1 from the
        // search before it.
        if (firstCol == 1 && measured.left - 1 > update.left) firstCol = 0;
        if (lastCol == 0) firstCol = 0;
        DrawListCtrlPart(&mem, first, last, std::min(firstCol, lastCol), lastCol, unused);
    }
    // Drawn after the cells, so their backgrounds cannot cover the lines.
    DrawGridLine(&mem, client);
    const int width = update.Width() + (update.right < client.right ? 1 : 0);
    const int height = update.Height() + 1;
    dc->BitBlt(update.left, update.top, width, height, &mem, update.left, update.top, SRCCOPY);
}

void CEXListCtrl::DrawListCtrl(CPaintDC* dc)
{
    if (!dc || !IsWindowVisible()) return;
    if (m_nRedrawColumn != 0) {
        // The theme's font is put in once. The saved handle blocks a second exchange, so the font
        // given back at WM_DESTROY is the one the list had at first; the flag does the same when
        // the list had none and the handle is null.
        if (!m_bFontSwapped && !m_hSavedFont && m_pTheme && m_pTheme->m_pFont) {
            m_hSavedFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
            if (CFont* font = m_pTheme->m_pFont->GetStaticFont(dc)) SetFont(font, TRUE);
            m_bFontSwapped = 1;
        }
        DrawListCtrlPart(dc, CRect(dc->m_ps.rcPaint), 0);
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int header = HeaderHeight();
    // From here on m_nRedrawColumn is 0: only the background and the horizontal lines are drawn,
    // without cells.
    const CSize size(client.Width(), client.Height() - header);
    if (size.cx <= 0 || size.cy <= 0) return;
    CMemoryCanvas canvas(*dc, size);
    CDC& mem = canvas.dc();
    mem.FillSolidRect(0, 0, size.cx, size.cy, CListCtrl::GetBkColor());
    // Row positions are client coordinates: the bitmap starts below the header.
    DrawGridLine(&mem, CRect(0, -header, size.cx, size.cy));
    canvas.CopyTo(*dc, 0, header);
}

// Paints one row for an owner-drawn list, whose WM_PAINT is left to the control. The cells go into
// a bitmap of client size, and only the band of this row is copied to the window.
void CEXListCtrl::DrawItem(LPDRAWITEMSTRUCT draw)
{
    if (!draw || !m_pTheme || GetItemCount() < 1) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CClientDC window(this);
    CMemoryCanvas canvas(window, client.Size());
    CDC& mem = canvas.dc();
    const int item = static_cast<int>(draw->itemID);
    const int columns = GetCountOfColumn();
    int firstCol = -1, lastCol = -1;
    CRect measured;
    // Looks for the first visible column from 1 on and begins one before it, because the bounds of
    // column 0 span the row and say nothing about its own visibility. If column 1 is visible,
    // drawing starts at 0; at worst one hidden column is drawn too.
    for (int c = 1; c < columns && firstCol < 0; ++c) {
        CRect r, common;
        if (GetSubItemRect(item, c, LVIR_BOUNDS, r) && common.IntersectRect(&r, &client)) firstCol = c - 1;
    }
    for (int c = columns - 1; c >= 0; --c) {
        CRect r, common;
        if (GetSubItemRect(item, c, LVIR_BOUNDS, r) && common.IntersectRect(&r, &client)) {
            lastCol = c;
            measured = r;
            break;
        }
    }
    if (firstCol < 0) firstCol = 0;
    // No column of the row meets the client area, so there is nothing to copy.
    if (lastCol < 0) return;
    if (m_pTheme->m_pFont)
        for (int c = firstCol; c <= lastCol; ++c) DrawCell(&mem, item, c);
    window.BitBlt(client.left, draw->rcItem.top, client.Width(), measured.Height(), &mem, client.left, measured.top, SRCCOPY);
}

void CEXListCtrl::OnPaint()
{
    // Has to come first: creating the paint context validates the update region, and its rcPaint
    // is what DrawListCtrl repaints.
    CPaintDC dc(this);
    DrawListCtrl(&dc);
    // The list view keeps its own bookkeeping; what it paints goes nowhere.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CListCtrl::WindowProc(WM_PAINT, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0);
}

LRESULT CEXListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The control has to finish its own creation before Init can set its colours and look for
        // the header. A result of -1 is handed on, which cancels the creation.
        const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        if (r == -1) return -1;
        Init();
        return 0;
    }
    case WM_PAINT:
        if (!IsWindowVisible()) return 0;
        // Without a theme DrawCell paints nothing, so the control does the painting; with the
        // owner-draw style it asks for the rows one at a time.
        if (!m_pTheme || (GetStyle() & LVS_OWNERDRAWFIXED)) break;
        OnPaint();
        return 0;
    // Reports the background as erased without touching it. Painting fills it in the bitmap, and
    // erasing it on screen first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        // Another chance to attach a header that did not exist when the theme was set.
        SubClassHeader();
        return r;
    }
    case WM_DESTROY:
        // The window and its items still exist here, so the records can be found through them. The
        // old font is handed back next, so that the list no longer holds the theme's.
        DeleteAllItems();
        if (m_hSavedFont && ::IsWindow(m_hWnd)) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hSavedFont), TRUE);
        m_hSavedFont = nullptr;
        break;
    case LVM_ENSUREVISIBLE: return 1;
    default: break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
