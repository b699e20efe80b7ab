// The perspective caster's volume of interest: the slab (or the cut plane) of the snapshot
// carried into GCS once a pass, then each ray's stretch cut to it in closed form.
#include "api/render3d/V3DPerspectiveRenderer.h"

#include "api/framework/CropParamIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPlane.h"

#include <algorithm>
#include <cmath>

namespace perspectivevoi {

// Writes the plane as a, b, c, d with d = -(n·o), so that a x + b y + c z + d is zero on the plane
// and positive on the side its normal points to. Normal (0,0,1) through (0,0,40) gives
// (0,0,1,-40).
void Store(const CVPlane& plane, double out[4])
{
    const CVVect4D n = plane.GetNormal();
    const CVVect4D o = plane.GetOrientation();
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    out[3] = -(n.x * o.x + n.y * o.y + n.z * o.z);
}

} // namespace perspectivevoi

// Every early return leaves m_voiCount at 0, and with no planes ClipRayToVOI keeps a ray's whole
// stretch.
void CV3DPerspectiveRenderer::LimitRaysToVOI(IVParameter* snapshot, int index)
{
    m_voiCount = 0;
    int on = 0;
    if (snapshot == nullptr ||
        snapshot->GetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kCropEnable, index), &on, nullptr) != 2 || on == 0)
        return;
    CVPlane planes[2];
    if (snapshot->GetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kCropPlanes, index), planes, nullptr) != 2)
        return;
    int mode = corbant::kCropModeSlab;
    snapshot->GetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kCropMode, index), &mode, nullptr);
    const CVPlane first = planes[0].TransformPlane(m_nvsToGcs);
    const CVPlane second = planes[1].TransformPlane(m_nvsToGcs);
    // One non-finite normal drops both planes, so no NaN coefficient reaches the ray tests.
    for (const CVPlane& plane : {first, second}) {
        const CVVect4D n = plane.GetNormal();
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
            return;
    }
    if (mode == corbant::kCropModeSlab) {
        perspectivevoi::Store(first, m_voiPlanes[0]);
        perspectivevoi::Store(second, m_voiPlanes[1]);
        m_voiCount = 2;
        return;
    }
    CVVect4D middle = (first.GetOrientation() + second.GetOrientation()) * 0.5;
    middle.w = 1.0;
    const CVPlane centre(first.GetNormal(), middle);
    perspectivevoi::Store(centre, m_voiPlanes[0]);
    m_voiCount = 1;
    if (mode == corbant::kCropModeCutPlane)
        return;
    // The MPR mode: a voxel's thickness (GCS counts in pixels) about the middle.
    m_voiPlanes[0][3] -= 0.5;
    // With both offsets lowered by 0.5, the two planes keep -0.5 <= n·p + d <= 0.5, which for a
    // unit normal is a layer one unit thick.
    perspectivevoi::Store(centre.Flip(), m_voiPlanes[1]);
    m_voiPlanes[1][3] -= 0.5;
    m_voiCount = 2;
}

// Only narrows tNear and tFar, so the caller must set both beforehand.
bool CV3DPerspectiveRenderer::ClipRayToVOI(const double d[3], double& tNear, double& tFar) const
{
    const double camera[3] = {m_cameraGcs.x, m_cameraGcs.y, m_cameraGcs.z};
    for (int k = 0; k < m_voiCount; ++k) {
        const double* p = m_voiPlanes[k];
        const double a = p[0] * d[0] + p[1] * d[1] + p[2] * d[2];
        const double b = p[0] * camera[0] + p[1] * camera[1] + p[2] * camera[2] + p[3];
        // a t + b <= 0 along the ray.
        if (std::fabs(a) < 1e-12) {
            // A ray parallel to the plane keeps the same b along its length: outside it misses
            // altogether, inside this plane sets no limit.
            if (b > 0.0)
                return false;
            continue;
        }
        // The sign of a tells leaving from entering: a = 0.5, b = -20 caps tFar at 40, while a =
        // -0.5, b = 10 raises tNear to 20.
        const double t = -b / a;
        if (a > 0.0)
            tFar = std::min(tFar, t);
        else
            tNear = std::max(tNear, t);
    }
    return tNear < tFar;
}
