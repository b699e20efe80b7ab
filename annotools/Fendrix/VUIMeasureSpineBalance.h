// Spine balance (record kind 39): three lines drawn with six clicks. The mean of the first two
// lines' ends gives the upper centre V, the third line's midpoint the lower point S; a plumb
// line drops through each, a horizontal line joins them half-way between their heights, and
// the label gives the horizontal distance from V to S, negative when S lies left of V.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureClinical.h"

class FENDRIX_EXPORT CVUIMeasureSpineBalance : public CVUIMeasureClinical {
public:
    // Hit codes beyond the six points (5 to 10): the horizontal line, lines 1 to 3, the label.
    static constexpr int kHitP0 = 5, kHitHorizontal = 11, kHitLine1 = 12, kHitLabel = 15;
    static constexpr int kLastPoint = 11;

    CVUIMeasureSpineBalance(CVUIAnnotateManager* manager, int id);

    int HitTest(POINT* point) override;
    int HitTestThis(CPoint point) override;
    int UpdateImgData(int force) override;
    void UpdateAnnotateValue() override;

    // Geometry 0 V, 1 the foot of V's plumb line, 2 and 3 the horizontal line, 4 the top of S's
    // plumb line, 5 S.
    const Point& GetGeometry(int i) const { return m_geometry[i]; }

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    CString MeasureText() override;
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int PressWhileCreating(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    void CommitEdit() override;
    int SelectionPress(unsigned int flags) override;

private:
    void UpdateBalanceGeometry();
    // The signed distance text of the horizontal line; empty without a calculator.
    CString MakeBalanceText();
    void UpdateBalanceLabel();
    Point Anchor() const;
    void SetFrom(int first, const Point& p);
    void DrawBalanceBody(CDC* dc);
    void DrawBalanceSegment(CDC* dc, const Point& a, const Point& b, CPen* shadow, CPen* pen);

    Point m_geometry[6];
    Point m_anchor{0, 0, 0};
};
