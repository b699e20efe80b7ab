// The font style of an object: face (none means the library's default face), style, size
// and its unit, made into a font for one drawing or measuring pass.
#pragma once

#include "gdi/TolvaskExport.h"

#include "base/CString.h"
#include "ui/GdiPlus.h"
#include "xml/MsXml.h"

#include <memory>

class VyxXml;

class TOLVASK_EXPORT Tolvask_Font {
public:
    Tolvask_Font() = default;
    Tolvask_Font(const Tolvask_Font& other);
    Tolvask_Font& operator=(const Tolvask_Font& other);
    virtual ~Tolvask_Font();

    void SetFontName(const wchar_t* name);
    const CString& GetFontName() const { return m_strName; }
    int IsDefaultFont() const { return m_strName.IsEmpty() ? 1 : 0; }
    void SetFontStyle(Gdiplus::FontStyle style) { m_nStyle = style; }
    Gdiplus::FontStyle GetFontStyle() const { return m_nStyle; }
    void SetFontSize(float size, Gdiplus::Unit unit) { m_fSize = size; m_nUnit = unit; }
    float GetFontSize() const { return m_fSize; }
    Gdiplus::Unit GetFontUnit() const { return m_nUnit; }

    // The live font is made with the unit pixel: its em size is the size in the target unit.
    int CreateFontW(Gdiplus::Unit unit, int pixelsPerMM, int zoom);
    int CreateFontW();
    int CreateFontEx(Gdiplus::Unit unit, float size);
    void ReleaseFont();
    Gdiplus::Font* GetFont() const { return m_pFont.get(); }

    int ReadTolvask_Font(VyxXml& xml, IXMLDOMNodePtr& node);
    int WriteTolvask_Font(VyxXml& xml, IXMLDOMNodePtr& node);

private:
    int MakeFont(float size, Gdiplus::Unit unit);

    std::unique_ptr<Gdiplus::Font> m_pFont;
    CString m_strName;
    Gdiplus::FontStyle m_nStyle = Gdiplus::FontStyleBold;
    float m_fSize = 9.0f;
    Gdiplus::Unit m_nUnit = Gdiplus::UnitPoint;
};
