/*
 * Paints the face of a combo box from its theme and takes over the system's edit and list windows
 * to give them matching fonts, colours, size and place. The two child windows are subclassed on
 * demand, so methods that need them try that first and cope with its failure. WindowProc answers
 * some messages itself, lets BeforeDefault decide on others and hands the rest to the base class;
 * most changes of state end in DrawComboBox. Opening goes through ShowDropDown, which sizes the
 * list, and the list's colour message then corrects its width and horizontal place.
 */
#include "Wendril/EXComboBox.h"

#include "Wendril/ControlStateIndex.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/MonitorRect.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "ui/ClientDC.h"
#include "ui/CommonControls.h"
#include "ui/ImageList.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cwchar>

CEXComboBox::CEXComboBox() = default;

// The system paints with these brushes after the colour handlers have returned, so they are
// members and live until replaced or until here.
CEXComboBox::~CEXComboBox()
{
    m_editBrush.DeleteObject();
    m_listBrush.DeleteObject();
}

void CEXComboBox::SetTheme(CEXComboBoxTheme* theme)
{
    m_pTheme = theme;
    Init();
}

void CEXComboBox::SetTheme(ITheme* theme)
{
    SetTheme(static_cast<CEXComboBoxTheme*>(theme));
}

int CEXComboBox::GetStateIndex() const
{
    return wendril::StateIndex(GetState());
}

CRFont* CEXComboBox::StateFont() const
{
    CRFontSet* set = m_pTheme ? m_pTheme->m_pFontSet : nullptr;
    // May be null, without a theme, a font set or a font in the slot; callers then fall back or
    // skip the text.
    return set ? set->GetFont(GetStateIndex()) : nullptr;
}

void CEXComboBox::Init()
{
    // Without a theme the child windows keep the fonts they have.
    if (!m_pTheme)
        return;
    if (m_hWnd && !IsWindowEnabled())
        SetState(wendril::kStateDisabled);
    // Edit and list get the normal-state font; other states differ in the colours handed out by
    // OnEditColor.
    CRFont* normal = m_pTheme->m_pFontSet ? m_pTheme->m_pFontSet->GetFont(0) : nullptr;
    if (!normal)
        return;
    if (m_list.m_hWnd) {
        CClientDC dc(&m_list);
        m_pListFont = normal->GetStaticFont(&dc);
        m_list.SetFont(m_pListFont, TRUE);
    }
    if (m_edit.m_hWnd) {
        CClientDC dc(&m_edit);
        m_pEditFont = normal->GetStaticFont(&dc);
        m_edit.SetFont(m_pEditFont, TRUE);
    }
}

void CEXComboBox::SetFont2Edit()
{
    CRFont* normal = m_pTheme && m_pTheme->m_pFontSet ? m_pTheme->m_pFontSet->GetFont(0) : nullptr;
    if (!normal || !m_edit.m_hWnd)
        return;
    CClientDC dc(&m_edit);
    m_pEditFont = normal->GetStaticFont(&dc);
    m_edit.SetFont(m_pEditFont, TRUE);
}

// The list asks for its font with the size enlarged by a third; a font made earlier is kept.
void CEXComboBox::SetFont2List()
{
    CRFont* normal = m_pTheme && m_pTheme->m_pFontSet ? m_pTheme->m_pFontSet->GetFont(0) : nullptr;
    if (!normal || !m_list.m_hWnd)
        return;
    const int size = normal->GetSize();
    // The shared font object is enlarged just long enough to ask for the list's font, then gets
    // its size back so that the face and the edit are unaffected. The product is cut to a whole
    // number: 9 * 1.3 = 11.7 gives 11.
    normal->SetSize(static_cast<int>(size * 1.3));
    CClientDC dc(&m_list);
    m_pListFont = normal->GetStaticFont(&dc);
    normal->SetSize(size);
    m_list.SetFont(m_pListFont, TRUE);
}

void CEXComboBox::SubClassEdit()
{
    // Costs nothing once the edit is subclassed, so each painting can call it.
    if (m_edit.m_hWnd || !m_hWnd)
        return;
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // When the reported item window is the combo box itself, there is no separate edit to
    // subclass, and the face draws the text instead.
    if (!GetComboBoxInfo(m_hWnd, &info) || !info.hwndItem || info.hwndItem == m_hWnd)
        return;
    m_edit.SubclassWindow(info.hwndItem);
    SetFont2Edit();
}

