// Parameter ids of the colon function unit's paths, as its path views and tools read and write
// them on the view's parameter.
#pragma once

namespace corbant {

constexpr unsigned int kColonUnitNotice = 37032;        // notice: the paths take it without work
constexpr unsigned int kColonPath = 37101;              // a _COLON_PATH_INFO whose path id is preset
constexpr unsigned int kColonPathArrived = 37102;       // the path that has just arrived
constexpr unsigned int kColonPathPointCount = 37103;    // extra: the path id
constexpr unsigned int kColonPathDisplay = 37113;       // 0 hides the set
constexpr unsigned int kColonPointInserted = 37114;     // three doubles; extra: {path id, point index}
constexpr unsigned int kColonPointMoved = 37115;
constexpr unsigned int kColonPointEditSent = 37116;
constexpr unsigned int kColonPathLastChanged = 37124;
constexpr unsigned int kColonPathCount = 37126;
constexpr unsigned int kColonPathIds = 37127;           // as many ints as the count tells
constexpr unsigned int kColonPointMenu = 37128;         // {path id, point index}
constexpr unsigned int kColonPathCut = 37129;           // side; extra: {path id, point index}
constexpr unsigned int kColonPathStart = 37130;         // a COLON_PATH_END
constexpr unsigned int kColonPathLink = 37132;          // value and extra: the two ends
constexpr unsigned int kColonPathLinks = 37133;         // extra: the count
constexpr unsigned int kColonPathGroups = 37134;        // extra: the count
constexpr unsigned int kColonPathSyncAsked = 37136;     // notice: the unit asks for links, groups, start
constexpr unsigned int kColonPathSynced = 37137;        // notice: the paths must be read again
constexpr unsigned int kColonPathExtend = 37138;        // {path id, end, x, y, z}
constexpr unsigned int kColonPathRefresh = 37141;       // notice: each path reads itself again
constexpr unsigned int kColonPathGroup = 37142;         // value: the group id; extra: the path id
constexpr unsigned int kColonPathDelete = 37143;        // set: asks to delete; get: whether deleted
constexpr unsigned int kColonPathsUpdated = 37144;      // notice: status back to 0

constexpr unsigned int kColonPathIndex = 37112;         // the camera's point index on the path
constexpr unsigned int kColonCameraAtIndex = 37107;     // nine doubles: the camera at the path index
constexpr unsigned int kColonSeed = 37118;              // a CVVect4D, normalised volume coordinates

// The lesion marks the colon unit keeps.
constexpr unsigned int kColonMarks = 37001;             // get: a CPtrArray of copies the receiver frees
constexpr unsigned int kColonMark = 37002;              // a COLON_MARKING_INFO; get: extra is the id
constexpr unsigned int kColonCurrentMark = 37005;       // the current mark's id
constexpr unsigned int kColonDeleteMark = 37007;        // value: the id
constexpr unsigned int kColonDeleteAllMarks = 37009;
constexpr unsigned int kColonMarkViewValue = 37054;     // double stored with a new or moved mark

} // namespace corbant
