/*
 * Builds a cube volume with a spherical object in a mask, puts an overlay on a view of it and
 * answers parameter queries from plain public fields, which a caller can alter between casts. The
 * scene's constructor creates the unit and its MaskObject, adds the overlay, relates view and
 * unit, and last puts its own ObjectParameter into that relation. VoxelToView and the parameter
 * queries use the same toView matrix.
 */
#include "tool3d_demo/ObjectScene.h"

#include "tool3d_demo/SurfaceUnit.h"

#include "Gorvane/VUIDisplayObject.h"
#include "api/framework/CropParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeObjectParamIds.h"

#include <cmath>

namespace tool3d {

MaskObject::MaskObject(CVDataUnit* unit, int size, double radius, int objectBit) : CVVolumeObject(unit), bit(objectBit)
{
    // A block for each slice: a contiguous mask shares one slice among all.
    mask.Create(size, size, size, 0);
    const double c = size / 2.0;
    for (int z = 0; z < size; ++z)
        for (int y = 0; y < size; ++y) {
            unsigned char* row = mask.GetSlice(z) + static_cast<size_t>(y) * size;
            for (int x = 0; x < size; ++x) {
                const double dx = x + 0.5 - c, dy = y + 0.5 - c, dz = z + 0.5 - c;
                // Distances are taken from voxel centres: with size 32 the middle is 16, and voxel
                // 15 lies 0.5 away from it. The bit is taken modulo 8, so objectBit 2 writes the
                // value 4.
                unsigned char v = dx * dx + dy * dy + dz * dz <= radius * radius ? static_cast<unsigned char>(1u << (objectBit % 8)) : 0;
                // With size 32 the corner covers voxels 0 to 7 on each axis. It is OR-ed in, so a
                // voxel that is also in the sphere keeps both bits.
                if (x < size / 4 && y < size / 4 && z < size / 4)
                    v |= 0x80;
                row[x] = v;
            }
        }
    // The odd entries are inclusive upper bounds, 31 for size 32; the even ones stay 0.
    region[1] = region[3] = region[5] = size - 1;
}

int MaskObject::GetParam(std::uint64_t id, void* value, void* extra)
{
    switch (CVParamIDGen::FetchID(id)) {
    case corbant::kVolObjTempPosition:
        *static_cast<int*>(value) = temporary;
        return 2;
    // The bit is given only for the number held in temporary; another number, or a null extra,
    // gets -1.
    case corbant::kVolObjSlot:
        *static_cast<int*>(value) = extra != nullptr && *static_cast<int*>(extra) == temporary ? bit : -1;
        return 2;
    case corbant::kVolObjMaskRead:
        // Counted against the releases in SetParam, so equal counts mean that every read was given
        // back.
        ++reads;
        *static_cast<CVScatteredVolume<unsigned char>**>(value) = &mask;
        return 2;
    case corbant::kVolObjDisplay:
        std::copy(region, region + 6, static_cast<int*>(value));
        if (extra != nullptr)
            *static_cast<void**>(extra) = handsMask ? &mask : nullptr;
        return 2;
    default:
        return CVVolumeObject::GetParam(id, value, extra);
    }
}

int MaskObject::SetParam(std::uint64_t id, void* value, void* extra)
{
    if (CVParamIDGen::FetchID(id) == 30139) {
        ++releases;
        return 2;
    }
    return CVVolumeObject::SetParam(id, value, extra);
}

int ObjectParameter::GetParam(std::uint64_t id, void* value, void*)
{
    switch (CVParamIDGen::FetchID(id)) {
    case corbant::kViewing3DMatrix:
        *static_cast<CVMatrix4D*>(value) = toView;
        return 2;
    case corbant::kCropPlanes:
        // The caller's value must have room for two planes.
        static_cast<CVPlane*>(value)[0] = planes[0];
        static_cast<CVPlane*>(value)[1] = planes[1];
        return 2;
    case corbant::kCropMode:
        *static_cast<int*>(value) = voiType;
        return 2;
    case corbant::kCropEnable:
        *static_cast<int*>(value) = voiOn;
        return 2;
    default:
        return 0;
    }
}

ObjectScene::ObjectScene(int n, int width, int height, double radius, int bit) : size(n)
{
    VolumeGeometry geometry;
    geometry.x = geometry.y = geometry.slices = n;
    geometry.spacing = geometry.interval = 1.0;
    unit = host.MakeVolume(geometry);
    auto made = std::make_unique<MaskObject>(unit, n, radius, bit);
    object = made.get();
    if (auto* surface = dynamic_cast<SurfaceUnit*>(unit))
        surface->UseVolumeObject(std::move(made));
    view = std::make_unique<HostView>(L"VR", 0, 7);
    overlay = new CVUIDisplayObject;
    view->AddComponent(overlay);
    CRect place(0, 0, width, height);
    view->SetPosition(&place, 0);
    host.Relate(view.get(), nullptr, unit, nullptr);
    // Has to follow Relate, because back() must be the entry that call added. The entry then
    // points at a member of this scene, so the destructor unrelates the view before that member is
    // gone.
    host.relations.entries.back().params = &parameter;
    parameter.toView = Showing(width, height, 0.8 * std::min(width, height), 20.0, 30.0);
}

ObjectScene::~ObjectScene() { host.Unrelate(view.get()); }

CVMatrix4D ObjectScene::Showing(int width, int height, double scale, double turnX, double turnY)
{
    const double ax = turnX * M_PI / 180.0, ay = turnY * M_PI / 180.0;
    const CVMatrix4D centre(1, 0, 0, -0.5, 0, 1, 0, -0.5, 0, 0, 1, -0.5, 0, 0, 0, 1);
    const CVMatrix4D x(1, 0, 0, 0, 0, std::cos(ax), -std::sin(ax), 0, 0, std::sin(ax), std::cos(ax), 0, 0, 0, 0, 1);
    const CVMatrix4D y(std::cos(ay), 0, std::sin(ay), 0, 0, 1, 0, 0, -std::sin(ay), 0, std::cos(ay), 0, 0, 0, 0, 1);
    const CVMatrix4D place(scale, 0, 0, width / 2.0, 0, scale, 0, height / 2.0, 0, 0, scale, 0, 0, 0, 0, 1);
    // The factors apply from right to left: the cube's middle (0.5, 0.5, 0.5) goes to the origin,
    // stays there under both turns, and ends at (width / 2, height / 2, 0). Turning before
    // centring would swing the cube about its corner.
    return place * y * x * centre;
}

CVMatrix4D ObjectScene::VoxelToView() const
{
    // Voxels go to normalised space first and then to pixels, so a changed toView takes effect at
    // the next call.
    return parameter.toView * unit->GetVolumeData()->GetCoordinateConverter()->GetMatrixRVStoNVS();
}

int ObjectScene::Recast() { return overlay->Update(nullptr, CVParamIDGen::GenID(L"", 0, 30000, 0)); }

} // namespace tool3d
