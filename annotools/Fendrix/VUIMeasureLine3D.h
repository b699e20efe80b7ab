// A distance between two points of a volume, drawn on its rendering ("VR"), where each end is
// the surface point under the mouse, and shown on the reslices ("MPR") as the handles of the
// ends that lie on the shown slice, where they can be dragged along the slice. One end can be
// marked (drawn thick magenta); the reslices follow it.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureTool.h"

#include <memory>

class CVMatrix4D;

class FENDRIX_EXPORT CVUIMeasureLine3D : public CVUIMeasureTool {
public:
    static constexpr int kHitFirst = 5, kHitSecond = 6, kHitSegment = 7, kHitBox = 8;
    static constexpr int kHitTolerance = 10;

    CVUIMeasureLine3D(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureLine3D() override;

    int HitTest(POINT* point) override;
    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Show(int show) override;
    int IsRemovable() override;
    int Reset() override;
    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    CVUIAnnotate* CopyThis(int id) override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;
    int SetParamAnnotate(int flag) override;

    // 5 the first end, 6 the second, other values none.
    int GetMarkedEnd() const { return m_markedEnd; }

protected:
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

private:
    CString Unit();
    bool OnSlices() { return Unit() == L"MPR"; }
    // The volume point of a window point: the surface under it, or its reslice conversion.
    Point VolumePoint(const Point& window);
    // Whether the tool may be drawn and hit here (hidden voxels of a fly-through are not).
    bool IsVisibleHere();
    // The depth of the shown slice in the reslice's view space; false without the view's values.
    bool SliceDepth(double& depth);
    // The reslice's view matrix at this cell (volume to window).
    bool SliceMatrix(CVMatrix4D& matrix);
    // The reslices move to the marked end.
    void MoveSlicesToMarkedEnd();
    // The image points and box corners from the window ones.
    void ConvertPoints();
    // A finished creation or edit: converted and stored before the reslices move to the marked
    // end, since a move reloads the tools on the moved planes, this one too, from the list.
    int CommitToList();
    void DrawSegment(CDC* dc, bool creating);
    void DrawMoving(CDC* dc);
    // Whether an end's image point lies within half a voxel of the shown slice.
    bool EndOnSlice(int end);
    void DrawSliceHandles(CDC* dc);
    // Places the box beside the second end with the shown text's size.
    void PlaceBoxBesideEnd();
    // Converts and stores the record with the marked end, then moves the reslices to it.
    int StoreRecord(bool fromWindowPoints);

    int m_markedEnd = 0;
    bool m_copying = false; // a copy starts with no marked end
};
