// Parameter ids of the volume object (CVVolumeObject): its object records, the operations on
// the object mask and the temporary object a pick leaves. "Position" is an object's place in
// the list, "slot" its bit in the mask.
#pragma once

namespace corbant {

constexpr unsigned int kVolObjOTFSet = 10205;            // get: the transfer-function set
// Sculpting, sent by the sculpt tools.
constexpr unsigned int kVolObjSculptStepEnded = 10912;   // refresh the GPU textures
constexpr unsigned int kVolObjSculptUndo = 10913;
constexpr unsigned int kVolObjSculptRedo = 10914;

// Records.
constexpr unsigned int kVolObjCount = 30100;
constexpr unsigned int kVolObjProtected = 30101;         // of position *extra
constexpr unsigned int kVolObjProtectedBits = 30102;     // one byte, bit n for slot n
constexpr unsigned int kVolObjShown = 30103;             // of position *extra
constexpr unsigned int kVolObjShownBits = 30104;         // one byte: shown and not temporary
constexpr unsigned int kVolObjSlot = 30105;
constexpr unsigned int kVolObjVolumeCc = 30106;          // double, cubic centimetres
constexpr unsigned int kVolObjAlwaysZero = 30107;        // double 0.0
constexpr unsigned int kVolObjBoundingBox = 30108;       // six integers
constexpr unsigned int kVolObjValid = 30110;

// Operations on objects.
constexpr unsigned int kVolObjClear = 30111;             // the objects of the byte *value
constexpr unsigned int kVolObjDuplicate = 30112;
constexpr unsigned int kVolObjPick = 30113;              // from seeds, as the two below
constexpr unsigned int kVolObjAdd = 30114;               // covering the whole volume
constexpr unsigned int kVolObjDelete = 30115;
constexpr unsigned int kVolObjDilate = 30116;
constexpr unsigned int kVolObjErode = 30117;
constexpr unsigned int kVolObjSculptSave = 30118;        // save the mask for sculpt undo
constexpr unsigned int kVolObjFill = 30120;
// Points found along a ray; extra is the view's parameter.
constexpr unsigned int kVolObjRayPointA = 30121;
constexpr unsigned int kVolObjRayPointB = 30122;
constexpr unsigned int kVolObjRayPointC = 30123;
constexpr unsigned int kVolObjNoticeA = 30125;           // no change: only notifies
constexpr unsigned int kVolObjRefused = 30126;
constexpr unsigned int kVolObjPickB = 30127;

// The temporary object.
constexpr unsigned int kVolObjTempAccept = 30128;        // value: the mode
constexpr unsigned int kVolObjTempRemove = 30129;
constexpr unsigned int kVolObjTemporary = 30130;         // flag of position *extra
constexpr unsigned int kVolObjTempAdd = 30131;           // new and empty
constexpr unsigned int kVolObjTempCut = 30132;           // its voxels out of the shown objects
constexpr unsigned int kVolObjReset = 30133;
constexpr unsigned int kVolObjTempInvert = 30134;        // and accept
constexpr unsigned int kVolObjPreviewColour = 30135;
constexpr unsigned int kVolObjTempPosition = 30136;
constexpr unsigned int kVolObjTempBoundingBox = 30137;
constexpr unsigned int kVolObjPickC = 30138;

// The object mask, taken and given back under its lock.
constexpr unsigned int kVolObjMaskRead = 30139;
constexpr unsigned int kVolObjMaskWrite = 30140;

// Set operations of two positions into a third.
constexpr unsigned int kVolObjUnion = 30141;
constexpr unsigned int kVolObjIntersection = 30142;
constexpr unsigned int kVolObjExclusiveOr = 30143;
constexpr unsigned int kVolObjDifference = 30144;

constexpr unsigned int kVolObjExists = 30145;            // position *extra
constexpr unsigned int kVolObjInvert = 30146;
constexpr unsigned int kVolObjNoticeB = 30147;
constexpr unsigned int kVolObjUndo = 30148;              // the last object operation
constexpr unsigned int kVolObjSaveUndoPoint = 30149;
constexpr unsigned int kVolObjTempRemoveFragment = 30150; // its undo keeps the whole mask in a file
constexpr unsigned int kVolObjTempDilate = 30151;        // by the default count
constexpr unsigned int kVolObjTempErode = 30152;
constexpr unsigned int kVolObjTempInvertOnly = 30153;
constexpr unsigned int kVolObjTempFillHoles = 30154;     // handled by the children, not the object
constexpr unsigned int kVolObjTempDuplicate = 30155;     // and accept
constexpr unsigned int kVolObjName = 30156;              // of position *extra
constexpr unsigned int kVolObjRename = 30157;            // the rename dialog
constexpr unsigned int kVolObjRayPointD = 30158;
constexpr unsigned int kVolObjDisplay = 30190;           // six integers and a pointer
constexpr unsigned int kVolObjNoticeC = 30191;
constexpr unsigned int kVolObjVolumeLoaded = 30199;    // notice: the volume is loaded
constexpr unsigned int kVolObjShowOnly = 30250;          // position *value
constexpr unsigned int kVolObjFindName = 30251;          // position written to *extra

} // namespace corbant
