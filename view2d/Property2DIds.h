// Property ids of the 2D view's settings ("2D" in the property manager) that the view, its
// parameters and its tool window ask for by number.
#pragma once

#include "base/Types.h"

namespace plimsor {

constexpr UINT kProp2DFitToShutter = 10128;  // the display area fits the shutter
constexpr UINT kProp2DVOIOnOff = 10129;
constexpr UINT kProp2DSmartZoom = 10202;     // zoom steps keep the point under the cursor
constexpr UINT kProp2DSyncAll = 12122;

// The layout presets: append {rows, columns} (extra: write back), remove, count, one by index,
// empty.
constexpr UINT kProp2DPresetAdd = 10250;
constexpr UINT kProp2DPresetRemove = 10251;
constexpr UINT kProp2DPresetCount = 10252;
constexpr UINT kProp2DPresetAt = 10253;
constexpr UINT kProp2DPresetClear = 10254;

// The custom zoom steps, in the same way.
constexpr UINT kProp2DZoomStepCount = 12110;
constexpr UINT kProp2DZoomStepAt = 12111;
constexpr UINT kProp2DZoomStepAdd = 12112;
constexpr UINT kProp2DZoomStepRemove = 12113;
constexpr UINT kProp2DZoomStepClear = 12114;

// The AE-title intensity table of mammography: the key of an AE title, then by key the
// function's name, the curvature (float) and the windowing kind's name.
constexpr UINT kProp2DIntensityKey = 12126;
constexpr UINT kProp2DIntensityFunction = 12127;
constexpr UINT kProp2DIntensityCurvature = 12128;
constexpr UINT kProp2DIntensityWindowing = 12129;

} // namespace plimsor
