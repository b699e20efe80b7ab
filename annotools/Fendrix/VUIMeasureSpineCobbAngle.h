// The spine Cobb angle (record kind 36): the Cobb angle's two lines, drawn as their end points
// only, with a small circle on the side of the spine's back. The angle is signed by that side,
// which the manager keeps for all spine Cobb angles of its view; dragging the circle across the
// lines' mean x moves the back to the other side for all of them.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureCobbAngle.h"

class FENDRIX_EXPORT CVUIMeasureSpineCobbAngle : public CVUIMeasureCobbAngle {
public:
    static constexpr int kHitBackMarker = 13;

    CVUIMeasureSpineCobbAngle(CVUIAnnotateManager* manager, int id);

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    void UpdateAnnotateValue() override;
    int UpdateImgData(int force) override;
    int HitTest(POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;

    // The circle's bounding box for the current end points and the manager's side.
    CRect GetBackMarker() const { return m_backMarker; }
    void PlaceBackMarker();
    // The signed angle for the view end points: the sign follows the back side (0 left, 1 right).
    static double SignBySide(double v, int side, const Point p[4]);
    // The angle label's text for the four view points, signed by the back side; empty without
    // the measure calculator.
    CString MakeAngleText(const Point& q0, const Point& q1, const Point& q2, const Point& q3);

protected:
    CString FormatAngle(double a) override;
    void DrawLines(CDC* dc) override;
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;

private:
    int Side() const;
    bool HitsBackMarker(const POINT& point) const;
    void MoveSpineBackMarker(const POINT& point);
    void DrawBackMarker(CDC* dc);

    CRect m_backMarker;
    int m_storedSimple = -1;
};
