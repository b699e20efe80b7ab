// The distance whose moving end is locked to the horizontal or the vertical through the other
// end: made instead of the plain distance when Shift is held at the creating press.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureLine2D.h"

#include <memory>

class FENDRIX_EXPORT CVUIMeasureStraightLine2D : public CVUIMeasureLine2D {
public:
    CVUIMeasureStraightLine2D(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureStraightLine2D() override;

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    Point LockedEnd(const Point& m, const Point& f) const override;
    bool IsAxisLocked() const override { return true; }
    void CommitEdit() override;
};
