// A filled and outlined rectangle with a caption on top; the base of the box, the ellipse and
// the polyline.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_Face.h"
#include "gdi/Tolvask_Pen.h"


class TOLVASK_EXPORT TolvaskOBJ_Face : public TolvaskOBJ_Text, public Tolvask_Face, public Tolvask_Pen {
    DECLARE_DYNCREATE(TolvaskOBJ_Face)

public:
    explicit TolvaskOBJ_Face(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Face(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Face() override;
    TolvaskOBJ_Face& operator=(const TolvaskOBJ_Face& other);

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int Copy(Tolvask_Object* source) override;

    // The content of the class element, for the shapes that nest it.
    int ReadFaceContent(VyxXml& xml, IXMLDOMNodePtr& node);
    int WriteFaceContent(VyxXml& xml, IXMLDOMNodePtr& node);

protected:
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;
    // The shape's outline in the rectangle; the face's is the rectangle itself.
    virtual void AddShape(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rect, Gdiplus::Unit unit, int zoom,
                          int pixelsPerMM);
};
