// A free-standing table cell: a caption over a fill, with four edges and two diagonals each
// styled on its own, the border model the table gives its cells.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_Cell.h"
#include "gdi/Tolvask_Face.h"

class TOLVASK_EXPORT TolvaskOBJ_Cell : public TolvaskOBJ_Text, public Tolvask_Face, public Tolvask_Cell {
    DECLARE_DYNCREATE(TolvaskOBJ_Cell)

public:
    explicit TolvaskOBJ_Cell(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Cell(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Cell() override;
    TolvaskOBJ_Cell& operator=(const TolvaskOBJ_Cell& other);
    // The six border pens only.
    TolvaskOBJ_Cell& operator=(const Tolvask_Cell& other);
    // The object, its text and font; the fill goes back to a new cell's (white, not filled).
    TolvaskOBJ_Cell& operator=(const TolvaskOBJ_Text& other);

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int Copy(Tolvask_Object* source) override;

protected:
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;
};
