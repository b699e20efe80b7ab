// An interpolated curve of a presentation state or drawn point by point (graphic object, type
// 3): open or closed, a closed one optionally filled; reshaped by its control points.
#pragma once

#include "Fendrix/VUIAnnotateCurve.h"

class FENDRIX_EXPORT CVUIAnnotateInterpolated : public CVUIAnnotateCurve {
public:
    CVUIAnnotateInterpolated(CVUIAnnotateManager* manager, int id);

    int Draw(CDC* dc) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    int IsClosed() const { return m_closed; }
    int IsFilled() const { return m_fillFlag; }

protected:
    CVUIAnnotateCurve* MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const CVCurve& dataCurve) override;
    bool ReadRecord(const ANNOTATE_BASIC& record, CVCurve& dataCurve, bool refresh) override;
    void PassPen(int& style, int& width, COLORREF& colour) const override;
    int SetParamAnnotate(int flag) override;
};
