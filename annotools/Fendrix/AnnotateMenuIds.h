// Command ids of the annotation tools' right-click menus; the 2D view's command dispatch
// answers them.
#pragma once

namespace annotatemenu {

// The menu of a selected annotation.
constexpr unsigned int kAnnotationDelete = 40000;
constexpr unsigned int kAnnotationDeleteInImage = 40001;
constexpr unsigned int kAnnotationDeleteInSeries = 40002;
constexpr unsigned int kAnnotationCopy = 40003;
constexpr unsigned int kAnnotationProperties = 40005;
constexpr unsigned int kAnnotationEditText = 40008; // "View && Edit Text" of a text annotation
constexpr unsigned int kCopyRegion = 40009;         // a rectangle's region to the clipboard

// The items added for a selected area measurement.
constexpr unsigned int kAreaHistogram = 50300;
constexpr unsigned int kAreaTimeIntensityCurve = 50301;
constexpr unsigned int kAreaExportToCsv = 50302;

// The menu of a spine label.
constexpr unsigned int kSpineLabelDialog = 40101; // shows or hides the label's dialog
constexpr unsigned int kSpineLabelDelete = 40102;
constexpr unsigned int kSpineLabelDeleteInStudy = 40103;
constexpr unsigned int kSpineLabelDeleteAll = 40104;
constexpr unsigned int kSpineLabelProperties = 40105;

// The menu of a 2D volume measurement.
constexpr unsigned int kVolumeShowDialog = 32783;
constexpr unsigned int kVolumeDelete = 32784;
constexpr unsigned int kVolumeDeleteAll = 32785;
constexpr unsigned int kVolumeProperties = 32786;

} // namespace annotatemenu
