// Mouse-action groups of the state-variable groups: a state id belongs to the group it rounds
// down to (a multiple of 100). A group notifies its observers with the group id when its state
// changes, and its GetParam with a group id answers the last state chosen there.
#pragma once

namespace corbant {

constexpr unsigned int kActionGroupView = 10100;      // pointer, zoom, pan, windowing, scrolling
constexpr unsigned int kActionGroupMeasure = 10200;   // the measurements of the annotation layers
constexpr unsigned int kActionGroupSculpt = 10300;    // the sculpt tools of the 3D views
constexpr unsigned int kActionGroupMPRTools = 10500;  // curved, freehand, oblique
constexpr unsigned int kActionGroupEndoscopy = 10700; // the endoscopic views' tools
constexpr unsigned int kActionGroupVOI = 10800;       // the operations of the volume of interest
constexpr unsigned int kActionGroupLocalizer = 11200; // the localizer cursor
constexpr unsigned int kActionGroupColon = 12900;     // colon path editing; also its change notice

// Mouse actions of the colon group, as its path set and paths react to them.
constexpr unsigned int kColonActionEditPoints = 12916;  // every control point marked while hit
constexpr unsigned int kColonActionLink = 12917;        // linking path ends
constexpr unsigned int kColonActionSelectGroup = 12918; // only the line is hit, never a point
constexpr unsigned int kColonActionCut = 12919;         // cut at a point, delete by the line
constexpr unsigned int kColonActionSeedPoint = 12920;   // the set takes no mouse input
constexpr unsigned int kColonActionExtend = 12922;      // from one of the path ends
constexpr unsigned int kColonActionStartPosition = 12923;

// Mouse actions of the view group: the pointer, the state the group starts in and falls back
// to, and the shutters a user draws.
constexpr unsigned int kViewActionPointer = 10101;
constexpr unsigned int kViewActionEllipseShutter = 10128;
constexpr unsigned int kViewActionRectangleShutter = 10129;

} // namespace corbant
