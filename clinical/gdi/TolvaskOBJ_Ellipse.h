// The ellipse inscribed in the object's rectangle, filled and outlined, with a caption.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/TolvaskOBJ_Face.h"

// Has no fields of its own, so the inherited Copy and assignment cover its whole state; a field
// added here would need both extended.
class TOLVASK_EXPORT TolvaskOBJ_Ellipse : public TolvaskOBJ_Face {
    DECLARE_DYNCREATE(TolvaskOBJ_Ellipse)

public:
    // With both arguments defaulted this is also the default constructor that creation through the
    // runtime class needs.
    explicit TolvaskOBJ_Ellipse(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Ellipse(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Ellipse() override;

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;

protected:
    void AddShape(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rect, Gdiplus::Unit unit, int zoom,
                  int pixelsPerMM) override;
};
