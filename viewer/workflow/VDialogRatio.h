// The viewer dialogs' scaling to the display ratio of their monitor: the window's size and each
// child's rectangle multiplied by the ratio (truncated); a combo box keeps room for its drop
// list below its field and its items as high as the field less 6.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

namespace vdialogratio {

// The ratio at the centre of the window.
HALVEX_EXPORT float RatioOf(const CWnd& window);

// Scales the children by the ratio; a combo box gets its unscaled bottom + 300 x ratio as
// bottom and its scaled height less 6 as item height.
HALVEX_EXPORT void ScaleChildren(CWnd& dialog, float ratio);

// The window's width and height multiplied by the ratio, then centred on its parent (or its
// screen); and its children scaled.
HALVEX_EXPORT void ScaleAndCentre(CWnd& dialog, float ratio);

HALVEX_EXPORT bool IsComboBox(const CWnd& child);
// The value times the ratio, truncated.
HALVEX_EXPORT int ScaledByRatio(long value, float ratio);

} // namespace vdialogratio
