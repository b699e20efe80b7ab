// Slice stepping of a segmentation view over an MPR plane: the plane's centre moves one voxel
// along the plane's normal.
#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/MPRParamIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VVect4D.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"

#include <cmath>

namespace {
constexpr unsigned int kSliceMPRPlaneMatrix = 10051;
constexpr unsigned int kSliceMPRMoved = 32023;
} // namespace

// Only the sign of direction counts: 0.2 and 5 give the same step. Nothing is written until every
// value has been read and checked, so an early return leaves the stored plane as it was.
void CVUIBasicSegmentManager::NextSlice(double direction)
{
    IVParameter* param = GetViewParam();
    CVDataUnit* unit = GetDataUnit();
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (param == nullptr || volume == nullptr || direction == 0.0 || !std::isfinite(direction))
        return;
    const int slot = GetSlot();
    CVMatrix4D plane;
    plane.LoadIdentity();
    if (param->GetParam(CVParamIDGen::GenID(L"MPR", GetFUIndex(), kSliceMPRPlaneMatrix, slot), &plane, nullptr) == 0)
        return;
    CVVect4D centre(0, 0, 0);
    if (param->GetParam(CVParamIDGen::GenID(L"MPR", GetFUIndex(), corbant::kMPRPlaneCentre, slot), &centre, nullptr) == 0)
        return;
    CVMatrix4D inverse;
    if (plane.TryInverse(inverse) == 0)
        return;
    // Subtracting two transformed points cancels the translation held in the inverse and leaves
    // only the normal's direction. It may carry a scale, which the division by length removes.
    const CVPoint3D<double> origin = inverse * CVPoint3D<double>(0, 0, 0);
    const CVPoint3D<double> end = inverse * CVPoint3D<double>(0, 0, direction > 0 ? 1.0 : -1.0);
    double n[3] = {end.x - origin.x, end.y - origin.y, end.z - origin.z};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    int cx = 0, cy = 0, cz = 0;
    volume->GetVolumeDimension(cx, cy, cz);
    // Written as a negation so that a NaN length is turned away too. The counts are divisors below
    // and must be positive.
    if (!(length > 0.0) || cx <= 0 || cy <= 0 || cz <= 0)
        return;
    // The centre is in normalised volume coordinates: one voxel is 1 / count along each axis.
    const int counts[3] = {cx, cy, cz};
    // The pointers lead into centre, so the loop changes it in place.
    double* c[3] = {&centre.x, &centre.y, &centre.z};
    // With n = (0.6, 0, 0.8), length 1 and counts 100, 80 and 50, x moves by 0.006, y stays and z
    // moves by 0.016.
    for (int i = 0; i < 3; ++i)
        *c[i] += n[i] / length / counts[i];
    int fuIndex = GetFUIndex();
    param->SetParam(CVParamIDGen::GenID(L"", GetFUIndex(), kSliceMPRMoved, slot), &fuIndex, nullptr);
    param->SetParam(CVParamIDGen::GenID(L"MPR", GetFUIndex(), corbant::kMPRPlaneCentre, slot), &centre, nullptr);
}
