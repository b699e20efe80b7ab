/*
 * Turns one ray into one packed pixel. TraceRay clips the ray to the volume with
 * GetEntryExitPoints, then walks from entry to exit: IsEmpty lets it jump over blocks that the
 * shader's table makes transparent, and Sampling classifies and shades the other positions, which
 * are composited front to back. InitVolume has to run first for block skipping to work, and a
 * shader has to be set before rays are traced. The tracing methods are const and keep the state of
 * a ray in locals.
 */
#include "api/render3d/VRayCaster.h"

#include "api/framework/ZeltoTrace.h"
#include "api/render3d/VBlockData.h"
#include "api/render3d/VShader.h"
#include "api/render3d/VVolumeData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFaceInset = 0.01f;
constexpr float kOpaque = 0.99f;
constexpr int kSkipSteps = 4;

void AddSteps(float position[4], const float step[4], float times)
{
    for (int lane = 0; lane < 4; ++lane)
        position[lane] += step[lane] * times;
}

} // namespace

CVRayCaster::CVRayCaster(unsigned int fuIndex, int threads) : CV3DRenderer(fuIndex, threads) {}

CVRayCaster::~CVRayCaster()
{
    ReleaseImage();
}

int CVRayCaster::InitVolume()
{
    if (CV3DRenderer::InitVolume() == 0)
        return 0;
    CVVolumeData* volume = GetRelatedVolume();
    if (volume == nullptr)
        return 0;
    // The blocks are built before their pointer is fetched; the volume goes on owning them.
    volume->BlockInitialize();
    m_blockData = volume->GetBlockData();
    ZeltoTraceEx(L"[BlockData] InitVolume(%p)\n", static_cast<const void*>(m_blockData));
    return 2;
}

CVVect4D CVRayCaster::GetRayDirection(const CVMatrix4D& m) const
{
    // w is 0 so that the matrix's translation does not bend the direction; it is set to 1 only
    // after normalising, which it would otherwise disturb.
    CVVect4D d = m * CVVect4D(0.0, 0.0, 1.0, 0.0);
    d.Normalize();
    d.w = 1.0;
    return d;
}

// Intersects the ray with the three pairs of faces and keeps the latest entry and the earliest
// exit. With 100 voxels each way, origin (50, 50, -10), direction (0, 0, 1) and minimumT 0, z
// gives 10 and 110, so entry is at t 10.01 and exit at 109.99, where z is 99.99.
int CVRayCaster::GetEntryExitPoints(float entry[4], float exit[4], const CVVect4D& direction, const CVVect4D& origin,
                                    float minimumT) const
{
    float tNear = -1000000.0f;
    float tFar = 1000000.0f;
    const double d[3] = {direction.x, direction.y, direction.z};
    const double o[3] = {origin.x, origin.y, origin.z};
    const int extent[3] = {m_volX, m_volY, m_slices};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces is not limited by them; if it runs outside them, the test
        // of the exit point rejects it.
        if (std::fabs(d[axis]) < 1e-6)
            continue;
        const float t0 = static_cast<float>((0.0 - o[axis]) / d[axis]);
        const float t1 = static_cast<float>((extent[axis] - o[axis]) / d[axis]);
        tNear = std::max(tNear, std::min(t0, t1));
        tFar = std::min(tFar, std::max(t0, t1));
    }
    tNear += kFaceInset;
    tFar -= kFaceInset;
    // May lie beyond tFar, and the result can still be 1; TraceRay's loop then takes no step.
    const float tEntry = std::max(minimumT, tNear);
    auto write = [&](float* out, float t) {
        out[0] = t;
        out[1] = static_cast<float>(o[2] + d[2] * t);
        out[2] = static_cast<float>(o[1] + d[1] * t);
        out[3] = static_cast<float>(o[0] + d[0] * t);
    };
    write(entry, tEntry);
    write(exit, tFar);
    return exit[3] >= 0.0f && exit[3] < static_cast<float>(m_volX) && exit[2] >= 0.0f &&
                   exit[2] < static_cast<float>(m_volY) && exit[1] >= 0.0f && exit[1] < static_cast<float>(m_slices)
               ? 1
               : 0;
}

