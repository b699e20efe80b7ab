// The black cell with one line of yellow text that the deleted, failed and message marks
// share, and the "..." shortening of their texts.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "base/CString.h"
#include "ui/Rect.h"

class CDC;
class CVDataUnit;
class CVUIComponent;
class IVParameter;

namespace imagemark {

// The text cut at its end with "..." so that it fits width in the device context's font;
// unchanged when it fits.
FENDRIX_EXPORT CString ShortenToWidth(CDC* dc, const CString& text, int width);
// The cell from (0, 0) of its width and height painted black, the text centred on it in yellow.
FENDRIX_EXPORT void PaintBlackCell(CDC* dc, const CRect& cell, const CString& text);

// The data unit related to the component's root view, null without one.
FENDRIX_EXPORT CVDataUnit* RelatedUnit(CVUIComponent* component);
// The image the component's cell shows: the first image (10419, read under unitName) plus the
// parent's component id.
FENDRIX_EXPORT int CellImage(CVUIComponent* component, IVParameter* param, const CString& unitName);

} // namespace imagemark
