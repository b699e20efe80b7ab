// The centre line (record kind 22): two freely drawn lines (P0 P1, P2 P3) and the line through
// their midpoints, reaching int(20 x monitor ratio) pixels beyond each (P4, P5). Three boxes:
// the length of each line and "a(b)", the centre line's drawn length and the midpoint distance.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureBoxTexts.h"

#include <memory>

class FENDRIX_EXPORT CVUIMeasureCenterLine : public CVUIMeasureBoxTexts<6, 3> {
public:
    // Statuses while the four points are placed.
    static constexpr int kFirstPressed = 6, kPlacingP1 = 7, kLineOneDone = 8, kPlacingP3 = 9;
    // Hit codes: the points P0 to P5, a line, the boxes 0 to 2.
    static constexpr int kHitP0 = 5, kHitP4 = 9, kHitP5 = 10, kHitLine = 11, kHitBox0 = 12, kHitBox2 = 14;

    CVUIMeasureCenterLine(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureCenterLine() override;

    // P4 and P5 of the two lines a0-a1 and b0-b1 (window points), e pixels beyond the midpoints;
    // midpoints closer than 1e-5 give the one midpoint twice (no direction to extend along).
    static void CalcCenterLine(const Point& a0, const Point& a1, const Point& b0, const Point& b1, int e,
                               Point& p4, Point& p5);
    // Whether the midpoints of the two lines are too close for a direction.
    static bool MidpointsCoincide(const Point& a0, const Point& a1, const Point& b0, const Point& b1);
    // The point on the line through p4 and p5 nearest to (x, y); an upright line keeps p's x.
    static Point SlideOnLine(const Point& p, const Point& p4, const Point& p5, double x, double y);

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


protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    CString MeasureText() override { return m_texts[2]; }
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int PressWhileCreating(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    void CommitEdit() override;
    int SelectionPress(unsigned int flags) override;

private:
    // which: 0 line 1, 1 line 2, 2 the centre line, -1 all three.
    void UpdateText(int which);
    void UpdateLineText(int k);
    void UpdateCenterText();
    // "a(b)" of the set's centre line; empty when either length has no text.
    CString CenterText(const std::vector<Point>& set);
    void Recenter(std::vector<Point>& set) const;
    void MoveHandle(const POINT& point);
    void DrawLines(CDC* dc);
    void DrawPoints(CDC* dc, bool handles);
    void DrawCenterMovingLines(CDC* dc);
    void RestoreWorkingBoxes();
    void FitBox(int k);
    void SetPoints(int first, const Point& point);
    bool RegionAt(const Point& point);

};
