// Property ids of the 2D view's settings ("2D" in the property manager) that the view, its
// parameters and its tool window ask for by number.
#pragma once

#include "base/Types.h"

namespace plimsor {

constexpr UINT kProp2DFitToShutter = 10128; // the display area fits the shutter
constexpr UINT kProp2DVOIOnOff = 10129;
constexpr UINT kProp2DSmartZoom = 10202; // zoom steps keep the point under the cursor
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

// The switches of the texts and marks an image shows.
constexpr UINT kProp2DShowWindowing = 10100;
constexpr UINT kProp2DShowZoom = 10101;
constexpr UINT kProp2DShowScaleBar = 10102;
constexpr UINT kProp2DShowOverlay = 10103;
constexpr UINT kProp2DShowAnnotation = 10104;
constexpr UINT kProp2DShowDemographic = 10105;
constexpr UINT kProp2DScrollWrap = 10108; // scrolling past the last image goes on at the first; on when absent

// Scrolling and zooming by the mouse.
constexpr UINT kProp2DAutoScroll = 10114;     // the speed of the auto-scroll tool
constexpr UINT kProp2DScrollLevel = 10116;    // the images a wheel notch scrolls with Shift
constexpr UINT kProp2DScrollZoomRate = 10117; // 0 to 3: a wheel notch zooms 1, 5, 10 or 20 percent
constexpr UINT kProp2DWheelScrollLevel = 10119;
constexpr UINT kProp2DScrollPanMode = 10130; // 1: the wheel scrolls while the pan tool is chosen

// What a capture as shown carries.
constexpr UINT kProp2DCaptureWindowing = 10133;
constexpr UINT kProp2DCaptureZoom = 10134;
constexpr UINT kProp2DCaptureScaleBar = 10135;
constexpr UINT kProp2DCaptureAnnotation = 10136;
constexpr UINT kProp2DCaptureDemographic = 10137;

constexpr UINT kProp2DIgnorePadding = 10138;
// The modalities (a CString, "CR,CT,MR") whose display page starts in the middle or at the end.
constexpr UINT kProp2DPageMiddleList = 10140;
constexpr UINT kProp2DPageLastList = 10141;

// The right button and the two buttons together.
constexpr UINT kProp2DRButtonMode = 10200;
constexpr UINT kProp2DRButtonWindowingHorizontal = 10205;
constexpr UINT kProp2DRButtonWindowingVertical = 10206;
constexpr UINT kProp2DRButtonOppositePanZoom = 10208;
constexpr UINT kProp2DLRButtonMode = 10240;

// What a reset of the view resets.
constexpr UINT kProp2DResetWindowing = 10300;
constexpr UINT kProp2DResetArea = 10301;
constexpr UINT kProp2DResetAnnotation = 10302;
constexpr UINT kProp2DResetFilter = 10303;

} // namespace plimsor
