// The segmentation tools' state group of the state variables and the settings it keeps, as
// the 2D view's segmentation box writes them and the 3D units' cells read them.
#pragma once

namespace corbant {

constexpr unsigned int kSegmentStateGroup = 12200;
constexpr unsigned int kSegmentLowerThreshold = 12251;
constexpr unsigned int kSegmentUpperThreshold = 12252;
constexpr unsigned int kSegmentTolerance = 12254;
constexpr unsigned int kSegmentToleranceOn = 12255; // the tolerance mode instead of the range
constexpr unsigned int kSegmentOutlineShown = 12256;
constexpr unsigned int kSegmentConnectedRegion = 12258;

} // namespace corbant
