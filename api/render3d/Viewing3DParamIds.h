// Parameter ids of the 3D viewing parameter (CV3DViewingParam) and of its perspective camera
// (CV3DPerspectiveViewingParam); their binary forms use the same numbers as tags. Where the
// camera gives a number another meaning, its name says so.
#pragma once

namespace corbant {

// The matrix chain.
constexpr unsigned int kViewing3DMatrix = 10051;  // NVS to view
constexpr unsigned int kViewing3DInverse = 10052; // view to NVS
constexpr unsigned int kViewing3DTransform = 10053;
constexpr unsigned int kViewing3DTransformRow = 10054; // set: extra is the row
constexpr unsigned int kViewing3DRotation = 10055;     // get: the pure rotation; set: the orientation
constexpr unsigned int kViewing3DOrientation = 10056;
constexpr unsigned int kViewing3DOrientationPreset = 10057; // 0 to 6
constexpr unsigned int kViewing3DPerspective = 10058;
constexpr unsigned int kViewing3DOrientationMoved = 10062; // keeps the given matrix's translation too
constexpr unsigned int kViewing3DOrientationB = 32018;

// Zoom, pan, turns and the viewport.
constexpr unsigned int kViewing3DZoom = 10101;        // get: the scale; set: a factor
constexpr unsigned int kViewing3DPan = 10102;         // two ints, pixels
constexpr unsigned int kViewing3DRotateAxis = 10103;  // value: degrees; extra: the axis
constexpr unsigned int kViewing3DViewport = 10104;    // two ints
constexpr unsigned int kViewing3DRotateAbout = 10105; // value: degrees; extra: 0 x, 1 y, 2 z
constexpr unsigned int kViewing3DZoomAbsolute = 10106;
constexpr unsigned int kViewing3DPanAbsolute = 10107; // sent with the other viewing changes
constexpr unsigned int kViewing3DMove = 10108;        // three ints
constexpr unsigned int kViewing3DRotateAxisB = 10110;
constexpr unsigned int kViewing3DZoomToFit = 10460;
constexpr unsigned int kViewing3DPixelSpacing = 10800; // two doubles
constexpr unsigned int kViewing3DExtentU = 32005;      // a CVPoint2D of double each
constexpr unsigned int kViewing3DExtentV = 32006;
constexpr unsigned int kViewing3DExtentW = 32007;

// The perspective camera.
constexpr unsigned int kCameraFocalLength = 10070;
constexpr unsigned int kCameraFov = 10071;           // radians
constexpr unsigned int kCameraVolumeToImage = 10072; // extra: the image point
constexpr unsigned int kCameraImageToVolume = 10073; // extra: the volume point
constexpr unsigned int kCameraDepthMap = 10074;      // set: extra is the size
constexpr unsigned int kCameraDepthMapSize = 10075;
constexpr unsigned int kCameraVisibleVoxel = 10076; // extra: the answer
constexpr unsigned int kCameraFirstHit = 10077;     // value: a pixel; extra: the point
constexpr unsigned int kCameraPositionMap = 10078;  // four floats a cell
constexpr unsigned int kCameraPositionMapSize = 10079;
constexpr unsigned int kCameraFovStep = 10101; // set: degrees to add
constexpr unsigned int kCameraPan = 10102;
constexpr unsigned int kCameraPosition = 34000; // three doubles
constexpr unsigned int kCameraDirection = 34001;
constexpr unsigned int kCameraViewUp = 34002;
constexpr unsigned int kCameraAll = 34003;       // nine doubles; the viewing parameter's camera takes ten
constexpr unsigned int kCameraPickScale = 34007; // a float: scales the view-plane point a pick carries in
constexpr unsigned int kCameraTurn = 34008;      // a drag
constexpr unsigned int kCameraForwardStep = 34010;
constexpr unsigned int kCameraShow = 34015;
constexpr unsigned int kCameraAllB = 34016;
constexpr unsigned int kCameraAllC = 34019;
constexpr unsigned int kCameraEnable = 34020;
constexpr unsigned int kCameraFovPercent = 34033; // a CString
constexpr unsigned int kCameraAllD = 37034;
constexpr unsigned int kCameraAllE = 37035;

} // namespace corbant
