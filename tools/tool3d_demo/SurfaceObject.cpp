/*
 * Answers the surface query from a fixed rule and hands other ids, or a null value, to
 * CVVolumeObject.
 */
#include "tool3d_demo/SurfaceObject.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VVect4D.h"

namespace tool3d {

namespace {

constexpr unsigned int kParamSurface = 30121;

} // namespace

SurfaceObject::SurfaceObject(CVDataUnit* unit, const CVMatrix4D& toView, double limit, double depth)
    : CVVolumeObject(unit), m_toVolume(toView.Inverse()), m_limit(limit), m_depth(depth)
{
}

int SurfaceObject::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (CVParamIDGen::FetchID(id) != kParamSurface || value == nullptr)
        return CVVolumeObject::GetParam(id, value, extra);
    // The buffer is both input and output: three doubles, with view x and y in the first two on
    // entry.
    auto* p = static_cast<double*>(value);
    // The limit itself has no surface: with limit 200, x 199.5 is answered, while 200 returns 0
    // and leaves the buffer untouched.
    if (p[0] >= m_limit)
        return 0;
    // The volume point under the view point at the surface's depth.
    const CVVect4D under = m_toVolume * CVVect4D(p[0], p[1], 0.0);
    p[0] = under.x;
    p[1] = under.y;
    p[2] = m_depth;
    return 1;
}

} // namespace tool3d