void CEXComboBox::SubClassList()
{
    if (m_list.m_hWnd || !m_hWnd)
        return;
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (!GetComboBoxInfo(m_hWnd, &info) || !info.hwndList)
        return;
    m_list.SubclassWindow(info.hwndList);
    if (GetExStyle() & WS_EX_LEFTSCROLLBAR)
        m_list.ModifyStyleEx(0, WS_EX_LEFTSCROLLBAR);
    // Colours set before the list was subclassed were stored by SetListColor and are handed over
    // now.
    if (m_bListColors)
        m_list.SetItemColors(m_crListText, m_crListBk);
    SetFont2List();
}

void CEXComboBox::SubClassChild()
{
    SubClassEdit();
    SubClassList();
}

void CEXComboBox::SetListColor(COLORREF text, COLORREF background)
{
    // The flag also makes OnListColor answer with these colours instead of the system's.
    m_bListColors = TRUE;
    m_crListText = text;
    m_crListBk = background;
    if (m_list.m_hWnd)
        m_list.SetItemColors(text, background);
}

int CEXComboBox::SetListItemHeight(int index, int height)
{
    SubClassList();
    if (!m_list.m_hWnd)
        return CB_ERR;
    // The height travels in the low word of the parameter, so it has to fit in 16 bits.
    return static_cast<int>(
        m_list.SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(static_cast<WORD>(height), 0)));
}

int CEXComboBox::GetListItemHeight(int index)
{
    SubClassList();
    return m_list.m_hWnd ? static_cast<int>(m_list.SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))) : CB_ERR;
}

void CEXComboBox::SetAutoDroppedWidth(BOOL on)
{
    // Switching it off stops further widening but leaves the width reached so far.
    m_bAutoDroppedWidth = on;
    if (on)
        SetOptimumDroppedWidth();
}

// The list's text beside its margins and the scroll bar the list may show.
int CEXComboBox::DroppedWidthFor(int textWidth) const
{
    // A text of 100 gives 106, or 123 with a vertical scroll bar 17 pixels wide.
    return textWidth + 6 + ((GetStyle() & WS_VSCROLL) != 0 ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
}

// Widens the dropped list to its longest text but does not narrow it, as the search starts from
// the current width. Needs the list window to be subclassed.
void CEXComboBox::SetOptimumDroppedWidth()
{
    if (!m_bAutoDroppedWidth || !m_hWnd)
        return;
    const int current = static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH));
    // A maximum of 0 means no limit.
    if ((m_nMaxDroppedWidth && current > static_cast<int>(m_nMaxDroppedWidth)) || !m_list.m_hWnd)
        return;
    CClientDC dc(&m_list);
    int width = current;
    {
        // The text must be measured in the font the list draws with, which differs in size from
        // that of the face.
        const CSelectedObject fontScope(dc.GetSafeHdc(),
                                        m_pListFont != nullptr ? m_pListFont->GetSafeHandle() : nullptr);
        for (int i = m_list.GetCount() - 1; i >= 0; --i) {
            CString text;
            m_list.GetText(i, text);
            width = std::max(width, DroppedWidthFor(static_cast<int>(dc.GetTextExtent(text).cx)));
        }
    }
    // Example: current width 100, maximum 150, longest text 200 gives 206, cut to 150.
    if (m_nMaxDroppedWidth)
        width = std::min(width, static_cast<int>(m_nMaxDroppedWidth));
    if (width <= current)
        return;
    // The index -1 stands for the selection field. Its height is read before the width changes and
    // set again after, so that widening the list leaves the face as high as it was.
    const LRESULT field = SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1));
    SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width));
    SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
}

int CEXComboBox::GetFittingWidth()
{
    if (!m_hWnd)
        return 0;
    CClientDC dc(this);
    // Measured in the font the face draws its text in, else the window's.
    CRFont* face = StateFont();
    CFont* font = GetFont();
    int widest = 0;
    {
        const CSelectedObject fontScope(dc.GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        for (int i = 0; i < GetCount(); ++i) {
            CString text;
            GetLBText(i, text);
            const int width = face != nullptr ? static_cast<int>(face->GetTextSize(&dc, text, 0).cx)
                                              : static_cast<int>(dc.GetTextExtent(text).cx);
            widest = std::max(widest, width);
        }
    }
    CRect box;
    GetWindowRect(&box);
    // Without an arrow picture to measure, the button is taken to be as wide as the box is high.
    if (m_pTheme == nullptr || m_pTheme->m_pImageArrow == nullptr)
        return widest + box.Height() + 8;
    // The face's margins, the arrow button and the text's own indent, as the face draws them.
    return widest + 2 * m_pTheme->m_nMarginX + m_pTheme->m_pImageArrow->GetSize().cx + 3 + 2;
}

// Never narrower than a string added before; the list's own font is measured once it drops.
void CEXComboBox::OnAddString(LPARAM lParam)
{
    if (!m_bAutoDroppedWidth || !lParam)
        return;
    // The parameter is read as a null-terminated wide string, which the sender of CB_ADDSTRING has
    // to supply.
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    CClientDC dc(this);
    int width = DroppedWidthFor(static_cast<int>(dc.GetTextExtent(text, static_cast<int>(std::wcslen(text))).cx));
    if (m_nMaxDroppedWidth)
        width = std::min(width, static_cast<int>(m_nMaxDroppedWidth));
    if (width > static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)))
        SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width));
}

