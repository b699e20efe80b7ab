/*
 * Paints a Windows button by answering its messages: handlers in WindowProc change the state bits
 * and call DrawButton, which composes background, check mark, icon and caption off screen and
 * copies the result to the window. The steps after the background share one rectangle by reference
 * and cut their own part from it, so their order decides the layout. Mouse capture stands for the
 * pointer being over the button: hover and pressed fall back to normal at the next drawing without
 * it. Group boxes take a path of their own, straight onto the device context.
 */
#include "Wendril/EXButton.h"

#include "Wendril/ControlStateIndex.h"
#include "Wendril/EXButtonTheme.h"
#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/ParentPixels.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RImage.h"
#include "ui/CaptionFit.h"
#include "ui/ClientDC.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <vector>

using wendril::kStateDisabled;

CEXButton::CEXButton() = default;

CEXButton::~CEXButton() = default;

// The theme is kept as a bare pointer and is not released here, so it must stay alive while the
// button can paint. Passing null ends the themed painting but leaves the last theme's colour and
// margins in the button.
void CEXButton::SetTheme(CEXButtonTheme* theme)
{
    m_pTheme = theme;
    if (m_pTheme)
        Init();
}

// The cast is not checked at run time: the argument must be null or really point to a
// CEXButtonTheme.
void CEXButton::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXButtonTheme*>(theme)); }

// State and arrangement share m_nState, in bits 4 to 7 and 8 to 11. Each setter clears and writes
// its own bits: SetState(32) on 0x210 gives 0x220, and the arrangement 0x200 survives.
void CEXButton::SetState(UINT state) { m_nState = (m_nState & ~0xF0u) | (state & 0xF0u); }
UINT CEXButton::GetState() const { return m_nState & 0xF0u; }
void CEXButton::SetArrange(UINT arrange) { m_nState = (m_nState & ~0xF00u) | (arrange & 0xF00u); }
UINT CEXButton::GetArrange() const { return m_nState & 0xF00u; }
// m_nAlign holds both directions: 1 left, 2 centre, 4 right in the low four bits, and 16 top, 32
// middle, 64 bottom in the next four.
void CEXButton::SetHAlign(UINT align) { m_nAlign = (m_nAlign & ~0x0Fu) | (align & 0x0Fu); }
void CEXButton::SetVAlign(UINT align) { m_nAlign = (m_nAlign & ~0xF0u) | (align & 0xF0u); }

void CEXButton::SetAlign(UINT hAlign, UINT vAlign)
{
    SetHAlign(hAlign);
    SetVAlign(vAlign);
}

void CEXButton::SetMargin(int x, int y)
{
    m_nMarginX = x;
    m_nMarginY = y;
}

