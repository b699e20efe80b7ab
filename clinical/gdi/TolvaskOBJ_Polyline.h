// A chain of straight segments through points in the design unit, optionally filled, with a
// caption; its rectangle is the points' bounding box, not the design rectangle.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/TolvaskOBJ_Face.h"

#include <vector>

class TOLVASK_EXPORT TolvaskOBJ_Polyline : public TolvaskOBJ_Face {
    DECLARE_DYNCREATE(TolvaskOBJ_Polyline)

public:
    // A design with more points than this is refused on reading, with a log entry.
    static constexpr int kMaxPoints = 100000;

    explicit TolvaskOBJ_Polyline(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Polyline(Gdiplus::Unit unit, float x, float y, float width, float height,
                        Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Polyline() override;

    void AddPoint(const Gdiplus::PointF& point);
    void AddPoint(float x, float y) { AddPoint(Gdiplus::PointF(x, y)); }
    void AppendPoint(const std::vector<Gdiplus::PointF>& points);
    void Clear();
    void SetFillMode(Gdiplus::FillMode mode) { m_nFillMode = mode; }
    Gdiplus::FillMode GetFillMode() const { return m_nFillMode; }
    const std::vector<Gdiplus::PointF>& GetPoints() const { return m_Points; }
    // The design rectangle becomes the points' bounding box; without points the size is 0 x 0.
    void ApplyPoints();
    void ReleaseDisplayPoints() { m_DisplayPoints.clear(); }

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int Copy(Tolvask_Object* source) override;

protected:
    Gdiplus::RectF OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                         int pixelsPerMM) override;
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;
    // The points in the unit at the zoom, kept for drawing; their bounds.
    Gdiplus::RectF CreateDisplayPoints(Gdiplus::Unit unit, int zoom, int pixelsPerMM);
    // Fills the area the points enclose when the fill is on; 1 when there are points.
    int FillDisplayPoints(Gdiplus::Graphics* graphics);
    // The outline: the open chain here, the closed one for the polygon.
    virtual void StrokeDisplayPoints(Gdiplus::Graphics* graphics, const Gdiplus::Pen* pen);

    std::vector<Gdiplus::PointF> m_DisplayPoints;

private:
    Gdiplus::FillMode m_nFillMode = Gdiplus::FillModeAlternate;
    std::vector<Gdiplus::PointF> m_Points;
};