BOOL CEXComboBox::IsListDropped() const
{
    return m_hWnd && SendMessage(CB_GETDROPPEDSTATE) != 0;
}

// Sizes and places the list while it is hidden, then lets the system show or close it.
void CEXComboBox::ShowDropDown(BOOL show)
{
    if (!m_hWnd)
        return;
    // SubClassList sets the font itself, so a list subclassed just now needs no second call.
    if (m_list.m_hWnd)
        SetFont2List();
    else
        SubClassChild();
    // Without access to the list window the plain system behaviour remains.
    if (!m_list.m_hWnd) {
        SendMessage(CB_SHOWDROPDOWN, show);
        return;
    }
    CRect window;
    m_list.GetWindowRect(&window);
    CRect list(0, 0, window.Width(), window.Height());
    // The height at the first call is kept as the measure of enough room below the box; 0 means
    // not yet taken.
    if (m_nFirstListHeight == 0)
        m_nFirstListHeight = list.Height();
    CRect box;
    GetWindowRect(&box);
    list.OffsetRect(box.left, box.bottom + 2);
    const int count = m_list.GetCount();
    // Full size shows the items without scrolling: the height runs from the top of the first to
    // the bottom of the last, plus 2. An empty list keeps its height.
    if (m_bFullSize && count > 0) {
        CRect first, last;
        m_list.GetItemRect(0, &first);
        m_list.GetItemRect(count - 1, &last);
        list.bottom = list.top + (last.bottom - first.top) + 2;
        bool upward = m_bOpenUpward;
        CRect monitor;
        // If the monitor cannot be found, the list opens downward at its full height.
        if (!upward && GetMonitorRectFromPoint(box.TopLeft(), monitor)) {
            // Box 900 to 924, monitor bottom 1080, first height 200: below 926 there are 154 left,
            // not more than 200, and (1080 - 26) / 2 = 527 exceeds 200, so the list opens upward.
            // When the second test fails it stays below and is cut at the monitor's edge.
            if (monitor.bottom - list.top <= m_nFirstListHeight &&
                (monitor.bottom - box.Height() - 2) / 2 > m_nFirstListHeight)
                upward = true;
            else
                list.bottom = std::min(list.bottom, monitor.bottom);
        }
        if (upward) {
            // Moves the list without changing its height: 322 high, it goes from 926 to 1248 up to
            // 580 to 902.
            list.OffsetRect(0, box.top + 2 - list.bottom);
            if (list.top < 0)
                list.top = 0;
        }
    }
    SetOptimumDroppedWidth();
    // Cutting at the monitor's edge can put the bottom above the top when the box sits very low;
    // the size passed on must not be negative.
    list.NormalizeRect();
    m_list.SetWindowPos(nullptr, list.left, list.top, list.Width(), list.Height(),
                        SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
    // Comes last, so the list appears at its new size and place instead of jumping there.
    SendMessage(CB_SHOWDROPDOWN, show);
}

void CEXComboBox::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    // The lock makes DrawComboBox return without painting during a move that asked for no repaint.
    // The earlier value is restored, not FALSE, so a lock already held stays in force.
    const BOOL locked = m_bLocked;
    if (!repaint)
        m_bLocked = TRUE;
    CComboBox::MoveWindow(x, y, width, height, repaint);
    m_bLocked = locked;
}

