/*
 * Paints a tab's caption and, on a leaf, lets the user drag it. OnPaint picks colours and font
 * weight from the expand and leaf flags, which the owning tab writes directly. A drag runs from
 * OnLButtonDown through OnMouseMove, which sends the window itself a notification that builds the
 * drag image, to OnLButtonUp, which removes the image and posts the key and drop point to the
 * parent tab.
 */
#include "Ylvane/XTreeTabMain.h"

#include "Ylvane/XBufferDC.h"
#include "Ylvane/XClientRect.h"
#include "Ylvane/XTreeTab.h"
#include "Ylvane/XTreeTabDraw.h"
#include "ui/CommonControls.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CXTreeTabMain, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
    ON_NOTIFY(LVN_BEGINDRAG, CXTreeTabMain::kDragListId, OnBeginDrag)
END_MESSAGE_MAP()

CXTreeTabMain::~CXTreeTabMain()
{
    EndDragImage();
}

// Does nothing without an image, so the release, a new drag, window destruction and the destructor
// can all call it, in whatever order they come. The drag ends before the list it shows is deleted.
void CXTreeTabMain::EndDragImage()
{
    if (m_dragImage.GetSafeHandle() == nullptr)
        return;
    ImageList_EndDrag();
    m_dragImage.DeleteImageList();
}

void CXTreeTabMain::OnDestroy()
{
    EndDragImage();
    CWnd::OnDestroy();
}

// The drag image: the caption's text on one line, black on white, its hot spot at the
// lower left corner.
void CXTreeTabMain::OnBeginDrag(NMHDR* header, LRESULT* result)
{
    *result = 0;
    EndDragImage();
    CString text;
    GetWindowText(text);
    text.Replace(L"\n", L", ");
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CSize size = memory.GetTextExtent(text.IsEmpty() ? CString(L" ") : text);
    size.cx = std::max<LONG>(size.cx, 1);
    size.cy = std::max<LONG>(size.cy, 1);
    CBitmap picture;
    HDC screen = ::GetDC(nullptr);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with it would be monochrome too.
    picture.Attach(::CreateCompatibleBitmap(screen, size.cx, size.cy));
    ::ReleaseDC(nullptr, screen);
    {
        // The block ends before Add, as a bitmap must not be selected in a DC when it goes into an
        // image list.
        const CSelectedObject pictureScope(memory.GetSafeHdc(), picture.GetSafeHandle());
        memory.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
        memory.SetBkMode(TRANSPARENT);
        memory.SetTextColor(RGB(0, 0, 0));
        memory.TextOut(0, 0, text);
    }
    m_dragImage.Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 1, 1);
    m_dragImage.Add(&picture, RGB(0, 255, 0));
    m_dragImage.SetBkColor(RGB(255, 255, 255));
    const auto* view = reinterpret_cast<const NMLISTVIEW*>(header);
    ImageList_BeginDrag(m_dragImage, 0, 0, size.cy);
    ImageList_DragEnter(::GetDesktopWindow(), view->ptAction.x, view->ptAction.y);
}

// Drops letters until the line fits, then one more for the dots: if six letters of Tomography fit,
// the result is Tomog followed by two dots.
CString CXTreeTabMain::FitLine(CDC& dc, const CString& line, int width)
{
    if (dc.GetTextExtent(line).cx <= width)
        return line;
    CString cut = line;
    while (!cut.IsEmpty() && dc.GetTextExtent(cut).cx > width)
        cut = cut.Left(cut.GetLength() - 1);
    if (!cut.IsEmpty())
        cut = cut.Left(cut.GetLength() - 1);
    return cut + L"..";
}

