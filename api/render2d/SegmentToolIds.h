// The action attributes of the 2D segmentation tools (the tool range 12201 to 12298 of
// CVUIBasicSegmentManager): a click runs them on the view's slice or volume.
#pragma once

namespace corbant {

// The settings the tools read (each its value of the tool range).
constexpr int kSegmentSettingLower = 12251;
constexpr int kSegmentSettingUpper = 12252;
constexpr int kSegmentSettingTolerance = 12254;
constexpr int kSegmentSettingToleranceOn = 12255; // the tolerance mode instead of the range
constexpr int kSegmentSettingOutlineShown = 12256;
constexpr int kSegmentSettingConnectedRegion = 12258;

constexpr int kSegmentApplyTemplates = 12257;
constexpr int kSegmentClearTemplates = 12259;
constexpr int kSegmentDilate = 12270;
constexpr int kSegmentErode = 12271;
constexpr int kSegmentSubtract = 12272;
constexpr int kSegmentFillHoles = 12273;
constexpr int kSegmentUndo = 12274;
constexpr int kSegmentUndoToo = 12275;
constexpr int kSegment3DNoOperation = 12277; // an undo step of the object and nothing else
constexpr int kSegmentClearSliceObject = 12281;

} // namespace corbant