void CEXComboBox::MoveWindow(LPCRECT rect, BOOL repaint)
{
    if (rect)
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

int CEXComboBox::ChangeType(int editable)
{
    // Bit 2 is set for both drop-down styles, 2 and 3; a simple combo box is refused with 0.
    if (!(GetStyle() & 0x2))
        return 0;
    m_edit.SetEditable(editable);
    return 1;
}

int CEXComboBox::IsDropdown() const
{
    // Answers 0 as long as the edit has not been subclassed.
    return m_edit.m_hWnd ? m_edit.IsEditable() : 0;
}

CImageList* CEXComboBox::SetImageList(CImageList* images)
{
    SubClassChild();
    if (images && m_list.m_hWnd) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images->GetSafeHandle(), &cx, &cy);
        const int height = static_cast<int>(m_list.SendMessage(LB_GETITEMHEIGHT, 0));
        // Rows grow to hold the images but do not shrink: images 20 high raise rows of 16 to 20,
        // while images of 12 leave them alone.
        if (cy > height)
            m_list.SendMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(cy), 0));
    }
    return m_list.SetImageList(images);
}

CImageList* CEXComboBox::GetImageList()
{
    SubClassChild();
    return m_list.GetImageList();
}

// The image methods pass straight to the list and share its item index. DrawIcon reads the same
// images by the current selection, so they show on the face as well.
int CEXComboBox::AddItemImage(int index, int image)
{
    SubClassChild();
    return m_list.AddItemImage(index, image);
}

int CEXComboBox::SetItemImage(int index, int position, int image)
{
    SubClassChild();
    return m_list.SetItemImage(index, position, image);
}

int CEXComboBox::GetItemImage(int index, int position)
{
    SubClassChild();
    return m_list.GetItemImage(index, position);
}

int CEXComboBox::GetItemImageCount(int index)
{
    SubClassChild();
    return m_list.GetItemImageCount(index);
}

int CEXComboBox::RemoveItemImage(int index, int position)
{
    SubClassChild();
    return m_list.RemoveItemImage(index, position);
}

void CEXComboBox::PreSubclassWindow()
{
    // Keeps the copying of the finished face from painting over the edit, which is a child window.
    ModifyStyle(0, WS_CLIPCHILDREN);
    CComboBox::PreSubclassWindow();
    SetOptimumDroppedWidth();
}

// Needs a theme, as do DrawArrow and the DrawComboBox that takes a device context.
void CEXComboBox::DrawBk(CDC* dc, CRect rect)
{
    if (m_pTheme->m_pImageBk)
        m_pTheme->m_pImageBk->Draw(dc, rect, GetStateIndex(), 0);
}

void CEXComboBox::DrawArrow(CDC* dc, CRect& rect)
{
    IImage* arrow = m_pTheme->m_pImageArrow;
    if (!arrow)
        return;
    const int width = arrow->GetSize().cx;
    const CRect button(rect.right - width, rect.top, rect.right, rect.bottom);
    if (m_pTheme->m_pImageArrowBk)
        m_pTheme->m_pImageArrowBk->Draw(dc, button, GetStateIndex(), 0);
    arrow->Draw(dc, button, GetStateIndex(), 0);
    // Takes the arrow's strip off the right side, so icons and text cannot run under the button.
    rect.right -= width;
}

void CEXComboBox::DrawIcon(CDC* dc, CRect& rect)
{
    CImageList* images = m_list.GetImageList();
    const int selection = GetCurSel();
    if (!images || selection < 0)
        return;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images->GetSafeHandle(), &cx, &cy);
    // Centred by height, or from the top when the image is as high as the room or higher.
    const int top = cy < rect.Height() ? rect.top + (rect.Height() - cy) / 2 : rect.top;
    for (int i = 0; i < m_list.GetItemImageCount(selection); ++i) {
        images->Draw(dc, m_list.GetItemImage(selection, i), CPoint(rect.left, top), ILD_TRANSPARENT);
        // Several images stand side by side, and the text begins after the last: two of 16 move it
        // 32 to the right.
        rect.left += cx;
    }
}

void CEXComboBox::DrawComboBox()
{
    if (!m_pTheme || !m_hWnd || !IsWindowVisible())
        return;
    CClientDC dc(this);
    DrawComboBox(&dc);
}

