// The turn of a perspective camera that a drag over a rendering makes: about the volume's
// centre (the origin of the gantry space), across by dx pixels and up and down by dy, half a
// degree a pixel, the camera kept looking at the centre.
#pragma once

class CV3DPerspectiveViewingParam;

namespace units3d {

void OrbitCamera(CV3DPerspectiveViewingParam& camera, int dx, int dy);

} // namespace units3d
