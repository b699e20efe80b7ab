// The acetabular angle (record kind 38): a reference line 01 (point 0 its left end) and a line
// for each side (23 at the left end, 45 at the right). Four texts give the two supplementary
// angles at each end; guides of 30 pixels and half circles of radius 30 mark the ends.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureBoxTexts.h"

#include <memory>

class FENDRIX_EXPORT CVUIMeasureAcetabularAngle : public CVUIMeasureBoxTexts<6, 4> {
public:
    // Statuses while placing: line 01 (6, 7), line 23 (8, 9), line 45 (10, 11).
    static constexpr int kFirstPressed = 6, kLastPlacing = 11;
    // Hit codes: points 0 to 5 (5 to 10), lines 01, 23, 45 (11 to 13), boxes 1 to 4 (14 to 17).
    static constexpr int kHitPoint0 = 5, kHitLine01 = 11, kHitLine45 = 13, kHitBox1 = 14, kHitBox4 = 17;

    CVUIMeasureAcetabularAngle(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureAcetabularAngle() override;

    // p turned about c by a radians, truncated to whole pixels (z = 0).
    static Point RotatePoint(const Point& p, const Point& c, double a);

    // Annotation side.
    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int HitTestThis(CPoint point) override;
    int ArrangeThis() override;
    void UpdateAnnotateValue() override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateImgData(int force) override;

    // Component side.
    int HitTest(POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Reset() override;

    // Guide point m0 to m7.
    const Point& GetGuidePoint(int i) const { return m_guides[i]; }

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    CString MeasureText() override { return m_texts[0]; }
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int PressWhileCreating(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    void CommitEdit() override;
    int SelectionPress(unsigned int flags) override;

private:
    // The calculator's angle (0 to 180) of the lines q0-q1 and q2-q3; false when it cannot be
    // measured.
    bool GetAngle2Lines(const Point& q0, const Point& q1, const Point& q2, const Point& q3, double& angle);
    // "@%.0f" or "@%.2f(%.2f)" of (v, 360 - v).
    CString FormatAngle(double v) const;
    // side: 0 the left end, 1 the right, -1 both.
    void UpdateAngleText(int side);
    void PlaceText(int k, const CString& text, double x, double y, bool leftOf);
    void KeepTextsApart();
    // The moving text of kind 0 to 3 from the working points; empty when unmeasurable.
    CString GetAngleText(int kind);
    void CalcGuidePoints(int side);
    void MoveHandle(const POINT& point);
    void DrawAngleLines(CDC* dc);
    void DrawModifyPoints(CDC* dc);
    void DrawMovingObject(CDC* dc);
    void DrawGuideLines(CDC* dc);
    void DrawAngleArcs(CDC* dc);
    void SetPoints(int first, const Point& point);
    void LookUpCalibration(const Point& point);
    bool Placing() const { return m_status >= kFirstPressed && m_status <= kLastPlacing; }

    Point m_guides[8];
    double m_theta01 = 0.0;
    double m_theta23 = 0.0;
    int m_editing = 0;
};
