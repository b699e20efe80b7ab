#include "Wendril/RFont.h"

#include "base/Archive.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

const wchar_t kEllipsis[] = L"...";
constexpr int kFaceChars = 31;
// Escapements are in tenths of a degree.
constexpr int kTurn90 = 900;
constexpr int kTurn180 = 1800;
constexpr int kTurn270 = 2700;
constexpr int kFullTurn = 3600;

} // namespace

CRFont::CRFont()
    : m_face(L"Tahoma"), m_size(12), m_shift(0, 0), m_textColor(0), m_shadowColor(0x808080),
      m_textColorId(0), m_shadowColorId(0), m_attribute(0x21)
{
}

CRFont::CRFont(const CRFont& other) { CopyDescription(other); }

CRFont& CRFont::operator=(const CRFont& other)
{
    if (this != &other) {
        m_cachedFont.reset();
        CopyDescription(other);
    }
    return *this;
}

CRFont::~CRFont() = default;

void CRFont::CopyDescription(const CRFont& other)
{
    m_face = other.m_face;
    m_size = other.m_size;
    m_shift = other.m_shift;
    m_textColor = other.m_textColor;
    m_shadowColor = other.m_shadowColor;
    m_textColorId = other.m_textColorId;
    m_shadowColorId = other.m_shadowColorId;
    m_attribute = other.m_attribute;
}

void CRFont::SetSize(int size)
{
    if (size >= 0)
        m_size = size;
}

void CRFont::SetAlign(UINT align) { m_attribute = (m_attribute & ~RFONT_ALIGN_MASK) | align; }

void CRFont::SetStyle(UINT style) { m_attribute = (m_attribute & ~RFONT_STYLE_MASK) | style; }

int CRFont::GetFontlog(CDC& dc, LOGFONTW& logFont, int angle) const
{
    std::memset(&logFont, 0, sizeof logFont);
    const int faceChars = std::min(m_face.GetLength(), kFaceChars);
    std::wmemcpy(logFont.lfFaceName, m_face.GetString(), static_cast<size_t>(faceChars));
    logFont.lfFaceName[faceChars] = L'\0';
    const double pixels = static_cast<double>(m_size) * dc.GetDeviceCaps(LOGPIXELSY) / 72.0;
    logFont.lfHeight = -static_cast<LONG>(std::lround(pixels));
    logFont.lfWeight = HaveAttribute(RFONT_BOLD) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = HaveAttribute(RFONT_ITALIC) ? 1 : 0;
    logFont.lfUnderline = HaveAttribute(RFONT_UNDERLINE) ? 1 : 0;
    logFont.lfEscapement = angle;
    logFont.lfOrientation = angle;
    TEXTMETRICW metrics{};
    if (dc.GetTextMetrics(&metrics))
        logFont.lfCharSet = metrics.tmCharSet;
    return 1;
}

int CRFont::GetFont(CDC& dc, CFont& font, int angle) const
{
    font.DeleteObject();
    LOGFONTW logFont;
    GetFontlog(dc, logFont, angle);
    font.CreateFontIndirect(&logFont);
    return 1;
}

CFont* CRFont::GetStaticFont(CDC* dc)
{
    if (dc) {
        if (!m_cachedFont)
            m_cachedFont = std::make_unique<CFont>();
        if (!m_cachedFont->GetSafeHandle())
            GetFont(*dc, *m_cachedFont, 0);
    }
    return m_cachedFont.get();
}

CSize CRFont::MeasureInOwnFont(CDC& dc, const CString& text, int angle) const
{
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CFont font;
    GetFont(memory, font, angle);
    const CSelectedObject selection(memory.GetSafeHdc(), font.GetSafeHandle());
    return memory.GetTextExtent(text);
}

CSize CRFont::GetTextSize(CDC* dc, const CString& text, int angle) const
{
    if (!dc)
        return CSize(0, 0);
    return MeasureInOwnFont(*dc, text, angle);
}