// The colour is the fill beneath the background image, so it shows where that image is missing or
// leaves pixels free. Applying a theme later replaces it.
void CEXButton::SetBkColor(COLORREF color, BOOL redraw)
{
    m_crBk = color;
    if (redraw && m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Needs a non-null theme. Colour and margins are copied, so values set on the button before are
// overwritten, and margins the theme changes afterwards, as in FitToZoom, take effect when the
// theme is applied again.
void CEXButton::Init()
{
    m_crBk = m_pTheme->m_crBk;
    m_nMarginX = m_pTheme->m_nMarginX;
    m_nMarginY = m_pTheme->m_nMarginY;
    if (!m_hWnd || !IsWindowEnabled())
        SetState(kStateDisabled);
}

BOOL CEXButton::HaveButtonStyle(UINT value, UINT mask) const
{
    return (GetStyle() & mask & 0xFFFF) == (value & mask);
}

// Chooses the mask by the size of the value, so that one group of four style bits is compared as a
// whole: 0x300 is tested under 0xF00 and fails for a button that has 0x100 alone.
BOOL CEXButton::HaveButtonStyle(UINT value) const
{
    if (value <= 0xF) return HaveButtonStyle(value, 0xF);
    if (value <= 0xF0) return HaveButtonStyle(value, 0xF0);
    if (value <= 0xF00) return HaveButtonStyle(value, 0xF00);
    if (value <= 0xF000) return HaveButtonStyle(value, 0xF000);
    return FALSE;
}

BOOL CEXButton::IsCheckLike() const
{
    switch (Type()) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON: return TRUE;
    // The whole top group must equal BS_FLAT, so a flat button that also has BS_MULTILINE or
    // BS_PUSHLIKE does not count.
    default: return HaveButtonStyle(BS_FLAT, 0xF000);
    }
}

int CEXButton::GetStateIndex() const { return wendril::StateIndex(GetState()); }

CRFont* CEXButton::GetCurrentFont() const
{
    if (!m_pTheme) return nullptr;
    CRFontSet* set = IsCheckLike() && !IsPushLike() ? m_pTheme->m_pFontSetCheck : m_pTheme->m_pFontSetPush;
    if (!set) set = m_pTheme->m_pFontSetPush;
    if (!set) return nullptr;
    // The slots follow the numbering of GetStateIndex. A mixed state such as 48 has no font, so
    // callers must be ready for null.
    switch (GetState()) {
    case 0: return set->GetFont(0);
    case 16: return set->GetFont(1);
    case 32: return set->GetFont(2);
    case 64: return set->GetFont(3);
    default: return nullptr;
    }
}

// Measures in the normal-state font of the check set whatever the current state, so the size does
// not change on hover. A failed measurement stays -1 for a width and becomes an empty size when
// the height is asked for.
CSize CEXButton::MeasureCaption(BOOL height)
{
    CRFont* font = m_pTheme && m_pTheme->m_pFontSetCheck ? m_pTheme->m_pFontSetCheck->GetFont(0) : nullptr;
    const CSize size = MeasureCaptionIn(font);
    return size.cx >= 0 || !height ? size : CSize(0, 0);
}

CSize CEXButton::MeasureCaptionIn(CRFont* font)
{
    CDC* dc = m_hWnd ? GetDC() : nullptr;
    // A width of -1 tells a failed measurement from an empty caption.
    if (!dc)
        return CSize(-1, 0);
    CString text;
    GetWindowText(text);
    const CSize size = font ? font->GetTextSize(dc, text, 0) : dc->GetTextExtent(text);
    ReleaseDC(dc);
    return size;
}

int CEXButton::GetTextWidth() { return MeasureCaption(FALSE).cx; }

CSize CEXButton::GetTextSize() { return MeasureCaption(TRUE); }

int CEXButton::GetPushWidthForCaption()
{
    const int width = MeasureCaptionIn(GetCurrentFont()).cx;
    // The failure is passed on before the margins are added; with margins of 2 it would otherwise
    // come out as 3. A caption 40 wide gives 44.
    return width < 0 ? -1 : width + 2 * m_nMarginX;
}

int CEXButton::GetWidthWithoutText() const
{
    int width = 2 * m_nMarginX;
    if (m_pTheme && m_pTheme->m_pImageCheckMark)
        width += m_pTheme->m_pImageCheckMark->GetSize().cx;
    return width;
}

void CEXButton::PreSubclassWindow()
{
    const DWORD style = GetStyle();
    const UINT type = style & 0x0F;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON) {
        m_nAlign = 34;
        // Remembered before the type is overwritten, because OnPaintMessage needs it to paint the
        // button without a theme. From the next line on Type() answers BS_OWNERDRAW, which the
        // other methods take as the mark of such a push button.
        m_nPlainType = static_cast<int>(type);
        SendMessage(BM_SETSTYLE, (style & 0xFFF0) | BS_OWNERDRAW, TRUE);
    } else {
        // 33 is left and middle, for text beside a mark; the 34 above centres in both directions.
        m_nAlign = 33;
    }
    // Alignment bits in the style override these defaults. The two codings differ: 0x200 means
    // right and becomes 4, while 0x300 means centre and becomes 2.
    switch (style & 0x300) {
    case 0x100: SetHAlign(1); break;
    case 0x200: SetHAlign(4); break;
    case 0x300: SetHAlign(2); break;
    default: break;
    }
    // The same translation for top, bottom and middle; without any of these bits the caption stays
    // in the middle.
    switch (style & 0xC00) {
    case 0x400: SetVAlign(16); break;
    case 0x800: SetVAlign(64); break;
    case 0xC00: SetVAlign(32); break;
    default: break;
    }
    CButton::PreSubclassWindow();
}