void CEXComboBox::DrawComboBox(CDC* dc)
{
    // Callers check the theme beforehand; here the lock and an invisible window end the drawing.
    if (!dc || !m_hWnd || !IsWindowVisible() || m_bLocked)
        return;
    SubClassEdit();
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CMemoryCanvas canvas(*dc, client.Size());
    CDC& mem = canvas.dc();
    CRect rect(0, 0, client.Width(), client.Height());
    // Shows through where the theme has no background picture or the picture leaves pixels free.
    mem.FillSolidRect(&rect, RGB(108, 111, 133));
    DrawBk(&mem, rect);
    // The order matters from here: arrow and icon each cut their part off rect, and the text gets
    // what remains.
    rect.DeflateRect(m_pTheme->m_nMarginX, m_pTheme->m_nMarginY);
    DrawArrow(&mem, rect);
    DrawIcon(&mem, rect);
    CRect text = rect;
    bool haveFont = false;
    if (CRFont* font = StateFont()) {
        haveFont = true;
        // Turns the font size from points into pixels: 9 points at 96 dots per inch are 12.
        const int h = ::MulDiv(font->GetSize(), mem.GetDeviceCaps(LOGPIXELSY), 72);
        // With rect from 2 to 22 and a font of 12 the text starts at 2 + (20 - 12) / 2 = 6. If the
        // font is higher than the room, it starts at the top.
        text = CRect(rect.left + 3, rect.top + std::max(0, (rect.Height() - h) / 2), rect.right,
                     rect.bottom - m_pTheme->m_nMarginY);
        if (GetState() == wendril::kStateDisabled)
            text.bottom = text.top + h;
        // With no edit window the caption is drawn into the face, using the full height of rect.
        if (!m_edit.m_hWnd) {
            CString caption;
            CWnd::GetWindowText(caption);
            font->Draw(&mem, CRect(rect.left + 3, rect.top, rect.right, rect.bottom), caption, 0, 1, 0, 1, 1);
        }
    }
    if (m_edit.m_hWnd) {
        const CRect at = haveFont ? text : rect;
        CRect now;
        m_edit.GetWindowRect(&now);
        ScreenToClient(&now);
        // Window coordinates are compared after conversion to the box's client area. An edit
        // already in place is not moved, which spares a needless repaint.
        if (now != at)
            m_edit.MoveWindow(&at, TRUE);
        // Repainting makes the edit ask for its colours again, so it follows a change of state.
        m_edit.Invalidate();
    }
    canvas.CopyTo(*dc, client.left, client.top);
}

LRESULT CEXComboBox::OnEditColor(WPARAM wParam, LPARAM lParam)
{
    SubClassEdit();
    // The base class comes first, so its brush is at hand when there is no theme or no brush can
    // be made.
    const LRESULT plain = CComboBox::WindowProc(WM_CTLCOLOREDIT, wParam, lParam);
    if (!m_pTheme)
        return plain;
    const COLORREF bk = m_pTheme->m_crEditBk[GetStateIndex()];
    // The brush object must be empty before a new one is created in it, and the old one would
    // otherwise be lost.
    m_editBrush.DeleteObject();
    if (!m_editBrush.CreateSolidBrush(bk))
        return plain;
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    if (CRFont* font = StateFont())
        dc->SetTextColor(font->GetTextColor());
    // The brush fills the area around the text and this colour the area behind the letters; both
    // have to match.
    dc->SetBkColor(bk);
    return reinterpret_cast<LRESULT>(m_editBrush.GetSafeHandle());
}

// The list stays where the box put it, its left edge on the box's left (or its right edge on
// the box's right), both edges kept inside the virtual screen.
void CEXComboBox::PlaceListUnderBox()
{
    CRect list, box;
    m_list.GetWindowRect(&list);
    GetWindowRect(&box);
    // As wide as the widest item in the list's font, measured as it drops.
    const int width = std::max(list.Width(), static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)));
    // Box 100 to 200 and width 150: on the left base the list covers 100 to 250, otherwise 50 to
    // 200. The vertical position is left alone.
    list.left = m_bLeftBase ? box.left : box.right - width;
    list.right = list.left + width;
    const int screenLeft = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int screenRight = screenLeft + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    if (list.left < screenLeft)
        list.left = screenLeft;
    // The list is cut at the edge, not shifted: 1850 to 2000 on a screen ending at 1920 becomes
    // 1850 to 1920.
    if (list.right > screenRight)
        list.right = screenRight;
    m_list.MoveWindow(&list, TRUE);
}

LRESULT CEXComboBox::OnListColor(WPARAM wParam, LPARAM lParam)
{
    // This message arrives when the list is about to paint, so it serves as the moment to adjust
    // it. The move to the desktop window is done once.
    if (!m_bListOnDesktop) {
        SubClassList();
        if (m_list.m_hWnd) {
            m_list.SetParent(CWnd::GetDesktopWindow());
            m_list.BringWindowToTop();
            m_bListOnDesktop = TRUE;
        }
    }
    if (m_list.m_hWnd) {
        // Widening comes before placing, because PlaceListUnderBox reads the dropped width.
        SetOptimumDroppedWidth();
        PlaceListUnderBox();
    }
    const LRESULT plain = CComboBox::WindowProc(WM_CTLCOLORLISTBOX, wParam, lParam);
    if (!m_bListColors)
        return plain;
    m_listBrush.DeleteObject();
    if (!m_listBrush.CreateSolidBrush(m_crListBk))
        return plain;
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    dc->SetTextColor(m_crListText);
    dc->SetBkColor(m_crListBk);
    return reinterpret_cast<LRESULT>(m_listBrush.GetSafeHandle());
}

