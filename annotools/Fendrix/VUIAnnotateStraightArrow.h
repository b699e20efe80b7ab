// The arrow kept horizontal or vertical (record kind 34): its moving point snaps against the
// fixed one while it is drawn, reshaped and read.
#pragma once

#include "Fendrix/VUIAnnotateArrow.h"

#include <memory>

class FENDRIX_EXPORT CVUIAnnotateStraightArrow : public CVUIAnnotateArrow {
public:
    CVUIAnnotateStraightArrow(CVUIAnnotateManager* manager, int id);

    // P against F: horizontal when the vertical distance is not the larger, else vertical.
    static CVPoint3D<double> Snap(const CVPoint3D<double>& moving, const CVPoint3D<double>& fixed);

protected:
    std::unique_ptr<CVUIAnnotateArrow> MakeSibling(int id) override;
    CVPoint3D<double> DrawingEnd(const POINT& point) override;
    int ReshapeMove(const POINT& point) override;
    void FinishReshape() override;
    void ReadRecord(ANNOTATE_ANNOTATION_ARROW& record) override;
};