void CEXButton::DrawButton()
{
    if (!m_pTheme || !m_hWnd || !IsWindowVisible()) return;
    CClientDC dc(this);
    DrawButton(&dc);
}

void CEXButton::DrawButton(CDC* dc)
{
    if (!m_hWnd || !IsWindowVisible() || !m_pTheme || !dc) return;
    if (Type() == BS_GROUPBOX) {
        DrawGroupBox(dc);
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    // Hover and pressed last only while the button holds the mouse.
    if (GetState() != kStateDisabled && ::GetCapture() != m_hWnd)
        SetState(0);
    // The face is composed off screen and copied in one step, so no half-drawn button appears on
    // the window.
    CMemoryCanvas canvas(*dc, client.Size());
    CDC& mem = canvas.dc();
    CRect rect(0, 0, client.Width(), client.Height());
    mem.FillSolidRect(&rect, m_crBk);
    DrawBk(&mem, rect);
    // The background fills the whole client area; mark, icon and caption keep within the margins.
    rect.DeflateRect(m_nMarginX, m_nMarginY);
    // Must run before the icon and the caption: it moves rect.left past the mark.
    DrawChkRadioIcon(&mem, rect);
    const int gap = m_pIcon ? static_cast<int>(m_nGap) : 0;
    switch (GetArrange()) {
    // DrawIcon leaves rect starting at the icon's right edge, and the gap then moves the caption
    // away from it. Without an icon both steps leave rect as it was.
    case ARRANGE_ICON_LEFT: DrawIcon(&mem, rect); rect.left += gap; DrawCaption(&mem, rect); break;
    case ARRANGE_ICON_RIGHT: DrawIcon(&mem, rect); rect.right -= gap; DrawCaption(&mem, rect); break;
    case ARRANGE_ICON_TOP: DrawIcon(&mem, rect); rect.bottom += gap; DrawCaption(&mem, rect); break;
    case ARRANGE_ICON_BOTTOM: DrawIcon(&mem, rect); rect.top -= gap; DrawCaption(&mem, rect); break;
    // An arrangement that is none of the four draws neither icon nor caption.
    default: break;
    }
    canvas.CopyTo(*dc, client.left, client.top);
}

void CEXButton::DrawBk(CDC* dc, CRect rect)
{
    IImage* image = IsCheckLike() ? m_pTheme->m_pImageCheckBk : m_pTheme->m_pImagePushBk;
    // A push-like button shows its check state through the whole face, so the picture chosen from
    // GetCheck replaces the first choice, even for a check box type.
    if (IsPushLike()) {
        switch (GetCheck()) {
        case BST_CHECKED: image = m_pTheme->m_pImagePushChecked; break;
        case BST_INDETERMINATE: image = m_pTheme->m_pImagePushIndeterminate; break;
        default: image = m_pTheme->m_pImagePushBk; break;
        }
    }
    if (image)
        image->Draw(dc, rect, GetStateIndex(), 0);
}

void CEXButton::DrawChkRadioIcon(CDC* dc, CRect& rect)
{
    IImage* mark = m_pTheme->m_pImageCheckMark;
    if (IsPushLike() || !mark) return;
    int row = 0;
    switch (Type()) {
    case BS_RADIOBUTTON:
    // Radio marks lie below the three check box rows: a checked radio button takes row 3 + 1 = 4.
    case BS_AUTORADIOBUTTON: row = 3 + GetCheck(); break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: row = GetCheck(); break;
    // Other types have no mark and keep the full width for icon and caption.
    default: return;
    }
    const CSize size = mark->GetSize();
    // For middle alignment the box keeps the full height of rect; for top and bottom it shrinks to
    // the mark's height at that edge, or less when rect is lower.
    CRect box = rect;
    box.right = rect.left + size.cx;
    if (GetVAlign() == 16)
        box.bottom = std::min<LONG>(rect.bottom, rect.top + size.cy);
    else if (GetVAlign() == 64)
        box.top = std::max<LONG>(rect.top, rect.bottom - size.cy);
    mark->Draw(dc, box, GetStateIndex(), row);
    rect.left += size.cx;
}

// Places icon and caption as one block. On return rect is the part left for the caption, still
// including the gap, which DrawButton deals with afterwards.
void CEXButton::DrawIcon(CDC* dc, CRect& rect)
{
    if (!m_pIcon) return;
    // Any check state but unchecked uses row 1, indeterminate included.
    const int checked = GetCheck() != 0 ? 1 : 0;
    const CSize icon = m_pIcon->GetSize();
    const int gap = static_cast<int>(m_nGap);
    // w and h grow to the size of the whole block. Without a font or with an empty extent the icon
    // is aligned alone, with no gap added.
    int w = icon.cx, h = icon.cy;
    if (CRFont* font = GetCurrentFont()) {
        CString text;
        GetWindowText(text);
        const CSize t = font->GetTextSize(dc, text, 0);
        if (t.cx != 0) w += t.cx + gap;
        if (t.cy != 0) h += t.cy + gap;
    }
    CRect r = rect;
    switch (GetArrange()) {
    case ARRANGE_ICON_LEFT:
        // Centred example: rect 0 to 100, icon 16, caption 40, gap 2 make w = 58. The icon goes
        // from 21 to 37 and rect becomes 37 to 79; the gap then leaves 39 to 79, exactly the
        // caption's 40.
        if (GetHAlign() == 2) r.left = rect.left + std::max(0, (rect.Width() - w) / 2);
        else if (GetHAlign() == 4) r.left = std::max<LONG>(rect.left, rect.right - w);
        r.right = std::min<LONG>(r.left + icon.cx, rect.right);
        rect.left = r.right;
        rect.right = std::min<LONG>(r.left + w, rect.right);
        break;
    case ARRANGE_ICON_RIGHT:
        // Mirrored: the block ends at r.right. For left alignment with the same numbers the icon
        // goes from 42 to 58 and the caption keeps 0 to 42, less the gap.
        if (GetHAlign() == 1) r.right = std::min<LONG>(rect.left + w, rect.right);
        else if (GetHAlign() == 2) r.right = std::min<LONG>(rect.right - (rect.Width() - w) / 2, rect.right);
        r.left = std::max<LONG>(rect.left, r.right - icon.cx);
        rect.right = r.left;
        rect.left = std::max<LONG>(rect.left, r.right - w);
        break;
    // The same split by height: r takes the icon's part at the top of the block and rect keeps the
    // band below it.
    case ARRANGE_ICON_TOP:
        if (GetVAlign() == 32) r.top = std::max<LONG>(rect.top, rect.top + (rect.Height() - h) / 2);
        else if (GetVAlign() == 64) r.top = std::max<LONG>(rect.top, rect.bottom - h);
        r.bottom = std::min<LONG>(r.top + icon.cy, rect.bottom);
        rect.top = r.bottom;
        rect.bottom = std::min<LONG>(r.top + h, rect.bottom);
        break;
    case ARRANGE_ICON_BOTTOM:
        if (GetVAlign() == 16) r.bottom = std::min<LONG>(rect.top + h, rect.bottom);
        else if (GetVAlign() == 32) r.bottom = std::min<LONG>(rect.bottom - (rect.Height() - h) / 2, rect.bottom);
        r.top = std::max<LONG>(rect.top, r.bottom - icon.cy);
        rect.bottom = r.top;
        rect.top = std::max<LONG>(rect.top, r.bottom - h);
        break;
    default: break;
    }
    // The icon object is lent to the button and may be drawn elsewhere too, so its own alignment
    // is put back after drawing.
    const UINT saved = m_pIcon->GetAlign();
    m_pIcon->SetAlign(m_nAlign);
    m_pIcon->Draw(dc, r, GetStateIndex(), checked);
    m_pIcon->SetAlign(saved);
}

void CEXButton::DrawCaption(CDC* dc, CRect& rect)
{
    if (!m_pTheme->m_pFontSetPush) return;
    CString text;
    GetWindowText(text);
    CRFont* font = GetCurrentFont();
    if (text.IsEmpty() || !font) return;
    // The font belongs to the theme's set, which other buttons may use, so its alignment is
    // restored at the end. The returns above come before the change.
    const UINT saved = font->GetAlign();
    font->SetAlign(m_nAlign);
    // Wrapping needs both BS_MULTILINE and a caption wider than the room; otherwise there is a
    // single line.
    std::vector<CString> lines = (GetStyle() & BS_MULTILINE) != 0 && font->GetTextSize(dc, text, 0).cx > rect.Width()
                                     ? font->WrapLines(dc, text, rect.Width())
                                     : std::vector<CString>{text};
    // A multi-line caption is a block of rows centred in the control; what the control has no
    // row for joins the last row, which then ends in an ellipsis.
    const int row = std::max<int>(1, lines.size() > 1 ? font->GetTextSize(dc, L"Ag", 0).cy : rect.Height());
    // Rounds to the nearest number of rows and gives at least one: with rows of 16, a height of 40
    // gives 48 / 16 = 3 and a height of 36 gives 44 / 16 = 2.
    const size_t rows = static_cast<size_t>(std::max(1, (rect.Height() + row / 2) / row));
    // Must come before the lines are joined, as it reports on the caption's full line count.
    ReportCut(dc, *font, text, lines, rect, rows * static_cast<size_t>(row));
    // Since rows is at least 1, there are two or more lines here and the index size - 2 is valid.
    while (lines.size() > rows) {
        lines[lines.size() - 2] += L" " + lines.back();
        lines.pop_back();
    }
    // Two rows of 16 in a height of 40 start 4 below the top. Three rows need 48, so the offset is
    // held at 0 and the block starts at the top edge.
    const int top = rect.top + std::max(0, (rect.Height() - row * static_cast<int>(lines.size())) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        const CRect band = lines.size() > 1 ? CRect(rect.left, top + static_cast<int>(i) * row, rect.right,
                                                    top + static_cast<int>(i + 1) * row)
                                            : rect;
        font->Draw(dc, band, lines[i], 0, 1, 1, 1, 1);
    }
    font->SetAlign(saved);
}

// Runs with debug output name a caption the button cannot show whole: a line wider than the
// room beside its mark, or more lines than its height holds.
void CEXButton::ReportCut(CDC* dc, CRFont& font, const CString& text, const std::vector<CString>& lines,
                          const CRect& rect, size_t rowsHeight) const
{
    int widest = 0;
    for (const CString& line : lines)
        widest = std::max<int>(widest, font.GetTextSize(dc, line, 0).cx);
    // Width comes first and ends the method, so a caption cut both ways is reported once.
    if (widest > rect.Width()) {
        AfxReportCutCaption(m_hWnd, text, widest, rect.Width());
        return;
    }
    const int rowHeight = lines.size() > 1 ? font.GetTextSize(dc, L"Ag", 0).cy : 0;
    if (lines.size() > 1)
        AfxReportCutCaption(m_hWnd, text, static_cast<int>(lines.size()) * rowHeight, static_cast<int>(rowsHeight),
                            true);
}

void CEXButton::DrawGroupBox(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    // Windows leaves a group box's inside to its parent; here each window has pixels of its
    // own, so the parent's are copied under the frame.
    CopyParentPixels(*this, *dc);
    // Lines are drawn at g.right and g.bottom themselves, so both move in by one pixel to lie
    // inside the client area.
    CRect g = client;
    g.right -= 1;
    g.bottom -= 1;
    CString text;
    GetWindowText(text);
    CRect icon, title;
    if (m_pIcon) icon = CRect(CPoint(0, 0), m_pIcon->GetSize());
    CRFont* font = m_pTheme->m_pFontSetPush ? m_pTheme->m_pFontSetPush->GetFont(0) : nullptr;
    if (font) title = CRect(CPoint(0, 0), font->GetTextSize(dc, text, 0));
    const int iw = icon.Width(), ih = icon.Height(), tw = title.Width(), th = title.Height();
    // x is where icon and title start together: 10 from the left by default, 10 from the right
    // edge for style 0x200, centred for 0x300. It is not let below 10 when they are too wide.
    int x = 10;
    if ((GetStyle() & 0x300) == 0x200) x = g.Width() - tw - iw - 10;
    else if ((GetStyle() & 0x300) == 0x300) x = (g.Width() - tw - iw) / 2;
    x = std::max(x, 10);
    icon.OffsetRect(x, 0);
    title.OffsetRect(x + iw, 0);
    // The top line is interrupted from 3 pixels before the icon to 3 after the title: with x = 10,
    // an icon 16 wide and a title of 50, from 7 to 79.
    int gapStart = x - 3, gapEnd = title.right + 3;
    // With neither icon nor title width there is nothing to leave room for, and the line closes.
    if (x == title.right) {
        gapStart = x;
        gapEnd = title.right;
    }
    // The top line runs at half the height of the taller of icon and title.
    const int y = std::max(th / 2, ih / 2);
    icon.bottom = title.bottom = std::max(ih, th);

    // Both pens are declared outside the block below, so they outlive darkScope.
    CPen dark(PS_SOLID, 1, m_pTheme->m_crDarkLine);
    CPen light(PS_SOLID, 1, m_pTheme->m_crLightLine);
    {
        const CSelectedObject darkScope(dc->GetSafeHdc(), dark.GetSafeHandle());
        // The two lines lie side by side for an engraved look: dark is outside light at the top
        // and left, and inside it at the bottom and right.
        dc->MoveTo(gapStart, y);
        dc->LineTo(g.left, y);
        dc->LineTo(g.left, g.bottom);
        dc->MoveTo(g.left + 2, g.bottom - 1);
        dc->LineTo(g.right - 1, g.bottom - 1);
        dc->LineTo(g.right - 1, y + 1);
        dc->MoveTo(g.right, y);
        dc->LineTo(gapEnd, y);
        dc->SelectObject(&light);
        dc->MoveTo(gapStart, y + 1);
        dc->LineTo(g.left + 1, y + 1);
        dc->LineTo(g.left + 1, g.bottom);
        dc->MoveTo(g.left + 1, g.bottom);
        dc->LineTo(g.right, g.bottom);
        dc->LineTo(g.right, y + 1);
        dc->MoveTo(g.right, y + 1);
        dc->LineTo(gapEnd, y + 1);
    }

    if (m_pIcon) m_pIcon->Draw(dc, icon, 0, 0);
    if (font && !text.IsEmpty()) {
        const COLORREF color = font->GetTextColor();
        // The title borrows the normal caption font; its colour goes back so that captions drawn
        // with it keep theirs.
        font->SetTextColor(m_pTheme->m_crGroupTitle);
        font->Draw(dc, title, text, 0, 1, 0, 0, 1);
        font->SetTextColor(color);
    }
}

LRESULT CEXButton::DefaultWithoutRedraw(UINT message, WPARAM wParam, LPARAM lParam)
{
    // With redraw off, the default handling cannot paint the system's face; callers that want a
    // new face draw it afterwards.
    SetRedraw(FALSE);
    const LRESULT result = CButton::WindowProc(message, wParam, lParam);
    // The message may have led to the window being destroyed, so the handle is tested first.
    if (m_hWnd) SetRedraw(TRUE);
    return result;
}

LRESULT CEXButton::OnCreateMessage(WPARAM wParam, LPARAM lParam)
{
    // A result of -1 cancels the creation of the window and has to reach the caller unchanged.
    if (CButton::WindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
    if (!m_hWnd || !IsWindowEnabled()) SetState(kStateDisabled);
    return 0;
}

void CEXButton::OnPaintMessage()
{
    if (m_pTheme) {
        CPaintDC dc(this);
        DrawButton(&dc);
        return;
    }
    // The test is for a negative number because 0 is a valid remembered type, BS_PUSHBUTTON.
    if (m_nPlainType < 0) {
        CButton::WindowProc(WM_PAINT, 0, 0);
        return;
    }
    // Subclassing made the push button owner-drawn for the theme; without one it paints as
    // the plain push button it was, not as an empty owner-drawn face.
    const DWORD style = GetStyle();
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>((style & ~0x0Fu) | static_cast<DWORD>(m_nPlainType)));
    CButton::WindowProc(WM_PAINT, 0, 0);
    // The owner-drawn type returns after the painting, since Type() and the redraw rules in
    // WindowProc rely on it.
    if (m_hWnd) ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
}

void CEXButton::OnMouseMoveMessage(WPARAM wParam, LPARAM lParam)
{
    CButton::WindowProc(WM_MOUSEMOVE, wParam, lParam);
    // A group frame has no hover look: holding the mouse for one would take the clicks meant
    // for the controls that lie within it.
    if (!m_pTheme || !m_hWnd || Type() == BS_GROUPBOX)
        return;
    // The first move over the button takes the capture, so later moves outside it still arrive
    // here and show that the pointer has left. SetCapture must precede DrawButton, which would
    // otherwise reset the hover state.
    if (::GetCapture() != m_hWnd) {
        SetState(wendril::kStateHover);
        SetCapture();
        DrawButton();
        return;
    }
    CRect client;
    GetClientRect(&client);
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // A pressed button keeps its look and the capture while the pointer is dragged outside; the
    // button-up message settles that case.
    if (!client.PtInRect(point) && GetState() == wendril::kStateHover) {
        SetState(0);
        ::ReleaseCapture();
        DrawButton();
    }
}

void CEXButton::OnButtonDownMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_pTheme) {
        CButton::WindowProc(message, wParam, lParam);
        return;
    }
    // The system's own pressed painting never shows through the themed face.
    if (Type() == BS_PUSHBUTTON || Type() == BS_DEFPUSHBUTTON || IsPushLike())
        CButton::WindowProc(message, wParam, lParam);
    else
        DefaultWithoutRedraw(message, wParam, lParam);
    // The default handling can run code of the parent that destroys the window.
    if (!m_hWnd) return;
    // The second press of a double click leaves the state as it is.
    if (message == WM_LBUTTONDOWN) SetState(wendril::kStatePressed);
    DrawButton();
}

