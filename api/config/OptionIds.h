// Ids of the values of the "OPTION" property set: the line, font, fill and text-box records
// that annotations and measurements are drawn with, and the single settings of the viewer's
// option pages. The store keeps each under its section and key.
#pragma once

namespace corbant {

// Line records ("Annotation" and "Measurement" sections).
constexpr unsigned int kOptionAnnotationPoint = 12001;
constexpr unsigned int kOptionMeasurementPoint = 12002;
constexpr unsigned int kOptionAnnotationArrow2D = 12003;
constexpr unsigned int kOptionAnnotationArrow3D = 12004;
constexpr unsigned int kOptionAnnotationLine2D = 12005;
constexpr unsigned int kOptionAnnotationLine3D = 12006;
constexpr unsigned int kOptionMeasurementLine2D = 12008;
constexpr unsigned int kOptionMeasurementLine3D = 12009;
constexpr unsigned int kOptionMeasurementAngle = 12010;
constexpr unsigned int kOptionMeasurementROI = 12011;
constexpr unsigned int kOptionMeasurementCurve2D = 12012;
constexpr unsigned int kOptionMeasurementCurve3D = 12013;
constexpr unsigned int kOptionMeasurementHistogram = 12014;
constexpr unsigned int kOptionMeasurementTable = 12015;

// Font, fill and text-box records.
constexpr unsigned int kOptionAnnotationText = 12007;
constexpr unsigned int kOptionMeasurementText = 12016;
constexpr unsigned int kOptionAnnotationFill = 12017;
constexpr unsigned int kOptionMeasurementFill = 12018;
constexpr unsigned int kOptionAnnotationBox = 12019;
constexpr unsigned int kOptionMeasurementBox = 12020;

// Single settings.
constexpr unsigned int kOptionDeleteByDoubleClick = 12022;
constexpr unsigned int kOptionSaveAnnotationText = 12023; // annotations saved in the text form
constexpr unsigned int kOptionSelectedCodec = 12024;      // the AVI export dialog's last codec
constexpr unsigned int kOptionNoKeyImageNoteOnSave = 12025;
constexpr unsigned int kOptionShowAreaValues = 12026; // ellipse and rectangle areas' values
constexpr unsigned int kOptionMagicGlassSize = 12027;
constexpr unsigned int kOptionMagicGlassZoom = 12028;     // a double
constexpr unsigned int kOptionShowAllAnnotations = 12029; // on every frame of a multi-frame image
constexpr unsigned int kOptionAutoCine = 12030;
constexpr unsigned int kOptionResetConfirm = 12031;
constexpr unsigned int kOptionResetSelectedMonitor = 12032;
constexpr unsigned int kOptionShowCobbAngle = 12033;
constexpr unsigned int kOptionSimpleCobbAngle = 12034;
constexpr unsigned int kOptionMeasureUnit = 12035;     // index of the length and area unit
constexpr unsigned int kOptionMessageDuration = 12038; // a float, seconds; 0 no timed message
constexpr unsigned int kOptionAutoCreateGSPS = 12039;
constexpr unsigned int kOption3DCursorArea = 12040;
constexpr unsigned int kOption3DCursorLineLength = 12041;
constexpr unsigned int kOptionKeyImageAutoSave = 12042;
constexpr unsigned int kOptionROIHistogramAfterMeasure = 12043;
constexpr unsigned int kOptionCTR2Separated = 12044; // diameters separated at the centre line
constexpr unsigned int kOptionVOIOutline = 12090;    // the colour of the 3D volume of interest

} // namespace corbant

// The option the 2D view reads after its right-click menu closes.
namespace corbant {
// The default tool: its value the toolbar choice, its second value the tool id of the view
// group that choice maps to.
constexpr unsigned int kOptionDefaultTool = 12132;
} // namespace corbant
