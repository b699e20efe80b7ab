// The Cobb angle (record kind 21): the angle between two freely drawn lines, typically the end
// plates of a spinal curve's end vertebrae, drawn with four clicks (line 1 P0 P1, line 2 P2
// P3). Three text boxes: the length of each line (shown by option) and the angle (acute, or by
// option with its explement).
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureBoxTexts.h"

#include <memory>

class CPen;

class FENDRIX_EXPORT CVUIMeasureCobbAngle : public CVUIMeasureBoxTexts<4, 3> {
public:
    // Statuses while the four points are placed.
    static constexpr int kFirstPressed = 6, kPlacingP1 = 7, kLineOneDone = 8, kPlacingP3 = 9;
    // Hit codes: the points P0 to P3, the boxes 0 to 2, a line.
    static constexpr int kHitP0 = 5, kHitP3 = 8, kHitBox0 = 9, kHitBox2 = 11, kHitLine = 12;

    CVUIMeasureCobbAngle(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureCobbAngle() override;

    // Annotation side.
    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsThisInRect(CRect rect) override;
    int HitTestThis(CPoint point) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override;
    void UpdateAnnotateValue() override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateImgData(int force) override;

    // Component side.
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;


    void DrawHandles(CDC* dc);

protected:
    // For tools of the same figure stored as another kind.
    CVUIMeasureCobbAngle(CVUIAnnotateManager* manager, int id, int kind);
    virtual void DrawLines(CDC* dc);
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    CString MeasureText() override { return m_texts[2]; }
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;

    // which: 0 line 1, 1 line 2, 2 the angle, -1 all three.
    virtual void UpdateText(int which);
    void PlaceLineText(int k);
    void PlaceAngleText();
    void MoveHandle(const POINT& point);
    // The three boxes (the line boxes only when option 12033 shows them) and the moving copies.
    void DrawCobbTexts(CDC* dc);
    void DrawCobbMovingLines(CDC* dc);
    void DrawSegment(CDC* dc, const Point& a, const Point& b, CPen* shadow, CPen* pen);
    // Box k (of a non-empty text) sized to its text from its top-left corner, working copy too.
    void FitBoxToText(int k);
    // p moved by (dx, dy) in its plane.
    static Point Shifted(const Point& p, double dx, double dy);
    int PressPlaced(unsigned int flags);
    void SetAllPoints(int first, const Point& point);
    void RecomputeAndPlace(int k);

    int m_byHand[3] = {0, 0, 0};
    int m_justCreated = 0;
    int m_simpleAngle = 0;
};
