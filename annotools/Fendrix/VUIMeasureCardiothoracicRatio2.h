// The cardiothoracic ratio by border lines (record kind 41): four clicks across the chest drop
// four parallel lines of a fixed length (thoracic 0-1, heart 2-3, heart 4-5, thoracic 6-7); a
// midline (8 upper, 9 lower end) then stands between the heart lines. C and T are the horizontal
// distances of the borders to the midline. Lines drag within the borders' order; a ring above
// the midline turns the figure about the midline's middle.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureCardiothoracicRatio.h"

#include <memory>

class FENDRIX_EXPORT CVUIMeasureCardiothoracicRatio2 : public CVUIMeasureCardiothoracicRatio {
public:
    // Statuses while placing: waiting for the first thoracic, first heart, second heart and
    // second thoracic border.
    static constexpr int kFirstThorax = 6, kFirstHeart = 7, kSecondHeart = 8, kSecondThorax = 9;
    // Hit codes: points 0 to 9 (5 to 14), the five lines (15 to 19), the whole figure, the text
    // box, the rotation ring.
    static constexpr int kHitPoint0 = 5, kHitLine0 = 15, kHitMidline = 19, kHitWhole = 20, kHitBox2 = 21,
                         kHitRing = 22;

    CVUIMeasureCardiothoracicRatio2(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureCardiothoracicRatio2() override;

    // The foot of point on the line through working copy k with the stored slope.
    Point ProjectOnParallel(int k, const Point& point) const;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int HitTestThis(CPoint point) override;
    int SetMultiSelected(int flag) override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateImgData(int force) override;
    int HitTest(POINT* point) override;
    int Reset() override;

    double GetHalfLength() const { return m_half; }
    double GetSlope() const { return m_slope; }
    CRect GetRotationHandle() const { return m_handle; }

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    CString MeasureText() override { return MakeMeasureText(); }
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int PressWhileCreating(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    void CommitEdit() override;

private:
    CString MakeMeasureText();
    // A border line of the fixed length through the point, at points first and first + 1; the
    // points after it coincide with its lower end.
    void PlaceBorder(int first, const Point& at);
    void Finish();
    void MoveSelectedPartUpright(const POINT& point);
    void MoveSelectedPartTilted(const POINT& point);
    void RotateBy(const POINT& point);
    void PlaceRotateHandle();
    // The midline's working ends across the highest and lowest border ends.
    void SpanMidline();
    void MoveWorking(int first, int count, double dx, double dy);
    void MoveWorkingBox(double dx, double dy);
    // Whether the point lies left (-1) or right (1) of the parallel through working copy k, by
    // more than a pixel; 0 on it.
    int SideOf(int k, const POINT& point) const;
    void TakeSlope(const Point& a, const Point& b);
    void DrawLines(CDC* dc);
    void DrawMarks(CDC* dc, bool handles);

    double m_slope = 0.0;
    CRect m_handle;
    double m_linePercent = 30.0;
    double m_midPercent = 50.0;
    double m_half = 0.0;
};
