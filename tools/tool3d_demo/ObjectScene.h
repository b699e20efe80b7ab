// A 3D view over a cube volume whose temporary object is a sphere in a mask of the scene's own,
// for the object overlay's tests and bench: the view parameter answers the viewing matrix and
// the VOI; the volume object answers the temporary object, its mask bit and the mask under a
// counted reader lock, and the last object change.
#pragma once

#include "tool3d_demo/ToolHost.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VPlane.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeObject.h"

#include <memory>

class CVUIDisplayObject;

namespace tool3d {

class MaskObject : public CVVolumeObject {
public:
    // A sphere of that radius about the volume's centre in bit `bit`, a cube corner in bit 7.
    MaskObject(CVDataUnit* unit, int size, double radius, int bit);
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;

    int temporary = 0;
    int bit;
    int region[6] = {0, 0, 0, 0, 0, 0};
    bool handsMask = true;
    int reads = 0;
    int releases = 0;
    CVScatteredVolume<unsigned char> mask;
};

class ObjectParameter : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    CVMatrix4D toView;  // NVS to view pixels
    CVPlane planes[2];
    int voiOn = 0;
    int voiType = 10808;
};

class ObjectScene {
public:
    // A size^3 volume of 1 mm voxels shown in a view of width x height pixels by `toView`.
    ObjectScene(int size, int width, int height, double radius, int bit = 2);
    ~ObjectScene();

    // The view matrix that shows the volume's unit cube at that scale, turned by the angles
    // (degrees) about x and then y, centred in the view.
    static CVMatrix4D Showing(int width, int height, double scale, double turnX, double turnY);
    // The voxel-to-view matrix of the overlay's rays.
    CVMatrix4D VoxelToView() const;
    // Casts the whole grid again (the VOI notice).
    int Recast();

    ToolHost host;
    ObjectParameter parameter;
    std::unique_ptr<HostView> view;
    CVUIDisplayObject* overlay = nullptr;
    MaskObject* object = nullptr;
    CVDataUnit* unit = nullptr;
    int size;
};

} // namespace tool3d
