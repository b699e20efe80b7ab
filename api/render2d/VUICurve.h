// The curve drawing component: a spline laid point by point with the mouse (one point per
// press, the last one following the pointer), then placed, reshaped by its control points,
// moved by its centre handle and extended on its line. The MPR and colon tools derive from it
// and act on its result codes.
#pragma once

#include "api/framework/VCurve.h"
#include "api/host/CorbantExport.h"
#include "api/render2d/VUIPointerTool.h"

#include <vector>

class CVView;

class CORBANT_EXPORT CVUICurve : public CVUIPointerTool {
public:
    // Hit parts and curve modes.
    enum { kHitNone = 0, kHitDrawing = 1, kHitCentre = 2, kHitPoint = 3, kHitLine = 4 };
    enum { kModeDrawing = 1, kModeEditable = 2, kModePlaced = 3 };

    explicit CVUICurve(CVView* view);
    CVUICurve(const CVUICurve& other);
    CVUICurve& operator=(const CVUICurve& other);
    ~CVUICurve() override;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;
    int Enable(int enable) override;
    int Reset() override;

    int HitTestPoint(POINT* point);
    int HitTestLine(POINT* point);
    // Finishing: dropping the point that follows the pointer (Escape, double click; 7, or 9
    // when too few points were left), or keeping every point there is (8).
    int FinishIncludeLastPt();
    int FinishExcludeLastPt();
    void SetDisplayCenter(int show) { m_showCentre = show; }
    int IsDisplayCenter() const { return m_showCentre; }
    void SetDisplayCtrlPoint(int show) { m_showControlPoints = show; }
    int IsDisplayCtrlPoint() const { return m_showControlPoints; }
    void SetCurveColor(COLORREF colour) { m_curveColour = colour; }
    COLORREF GetCurveColor() const { return m_curveColour; }
    // A closed curve filled instead of outlined.
    void SetFill(int fill) { m_curveFill = fill; }
    // Finishing closes the curve.
    void SetClosable(int closable) { m_closable = closable; }
    // Only the control points answer the hit test.
    void SetPointsOnly(int only) { m_pointsOnly = only; }
    // Added to every drawn line point and the centre handle; the fill and the control points
    // are drawn only without it.
    void SetDrawingOffset(int offset) { m_drawingOffset = offset; }
    int IsClosed() const { return m_closed; }
    // kHitCentre when the point lies on the centre handle, else kHitNone.
    int HitTestCenter(POINT* point) const;
    CVCurve& GetCurve() { return m_curve; }
    int GetCurveMode() const { return m_curveMode; }
    int GetHitPart() const { return m_hitPart; }
    int GetSelectedPoint() const { return m_selected; }
    // The middle control point, which carries the centre handle; -1 without points.
    int GetCentreIndex() const;
    double GetZoomFactor() const { return m_zoom; }

protected:
    CVCurve m_curve;
    CVCurve m_prevCurve;
    int m_curveMode = 0;
    int m_showCentre = 1;
    int m_showControlPoints = 1;
    COLORREF m_curveColour;
    COLORREF m_highlightColour;
    COLORREF m_white;
    int m_penStyle = 0;
    int m_lineWidth = 2;
    int m_editable = 1;
    int m_lineHit = 0;
    int m_selected = -1;
    CPoint m_lastDrag;
    CPoint m_rightPress;
    int m_closed = 0;
    double m_zoom = 1.0;
    COLORREF m_curveFillColour;
    int m_curveFill = 0;
    int m_closable = 0;
    int m_pointsOnly = 0;
    int m_drawingOffset = 0;

private:
    int HitSize() const { return static_cast<int>(5.0 * m_zoom); }
    int RingRadius() const { return static_cast<int>(15.0 * m_zoom); }
    int CentreRadius() const { return 3 + RingRadius(); }
    int PlaceCurve(int result);
    void MoveSelectedPoint(POINT point);
    void DrawLine(CDC* dc, const std::vector<POINT>& line);
    void DrawCentre(CDC* dc);
    void FollowPointer(POINT point);
    void StartNewCurve(POINT point);
    void DrawControlPoints(CDC* dc);

    CVPoint3D<double> m_hitSample;
    // Set while a press added its point in Select, so that its StartDragging adds none.
    int m_pressAdded = 0;
};
