// A straight line between two points with a pen style, and an optional caption. The design
// rectangle's x and y hold the first end point, its width and height the second.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_Pen.h"

class TOLVASK_EXPORT TolvaskOBJ_Line : public TolvaskOBJ_Text, public Tolvask_Pen {
    DECLARE_DYNCREATE(TolvaskOBJ_Line)

public:
    explicit TolvaskOBJ_Line(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Line(Gdiplus::Unit unit, float x1, float y1, float x2, float y2, Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Line() override;
    TolvaskOBJ_Line& operator=(const TolvaskOBJ_Line& other);

    void SetLine(float x1, float y1, float x2, float y2);
    void SetLine(Gdiplus::Unit unit, float x1, float y1, float x2, float y2);
    // The end points of the last layout, in its unit.
    Gdiplus::PointF GetStartPoint() const { return Gdiplus::PointF(m_fX1, m_fY1); }
    Gdiplus::PointF GetEndPoint() const { return Gdiplus::PointF(m_fX2, m_fY2); }

    Gdiplus::PointF GetObjectOrg(Gdiplus::Unit unit, int zoom, int force = 0) override;
    TOLVASK_OBJECT_HIT HitTest(CPoint point, int zoom, int tolerance) override;
    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int Copy(Tolvask_Object* source) override;

protected:
    Gdiplus::RectF OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                         int pixelsPerMM) override;
    Gdiplus::RectF OnCalculateFinished(Gdiplus::RectF rect, __TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit,
                                       int zoom, int pixelsPerMM) override;
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;

private:
    float m_fX1 = 0;
    float m_fY1 = 0;
    float m_fX2 = 0;
    float m_fY2 = 0;
};
