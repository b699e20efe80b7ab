// Command ids of the 2D tool buttons and of the controls of the segmentation box, as the GUI
// controller answers them.
#pragma once

#include "base/Types.h"

namespace plimsor {

// Buttons of the 2D tool groups.
constexpr UINT kTool2DAutoWindowing = 29001;
constexpr UINT kTool2DRegionWindowing = 29002;
constexpr UINT kTool2DCalibration = 29016; // pixel spacing calibration
constexpr UINT kTool2DECG = 29038;         // the ECG operation, once the host is ready
constexpr UINT kTool2DSyncAll = 29039;
constexpr UINT kTool2DMonitorCine = 29040;
constexpr UINT kTool2DPlayCine = 29041;
constexpr UINT kTool2DStopCine = 29042;
// The saved jobs: save, previous, next (the viewer module's messages follow in this order).
constexpr UINT kTool2DSaveJob = 29043;
constexpr UINT kTool2DPreviousJob = 29044;
constexpr UINT kTool2DNextJob = 29045;

// Controls of the segmentation box.
constexpr UINT kSegmentBox = 30000; // the box's window and its tools-info record's tool id
constexpr UINT kSegmentShowOutline = 30031;
constexpr UINT kSegmentToleranceMode = 30032; // threshold range or region growing tolerance
constexpr UINT kSegmentSlider = 30033;
constexpr UINT kSegmentLowEdit = 30034;
constexpr UINT kSegmentHighEdit = 30035;
constexpr UINT kSegmentSingleEdit = 30036; // the tolerance
constexpr UINT kSegmentCommit = 30038;     // like Apply: the segment group takes the state
constexpr UINT kSegmentApply = 30039;
constexpr UINT kSegmentConnectedOnly = 30040;
constexpr UINT kSegmentReset = 30042;
constexpr UINT kSegmentResetAll = 30043;
constexpr UINT kSegmentReload = 30053;    // the advanced dialog closed with changes
constexpr UINT kSegmentFirstList = 30171; // three lists, one after the other

// The pixel values the threshold range can take (a CT's span) and the range a new box starts with.
constexpr int kSegmentValueLowest = -1024;
constexpr int kSegmentValueHighest = 3071;
constexpr int kSegmentDefaultLower = 150;

} // namespace plimsor
