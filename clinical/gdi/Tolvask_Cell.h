// The border style of a rectangular cell: one pen for each edge and for both diagonals.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/Tolvask_Pen.h"

// The values are used as indexes into the pens and the element names, so they must stay
// consecutive from 0.
enum TOLVASK_BORDER_TYPE {
    TOLVASK_BORDER_TOP = 0,
    TOLVASK_BORDER_LEFT = 1,
    TOLVASK_BORDER_BOTTOM = 2,
    TOLVASK_BORDER_RIGHT = 3,
    TOLVASK_BORDER_SLASH = 4,      // bottom-left to top-right
    TOLVASK_BORDER_BACKSLASH = 5,  // top-left to bottom-right
    // Not a border but the size of both arrays; a new border goes before it, with a matching name
    // in the table.
    TOLVASK_BORDER_COUNT = 6
};

// A plain style holder: it knows neither the cell's position nor its size, so the code that draws
// the cell supplies the coordinates and takes only the pens from here.
class TOLVASK_EXPORT Tolvask_Cell {
public:
    // Four inset edges shown, no diagonals.
    Tolvask_Cell();
    // Copying goes pen by pen through Tolvask_Pen's own copy operations.
    Tolvask_Cell(const Tolvask_Cell&) = default;
    Tolvask_Cell& operator=(const Tolvask_Cell&) = default;
    virtual ~Tolvask_Cell() = default;

    // The element name of a border in the document file.
    static const wchar_t* GetBorderName(TOLVASK_BORDER_TYPE border);

    // An out-of-range border is refused: pen operations do nothing and queries give null or 0.
    Tolvask_Pen* GetBorderPen(TOLVASK_BORDER_TYPE border);
    const Tolvask_Pen* GetBorderPen(TOLVASK_BORDER_TYPE border) const;

    void ReleasePen(TOLVASK_BORDER_TYPE border);
    // The three forms take the pen's stored colour, a given colour or a given brush. A nonzero
    // result should be matched by ReleasePen for the same border, once drawing is done.
    int CreatePen(TOLVASK_BORDER_TYPE border, Gdiplus::Unit unit, int pixelsPerMM, int zoom);
    int CreatePen(TOLVASK_BORDER_TYPE border, Gdiplus::Unit unit, int pixelsPerMM, const Gdiplus::Color& color,
                  int zoom);
    int CreatePen(TOLVASK_BORDER_TYPE border, Gdiplus::Unit unit, int pixelsPerMM, const Gdiplus::Brush* brush,
                  int zoom);
    void SetPenBrush(TOLVASK_BORDER_TYPE border, const Gdiplus::Brush* brush);
    void SetPenColor(TOLVASK_BORDER_TYPE border, const Gdiplus::Color& color);
    void SetPenColor(TOLVASK_BORDER_TYPE border, unsigned long argb);
    void SetPenColor(TOLVASK_BORDER_TYPE border, BYTE red, BYTE green, BYTE blue, BYTE alpha);
    void SetPenStyle(TOLVASK_BORDER_TYPE border, Gdiplus::DashStyle style);
    void SetPenAlignment(TOLVASK_BORDER_TYPE border, Gdiplus::PenAlignment alignment);
    void SetPenLineJoin(TOLVASK_BORDER_TYPE border, Gdiplus::LineJoin join);
    void SetPenLineCap(TOLVASK_BORDER_TYPE border, Gdiplus::LineCap startCap, Gdiplus::LineCap endCap,
                       Gdiplus::DashCap dashCap);
    void SetPenStartCap(TOLVASK_BORDER_TYPE border, Gdiplus::LineCap cap);
    void SetPenEndCap(TOLVASK_BORDER_TYPE border, Gdiplus::LineCap cap);
    void SetPenDashCap(TOLVASK_BORDER_TYPE border, Gdiplus::DashCap cap);
    void SetPenWidth(TOLVASK_BORDER_TYPE border, Gdiplus::Unit unit, float width);
    // Nonzero switches the border off; 0 switches it on.
    void SetPenNull(TOLVASK_BORDER_TYPE border, int null);
    int IsPenNull(TOLVASK_BORDER_TYPE border) const;
    Gdiplus::Pen* GetPen(TOLVASK_BORDER_TYPE border) const;

    // Both All methods reach the diagonals as well as the edges.
    void SetLineStytleAll(Gdiplus::DashStyle style, Gdiplus::Unit unit, float width);
    void SetLineNullAll(int null);

    // Reads the child elements named after the borders, directly below the given node; the result
    // is 1 even when none is found.
    int ReadTolvask_Cell(VyxXml& xml, IXMLDOMNodePtr& node);
    int WriteTolvask_Cell(VyxXml& xml, IXMLDOMNodePtr& node);

private:
    // Indexed by TOLVASK_BORDER_TYPE.
    Tolvask_Pen m_Pens[TOLVASK_BORDER_COUNT];
};
