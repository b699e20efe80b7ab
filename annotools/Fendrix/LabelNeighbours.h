// Where the other annotations of a manager show their texts, so that a new or moved label can
// keep clear of them.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "ui/Rect.h"

#include <vector>

class CVComposite;

namespace labelneighbours {

// The rectangles (window pixels) a new label of self keeps clear of: the texts of every other
// annotation under parent (their text boxes, or the boxes the measurement tools draw their texts
// in) and the outlines of every region, self's own included.
FENDRIX_EXPORT std::vector<CRect> TakenBy(CVComposite* parent, const CVComposite* self);

} // namespace labelneighbours
