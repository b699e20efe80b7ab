/*
 * Resolves a requested face to an installed family name and turns font sizes into pixels.
 * Constructors record a failure in m_status, so callers check it before relying on the object.
 * EmPixels converts the unit, and GetHeight builds on it to scale Qt's line spacing.
 */
#include "ui/GdiPlusFont.h"

#include "ui/detail/Application.h"
#include "ui/detail/FontMapper.h"

#include <QFont>
#include <QFontMetricsF>

#include <cwchar>

namespace Gdiplus {

namespace gdiplus_font {

QString FromWide(const WCHAR* text) { return text ? QString::fromWCharArray(text) : QString(); }

CString ToCString(const QString& text)
{
    const std::wstring w = text.toStdWString();
    return CString(w.c_str());
}

}  // namespace gdiplus_font

FontFamily::FontFamily(const WCHAR* name)
{
    if (!name || !*name) {
        m_status = InvalidParameter;
        return;
    }
    // Qt's font database needs the application object, so it must exist before the face is mapped.
    ui::detail::EnsureApplication();
    m_name = gdiplus_font::ToCString(ui::detail::MapFontFace(gdiplus_font::FromWide(name)));
    if (m_name.IsEmpty())
        m_status = FontFamilyNotFound;
}

const FontFamily* FontFamily::GenericSansSerif()
{
    static const FontFamily family(L"sans-serif");
    return &family;
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE_GDIPLUS], WCHAR) const
{
    if (!name)
        return InvalidParameter;
    std::wcsncpy(name, m_name.GetString(), LF_FACESIZE_GDIPLUS - 1);
    // wcsncpy writes no terminator when the name fills all 31 copied characters.
    name[LF_FACESIZE_GDIPLUS - 1] = 0;
    return Ok;
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit)
    : m_family(familyName && *familyName ? familyName : L"sans-serif"), m_size(emSize), m_style(style), m_unit(unit)
{
    if (!m_family.IsAvailable())
        m_family = *FontFamily::GenericSansSerif();
    if (!m_family.IsAvailable())
        m_status = FontFamilyNotFound;
    else if (!(emSize > 0) || unit == UnitDisplay)
        m_status = InvalidParameter;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_family(family ? *family : FontFamily()), m_size(emSize), m_style(style), m_unit(unit)
{
    // A null family becomes an empty one and fails here; this constructor tries no sans fallback.
    if (!m_family.IsAvailable())
        m_status = FontFamilyNotFound;
    else if (!(emSize > 0) || unit == UnitDisplay)
        m_status = InvalidParameter;
}

Status Font::GetFamily(FontFamily* family) const
{
    if (!family)
        return InvalidParameter;
    *family = m_family;
    return Ok;
}

// Pixel and world sizes pass through unchanged; 12 points at 96 dpi give 12 * 96 / 72 = 16.
REAL Font::EmPixels(REAL dpi) const
{
    switch (m_unit) {
    case UnitPoint: return m_size * dpi / 72.0f;
    case UnitInch: return m_size * dpi;
    case UnitDocument: return m_size * dpi / 300.0f;
    case UnitMillimeter: return m_size * dpi / 25.4f;
    default: return m_size;
    }
}

REAL Font::GetHeight(REAL dpi) const
{
    if (m_status != Ok)
        return 0;
    QFont probe(QString::fromWCharArray(m_family.GetName().GetString()));
    // setPixelSize takes an integer, so a large fixed probe is measured and scaled: an em of 16
    // with a probe spacing of 300 gives 16 * 300 / 256 = 18.75.
    probe.setPixelSize(256);
    probe.setBold(m_style & FontStyleBold);
    probe.setItalic(m_style & FontStyleItalic);
    const QFontMetricsF metrics(probe);
    return static_cast<REAL>(EmPixels(dpi) * metrics.lineSpacing() / 256.0);
}

}  // namespace Gdiplus
