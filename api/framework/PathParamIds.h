// Parameter ids of the path parameter (CVParamPath) and the tags of its binary form.
#pragma once

namespace corbant {

constexpr unsigned int kPathById = 11001;          // the _PATH_INFO whose id the value names
constexpr unsigned int kPathLast = 11002;          // get: the last path; set: append one
constexpr unsigned int kPathCurrentId = 11003;
constexpr unsigned int kPathScrollIndex = 11007;
constexpr unsigned int kPathRemove = 11008;        // get: the id removed last
constexpr unsigned int kPathSelectedId = 11009;
constexpr unsigned int kPathSelected = 11010;      // a copy of the selected path
constexpr unsigned int kPathShowFlag = 11011;      // value: a path id; extra: its show flag
constexpr unsigned int kPathSampleFrames = 11012;  // tangent and view-up frames along the path
constexpr unsigned int kPathNoAddition = 11013;
constexpr unsigned int kPathNextFreeId = 11014;
constexpr unsigned int kPathClear = 11022;
constexpr unsigned int kPathSelectedIsCurved = 11023; // modes 2 to 4
constexpr unsigned int kPathPlaneAngle = 11025;
// Answered without a change, so that observers hear of them.
constexpr unsigned int kPathSignalA = 11026;
constexpr unsigned int kPathSignalB = 11027;
constexpr unsigned int kPathSignalC = 11028;
constexpr unsigned int kPathScrollIndexToo = 11050; // the same index under a second id
constexpr unsigned int kPathScrollRange = 11051;

// Tags of the binary form.
constexpr unsigned short kPathTagCount = 11015;
constexpr unsigned short kPathTagShow = 11016;
constexpr unsigned short kPathTagId = 11017;
constexpr unsigned short kPathTagPoints = 11018;
constexpr unsigned short kPathTagPointCount = 11019;
constexpr unsigned short kPathTagMode = 11020;

} // namespace corbant
