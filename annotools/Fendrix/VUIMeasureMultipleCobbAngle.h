// Multiple Cobb angles (record kind 30): any number of numbered lines, two window points each;
// the angle of every pair of lines is measured and the ticked pairs (at first the neighbours)
// are listed in a text box right of the drawing. A right release ends the drawing; the context
// menu's "Display Angle Info" chooses the listed pairs.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureClinical.h"

#include <memory>
#include <vector>

class CVTextBox;

class FENDRIX_EXPORT CVUIMeasureMultipleCobbAngle : public CVUIMeasureClinical {
public:
    static constexpr int kHitTextBox = 100;
    static constexpr UINT kDisplayAngleInfo = 51001;

    CVUIMeasureMultipleCobbAngle(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureMultipleCobbAngle() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsThisInRect(CRect rect) override;
    int HitTestThis(CPoint point) override;
    int SetMultiSelected(int flag) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override;
    void UpdateAnnotateValue() override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;

    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetLineCount() const { return GetPointCount() / 2; }
    int GetPairCount() const { return m_pairCount; }
    const std::vector<int>& GetPairFlags() const { return m_pairFlags; }
    const std::vector<CString>& GetAngleTexts() const { return m_angleTexts; }
    CPoint GetTextPosition() const { return CPoint(m_textX, m_textY); }
    const CVTextBox* GetTextBox() const { return m_angleBox.get(); }

    // The angle text of lines a1-a2 and b1-b2 (window points); empty without the calculator.
    CString FormatMultiCobbPair(const Point& a1, const Point& a2, const Point& b1, const Point& b2);
    void BuildMultiCobbText();
    // The pair list dialog; its choices become the listed pairs on OK.
    void ShowAngleInfoDialog();
    // 6 when the point lies on line a-b within the tolerance, else 0.
    int HitTestMultiCobbLine(const Point& point, const Point& a, const Point& b) const;

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;

private:
    int Count() const { return GetPointCount(); }
    void AppendLine(const POINT& point);
    void FinishMultiCobb();
    // The text position by the points: 50 right of the rightmost, a third down the drawing.
    void PlaceTextByPoints();
    void CreateMultiCobbTextBox();
    int PressPlaced(unsigned int flags, const POINT& point);
    int ReleasePlaced();
    void DragMultiCobbPart(const POINT& point);
    int ShowContextMenu();
    void DrawMultiCobbLines(CDC* dc);
    void DrawMultiCobbLabel(CDC* dc, const Point& a, const Point& b, const CString& text);
    void DrawMultiCobbDragLine(CDC* dc);
    void DrawMultiCobbHandles(CDC* dc);
    static void DrawMultiCobbEndpoint(CDC* dc, const Point& p, COLORREF colour);
    // The line (0-based) a hit code names, -1 for none.
    int LineOfHit(int hit) const;

    Point m_drag[4];
    Point m_dragMoving[4];
    std::vector<CString> m_angleTexts;
    std::vector<int> m_pairFlags;
    int m_pairCount = 0;
    int m_textX = 0;
    int m_textY = 0;
    int m_anchorX = 0;
    int m_anchorY = 0;
    Point m_imageTextPos;
    std::unique_ptr<CVTextBox> m_angleBox;
    int m_rightX = -1;
    int m_rightY = -1;
    int m_constructing = 0;
    int m_simple = 0;
};