// Answers 0 whenever the block cannot be looked up, so the position is sampled rather than
// skipped.
int CVRayCaster::IsEmpty(const float position[4]) const
{
    if (m_blockData == nullptr || m_blockData->GetBlocks() == nullptr || m_shader == nullptr)
        return 0;
    // The block tables read 4 entries past either end; a position further out has no block.
    auto inside = [](float v, int padded) { return v > -4.0f && v < static_cast<float>(padded + 4); };
    if (!inside(position[3], m_blockData->GetPaddedX()) || !inside(position[2], m_blockData->GetPaddedY()) ||
        !inside(position[1], m_slices))
        return 0;
    const int x = static_cast<int>(position[3]);
    const int y = static_cast<int>(position[2]);
    const int z = static_cast<int>(position[1]);
    int lo = 0, hi = 0;
    if (m_blockData->GetBytesPerVoxel() == 1) {
        const std::uint16_t pair = m_blockData->GetIsoMinmax(x, y, z);
        // The low byte is the minimum and the high byte the maximum: 0x5014 gives 20 and 80.
        lo = pair & 0xFF;
        hi = pair >> 8;
    } else {
        const std::uint32_t pair = m_blockData->GetIsoMinmaxWORD(x, y, z);
        // The cast to short restores negative values: 0xFC18 becomes -1000.
        lo = static_cast<short>(pair & 0xFFFF);
        hi = static_cast<short>(pair >> 16);
    }
    // The shader holds both ends to its range, so a block outside it reads no table entry
    // before or after the table.
    return m_shader->IsTransparent(lo, hi);
}

SHADE_COLOR CVRayCaster::Sampling(const float position[4]) const
{
    const int s = GetTLSample(position);
    SHADE_COLOR colour = m_shader->GetColor(s, s);
    // The gradient is computed only for a visible sample, as shading cannot matter for the rest.
    if (colour.a != 0.0f) {
        int g[3];
        GetGradient(position, g);
        colour = m_shader->Shading(colour, g[0], g[1], g[2]);
    }
    return colour;
}

SHADE_COLOR CVRayCaster::Sampling(const float position[4], const float step[4]) const
{
    const float previous[4] = {position[0] - step[0], position[1] - step[1], position[2] - step[2],
                               position[3] - step[3]};
    SHADE_COLOR colour = m_shader->GetColor(GetTLSample(position), GetTLSample(previous));
    if (colour.a != 0.0f) {
        int g[3];
        GetGradient(position, g);
        colour = m_shader->Shading(colour, g[0], g[1], g[2]);
    }
    return colour;
}

unsigned int CVRayCaster::TraceRay(const CVVect4D& direction, const CVVect4D& origin, float minimumT) const
{
    if (m_shader == nullptr || m_raw == nullptr || !std::isfinite(direction.x) || !std::isfinite(direction.y) ||
        !std::isfinite(direction.z) || direction.Magnitude() == 0.0)
        return 0;
    // Same lane order as the positions, t, z, y, x, so lane 0 advances by 1 per step and stays the
    // ray parameter.
    const float step[4] = {1.0f, static_cast<float>(direction.z), static_cast<float>(direction.y),
                           static_cast<float>(direction.x)};
    float p[4], exit[4];
    if (GetEntryExitPoints(p, exit, direction, origin, minimumT) == 0)
        return 0;
    SHADE_COLOR accumulated{};
    while (p[0] < exit[0]) {
        if (IsEmpty(p) != 0) {
            // From t 10.01 the ray goes to 14.01, where the block is tested again before any
            // sample is taken.
            AddSteps(p, step, kSkipSteps);
            continue;
        }
        accumulated = accumulated.Over(Sampling(p));
        if (accumulated.a > kOpaque)
            break;
        AddSteps(p, step, 1.0f);
    }
    return GetDIBColorFrom(accumulated);
}

// Clamping keeps a lane from spilling into its neighbour. Red 1, green 0.5 and blue 0 give
// 0xFF8000; opacity is not packed.
unsigned int CVRayCaster::GetDIBColorFrom(const SHADE_COLOR& colour)
{
    auto lane = [](float v) { return static_cast<unsigned int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return lane(colour.r) << 16 | lane(colour.g) << 8 | lane(colour.b);
}
