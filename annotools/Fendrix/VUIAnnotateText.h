// A text object of a presentation state (record kind 20): its lines in its bounding box with the
// box's justification, the box's border where the state asks for it, and an arrow from the
// nearest point of the text to the anchor point when the state shows one. Made only from a
// record; its box and its anchor are dragged with the selection tool and stored at every step.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"

#include <mutex>
#include <vector>

class CVUIAnnotateManager;

class FENDRIX_EXPORT CVUIAnnotateText : public CVUIAnnotate, public CVUIComponent {
public:
    static constexpr int kNone = 0, kBox = 5, kAnchor = 6;
    static constexpr int kDone = 3;

    CVUIAnnotateText(CVUIAnnotateManager* manager, int id);
    ~CVUIAnnotateText() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsRemovable() override;
    int HitTestThis(CPoint point) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    int UpdateImgData(int force) override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override { return m_multiSelected != 0 ? 2 : 0; }
    int IsSelected() override;
    int UnSelectAll() override;

    // Where the text is drawn, in window pixels (empty before the first draw).
    CRect ShownBox() const;
    CVPoint3D<double> GetAnchor() const { return m_anchor; }
    int GetHitPart() const { return m_hitPart; }
    // The orientation (0, 90, 180, 270) that the order of the box corners gives, and whether
    // the text runs across the box's longer side.
    static int Orientation(double x0, double y0, double x1, double y1, int& rotated);
    // The left and right of lines of these widths laid out in a box from x0 to x1.
    static void LineSpan(int x0, int x1, const std::vector<int>& widths, int justification, int& left, int& right);
    // The one of the eight points of a rectangle (corners, then edge middles) nearest a point.
    static CPoint NearestPoint(const CRect& rect, CPoint to);
    // A turned layout (any but orientation 0 unrotated) of a box from (x0, y0) to (x1, y1): the
    // rectangle whose left and top line k of height h starts at, and the rectangle the lines of
    // these sizes cover (normalised).
    static CRect TurnedLineRect(int orientation, int rotated, const CRect& corners, int h, int k);
    static CRect TurnedTextRect(int orientation, int rotated, const CRect& corners, const std::vector<CSize>& lines);

protected:
    int SetParamAnnotate(int flag) override;

private:
    ANNOTATE_INFO* MakeInfo() const;
    void DrawAnchor(CDC* dc, COLORREF colour);
    // The lines laid out in orientation 0 by the justification; the text rectangle kept.
    void DrawLevelLines(CDC* dc, const std::vector<CString>& lines, COLORREF colour);
    void DrawTurnedLines(CDC* dc, const std::vector<CString>& lines, int orientation, int rotated, COLORREF colour);

    CVUIAnnotateManager* m_manager;
    ANNOTATE_TEXT_OBJECT m_record;  // image points
    CVPoint3D<double> m_boxTopLeft;  // window pixels
    CVPoint3D<double> m_boxBottomRight;
    CVPoint3D<double> m_anchor;
    CRect m_drawn;
    int m_hitPart = kNone;
    POINT m_last{0, 0};
    float m_ratio = 1.0F;
    mutable std::recursive_mutex m_lock;
};
