// The base of the clinical measurement tools (Cobb angles, acetabular angle, centre lines,
// ratios): the operations they share whatever their figure, the size of a text as the tool
// draws it, the hit test of one line segment and the round marks at a segment's ends.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureTool.h"

class FENDRIX_EXPORT CVUIMeasureClinical : public CVUIMeasureTool {
public:
    using CVUIMeasureTool::CVUIMeasureTool;

protected:
    // The extent of the text in the tool's font on its view's window; an empty text measures as
    // empty; (0, 0) without the window or a device context.
    CSize GetTextSize(const CString& text);
    // 12 when the window point lies on the segment a-b within the tool's line tolerance, else 0.
    int HitTestLine(POINT point, const Point& a, const Point& b) const;
    // A black mark under a coloured one at both ends; nothing for a segment shorter than 1.
    static void DrawEndPoints(CDC* dc, const Point& a, const Point& b, COLORREF colour);
};
