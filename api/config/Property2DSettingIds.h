// Property ids of the 2D view's settings ("2D" in the property manager) that the libraries
// below the 2D view ask for: the custom zoom steps and the AE-title intensity table.
#pragma once

namespace corbant {

// The custom zoom steps: count, one by index, append (extra: 1 on the last), remove, empty.
constexpr unsigned int kProp2DZoomStepCount = 12110;
constexpr unsigned int kProp2DZoomStepAt = 12111;
constexpr unsigned int kProp2DZoomStepAdd = 12112;
constexpr unsigned int kProp2DZoomStepRemove = 12113;
constexpr unsigned int kProp2DZoomStepClear = 12114;

// The AE-title intensity table of mammography: the key of an AE title, then by key the
// function's name, the curvature (float) and the windowing kind's name.
constexpr unsigned int kProp2DIntensityKey = 12126;
constexpr unsigned int kProp2DIntensityFunction = 12127;
constexpr unsigned int kProp2DIntensityCurvature = 12128;
constexpr unsigned int kProp2DIntensityWindowing = 12129;

} // namespace corbant
