// Parameter ids of the 3D reformat parameter (CVParam3DMPR); its binary form uses the same
// numbers as tags.
#pragma once

namespace corbant {

constexpr unsigned int kMPRCurve = 32010;         // a CVCurve
constexpr unsigned int kMPRFreehand = 32011;      // a CVFreehandLine
constexpr unsigned int kMPRObliqueCentre = 32012; // three doubles
constexpr unsigned int kMPRCurveOwner = 32015;    // CString
constexpr unsigned int kMPRFreehandOwner = 32016;
constexpr unsigned int kMPRObliqueOwner = 32017;
constexpr unsigned int kMPRMode = 32049;
constexpr unsigned int kMPRSelectedPoint = 32052; // extra: the second int
// Values the parameter only keeps for the views that set them.
constexpr unsigned int kMPRKeptValueA = 32053;
constexpr unsigned int kMPRKeptValueB = 32059;
constexpr unsigned int kMPRKeptWideValue = 32065; // 64 bits
constexpr unsigned int kMPRPlaneSize = 32054;
constexpr unsigned int kMPRCurvePointCount = 32057;
constexpr unsigned int kMPRFreehandPointCount = 32058;

// Values of the MPR function unit and its views that the MPR tools read and write; "image i"
// is the parameter index.
constexpr unsigned int kMPRSlabRenderingMode = 10300;
constexpr int kMPRModeWithoutSlab = 10302;          // the batch's mode of an MPR without a slab
constexpr unsigned int kMPRCleared = 10414;         // no value: the curve was cleared, pictures emptied
constexpr unsigned int kMPREngine = 11300;          // relation id of the MPR engine
constexpr unsigned int kMPRRibCageRemoval = 11306;  // of "BASIC": the packed id kMPREngine is set to
constexpr unsigned int kMPRSlab = 32003;            // slab thickness in voxels, a double
constexpr unsigned int kMPRSamples = 32008;         // a CPtrArray of points along the curve
constexpr unsigned int kMPRDepthAxis = 32009;       // two points; extra: the path kind
constexpr unsigned int kMPRPlaneCentre = 32013;     // three doubles, normalised volume coordinates
constexpr unsigned int kMPRPlaneNumber = 32023;     // an int: the plane (0 to 2) view i shows; set before its centre
constexpr unsigned int kMPRPlaneNotice = 32055;     // notice of an MPR view whose plane the lesion marks follow
constexpr unsigned int kMPRBatchSamples = 32030;    // sample points of batch image i
constexpr unsigned int kMPRPlane = 32040;           // three points: origin and the two edge ends
constexpr unsigned int kMPRBatchPlane = 32041;      // one batch plane, as kMPRPlane
constexpr unsigned int kMPRBatchPlaneStart = 32043; // 0, written before each batch plane
constexpr unsigned int kMPRPlaneFlag = 32044;
constexpr unsigned int kMPRDefinePath = 32045;   // while set, the curve goes to the tool's own unit
constexpr unsigned int kMPRImageIsSlab = 32047;  // of image i
constexpr unsigned int kMPRSlabText = 32051;     // the slab thickness as text, read with "%lf"
constexpr unsigned int kCellTextBand = 32090;    // an int: pixels the cell's own texts take at its foot
constexpr unsigned int kCellTopTextBand = 32091; // an int: pixels the cell's corner texts take at its top

} // namespace corbant
