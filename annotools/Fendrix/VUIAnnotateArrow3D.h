// The arrow of 3D views (record kind 8): its points are anchored on the rendered surface, it
// is shown only where the view shows its start, and an arrow drawn in one 3D view is taken
// over by the others through the 3D annotation parameter.
#pragma once

#include "Fendrix/VUIAnnotateArrow.h"

#include <memory>

class FENDRIX_EXPORT CVUIAnnotateArrow3D : public CVUIAnnotateArrow {
public:
    CVUIAnnotateArrow3D(CVUIAnnotateManager* manager, int id);

    int HitTest(POINT* point) override;
    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;
    // Whether the view shows the arrow's start.
    int IsVisibleHere();

protected:
    int SetParamAnnotate(int flag) override;
    std::unique_ptr<CVUIAnnotateArrow> MakeSibling(int id) override;
    int HeadBase() const override;
    int LineTolerance() const override;
    int ReshapeDrag(const POINT& point) override;
    void ReadRecord(ANNOTATE_ANNOTATION_ARROW& record) override;

private:
    void MovePlanes();
    bool OwnedByOtherView(const ANNOTATE_INFO& info);
};
