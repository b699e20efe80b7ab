// A distance on a 2D image: a segment with a tick at each end and in the middle, and a text
// box beside the second point with its length in the chosen unit (pixels without spacing).
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureTool.h"

#include <memory>

class FENDRIX_EXPORT CVUIMeasureLine2D : public CVUIMeasureTool {
public:
    // Hit codes.
    static constexpr int kHitFirst = 5, kHitSecond = 6, kHitSegment = 7, kHitBox = 8;

    CVUIMeasureLine2D(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureLine2D() override;

    int HitTest(POINT* point) override;

protected:
    CVUIMeasureLine2D(CVUIAnnotateManager* manager, int id, int kind);

    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    CString MeasureText() override;
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    void CommitEdit() override;

    // The end point a moving point m gives against the fixed end f: m itself here.
    virtual Point LockedEnd(const Point& m, const Point& f) const;
    // Whether the ends are locked to the axes (no turning with Shift, the current end follows).
    virtual bool IsAxisLocked() const { return false; }

private:
    // A drag of end 0 or 1 (the other end fixed).
    void DragEnd(int end, const POINT& point);
    // A drag of the segment or the text box by the mouse offset.
    void DragBody(const POINT& point);
};
