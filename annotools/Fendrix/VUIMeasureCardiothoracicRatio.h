// The cardiothoracic ratio (record kind 23): a midline (points 0 1), one heart border on each
// side joined to it by its perpendicular (2 to foot 3, 4 to foot 5) and the inner thoracic
// width (6 7). The box beside point 7 shows C (the two heart distances), T and C/T in percent.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureClinical.h"

#include <memory>

class FENDRIX_EXPORT CVUIMeasureCardiothoracicRatio : public CVUIMeasureClinical {
public:
    // Statuses while placing: the midline's ends, the two borders, the thoracic line's ends.
    static constexpr int kFirstPressed = 6, kPlacingMidline = 7, kFirstBorder = 8, kSecondBorder = 10,
                         kThoraxStart = 12, kThoraxEnd = 13;
    // Hit codes: points 0 to 7 (5 to 12), a line, the text box.
    static constexpr int kHitPoint0 = 5, kHitLine = 13, kHitBox = 14;

    CVUIMeasureCardiothoracicRatio(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureCardiothoracicRatio() override;

    // The foot of the perpendicular from point onto the line through line[0] and line[1].
    static Point GetProjectionPoint(const Point line[2], Point point);
    // The size of a text of several lines as the tool draws it: the widest line by the lines'
    // count times the text's height; (0, 0) for an empty text or without the view's window.
    CSize GetMultiLineTextSize(const CString& text);

    // Annotation side.
    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int HitTestThis(CPoint point) override;
    int SetMultiSelected(int flag) override;
    void UpdateAnnotateValue() override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateImgData(int force) override;

    // Component side.
    int HitTest(POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Reset() override;

    int GetLastHitCode() const { return m_lastHit; }

protected:
    // For the tools drawn in its manner: a record kind and a point count of their own.
    CVUIMeasureCardiothoracicRatio(CVUIAnnotateManager* manager, int id, int kind, int pointCount);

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
    int SelectionPress(unsigned int flags) override;

    // The text box's bottom-right corner fitted to the shown text; the working box follows.
    void FitBox();
    // The shown text in its box (framed when the box is shown), line by line over a shadow.
    void DrawMultiLineText(CDC* dc);
    bool Placing() const { return m_status >= kFirstPressed && m_status <= kThoraxEnd; }

    int m_lastHit = 0;

private:
    // "C: ...\nT: ...\nC/T: %.2f%" of the image points; without a thoracic width above 0 the
    // C/T line is left out; empty without a calculator.
    CString MakeMeasureText();
    // One placing step of a press, a held move or a release at the point.
    void PlaceStep(const Point& at);
    void MoveSelectedPart(const POINT& point);
    void DrawLinesAndText(CDC* dc);
    void DrawPointMarks(CDC* dc, bool handles);
    void SetPoints(int first, const Point& point);
    // The foot of working (or current) border point i on the midline.
    Point Foot(const std::vector<Point>& set, int i) const;
};