// A value is the final answer to the message; nullopt lets WindowProc continue with the base
// class.
std::optional<LRESULT> CEXComboBox::BeforeDefault(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
        DrawComboBox();
        if (StyleByte() == 2)
            return std::nullopt;
        // The base class is skipped on this path, so the parent gets its focus notification from
        // here, and the focus goes on to the edit if there is one.
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), CBN_SETFOCUS),
                                reinterpret_cast<LPARAM>(m_hWnd));
        if (m_edit.m_hWnd)
            m_edit.SetFocus();
        return 0;
    case WM_COMMAND: {
        const UINT code = HIWORD(wParam);
        if (code != 1 && code != 0x14E)
            return std::nullopt;
        DrawComboBox();
        if (StyleByte() != 3)
            return std::nullopt;
        // The list is closed before the parent hears of the choice, so the parent's handler runs
        // with the list already gone. The notification carries the box's own id and handle.
        ShowDropDown(FALSE);
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)),
                                reinterpret_cast<LPARAM>(m_hWnd));
        return 0;
    }
    case CB_LISTTRACKEND:
        if (StyleByte() == 3)
            return std::nullopt;
        ShowDropDown(FALSE);
        DrawComboBox();
        return 0;
    case CB_ADDSTRING:
        // The width is adjusted first; the string itself is still added by the base class.
        OnAddString(lParam);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

LRESULT CEXComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // The face is copied as a whole from the memory canvas, so erasing would show as flicker.
        return 1;
    case WM_ICONERASEBKGND:
        return 0;
    case WM_PAINT:
        if (!m_pTheme)
            break;
        {
            CPaintDC dc(this);
            DrawComboBox(&dc);
        }
        return 0;
    case WM_LBUTTONDOWN:
        // The click is handled entirely here: the base class does not see it, and a second click
        // closes the open list.
        SetFocus();
        DrawComboBox();
        ShowDropDown(!IsListDropped());
        return 0;
    case WM_KILLFOCUS: {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        // An open list must not stay behind when the focus moves elsewhere.
        ShowDropDown(FALSE);
        DrawComboBox();
        return result;
    }
    case WM_ENABLE: {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        SetState(wParam ? 0 : wendril::kStateDisabled);
        if (IsWindowVisible())
            Invalidate();
        return result;
    }
    case WM_CTLCOLOREDIT:
        return OnEditColor(wParam, lParam);
    case WM_CTLCOLORLISTBOX:
        return OnListColor(wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN: {
        const LRESULT plain = CComboBox::WindowProc(message, wParam, lParam);
        // A disabled or read-only edit asks for its colours with the static message instead of the
        // edit one, so the theme's colours are set here too. The brush is still the one from the
        // base class.
        if (m_pTheme && m_edit.m_hWnd && reinterpret_cast<HWND>(lParam) == m_edit.m_hWnd) {
            CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            if (CRFont* font = StateFont())
                dc->SetTextColor(font->GetTextColor());
            dc->SetBkColor(m_pTheme->m_crEditBk[GetStateIndex()]);
        }
        return plain;
    }
    default:
        if (const auto answered = BeforeDefault(message, wParam, lParam))
            return *answered;
        break;
    }
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    // These follow the base class because the new selection or focus has to be in place before the
    // face is drawn from it.
    if ((message == WM_COMMAND && HIWORD(wParam) == CBN_SETFOCUS) || message == CB_SELECTSTRING)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    else if (message == CB_SETCURSEL)
        DrawComboBox();
    return result;
}

BOOL CEXComboBox::PreTranslateMessage(MSG* msg)
{
    // While the list is closed the wheel would change the selection unnoticed, so the message is
    // swallowed unless m_bWheelInEdit allows it. TRUE means it is not dispatched further.
    if (msg && msg->message == WM_MOUSEWHEEL && !m_bWheelInEdit && !IsListDropped())
        return TRUE;
    return CComboBox::PreTranslateMessage(msg);
}
