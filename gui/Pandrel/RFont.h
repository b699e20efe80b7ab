// The older font element: a face, a cell height in pixels, text and shadow colours and an
// attribute word of alignment (bits 0-7) and style (bits 8-11). Text is drawn at right angles
// only.
#pragma once

#include "Pandrel/PandrelExport.h"
#include "base/CString.h"
#include "ui/Rect.h"

class CDC;
class CFont;

namespace pandrel {

class PANDREL_EXPORT CRFont {
public:
    static constexpr UINT kLeft = 0x01, kCentre = 0x02, kRight = 0x04;
    static constexpr UINT kTop = 0x10, kMiddle = 0x20, kBottom = 0x40;
    static constexpr UINT kShadow = 0x100, kBold = 0x200, kItalic = 0x400, kUnderline = 0x800;

    CRFont() = default;
    CRFont(const CRFont&) = default;
    CRFont& operator=(const CRFont&) = default;
    virtual ~CRFont() = default;

    void InitAttribute() { m_attribute = kLeft | kTop; }
    void SetAlign(UINT align) { m_attribute = (m_attribute & ~0xFFu) | align; }
    UINT GetAlign() const { return m_attribute & 0xFF; }
    void SetStyle(UINT style) { m_attribute = (m_attribute & ~0xF00u) | style; }
    UINT GetStyle() const { return m_attribute & 0xF00; }
    int HaveAttribute(UINT mask) const { return (m_attribute & mask) == mask ? 1 : 0; }
    void SetSize(int size)
    {
        if (size >= 0)
            m_size = size;
    }
    int GetSize() const { return m_size; }
    void SetTextColor(COLORREF colour) { m_textColour = colour; }
    COLORREF GetTextColor() const { return m_textColour; }
    void SetShadowColor(COLORREF colour) { m_shadowColour = colour; }
    COLORREF GetShadowColor() const { return m_shadowColour; }
    void SetFontName(const CString& name) { m_faceName = name; }
    CString GetFontName() const { return m_faceName; }

    BOOL GetFont(CFont* font, int escapement) const;
    // 0 without a device context, else 1 (nothing drawn for an empty rectangle or text).
    int Draw(CDC* dc, const CRect& rect, const CString& text, int angle) const;

protected:
    // The angle in tenths of a degree rounded to quarter turns, within one turn.
    static int MakeRightAngle(int angle);
    // Where the text of that measured size starts at a right angle, by the alignment.
    CPoint CalculateDrawStartPos(const CRect& rect, CSize text, int angle) const;

private:
    CString m_faceName = L"Tahoma";
    int m_size = 12;
    COLORREF m_textColour = 0;
    COLORREF m_shadowColour = 0x808080;
    UINT m_attribute = kLeft | kTop;
};

} // namespace pandrel
