// Mouse-action groups of the state-variable groups: a state id belongs to the group it rounds
// down to (a multiple of 100). A group notifies its observers with the group id when its state
// changes, and its GetParam with a group id answers the last state chosen there.
#pragma once

namespace corbant {

constexpr unsigned int kActionGroupView = 10100;       // pointer, zoom, pan, windowing, scrolling
constexpr unsigned int kActionGroupMPRTools = 10500;   // curved, freehand, oblique

} // namespace corbant
