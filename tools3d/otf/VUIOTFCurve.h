// A smooth opacity line through control points: the OTF stores its spline points (every 8th a
// control point); control points are dragged, the whole curve shifted, and a press on the curve
// between control points inserts one there.
#pragma once

#include "otf/VUIOTFLine.h"

#include "api/framework/VCurve.h"

class GORVANE_EXPORT CVUIOTFCurve : public CVUIOTFLine {
public:
    static constexpr int kKind = 4;
    static constexpr int kDensity = 8;

    explicit CVUIOTFCurve(int index);

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int, CPoint) override { return 0; }
    int LoadFromParam() override;
    int SaveToParam() override;
    int HitTestPoint(POINT point) override;
    int HitTestEdge(POINT point) override;
    int HitTestRegion(POINT point) override;
    // Moves control point index to (x, y) kept between its neighbours and inside the plot.
    virtual int MovePoint(int index, int x, int y);

    CVCurve& GetCurve() { return m_curve; }

private:
    // The widget's points become the spline points (the control points while there is no spline).
    void TakeSplinePoints();
    void RebuildSamples();

    CVCurve m_curve;
    CVPoint3D<double> m_hitSample;
};
