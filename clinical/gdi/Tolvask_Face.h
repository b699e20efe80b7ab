// The fill style of an object: whether its area is filled, and with which colour.
#pragma once

#include "gdi/TolvaskExport.h"

#include "ui/GdiPlus.h"
#include "xml/MsXml.h"

class VyxXml;

class TOLVASK_EXPORT Tolvask_Face {
public:
    Tolvask_Face() = default;
    Tolvask_Face(const Tolvask_Face&) = default;
    Tolvask_Face& operator=(const Tolvask_Face&) = default;
    virtual ~Tolvask_Face() = default;

    void EnableFill(int fill) { m_bFill = fill; }
    int IsFill() const { return m_bFill; }
    void SetFillColor(const Gdiplus::Color& color) { m_nFillColor = color.GetValue(); }
    void SetFillColor(unsigned long argb) { m_nFillColor = static_cast<Gdiplus::ARGB>(argb); }
    void SetFillColor(BYTE red, BYTE green, BYTE blue, BYTE alpha)
    {
        m_nFillColor = Gdiplus::Color::MakeARGB(alpha, red, green, blue);
    }
    void SetFillColorFromCOLORREF(COLORREF color);
    Gdiplus::Color GetFillColor() const { return Gdiplus::Color(m_nFillColor); }

    int ReadTolvask_Face(VyxXml& xml, IXMLDOMNodePtr& node);
    int WriteTolvask_Face(VyxXml& xml, IXMLDOMNodePtr& node);

private:
    int m_bFill = 0;
    Gdiplus::ARGB m_nFillColor = 0xFFFFFFFF;
};