CSize CRFont::GetTextSizeCaseOfFixWidth(CDC* dc, const CString& text, int width, int angle) const
{
    if (!dc)
        return CSize(0, 0);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CFont font;
    GetFont(memory, font, angle);
    const CSelectedObject selection(memory.GetSafeHdc(), font.GetSafeHandle());
    const CSize extent = memory.GetTextExtent(text);
    if (extent.cx <= width)
        return extent;
    int rows = 0;
    int start = 0;
    for (;;) {
        const int newline = text.Find(L'\n', start);
        const CString line = newline < 0 ? text.Mid(start) : text.Mid(start, newline - start);
        rows += CalcRowCountCaseOfFixWidth(&memory, line, width);
        if (newline < 0)
            break;
        start = newline + 1;
    }
    return CSize(width, extent.cy * rows);
}

std::vector<CString> CRFont::WrapLines(CDC* dc, const CString& text, int width) const
{
    std::vector<CString> lines;
    if (!dc)
        return lines;
    CString line;
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(L' ', start + 1);
        if (end < 0)
            end = text.GetLength();
        CString word = text.Mid(start, end - start);
        const CString joined = line + word;
        if (!line.IsEmpty() && MeasureInOwnFont(*dc, joined, 0).cx > width) {
            lines.push_back(line);
            line = word.TrimLeft();
        } else {
            line = joined;
        }
        start = end;
    }
    if (!line.IsEmpty())
        lines.push_back(line);
    return lines;
}

int CRFont::CalcRowCountCaseOfFixWidth(CDC* dc, const CString& text, int width) const
{
    if (!dc)
        return 0;
    const int length = text.GetLength();
    if (length == 0)
        return 1;
    int rows = 0;
    int start = 0;
    while (start < length) {
        int end = start + 1; // a row takes at least one character
        while (end < length && dc->GetTextExtent(text.Mid(start, end + 1 - start)).cx <= width)
            ++end;
        ++rows;
        start = end;
    }
    return rows;
}

CString CRFont::Abridge(CDC* dc, const CString& text, CRect rect, int angle) const
{
    if (!dc)
        return text;
    const int available = (angle == kTurn90 || angle == kTurn270) ? rect.Height() : rect.Width();
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CFont font;
    GetFont(memory, font, 0);
    const CSelectedObject selection(memory.GetSafeHdc(), font.GetSafeHandle());
    if (memory.GetTextExtent(text).cx <= available)
        return text;
    int keep = text.GetLength();
    while (keep > 1 && memory.GetTextExtent(text.Left(keep) + kEllipsis).cx > available)
        --keep;
    return text.Left(std::max(keep, 0)) + kEllipsis;
}

int CRFont::MakeRightAngle(int angle)
{
    int quarters = angle / kTurn90;
    const int remainder = angle % kTurn90;
    if (remainder >= 450)
        ++quarters;
    else if (remainder <= -450)
        --quarters;
    return (quarters * kTurn90) % kFullTurn;
}

CPoint CRFont::CalculateDrawStartPos(CRect rect, CSize extent, int angle) const
{
    const int centreX = (rect.left + rect.right) / 2;
    const int centreY = (rect.top + rect.bottom) / 2;
    const int cx = extent.cx;
    const int cy = extent.cy;
    const UINT h = m_attribute & 0x0F;
    const UINT v = m_attribute & 0xF0;
    CPoint start(rect.left, rect.top);
    switch (angle) {
    case kTurn90:
        start.x = v == 0x10 ? rect.left : v == 0x20 ? centreX - cy / 2 : rect.right - cy;
        start.y = h == 2 ? centreY + cx / 2 : h == 4 ? rect.top + cx : rect.bottom;
        break;
    case kTurn180:
        start.x = h == 1 ? rect.right : h == 2 ? centreX + cx / 2 : rect.left + cx;
        start.y = v == 0x10 ? rect.bottom : v == 0x20 ? centreY + cy / 2 : rect.top + cy;
        break;
    case kTurn270:
        start.x = v == 0x20 ? centreX + cy / 2 : v == 0x40 ? rect.left + cy : rect.right;
        start.y = h == 1 ? rect.top : h == 2 ? centreY - cx / 2 : rect.bottom - cx;
        break;
    default:
        start.x = h == 2 ? centreX - cx / 2 : h == 4 ? rect.right - cx : rect.left;
        start.y = v == 0x20 ? centreY - cy / 2 : v == 0x40 ? rect.bottom - cy : rect.top;
        break;
    }
    return start;
}

