// Value ids of a function unit's GetValue and SetValue, as the window pane, the layout
// manager and the units answer them.
#pragma once

namespace corbant {

constexpr unsigned int kUnitMode = 5500;
constexpr unsigned int kUnitLayout = 5501;            // rows, columns; extra 1: lay the view out
constexpr unsigned int kUnitPosition = 5502;          // a RECT; extra: the refit flag
constexpr unsigned int kUnitName = 5503;              // get: the unit's name
constexpr unsigned int kUnitUsesVolume = 5511;
constexpr unsigned int kUnitCellPair = 5512;
constexpr unsigned int kUnitDisplayProperty = 5520;   // the display property text or record
constexpr unsigned int kUnitRendererValue = 5521;
constexpr unsigned int kUnitReset = 5523;
constexpr unsigned int kUnitSingleCell = 5524;
constexpr unsigned int kUnitSortOption = 5525;
constexpr unsigned int kUnitFirstImage = 5526;        // extra: the first image with the page
constexpr unsigned int kUnitMonitors = 5527;
constexpr unsigned int kUnitMoveToImage = 5528;
constexpr unsigned int kUnitSendSelectedKeys = 5529;
constexpr unsigned int kUnitSyncFlag = 5530;          // also the play state of a cine
constexpr unsigned int kUnitSequenceMode = 5532;
constexpr unsigned int kUnitLayoutInfo = 5540;        // rows, columns
// Requests a unit passes on to its current view.
constexpr unsigned int kUnitEmptyView = 5600;
constexpr unsigned int kUnitSendToTeachingFile = 5601;
constexpr unsigned int kUnitSavePresentation = 5602;  // value: 1 archive, 0 study
constexpr unsigned int kUnitDataLayout = 5725;
constexpr unsigned int kUnitRefreshCine = 5726;
constexpr unsigned int kUnitHeldValue = 5727;         // kept and given back
constexpr unsigned int kUnitNoOperation = 5728;
constexpr unsigned int kUnitPlayCine = 5729;         // value: 1 plays the view's cine, 0 stops it

} // namespace corbant
