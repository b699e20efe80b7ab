// Pelvic incidence (record kind 40): four clicks mark the femoral head centres (points 0, 1)
// and the ends of the sacral end plate (points 2, 3). From the hip axis H (the heads' midpoint)
// and the plate's midpoint M the tool draws the vertical through H, the horizontal through the
// plate's point 3 and the plate's normal at M, with arcs, and labels pelvic tilt "PT:", sacral
// slope "SS:" and pelvic incidence "PI:". PI is the angle at M between the plate's normal
// toward H and M -> H, SS the plate against the horizontal, and PT = PI - SS keeps its sign,
// so a backward tilt reads negative.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureCobbAngle.h"

class FENDRIX_EXPORT CVUIMeasureSpinePelvicIncidenceAngle : public CVUIMeasureCobbAngle {
public:
    // Hit codes beyond the four points: the heads' line, the end plate, the three labels.
    static constexpr int kHitHeads = 9, kHitPlate = 10, kHitPT = 11, kHitSS = 12, kHitPI = 13;

    CVUIMeasureSpinePelvicIncidenceAngle(CVUIAnnotateManager* manager, int id);

    // The inclination of a line in radians, in (-pi/2, pi/2].
    static double LineInclination(Point a, Point b);
    // The three angles in degrees of plane points (heads h0, h1, plate ends s0, s1): false for
    // a plate of no length or H on the plate's line.
    static bool PelvicAngles(const Point& h0, const Point& h1, const Point& s0, const Point& s1, double& pt,
                             double& ss, double& pi);

    int HitTestThis(CPoint point) override;
    int UpdateImgData(int force) override;
    int HitTest(POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int EndDragging(unsigned int flags, POINT* point) override;

    double GetPT() const { return m_pt; }
    double GetSS() const { return m_ss; }
    double GetPI() const { return m_pi; }
    const Point& GetGeometry(int i) const { return m_geometry[i]; }

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    void DrawByStatus(CDC* dc) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    // Geometry, angles and all three labels of the current points.
    void UpdateText(int which) override;

private:
    // The geometry and the angles from the working points.
    void UpdateGeometry();
    CString MakePIText(int k) const;
    void DragPIPart(const POINT& point);
    void DrawPIBody(CDC* dc);
    void DrawPIArcs(CDC* dc);
    void DrawPILabels(CDC* dc);
    void DrawPIPreview(CDC* dc);

    Point m_geometry[8];
    double m_pt = 0.0;
    double m_ss = 0.0;
    double m_pi = 0.0;
};