void CEXButton::OnButtonUpMessage(WPARAM wParam, LPARAM lParam)
{
    if (!m_pTheme) {
        CButton::WindowProc(WM_LBUTTONUP, wParam, lParam);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The state is settled before the base class sees the message, because the click notification
    // is sent from there: a handler that disables the button sets the disabled state through
    // WM_ENABLE, and setting hover afterwards would overwrite it.
    if (client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
        SetState(wendril::kStateHover);
    } else {
        SetState(0);
        ::ReleaseCapture();
    }
    CButton::WindowProc(WM_LBUTTONUP, wParam, lParam);
    if (m_hWnd) DrawButton();
}

LRESULT CEXButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreateMessage(wParam, lParam);
    case WM_PAINT: OnPaintMessage(); return 0;
    case WM_ERASEBKGND:
        // The themed face covers the whole client area, so erasing first would just flicker.
        if (m_pTheme) return 1;
        break;
    case WM_ENABLE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        SetState(wParam ? 0 : kStateDisabled);
        DrawButton();
        return result;
    }
    case WM_MOUSEMOVE: OnMouseMoveMessage(wParam, lParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDownMessage(message, wParam, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUpMessage(wParam, lParam); return 0;
    case WM_SETFOCUS:
    case BM_SETCHECK: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        const UINT type = Type();
        // Check boxes, radio buttons and group boxes are drawn again over what the base class may
        // have painted; plain and owner-drawn push buttons are left out.
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) DrawButton();
        return result;
    }
    case WM_KILLFOCUS:
    case WM_SETTEXT: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        DrawButton();
        return result;
    }
    // The system's highlight change is processed without its painting, so the themed face stays as
    // it is.
    case BM_SETSTATE: return DefaultWithoutRedraw(message, wParam, lParam);
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
