// Limb length discrepancy (record kind 24): a reference line (points 0-1, drawn three times
// its length) and one picked point on each limb (2 and 4) with the foot of its perpendicular
// on the line (3 and 5). Each perpendicular's text gives its length and, in parentheses, its
// difference to the other one.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasurePairedLines.h"

#include <memory>

class FENDRIX_EXPORT CVUIMeasureLimbLD : public CVUIMeasurePairedLines {
public:
    static constexpr int kFirstEnd = 6, kSecondEnd = 7, kFirstLimb = 8, kSecondLimb = 10;

    CVUIMeasureLimbLD(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureLimbLD() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    void UpdateAnnotateValue() override;
    int UpdateImgData(int force) override;

    int Dragging(unsigned int flags, POINT* point) override;
    int IsSelected() override;
    int Reset() override;
    int Show(int show) override;

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_POINTS_RECORD<10, 2>* NewRecord() const override;
    const ANNOTATE_POINTS_RECORD<10, 2>* OwnRecord(const ANNOTATE_BASIC* record) const override;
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
    // The length of a segment in image terms; its result is 1 for millimetres, 0 when unmeasured.
    int MeasureLimbLine(const Point& a, const Point& b, double& length);
    // On the working copies when moving, else on the current ones.
    void ComputeLimbTexts(bool moving);
    void KeepTextsApart();
    void DragLimb(const POINT& point);
    // Picked point k (2 or 4) at p and its foot, in both copies.
    void PlaceLimb(int k, const Point& p);
    void DrawLimbLines(CDC* dc);
    void DrawLimbDragCopy(CDC* dc);
    void DrawLimbMarks(CDC* dc, bool withHandles);

    int m_lastHovered = 0;
};
