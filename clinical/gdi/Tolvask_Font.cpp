#include "gdi/Tolvask_Font.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Util.h"

Tolvask_Font::Tolvask_Font(const Tolvask_Font& other)
    : m_strName(other.m_strName.GetString()), m_nStyle(other.m_nStyle), m_fSize(other.m_fSize), m_nUnit(other.m_nUnit)
{
}

Tolvask_Font& Tolvask_Font::operator=(const Tolvask_Font& other)
{
    if (this == &other)
        return *this;
    ReleaseFont();
    m_strName = CString(other.m_strName.GetString());
    m_nStyle = other.m_nStyle;
    m_fSize = other.m_fSize;
    m_nUnit = other.m_nUnit;
    return *this;
}

Tolvask_Font::~Tolvask_Font() = default;

void Tolvask_Font::SetFontName(const wchar_t* name)
{
    m_strName = name && *name ? CString(name) : CString();
}

int Tolvask_Font::MakeFont(float size, Gdiplus::Unit unit)
{
    ReleaseFont();
    const CString face = IsDefaultFont() ? Tolvask_Util::GetDefaultFontName() : m_strName;
    auto font = std::make_unique<Gdiplus::Font>(face.GetString(), size, m_nStyle, unit);
    if (font->GetLastStatus() != Gdiplus::Ok)
        return 0;
    m_pFont = std::move(font);
    return 1;
}

int Tolvask_Font::CreateFontW(Gdiplus::Unit unit, int pixelsPerMM, int zoom)
{
    float size = Tolvask_Util::ConvertUnitAndZoom(m_fSize, m_nUnit, unit, zoom, pixelsPerMM);
    if (!(size > 1.0f))
        size = 1.0f;
    return MakeFont(size, Gdiplus::UnitPixel);
}

int Tolvask_Font::CreateFontW() { return CreateFontW(m_nUnit, 4, 100); }

int Tolvask_Font::CreateFontEx(Gdiplus::Unit unit, float size) { return MakeFont(size, unit); }

void Tolvask_Font::ReleaseFont() { m_pFont.reset(); }

int Tolvask_Font::ReadTolvask_Font(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    SetFontName(Attribute(xml, node, L"name"));
    m_nStyle = static_cast<Gdiplus::FontStyle>(ReadStyle(xml, node, L"style", 0, 8, 0));
    m_nUnit = static_cast<Gdiplus::Unit>(ReadStyle(xml, node, L"unit", 0, 6, 3));
    m_fSize = ReadReal(xml, node, L"size");
    return 1;
}

int Tolvask_Font::WriteTolvask_Font(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    WriteText(xml, node, L"name", m_strName);
    WriteInt(xml, node, L"style", m_nStyle);
    WriteInt(xml, node, L"unit", m_nUnit);
    WriteReal(xml, node, L"size", m_fSize);
    return 1;
}
