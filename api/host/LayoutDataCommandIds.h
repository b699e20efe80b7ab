// The data commands of the layout manager's ApplyDataLayout; an id it does not handle goes on
// to every virtual monitor.
#pragma once

#include "base/Types.h"

namespace corbant {
constexpr UINT kDataRefreshThumbnailMarks = 1000;
constexpr UINT kDataToggleToolPanel = 1001;
constexpr UINT kDataDropSeries = 1002;
constexpr UINT kDataDragSeriesToMonitor = 1003;
// Passed on to every virtual monitor: its hidden units update, its toolbars refresh.
constexpr UINT kDataUpdateHiddenUnits = 1004;
constexpr UINT kDataShowNthSeries = 1005;
constexpr UINT kDataThumbnailKeyValue = 1006;
constexpr UINT kDataDropImage = 1007;
constexpr UINT kDataDragImageToMonitor = 1008;
constexpr UINT kDataRefreshToolbars = 1009;
constexpr UINT kDataCrossLinkAll = 1011;
constexpr UINT kDataStepSeries = 1012;
constexpr UINT kDataStepStudy = 1013;
constexpr UINT kDataToggleThumbnailBars = 1014;
// Apply an image-set preset to a monitor and fill it (1020: without filling).
constexpr UINT kDataApplyImageSetPreset = 1015;
constexpr UINT kDataRemoveRelatedExam = 1016;
constexpr UINT kDataToggleFullScreen = 1017;
constexpr UINT kDataSelectProtocol = 1019;
constexpr UINT kDataApplyImageSetPresetOnly = 1020;
// Show an image's series in a virtual monitor (1022: starting at that image).
constexpr UINT kDataShowSeriesOfImage = 1021;
constexpr UINT kDataShowSeriesFromImage = 1022;
constexpr UINT kDataShiftSeries = 1023;
// The direction codes of kDataShiftSeries (and of the thumbnail bar's scrolling).
constexpr int kShiftPageBack = 1024;
constexpr int kShiftLineBack = 1025;
constexpr int kShiftLineForward = 1026;
constexpr int kShiftPageForward = 1027;
constexpr UINT kDataToggleThumbnailPanel = 1028;
constexpr UINT kDataMoveBetweenMonitors = 1029;
constexpr UINT kDataStepSeriesAtCursor = 1030;
constexpr UINT kDataResetMonitor = 1031;
constexpr UINT kDataCellLayout = 1032;
constexpr UINT kDataReopenChanged = 1033;
constexpr UINT kDataCrossLinkMonitor = 1034;
constexpr UINT kDataValueToShownUnits = 1035;
constexpr UINT kDataToggleThumbnailMode = 1036;

// The dedicated function of the applied protocol (a CString), passed on to every virtual monitor.
constexpr UINT kDataDedicatedFunction = 1010;

} // namespace corbant
