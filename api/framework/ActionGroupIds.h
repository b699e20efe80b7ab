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

// The tools of the view group (kActionGroupView), as its state: the views' mouse tool; the
// pointer is the state the group starts in and falls back to.
constexpr unsigned int kViewToolPointer = 10101;
constexpr unsigned int kViewToolZoom = 10102;
constexpr unsigned int kViewToolPan = 10103;
constexpr unsigned int kViewToolWindowing = 10104;
constexpr unsigned int kViewToolMagicGlass = 10105; // the 2D view pages its images under it
constexpr unsigned int kViewToolCapture = 10115;
constexpr unsigned int kViewToolCaptureAsShown = 10117;
constexpr unsigned int kViewToolEllipseShutter = 10128;
constexpr unsigned int kViewToolRectangleShutter = 10129;
constexpr unsigned int kViewToolAutoScroll = 10139; // also the Scroll Lock key's tool
constexpr unsigned int kViewToolOtherGroup = 10199; // the view group's state while another group's tool is chosen
// The localizer group's one tool (kActionGroupLocalizer).
constexpr unsigned int kLocalizerToolCursor = 11220;
// The group of the header-information and spine-label tools.
constexpr unsigned int kActionGroupImageInfo = 12300;

} // namespace corbant
