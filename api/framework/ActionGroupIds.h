// Mouse-action groups of the state-variable groups: a state id belongs to the group it rounds
// down to (a multiple of 100). A group notifies its observers with the group id when its state
// changes, and its GetParam with a group id answers the last state chosen there.
#pragma once

namespace corbant {

constexpr unsigned int kActionGroupView = 10100;      // pointer, zoom, pan, windowing, scrolling
constexpr unsigned int kActionGroupMeasure = 10200;   // the measurements of the annotation layers
constexpr unsigned int kActionGroupMPRTools = 10500;  // curved, freehand, oblique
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

} // namespace corbant

// The states of the view group and the 2D view's own groups that the 2D view chooses.
namespace corbant {
constexpr unsigned int kViewToolPointer = 10101;
constexpr unsigned int kViewToolZoom = 10102;
constexpr unsigned int kViewToolPan = 10103;
constexpr unsigned int kViewToolWindowing = 10104;
constexpr unsigned int kViewToolScroll = 10105;       // the images page under the dragging mouse
constexpr unsigned int kViewToolAutoScroll = 10139;   // also the Scroll Lock key's tool
constexpr unsigned int kViewToolOtherGroup = 10199;   // the view group's state while another group's tool is chosen
constexpr unsigned int kActionGroupImageInfo = 12300; // the header-information and spine-label tools
} // namespace corbant
