// The annotation and measurement tools as states of the tool group: the current state of
// group kToolGroup names the tool a view's annotation manager creates objects with.
#pragma once

namespace corbant {

constexpr int kToolGroup = 10200;

constexpr int kToolArrow = 10201;              // with Shift: a straight arrow
constexpr int kToolText = 10202;
constexpr int kToolMemo = 10203;
constexpr int kToolKeyObject = 10205;
constexpr int kToolArrow3D = 10206;
constexpr int kToolText3D = 10207;
constexpr int kToolPlainCursor = 10208;        // known to the cursor table only
constexpr int kToolPoint = 10209;
constexpr int kToolPolyline = 10210;
constexpr int kToolInterpolated = 10211;
constexpr int kToolCircle = 10212;             // with Shift: an ellipse
constexpr int kToolRectangle = 10214;
constexpr int kToolLine = 10215;               // with Shift: axis-locked
constexpr int kToolLine3D = 10216;
constexpr int kToolAngle = 10217;
constexpr int kToolCurve = 10218;
constexpr int kToolCurve3D = 10219;
constexpr int kToolAreaRectangle = 10220;
constexpr int kToolAreaEllipse = 10221;        // with Shift on 2D: a circle
constexpr int kToolAreaFreehand = 10222;
constexpr int kToolCobbAngle = 10223;
constexpr int kToolCardiothoracicRatio = 10224;
constexpr int kToolLimbLength = 10225;
constexpr int kToolCenterLine = 10226;
constexpr int kToolProfile = 10227;
constexpr int kToolTable = 10228;
constexpr int kToolCalibration = 10229;
constexpr int kToolTorsiometer = 10230;
constexpr int kToolMarking = 10231;
constexpr int kToolFreehand = 10232;
constexpr int kToolSpineLabel = 10233;
constexpr int kToolLens = 10234;
constexpr int kToolVolumeMeasure = 10235;
constexpr int kToolRatio = 10236;
constexpr int kToolCopyRegion = 10237;
constexpr int kToolCenterLineAngle = 10238;
constexpr int kToolMultipleCobbAngle = 10239;
constexpr int kToolMultipleCircle = 10240;
constexpr int kToolAreaRectangleStats = 10241;
constexpr int kToolCurveAnnotation = 10242;
constexpr int kToolAreaCircle3D = 10243;
constexpr int kToolSpineCobbAngle = 10244;
constexpr int kToolParallelLine = 10245;
constexpr int kToolAcetabularAngle = 10246;
constexpr int kToolSpineBalance = 10247;
constexpr int kToolPelvicIncidenceAngle = 10248;
constexpr int kToolCardiothoracicRatio2 = 10249;
constexpr int kToolLineOnVolume = 12915;       // the line tool of the VR and MPR views

} // namespace corbant
