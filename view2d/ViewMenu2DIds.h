// Command ids of the 2D view's popup menu that the view's command dispatch answers.
#pragma once

#include "base/Types.h"

namespace plimsor {

// Windowing presets 0 to 11, the default windowing, the presets' sheet and the modalities' set-up.
constexpr int kMenu2DWindowingPresetFirst = 150;
constexpr int kMenu2DWindowingPresetLast = 161;
constexpr int kMenu2DWindowingDefault = 164;
constexpr int kMenu2DWindowingPresetSheet = 162;
constexpr int kMenu2DConfigureModalities = 163;
// 40000 to 40003 delete the selected annotation, those of the image or of the series, or copy
// them; 40005 to 40008 pass the command on to the image's annotations.
constexpr int kMenu2DAnnotationFirst = 40000;
constexpr int kMenu2DAnnotationLast = 40003;
constexpr int kMenu2DPasteAnnotations = 40004;
constexpr int kMenu2DAnnotationProperties = 40005;
constexpr int kMenu2DAnnotationToolLast = 40008;
constexpr int kMenu2DCopyRegion = 40009;
// The scout manager: show its window, process, remove the selected entries, refresh.
constexpr int kMenu2DScoutWindow = 40101;
constexpr int kMenu2DScoutProcess = 40102;
constexpr int kMenu2DScoutRemove = 40103;
constexpr int kMenu2DScoutRefresh = 40104;
constexpr int kMenu2DSpineLabelProperties = 40105;
constexpr int kMenu2DCopySelectedImages = 40106;
constexpr int kMenu2DCopyView = 40107;
constexpr int kMenu2DCopyCell = 40108;
// Copies after a delay that lets the menu close first.
constexpr int kMenu2DCopyDelayed = 40109;
constexpr int kMenu2DCopyDelayedToo = 40110;

} // namespace plimsor
