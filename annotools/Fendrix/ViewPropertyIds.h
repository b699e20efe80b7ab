// Ids of the view property sets (one a view kind, in the property manager) that the
// annotation tools read.
#pragma once

namespace fendrixview {
// Of a 3D view's set.
constexpr unsigned int kProp3DAnnotation = 10104;   // the view's annotations are shown
constexpr unsigned int kProp3DFollowPlanes = 10108; // a 3D annotation's point is shown in the MPR views
// Of a 2D view's set.
constexpr unsigned int kProp2DOutlineWidth = 10203; // pixels the view's outline takes, the in-view controls' top
} // namespace fendrixview
