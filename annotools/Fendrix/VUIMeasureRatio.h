// The ratio of two lengths (record kind 28): line A, then line B, each placed by two clicks; the
// box right of B's end shows "Ratio: %.2f" of A over B. Both lines are measured alike (the
// calibration flag of the region found where B starts), so the ratio does not depend on units.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureClinical.h"

#include <memory>

class FENDRIX_EXPORT CVUIMeasureRatio : public CVUIMeasureClinical {
public:
    // Statuses while the four points are placed.
    static constexpr int kFirstPressed = 6, kPlacingEndA = 7, kLineADone = 8, kPlacingEndB = 9;
    // Hit codes: the points (start A, end A, start B, end B), the box, a line.
    static constexpr int kHitStartA = 5, kHitEndB = 8, kHitBox = 9, kHitLine = 10;

    CVUIMeasureRatio(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureRatio() override;

    // Annotation side.
    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int HitTestThis(CPoint point) override;
    void UpdateAnnotateValue() override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateImgData(int force) override;

    // Component side.
    int HitTest(POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Reset() override;

    double GetLengthA() const { return m_lengthA; }
    double GetLengthB() const { return m_lengthB; }
    int GetCaliFlag() const { return m_caliFlag; }
    // "Ratio: %.2f" of a / b; empty when a x b < 0.000001 (a line of no length, a failed
    // measurement), so that no division is made.
    static CString GetRatioText(double a, double b);

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int PressWhileCreating(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    void CommitEdit() override;
    int SelectionPress(unsigned int flags) override;

private:
    // which: 0 length A, 1 length B, 2 the text and its box, -1 all three in that order.
    void UpdateRatioText(int which);
    // The calculator's length between two window points with the calibration flag; 0 on failure.
    double MeasureSegment(const Point& p, const Point& q);
    void MoveHandle(int x, int y);
    void DrawLines(CDC* dc);
    void DrawRatioTextBox(CDC* dc);
    void DrawRatioMovingLines(CDC* dc);
    void SetPoints(int first, const Point& point);

    double m_lengthA = 0.0;
    double m_lengthB = 0.0;
    double m_workLengthA = 0.0;
    double m_workLengthB = 0.0;
    int m_creating = 0;
};
