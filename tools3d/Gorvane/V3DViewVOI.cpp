// The volume-of-interest slab of the 3D view: two parallel planes in normalised volume
// coordinates that the view hands to its own parameter, which keeps the slab for rendering.
#include "Gorvane/V3DView.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPlane.h"
#include "api/host/IVRelationManager.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"

#include <cmath>

namespace v3dvoi {

// Measured from the centre at 0.5, so the default slab runs from 0.4 to 0.6 of its axis.
constexpr double kHalfThickness = 0.1;
constexpr double kCentre = 0.5;
constexpr double kDefaultThickness = 10.0;

// The slab across one axis (0 x, 1 y, 2 z) about the centre of the volume.
void DefaultSlab(int axis, CVPlane planes[2])
{
    double normal[3] = {0, 0, 0};
    normal[axis] = 1.0;
    double far[3] = {kCentre, kCentre, kCentre};
    double near[3] = {kCentre, kCentre, kCentre};
    far[axis] += kHalfThickness;
    near[axis] -= kHalfThickness;
    // The normals point away from each other: the first plane faces up the axis at 0.6, the second
    // down it at 0.4.
    planes[0] = CVPlane(normal[0], normal[1], normal[2], far[0], far[1], far[2]);
    planes[1] = CVPlane(-normal[0], -normal[1], -normal[2], near[0], near[1], near[2]);
}

bool IsFinite(const CVVect4D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace v3dvoi

// Both matrices are written together or not at all, so a caller may use them only after true.
bool CV3DView::VolumeMatrices(CVMatrix4D& toPatient, CVMatrix4D& fromPatient)
{
    IVRelationManager* relations = Relations();
    auto* unit = relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(this, 0)) : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    CVCoordinateConverter* converter = volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
    if (converter == nullptr)
        return false;
    toPatient = converter->GetMatrixNVStoPCS();
    fromPatient = converter->GetMatrixPCStoNVS();
    return true;
}

void CV3DView::ResetVOI(int type)
{
    IVRelationManager* relations = Relations();
    CVParameter* parameter = relations != nullptr ? relations->GetParamSet(this, 0) : nullptr;
    if (parameter == nullptr)
        return;
    CVPlane planes[2];
    // Type 2 cuts across x, type 4 across z and any other type across y.
    v3dvoi::DefaultSlab(type == 2 ? 0 : type == 4 ? 2 : 1, planes);
    CVMatrix4D toPatient;
    CVMatrix4D fromPatient;
    if (VolumeMatrices(toPatient, fromPatient)) {
        // The thickness is measured through the patient matrix, as the planes themselves are in
        // normalised coordinates. Without the matrices the slab is still set, but with no
        // thickness.
        double thickness = CVPlane::ComputeThicknessBetweenPlanes(planes, toPatient);
        parameter->SetParam(gorvane::kParamSlab, planes, &thickness);
    } else {
        parameter->SetParam(gorvane::kParamSlab, planes, nullptr);
    }
    CVVect4D centre(v3dvoi::kCentre, v3dvoi::kCentre, v3dvoi::kCentre, 1.0);
    parameter->SetParam(gorvane::kParamSlabCentre, &centre, nullptr);
}

// Lays the slab across another axis while keeping its thickness. The planes go to patient
// coordinates, are moved there to the wanted distance, and come back normalised.
void CV3DView::SetVOIOrientation(int orientation)
{
    if (orientation < 0 || orientation > 2)
        return;
    IVRelationManager* relations = Relations();
    CVParameter* parameter = relations != nullptr ? relations->GetParamSet(this, 0) : nullptr;
    CVMatrix4D toPatient;
    CVMatrix4D fromPatient;
    if (parameter == nullptr || !VolumeMatrices(toPatient, fromPatient))
        return;
    // GetParam answers 2 when it has read the value; a view without a VOI is left alone.
    int hasVOI = 0;
    if (parameter->GetParam(gorvane::kParamHasVOI, &hasVOI, nullptr) != 2 || hasVOI == 0)
        return;
    CVPlane planes[2];
    // Axial across z, coronal across y, sagittal across x.
    v3dvoi::DefaultSlab(2 - orientation, planes);
    double thickness = v3dvoi::kDefaultThickness;
    if (parameter->GetParam(gorvane::kParamSlabThickness, &thickness, nullptr) != 2)
        thickness = v3dvoi::kDefaultThickness;
    // The thickness is a distance in patient coordinates, so the planes must be there before it is
    // compared or applied.
    for (CVPlane& plane : planes)
        plane = plane.TransformPlane(toPatient);
    const CVVect4D first = planes[0].GetOrientation();
    const CVVect4D second = planes[1].GetOrientation();
    const CVVect4D middle = (first + second) * 0.5;
    // Each plane takes half of the difference. For 10 wanted and 6 present each moves out by 2;
    // for 4 wanted half is -1 and both move in.
    const double half = (thickness - planes[1].GetDistance(first)) * 0.5;
    CVVect4D out1 = first - middle;
    CVVect4D out2 = second - middle;
    // These are directions, so w must not take part in the normalising or in the move.
    out1.w = out2.w = 0.0;
    // A volume whose converter folds the slab flat has no direction to widen it in.
    if (out1.Normalize() == 0 || out2.Normalize() == 0 || !std::isfinite(half) || !v3dvoi::IsFinite(out1) ||
        !v3dvoi::IsFinite(out2))
        return;
    planes[0].MovePlane(out1 * half);
    planes[1].MovePlane(out2 * half);
    for (CVPlane& plane : planes)
        plane = plane.TransformPlane(fromPatient);
    parameter->SetParam(gorvane::kParamSlab, planes, &thickness);
}
