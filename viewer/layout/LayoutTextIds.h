// Texts of the viewer's text table that the layout manager and its parts show or compare.
#pragma once

#include "base/Types.h"

namespace corbant {

// "Layout Choice": the image-set layout name that lets the user choose the layout.
constexpr UINT kTextLayoutChoice = 1329;
// "Close the open exams before changing this option."
constexpr UINT kTextCloseExamsFirst = 1283;

} // namespace corbant
