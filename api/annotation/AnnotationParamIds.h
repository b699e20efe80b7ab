// Parameter ids of the annotation parameters (CVParamAnnotate2D and CVParamAnnotate3D). The
// ids without an effect of their own are accepted so that the parameter set announces them to
// the annotation managers and their objects, which act on them.
#pragma once

namespace corbant {

// The 2D annotation parameter.
constexpr unsigned int kAnnotate2DElement = 11101;      // an ANNOTATE_INFO; extra: the frame
constexpr unsigned int kAnnotate2DLastId = 11103;
constexpr unsigned int kAnnotate2DRemove = 11105;       // value: the element's id
constexpr unsigned int kAnnotate2DClear = 11108;
constexpr unsigned int kAnnotate2DCount = 11110;
constexpr unsigned int kAnnotate2DElementAt = 11112;    // a list position
constexpr unsigned int kAnnotate2DToolValue = 11116;    // the text commands of the pop-up menu
constexpr unsigned int kAnnotate2DTorsiometerTemplate = 11117;
constexpr unsigned int kAnnotate2DRemoveList = 11123;   // a pointer array of ids

// The 3D annotation parameter.
constexpr unsigned int kAnnotate3DElement = 11102;
constexpr unsigned int kAnnotate3DLastId = 11104;
constexpr unsigned int kAnnotate3DRemove = 11106;       // get: the id removed last
constexpr unsigned int kAnnotate3DLast = 11107;
constexpr unsigned int kAnnotate3DClear = 11109;
constexpr unsigned int kAnnotate3DCount = 11111;
constexpr unsigned int kAnnotate3DElementAt = 11113;
constexpr unsigned int kAnnotate3DRemoveList = 11124;

// The pop-up menu's commands and the other announcements.
constexpr unsigned int kAnnotateDeleteSelected = 11118;
constexpr unsigned int kAnnotateDeleteAllInImage = 11119;
constexpr unsigned int kAnnotateDeleteAllInSeries = 11120;
constexpr unsigned int kAnnotateCopy = 11125;
constexpr unsigned int kAnnotateResync = 11126;
constexpr unsigned int kAnnotateProperties = 11136;
constexpr unsigned int kAnnotateWriteBack = 11138;     // the annotations are stored back, views redrawn
constexpr unsigned int kAnnotateImageMarker = 11139;    // removes the latest annotation
constexpr unsigned int kAnnotateShowCurve = 11140;      // the area's time-intensity curve
constexpr unsigned int kAnnotateExportCSV = 11141;
// The line-end styles of the curve's own menu: plain, arrow at the start, the end or both.
constexpr unsigned int kAnnotateLineEndPlain = 11142;
constexpr unsigned int kAnnotateLineEndStart = 11143;
constexpr unsigned int kAnnotateLineEndEnd = 11144;
constexpr unsigned int kAnnotateLineEndBoth = 11145;
constexpr unsigned int kAnnotateAreaMenuFirst = 11146;  // the area menu's first entry

} // namespace corbant
