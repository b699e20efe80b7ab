// Parallel lines (record kind 37): a first line and a second one parallel to it through a
// chosen point; the texts give the first line's length and the distance between the lines
// (the connector between their midpoints). Points: 0-1 the first line, 2 and 3 the midpoints,
// 4-5 the parallel (4 opposite 0). Ends slide along their lines in pairs, midpoints move a line
// parallel to itself, a ring beyond the first midpoint turns the figure about the connector's
// middle; the texts never turn.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasurePairedLines.h"

#include <memory>

class FENDRIX_EXPORT CVUIMeasureParallelLine : public CVUIMeasurePairedLines {
public:
    static constexpr int kFirstEnd = 6, kSecondEnd = 7, kPlacingParallel = 9;
    // Beside the figure's hit codes: the rotation ring.
    static constexpr int kHitRing = 14;

    CVUIMeasureParallelLine(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureParallelLine() override;

    // Plane geometry shared with the other clinical tools (x and y only).
    // 0 for an upright pair (slope untouched), else 1 with dy / dx.
    static int GetSlope(Point p1, Point p2, double& slope);
    // The signed turn in degrees from the direction q->a to q->b.
    static double GetAngleDifference(Point q, Point a, Point b);
    // p turned about q by theta degrees (z = 0).
    static Point RotatePoint(Point q, double theta, Point p);
    // The rotation grip's square, 10 x ratio beyond end a of the segment a-b, away from b.
    static CRect RotationHandleBeyond(const Point& a, const Point& b, float ratio);
    // Whether a window point lies on the ring of the grip, 5 x ratio either side of its circle.
    static bool HitsRotationRing(const CRect& handle, float ratio, const POINT& point);
    // The grip: a white circle in a black pen.
    static void DrawRotationRing(CDC* dc, const CRect& handle);

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    void UpdateAnnotateValue() override;
    int UpdateImgData(int force) override;

    int Reset() override;

    CRect GetRotationHandle() const { return m_handle; }
    double GetStoredSlope() const { return m_slope; }

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_POINTS_RECORD<10, 2>* NewRecord() const override;
    const ANNOTATE_POINTS_RECORD<10, 2>* OwnRecord(const ANNOTATE_BASIC* record) const override;
    int SelectionCode(int hit) const override;
    // The figure's parts, then the rotation ring.
    int HitFigure(const POINT& point) override;
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int PressWhileCreating(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    void CommitEdit() override;
    int SelectionPress(unsigned int flags) override;

private:
    static Point GetParallelMidPoint(const Point& a, const Point& b);
    Point ProjectOnFirstLine(const Point& p) const;
    Point ProjectAlongSlope(int k, const Point& p) const;
    CString FormatParallelDistance(const Point& a, const Point& b);
    // which: 0 the length, 1 the distance, -1 both; on the current geometry.
    void ComputeParallelTexts(int which);
    void DragParallel(const POINT& point);
    void SlideEnds(int first, int partner, const Point& p);
    void RefreshText(int k, int dragged);
    void RotateParallel(const POINT& point);
    void PlaceRotationHandle();
    bool HitTestRotationRing(const POINT& point) const;
    // The parallel through p in both copies; the midpoint 3 too.
    void PlaceParallel(const Point& p);
    // The stored slope and the first line's direction from two points.
    void TakeDirection(const Point& a, const Point& b);
    void DrawParallelLines(CDC* dc);
    void DrawParallelDragCopy(CDC* dc);
    void DrawParallelMarks(CDC* dc, bool withHandles);
    void DrawRotationHandle(CDC* dc);

    double m_slope = 0.0;
    // The first line's unit direction; (0, 0) for coincident ends, where nothing slides.
    double m_dirX = 0.0;
    double m_dirY = 0.0;
    CRect m_handle{0, 0, 0, 0};
    int m_lastRefX = 0;
    int m_lastRefY = 0;
    int m_lastEndX = 0;
    int m_lastEndY = 0;
};
