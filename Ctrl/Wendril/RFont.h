// A themed font description: face, size, style, alignment, colours and a pixel shift. Makes
// GDI fonts for any device context and right angle, measures and shortens text and draws it
// aligned, optionally rotated, with a drop shadow and an underlined mnemonic.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "base/Types.h"
#include "ui/Point.h"
#include "ui/Rect.h"
#include "ui/Size.h"

#include <memory>
#include <vector>

class CArchive;
class CDC;
class CFont;
struct LOGFONTW;

// Attribute word of a font: alignment in bits 0-7 (as every alignment word), style in 8-11.
enum : UINT {
    RFONT_SHADOW = 0x100,
    RFONT_BOLD = 0x200,
    RFONT_ITALIC = 0x400,
    RFONT_UNDERLINE = 0x800,
    RFONT_STYLE_MASK = 0xF00,
    RFONT_ALIGN_MASK = 0xFF,
};

class WENDRIL_EXPORT CRFont {
public:
    CRFont();
    CRFont(const CRFont& other);
    CRFont& operator=(const CRFont& other);
    virtual ~CRFont();

    void SetFontName(const CString& face) { m_face = face; }
    CString GetFontName() const { return m_face; }
    // A negative size is ignored.
    void SetSize(int size);
    int GetSize() const { return m_size; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTextColor() const { return m_textColor; }
    void SetShadowColor(COLORREF color) { m_shadowColor = color; }
    COLORREF GetShadowColor() const { return m_shadowColor; }
    void SetShift(CSize shift) { m_shift = shift; }
    CSize GetShift() const { return m_shift; }
    void SetColorID4Text(UINT id) { m_textColorId = id; }
    UINT GetColorID4Text() const { return m_textColorId; }
    void SetColorID4Shadow(UINT id) { m_shadowColorId = id; }
    UINT GetColorID4Shadow() const { return m_shadowColorId; }

    void InitAttribute() { m_attribute = 0x21; }
    void SetAlign(UINT align);
    UINT GetAlign() const { return m_attribute & RFONT_ALIGN_MASK; }
    void SetStyle(UINT style);
    UINT GetStyle() const { return m_attribute & RFONT_STYLE_MASK; }
    BOOL HaveAttribute(UINT bits) const { return (m_attribute & bits) == bits; }
    UINT GetAttribute() const { return m_attribute; }

    int GetFontlog(CDC& dc, LOGFONTW& logFont, int angle) const;
    // The font made once at angle 0 for the first device context given; null until then.
    CFont* GetStaticFont(CDC* dc);
    BOOL HavedStaticFont() const { return m_cachedFont != nullptr; }

    CSize GetTextSize(CDC* dc, const CString& text, int angle) const;
    CSize GetTextSizeCaseOfFixWidth(CDC* dc, const CString& text, int width, int angle) const;
    int CalcRowCountCaseOfFixWidth(CDC* dc, const CString& text, int width) const;
    CString Abridge(CDC* dc, const CString& text, CRect rect, int angle) const;
    // The text broken at spaces into lines no wider than width in this font (a word wider than
    // width stands alone on its line).
    std::vector<CString> WrapLines(CDC* dc, const CString& text, int width) const;

    int Draw(CDC* dc, CRect rect, CString text, int angle, int useOwnFont, int mnemonic,
             int abridge, int clip) const;

    int Serialize(CArchive& ar);

    // Rounds an angle in tenths of a degree to a right angle in [0, 3600).
    static int MakeRightAngle(int angle);

protected:
    int GetFont(CDC& dc, CFont& font, int angle) const;
    CPoint CalculateDrawStartPos(CRect rect, CSize extent, int angle) const;

private:
    void CopyDescription(const CRFont& other);
    CSize MeasureInOwnFont(CDC& dc, const CString& text, int angle) const;
    void DrawMnemonic(CDC& dc, CPoint start, const CString& prefix, wchar_t character,
                      int angle) const;

    CString m_face;
    int m_size;
    CSize m_shift;
    std::unique_ptr<CFont> m_cachedFont;
    COLORREF m_textColor;
    COLORREF m_shadowColor;
    UINT m_textColorId;
    UINT m_shadowColorId;
    UINT m_attribute;
};
