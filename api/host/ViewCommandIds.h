// The view commands 8000 to 8405 that the layout manager's DoCommand answers; an id it does
// not handle goes on to every virtual monitor unchanged.
#pragma once

#include "base/Types.h"

namespace corbant {
// A view window's capture tool was released: first a pointer to the tool id (DWORD), second
// the address of the capture function's name (a CString).
constexpr UINT kLayoutCapture = 8000;
// The capture tools and the view's delayed capture modes, by the screen area each grabs.
constexpr int kCaptureImageSet = 10141;
constexpr int kCaptureMonitor = 10142;
constexpr int kCaptureAllMonitors = 10143;
constexpr int kCaptureImageSetDelayed = 10166;
constexpr int kCaptureMonitorDelayed = 10168;
constexpr int kCaptureAllMonitorsDelayed = 10169;
// The frame's monitor area changed: first the address of the frame's window handle, second
// the frame's monitor index over shown monitors, third the layout pass's value (ints).
constexpr UINT kLayoutMonitorAreaChanged = 8100;
constexpr UINT kLayoutRefreshMonitorToolbars = 8101;
// Study data changed: the study record, or null.
constexpr UINT kLayoutStudyDataChanged = 8102;
constexpr UINT kLayoutSelectStudyTab = 8103;
constexpr UINT kLayoutScoutSyncOff = 8104;
// A frame was viewed: first the address of the series' changed flag, then the instance's,
// then the address of the study instance UID (a CString).
constexpr UINT kLayoutViewedStateChanged = 8105;
constexpr UINT kLayoutReopenThumbnails = 8106;
constexpr UINT kLayoutCapturePresentation = 8107;
// Loading progress of a key: under the layout lock, and without it.
constexpr UINT kLayoutProgress = 8200;
constexpr UINT kLayoutProgressUnlocked = 8201;
// The progress values besides a percentage: the load started, and the volume finished.
constexpr int kLayoutProgressStarted = -1;
constexpr int kLayoutProgressFinished = 1000;
constexpr UINT kLayoutSplitMonitor = 8202;
constexpr UINT kLayoutActivateVirtualMonitor = 8203;
constexpr UINT kLayoutVirtualMonitorValue = 8204;
constexpr UINT kLayoutMaximiseVirtualMonitor = 8205;
constexpr UINT kLayoutToggleVMTitlebars = 8206;
constexpr UINT kLayoutCrossLink = 8207;
// The virtual monitor of a window becomes the hovered one: first the address of the window
// handle, or second a pointer to a screen point (the monitor under it).
constexpr UINT kLayoutActivateMonitor = 8208;
constexpr UINT kLayoutActiveDataChanged = 8209;
constexpr UINT kLayoutMaximiseByPane = 8210;
// Commands the layout manager passes on to the virtual monitors: show a sequence of the view's
// data unit from a position (8213 keeps to that sequence), and a scroll of the window pane.
constexpr UINT kLayoutShowSequence = 8211;
constexpr UINT kLayoutScrollPane = 8212;
constexpr UINT kLayoutShowSequenceOnly = 8213;
constexpr UINT kLayoutForwardPair = 8214;
constexpr UINT kLayoutResetPane = 8300;
// A pane shows the named function unit (8314 with a property text as well).
constexpr UINT kLayoutShowNamedUnit = 8301;
constexpr UINT kLayoutPaneRecords = 8302;
constexpr UINT kLayoutPaneValue = 8303;
constexpr UINT kLayoutPaneNothing = 8304;
constexpr UINT kLayoutToggleViewTitlebars = 8305;
constexpr UINT kLayoutRestoreDisplaySet = 8306;
constexpr UINT kLayoutTogglePresetBoxes = 8311;
constexpr UINT kLayoutPaneExpanded = 8312;
constexpr UINT kLayoutSaveSeriesAsAvi = 8313;
constexpr UINT kLayoutShowNamedUnitWithProperty = 8314;
constexpr UINT kLayoutExportSeriesToVideo = 8315;
constexpr UINT kLayoutMammoPreset = 8400;
constexpr UINT kLayoutMammoStepPrior = 8401;
constexpr UINT kLayoutMammoLayout = 8403;
constexpr UINT kLayoutSwitchMonitorUnit = 8404;
constexpr UINT kLayoutRefreshThumbnailMarks = 8405;
} // namespace corbant

// Further capture modes of the view, by what each grabs.
namespace corbant {
constexpr int kCaptureCellsAsShown = 10117; // each selected cell as it is shown
constexpr int kCapturePresentation = 10156; // the monitor's presentation
} // namespace corbant
