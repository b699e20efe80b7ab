// The notices the scout manager broadcasts to the views (the id of the last one is kept in its
// mode parameter).
#pragma once

namespace scout_notices {

constexpr unsigned int kScoutCurrentUnitChanged = 10135; // the current data unit or the image planes
constexpr unsigned int kScoutCurrentImageChanged = 10136;
constexpr unsigned int kScoutCurrentInstanceChanged = 10153;
constexpr unsigned int kScoutMonitorFrameSelected = 10154; // a monitor's frame selection
constexpr unsigned int kScoutSpineLabelsChanged = 12302;

} // namespace scout_notices
