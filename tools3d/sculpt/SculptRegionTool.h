// What the region tools drawn on a line component share over the outline tools: the division
// of the view along the outline, the side picked under the pointer and the cut behind it.
#pragma once

#include "sculpt/SculptDivision.h"
#include "sculpt/SculptOutlineTool.h"
#include "ui/Point.h"

class CDC;

template <class Tool, class Line>
class CVSculptRegionTool : public CVSculptOutlineTool<Tool, Line> {
public:
    int ChangeMaskPlane(CPoint point) { return m_division.ChangeMaskPlane(point); }
    void DrawSlantingLine(CDC* dc) const { m_division.DrawSlantingLine(dc); }
    int StartSculpt(CPoint point) { return m_division.StartSculpt(this->m_frame, point); }

    int IsDivided() const { return m_divided; }
    const CVSculptDivision& GetDivision() const { return m_division; }

protected:
    using CVSculptOutlineTool<Tool, Line>::CVSculptOutlineTool;

    CVSculptDivision m_division;
    int m_divided = 0;
    int m_closedByClick = 0;
};
