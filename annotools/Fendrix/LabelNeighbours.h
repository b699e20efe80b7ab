// Where the other annotations of a manager show their texts, so that a new or moved label can
// keep clear of them.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "ui/Rect.h"

#include <vector>

class CVComposite;
class CVView;

namespace labelneighbours {

// The rectangles (window pixels) a new label of self keeps clear of: the texts of every other
// annotation under parent (their text boxes, or the boxes the measurement tools draw their texts
// in), the outlines of every region, self's own included, and the texts the view's DICOM
// overlay drew in its corners.
FENDRIX_EXPORT std::vector<CRect> TakenBy(CVComposite* parent, const CVComposite* self);

// The texts alone that the DICOM overlay of the view holding parent drew in its corners.
FENDRIX_EXPORT std::vector<CRect> OverlayTexts(CVComposite* parent);

// A text placed by a tool among its own other texts: kept inside view off its edge and gap
// pixels clear of those taken, nearest its place; the place is added to taken.
FENDRIX_EXPORT CRect KeptApart(const CRect& box, CVView* view, std::vector<CRect>& taken, int gap);

} // namespace labelneighbours