int CXTreeTabMain::TextWidth() const
{
    CString text;
    GetWindowText(text);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CFont font;
    // Measures in bold because expanded and leaf captions are painted bold.
    font.CreateFont(static_cast<int>(m_nFontSize * m_fRatio), 0, 0, 0, FW_BOLD, m_bItalic != 0 ? TRUE : FALSE, FALSE,
                    FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    const CSelectedObject fontScope(memory.GetSafeHdc(), font.GetSafeHandle());
    int widest = 0;
    for (int start = 0; start <= text.GetLength();) {
        const int end = text.Find(L'\n', start);
        const CString line = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
        widest = std::max(widest, static_cast<int>(memory.GetTextExtent(line).cx));
        if (end < 0)
            break;
        start = end + 1;
    }
    // DrawText keeps 6 pixels either side.
    return widest + 12;
}

void CXTreeTabMain::DrawText(CDC& dc, const CRect& client, COLORREF colour)
{
    CString text;
    GetWindowText(text);
    const int width = client.Width() - 12;
    int top = client.top + 4;
    int start = 0;
    // The length itself is included, so an empty line after a final newline still counts and empty
    // text passes once.
    while (start <= text.GetLength()) {
        const int end = text.Find(L'\n', start);
        const CString line = FitLine(dc, end < 0 ? text.Mid(start) : text.Mid(start, end - start), width);
        // A space stands in for a blank line, so that it still moves the next line down.
        const int height = dc.GetTextExtent(line.IsEmpty() ? CString(L" ") : line).cy;
        CRect r(client.left + 6, top, client.left + 6 + width, top + height);
        const UINT format = DT_LEFT | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS;
        if (m_bLeaf == 0) {
            dc.SetTextColor(RGB(0, 0, 0));
            // The black copies go one pixel up and left, then one down and right, and must come
            // before the coloured text that covers them.
            CRect shadow = r;
            shadow.OffsetRect(-1, -1);
            dc.DrawText(line, &shadow, format);
            shadow.OffsetRect(2, 2);
            dc.DrawText(line, &shadow, format);
        }
        dc.SetTextColor(colour);
        dc.DrawText(line, &r, format);
        top += height;
        if (end < 0)
            break;
        start = end + 1;
    }
}

void CXTreeTabMain::OnPaint()
{
    CPaintDC paint(this);
    const CXClientRect client(this);
    CXBufferDC dc(paint, client);
    const int r = static_cast<int>(m_fRatio * 8);
    dc.FillSolidRect(&client, m_crBk);
    const bool strong = m_bExpand != 0 || m_bLeaf != 0;
    // A leaf wears the collapse colours, though in the bold style of an expanded tab.
    const COLORREF* p = m_bLeaf != 0 ? m_collapse : m_expand;
    COLORREF text = m_collapse[4];
    CRgn clip;
    if (strong) {
        xtreetab_draw::RoundBox(dc, client, r, p[0], p[1]);
        CRect inner = client;
        inner.DeflateRect(1, 1);
        xtreetab_draw::RoundBox(dc, inner, r, p[1], p[2]);
        clip.CreateRoundRectRgn(inner.left, inner.top, inner.right, inner.bottom, r, r);
        // Keeps the rectangular gradient inside the rounded corners; the clip is lifted again
        // before the text is drawn.
        dc.SelectClipRgn(&clip);
        inner.DeflateRect(1, 1);
        xtreetab_draw::VerticalGradient(dc, inner, p[2], p[3]);
        text = p[4];
    } else {
        CRect shape = client;
        shape.bottom -= 1;
        xtreetab_draw::RoundTop(dc, shape, r, m_collapse[0], m_collapse[1], m_collapse[1]);
        CRect inner = shape;
        inner.DeflateRect(1, 1, 1, 0);
        xtreetab_draw::RoundTop(dc, inner, r, m_collapse[1], m_collapse[2], m_collapse[2]);
        clip.CreateRoundRectRgn(inner.left, inner.top, inner.right, inner.bottom, r, r);
        dc.SelectClipRgn(&clip);
        inner.DeflateRect(2, 2);
        xtreetab_draw::VerticalGradient(dc, inner, m_collapse[2], m_collapse[3]);
    }
    dc.SelectClipRgn(nullptr);
    CFont font;
    font.CreateFont(static_cast<int>(m_nFontSize * m_fRatio), 0, 0, 0, strong ? FW_BOLD : FW_NORMAL,
                    m_bItalic != 0 ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    // Declared after font so that the selection ends before the font is deleted.
    const CSelectedObject fontScope(dc.GetSafeHdc(), font.GetSafeHandle());
    dc.SetBkMode(TRANSPARENT);
    DrawText(dc, client, text);
}

void CXTreeTabMain::OnLButtonDown(UINT, CPoint)
{
    m_bLButtonDown = true;
    Default();
}

// Only a leaf's caption drags: a move with the button held starts it, the release drops it.
void CXTreeTabMain::OnMouseMove(UINT flags, CPoint)
{
    POINT at{};
    ::GetCursorPos(&at);
    // m_bLButtonDown makes sure the press began on this caption; a button already held when the
    // mouse moves in starts no drag.
    if (m_bLeaf != 0 && (flags & MK_LBUTTON) && m_bLButtonDown && !m_bDragging) {
        NMLISTVIEW begin{};
        begin.hdr = NMHDR{m_hWnd, kDragListId, LVN_BEGINDRAG};
        begin.ptAction = at;
        // Sent, not posted, so OnBeginDrag has run before the capture is taken. The capture then
        // brings moves and the release here even when the cursor is outside the caption.
        SendMessage(WM_NOTIFY, kDragListId, reinterpret_cast<LPARAM>(&begin));
        SetCapture();
        m_bDragging = true;
    } else if (m_bDragging && (flags & MK_LBUTTON)) {
        ImageList_DragMove(at.x, at.y);
        ImageList_DragShowNolock(TRUE);
    }
    Default();
}

void CXTreeTabMain::OnLButtonUp(UINT, CPoint)
{
    const bool dropped = m_bDragging;
    m_bLButtonDown = false;
    m_bDragging = false;
    if (dropped) {
        ImageList_DragLeave(::GetDesktopWindow());
        EndDragImage();
        ::ReleaseCapture();
        POINT at{};
        ::GetCursorPos(&at);
        // The parent tab's OnDropped passes this on upwards; the point is in screen coordinates,
        // not the caption's.
        if (CWnd* tab = GetParent())
            tab->PostMessage(XTREETAB_MSG_CHILD_DROPPED, reinterpret_cast<WPARAM>(m_strKey.GetString()),
                             MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    }
    Default();
}
