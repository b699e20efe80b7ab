/*
 * Builds a logical font from the element's settings and draws one line of text with it, turned by
 * quarter turns, through an off-screen copy of the target area. Draw rounds the angle, has GetFont
 * create the font at that escapement, measures the text and takes the starting point from
 * CalculateDrawStartPos. The same rounded angle must reach both, because the starting-point cases
 * match exact multiples of 900.
 */
#include "Pandrel/RFont.h"

#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/Font.h"

#include <cwchar>

namespace pandrel {

BOOL CRFont::GetFont(CFont* font, int escapement) const
{
    if (font == nullptr)
        return FALSE;
    LOGFONTW lf{};
    lf.lfHeight = m_size;
    lf.lfWeight = HaveAttribute(kBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = HaveAttribute(kItalic) ? TRUE : FALSE;
    lf.lfUnderline = HaveAttribute(kUnderline) ? TRUE : FALSE;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    // A longer face name is cut; the zeroed structure supplies the terminator that wcsncpy then
    // leaves out.
    std::wcsncpy(lf.lfFaceName, m_faceName.GetString(), LF_FACESIZE - 1);
    font->DeleteObject();
    return font->CreateFontIndirect(&lf);
}

namespace rfont {

// Escapements in tenths of a degree.
constexpr int kQuarterTurn = 900;
constexpr int kHalfTurn = 2 * kQuarterTurn;
constexpr int kThreeQuarterTurn = 3 * kQuarterTurn;

} // namespace rfont

int CRFont::MakeRightAngle(int angle)
{
    // Halves round up: 449 gives 0 and 450 gives 900. 3150 rounds to four quarters, which the
    // remainder below turns back into 0.
    int quarters = angle / rfont::kQuarterTurn;
    if (angle % rfont::kQuarterTurn >= rfont::kQuarterTurn / 2)
        ++quarters;
    return (quarters % 4) * rfont::kQuarterTurn;
}

// At a quarter turn the text runs upwards, so the horizontal alignment picks y and the vertical
// one picks x. For a 100 x 40 rectangle at the origin and text of 30 x 10, centre and middle give
// x 50 - 5 = 45 and y 20 + 15 = 35.
CPoint CRFont::CalculateDrawStartPos(const CRect& rect, CSize text, int angle) const
{
    const int w = text.cx;
    const int h = text.cy;
    const int mx = (rect.left + rect.right) / 2;
    const int my = (rect.top + rect.bottom) / 2;
    // Index 0, 1, 2 for the first, middle and last alignment of each direction.
    const int across = HaveAttribute(kRight) ? 2 : HaveAttribute(kCentre) ? 1 : 0;
    const int down = HaveAttribute(kBottom) ? 2 : HaveAttribute(kMiddle) ? 1 : 0;
    switch (angle) {
    case rfont::kQuarterTurn: {
        const int ys[3] = {rect.bottom, my + w / 2, rect.top + w};
        const int xs[3] = {rect.left, mx - h / 2, rect.right - h};
        return CPoint(xs[down], ys[across]);
    }
    case rfont::kHalfTurn: {
        const int xs[3] = {rect.right, mx + w / 2, rect.left + w};
        const int ys[3] = {rect.bottom, my + h / 2, rect.top + h};
        return CPoint(xs[across], ys[down]);
    }
    case rfont::kThreeQuarterTurn: {
        const int ys[3] = {rect.top, my - w / 2, rect.bottom - w};
        const int xs[3] = {rect.right, mx + h / 2, rect.left + h};
        return CPoint(xs[down], ys[across]);
    }
    default: {
        const int xs[3] = {rect.left, mx - w / 2, rect.right - w};
        const int ys[3] = {rect.top, my - h / 2, rect.bottom - h};
        return CPoint(xs[across], ys[down]);
    }
    }
}

int CRFont::Draw(CDC* dc, const CRect& rect, const CString& text, int angle) const
{
    if (dc == nullptr)
        return 0;
    if (rect.IsRectEmpty() || text.IsEmpty())
        return 1;
    const int rightAngle = MakeRightAngle(angle);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(dc, rect.Width(), rect.Height());
    CBitmap* oldBitmap = memory.SelectObject(&picture);
    // The target's present pixels come first, so the transparent text keeps its background when
    // the whole area is copied back.
    memory.BitBlt(0, 0, rect.Width(), rect.Height(), dc, rect.left, rect.top, SRCCOPY);
    CFont font;
    GetFont(&font, rightAngle);
    CFont* oldFont = memory.SelectObject(&font);
    // The extent is that of unturned text whatever the escapement, which is why the turned cases
    // swap width and height.
    const CSize size = memory.GetTextExtent(text);
    const CPoint start = CalculateDrawStartPos(CRect(0, 0, rect.Width(), rect.Height()), size, rightAngle);
    memory.SetBkMode(TRANSPARENT);
    if (HaveAttribute(kShadow)) {
        // Drawn before the text, so that the text covers its shadow.
        memory.SetTextColor(m_shadowColour);
        memory.TextOut(start.x + 2, start.y + 2, text);
    }
    memory.SetTextColor(m_textColour);
    memory.TextOut(start.x, start.y, text);
    dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
    // Font and bitmap have to leave the context before their destructors delete them.
    memory.SelectObject(oldFont);
    memory.SelectObject(oldBitmap);
    return 1;
}

} // namespace pandrel
