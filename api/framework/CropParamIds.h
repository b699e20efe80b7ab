// Parameter ids of the crop parameter (CVParamCrop); its binary form uses the same numbers
// as tags. The modes are the crop kinds the 3D views switch between.
#pragma once

namespace corbant {

constexpr unsigned int kCropPlanes = 30000;         // two CVPlane; set: only when they moved
constexpr unsigned int kCropMode = 30001;
constexpr unsigned int kCropApex = 30002;           // six doubles
constexpr unsigned int kCropRotateCentre = 30003;   // CVVect4D
constexpr unsigned int kCropEnable = 30004;
constexpr unsigned int kCropPlanesAlways = 30005;   // set: two CVPlane, unconditionally
constexpr unsigned int kCropThickness = 30006;
constexpr unsigned int kCropInterval = 30007;
constexpr unsigned int kCropMoveByInterval = 30008;
constexpr unsigned int kCropMask = 30010;
constexpr unsigned int kCropModeText = 30020;
constexpr unsigned int kCropThicknessText = 30021;
constexpr unsigned int kCropMoveByIntervalText = 30022;
constexpr unsigned int kCropChanged = 30009;        // not sent here; the 2D segmentation follows it

constexpr int kCropModeSlab = 10808;
constexpr int kCropModeCutPlane = 10809;
constexpr int kCropModeMPR = 10810;

} // namespace corbant