int CRFont::Draw(CDC* dc, CRect rect, CString text, int angle, int useOwnFont, int mnemonic,
                 int abridge, int clip) const
{
    if (!dc)
        return 0;
    if (rect.IsRectEmpty() || text.IsEmpty())
        return 1;

    bool hasMnemonic = false;
    CString prefix;
    wchar_t mnemonicChar = 0;
    if (mnemonic) {
        const int p = text.ReverseFind(L'&');
        if (p >= 0) {
            text.Remove(L'&');
            if (p < text.GetLength()) {
                hasMnemonic = true;
                prefix = text.Left(p);
                mnemonicChar = text.GetAt(p);
            }
        }
    }
    angle = MakeRightAngle(angle);

    CRgn savedClip;
    bool hadClip = false;
    if (clip) {
        savedClip.CreateRectRgn(0, 0, 0, 0);
        hadClip = ::GetClipRgn(dc->GetSafeHdc(), static_cast<HRGN>(savedClip.GetSafeHandle())) == 1;
        CRgn clipRegion;
        clipRegion.CreateRectRgnIndirect(&rect);
        dc->SelectClipRgn(&clipRegion);
    }

    CFont ownFont;
    if (useOwnFont)
        GetFont(*dc, ownFont, angle);
    CPoint start;
    {
        const CSelectedObject ownFontScope(dc->GetSafeHdc(), useOwnFont ? ownFont.GetSafeHandle() : nullptr);
        dc->SetBkMode(TRANSPARENT);
        if (abridge)
            text = Abridge(dc, text, rect, angle);

        start = CalculateDrawStartPos(rect, dc->GetTextExtent(text), angle);
        start.x = std::max<LONG>(start.x, rect.left);
        start.y = std::max<LONG>(start.y, rect.top);
        if (HaveAttribute(RFONT_SHADOW)) {
            dc->SetTextColor(m_shadowColor);
            dc->TextOut(start.x + 1, start.y + 1, text);
        }
        dc->SetTextColor(m_textColor);
        dc->TextOut(start.x + m_shift.cx, start.y + m_shift.cy, text);
    }

    if (hasMnemonic)
        DrawMnemonic(*dc, start, prefix, mnemonicChar, angle);

    if (clip)
        dc->SelectClipRgn(hadClip ? &savedClip : nullptr);
    return 1;
}

void CRFont::DrawMnemonic(CDC& dc, CPoint start, const CString& prefix, wchar_t character,
                          int angle) const
{
    CRFont underlined(*this);
    underlined.m_attribute |= RFONT_UNDERLINE;
    CFont font;
    underlined.GetFont(dc, font, angle);
    const CSelectedObject selection(dc.GetSafeHdc(), font.GetSafeHandle());
    int x = start.x;
    if (angle == 0)
        x += dc.GetTextExtent(prefix).cx;
    const CString single(character, 1);
    if (HaveAttribute(RFONT_SHADOW)) {
        dc.SetTextColor(m_shadowColor);
        dc.TextOut(x + 1, start.y + 1, single);
    }
    dc.SetTextColor(m_textColor);
    dc.TextOut(x + m_shift.cx, start.y + m_shift.cy, single);
}

int CRFont::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_textColorId << m_shadowColorId << m_textColor << m_shadowColor << m_size
           << m_attribute << m_face << static_cast<int>(m_shift.cx) << static_cast<int>(m_shift.cy);
        return 1;
    }
    int cx = 0;
    int cy = 0;
    ar >> m_textColorId >> m_shadowColorId >> m_textColor >> m_shadowColor >> m_size >>
        m_attribute >> m_face >> cx >> cy;
    m_shift = CSize(cx, cy);
    return 1;
}
