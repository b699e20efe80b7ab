// The inner work of the perspective caster: trilinear samples in 15-bit fixed point, gradients,
// the headlight, pre-integrated colours, empty-block skipping, one ray, the segments of a pass
// and the delivery of its picture and depth map.
#include "api/render3d/V3DPerspectiveRenderer.h"

#include "api/render2d/VDib.h"
#include "api/render3d/VBlockData.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VolumeSampler.h"
#include "api/render3d/VolumeVoxels.h"
#include "imaging/Mirror.h"
#include "imaging/Resize.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

constexpr int kFixedOne = 32767;
// Beyond any exit: a ray parallel to every face it could meet.
constexpr double kNoFace = 1e30;
// How far past a block's face a skip lands, in steps: the next sample lies in the next block.
constexpr double kPastFace = 0.1;
constexpr double kBlockSide = 4.0;
constexpr double kGroupSide = 16.0;

// The same weights without the 16-bit saturation, for gradients that may reach twice the range.
long long WideLerp(long long a, long long b, int f)
{
    return (a * (kFixedOne - f) + b * f) >> 15;
}

int FixedWeight(double coordinate, int whole)
{
    return static_cast<int>(std::lround((coordinate - whole) * kFixedOne));
}

} // namespace

short CV3DPerspectiveRenderer::Voxel(int x, int y, int z) const
{
    const Samples& s = m_samples;
    return *reinterpret_cast<const short*>(s.base + s.x[x] + s.y[y] + s.z[z]);
}

int CV3DPerspectiveRenderer::GetTLSample(const double p[3]) const
{
    return FixedPointTrilinearSample(m_samples, p);
}

void CV3DPerspectiveRenderer::GetGradient(const double p[3], int g[3]) const
{
    const Samples& s = m_samples;
    const int i[3] = {static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])};
    const int f[3] = {FixedWeight(p[0], i[0]), FixedWeight(p[1], i[1]), FixedWeight(p[2], i[2])};
    const int n[3] = {s.nx, s.ny, s.nz};
    auto clampAxis = [&n](int v, int axis) { return std::clamp(v, 0, n[axis] - 1); };
    for (int axis = 0; axis < 3; ++axis) {
        long long corner[8];
        for (int c = 0; c < 8; ++c) {
            int at[3] = {i[0] + (c & 1), i[1] + ((c >> 1) & 1), i[2] + (c >> 2)};
            int back[3] = {at[0], at[1], at[2]};
            int ahead[3] = {at[0], at[1], at[2]};
            back[axis] -= 1;
            ahead[axis] += 1;
            for (int k = 0; k < 3; ++k) {
                back[k] = clampAxis(back[k], k);
                ahead[k] = clampAxis(ahead[k], k);
            }
            corner[c] = static_cast<long long>(Voxel(back[0], back[1], back[2])) - Voxel(ahead[0], ahead[1], ahead[2]);
        }
        const long long y0 = WideLerp(WideLerp(corner[0], corner[1], f[0]), WideLerp(corner[2], corner[3], f[0]), f[1]);
        const long long y1 = WideLerp(WideLerp(corner[4], corner[5], f[0]), WideLerp(corner[6], corner[7], f[0]), f[1]);
        g[axis] = static_cast<int>(WideLerp(y0, y1, f[2]));
    }
}

CV3DPerspectiveRenderer::Colour CV3DPerspectiveRenderer::GetColorEngel1D(int a, int b) const
{
    const int lo = std::clamp(std::min(a, b), m_samples.minValue, m_samples.maxValue) - m_samples.minValue;
    const int hi = std::clamp(std::max(a, b), m_samples.minValue, m_samples.maxValue) - m_samples.minValue;
    const float inverse = 1.0f / static_cast<float>(hi - lo + 1);
    const Colour& top = m_runningSum[static_cast<size_t>(hi) + 1];
    const Colour& bottom = m_runningSum[static_cast<size_t>(lo)];
    Colour d{(top.a - bottom.a) * inverse, (top.b - bottom.b) * inverse, (top.g - bottom.g) * inverse,
             (top.r - bottom.r) * inverse};
    // The colours are premultiplied by the table's opacity: they follow it to the segment's
    // opacity, or an opaque colour would outshine its opacity and the lit surface saturate.
    const float opacity = 1.0f - std::exp(-d.a);
    const float follow = d.a > 0.0f ? opacity / d.a : 0.0f;
    return Colour{opacity, d.b * follow, d.g * follow, d.r * follow};
}

bool CV3DPerspectiveRenderer::InShownObject(const double p[3]) const
{
    const int x = std::clamp(static_cast<int>(p[0] + 0.5), 0, m_samples.nx - 1);
    const int y = std::clamp(static_cast<int>(p[1] + 0.5), 0, m_samples.ny - 1);
    const int z = std::clamp(static_cast<int>(p[2] + 0.5), 0, m_samples.nz - 1);
    return (m_mask->GetSlice(z)[static_cast<size_t>(y) * m_samples.nx + x] & m_maskShown) != 0;
}

int CV3DPerspectiveRenderer::Sampling(const double p[3], const double step[3], Colour& colour) const
{
    colour = Colour{0, 0, 0, 0};
    const double next[3] = {p[0] + step[0], p[1] + step[1], p[2] + step[2]};
    const int s0 = GetTLSample(p);
    const int s1 = GetTLSample(next);
    if (s0 == CVVolumeVoxels::kOutside || s1 == CVVolumeVoxels::kOutside)
        return 0;
    if (m_mask != nullptr && !InShownObject(p))
        return 0;
    const Colour c = GetColorEngel1D(s0, s1);
    if (c.a == 0.0f)
        return 0;
    colour = c;
    return 1;
}

CV3DPerspectiveRenderer::Colour CV3DPerspectiveRenderer::Shading(const double p[3], Colour colour) const
{
    int g[3];
    GetGradient(p, g);
    // The gradient over GCS units, so that slices further apart than the pixels tilt no normal.
    double n[3];
    for (int r = 0; r < 3; ++r)
        n[r] = m_gradientToGcs[r][0] * g[0] + m_gradientToGcs[r][1] * g[1] + m_gradientToGcs[r][2] * g[2];
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Two-sided: a surface lit from behind is lit as from the front. A flat neighbourhood has
    // no surface to light: it gets the ambient part alone.
    float diffuse = 0.0f;
    float shine = 0.0f;
    if (length > 0.0) {
        auto cosine = [&n, length](const double v[3]) {
            return static_cast<float>(std::fabs((n[0] * v[0] + n[1] * v[1] + n[2] * v[2]) / length));
        };
        diffuse = cosine(m_lightGcs);
        const float half = cosine(m_halfGcs);
        if (m_powerSquarings >= 0) {
            shine = half;
            for (int i = 0; i < m_powerSquarings; ++i)
                shine *= shine;
        } else {
            shine = std::pow(half, m_lighting.power);
        }
    }
    const float lanes[3] = {colour.b, colour.g, colour.r};
    float lit[3];
    for (int c = 0; c < 3; ++c)
        lit[c] = std::min(lanes[c] * (m_lighting.ambient[c] + m_lighting.diffuse[c] * diffuse) +
                              m_highlight[c] * shine * colour.a,
                          colour.a);
    return Colour{colour.a, lit[0], lit[1], lit[2]};
}

void CV3DPerspectiveRenderer::MarkEmptyBlocks()
{
    const Samples& s = m_samples;
    const int bx = m_blockData->GetBlockCountX(), by = m_blockData->GetBlockCountY(), bz = m_blockData->GetBlockCountZ();
    const size_t count = static_cast<size_t>(bx) * by * bz;
    // Each block holds its smallest and largest value as two signed 16-bit halves.
    const auto* ranges = static_cast<const short*>(m_blockData->GetBlocks());
    m_emptyBlocks.resize(count);
    for (size_t b = 0; b < count; ++b) {
        const int lo = std::clamp<int>(ranges[2 * b], s.minValue, s.maxValue) - s.minValue;
        const int hi = std::clamp<int>(ranges[2 * b + 1], s.minValue, s.maxValue) - s.minValue;
        m_emptyBlocks[b] = m_runningSum[static_cast<size_t>(lo)].a == m_runningSum[static_cast<size_t>(hi) + 1].a ? 1 : 0;
    }
    m_groupsX = (bx + 3) / 4;
    m_groupsY = (by + 3) / 4;
    const int groupsZ = (bz + 3) / 4;
    m_emptyGroups.assign(static_cast<size_t>(m_groupsX) * m_groupsY * groupsZ, 1);
    for (int z = 0; z < bz; ++z)
        for (int y = 0; y < by; ++y)
            for (int x = 0; x < bx; ++x)
                if (m_emptyBlocks[static_cast<size_t>(x + y * bx + z * bx * by)] == 0)
                    m_emptyGroups[static_cast<size_t>(x / 4 + (y / 4) * m_groupsX + (z / 4) * m_groupsX * m_groupsY)] = 0;
}

bool CV3DPerspectiveRenderer::IsEmptyGroup(const double p[3]) const
{
    // Only asked where IsEmptyBlock found the position inside the volume.
    const int gx = static_cast<int>(p[0]) / 16, gy = static_cast<int>(p[1]) / 16, gz = static_cast<int>(p[2]) / 16;
    return m_emptyGroups[static_cast<size_t>(gx + gy * m_groupsX + gz * m_groupsX * m_groupsY)] != 0;
}

int CV3DPerspectiveRenderer::IsEmptyBlock(const double p[3]) const
{
    const Samples& s = m_samples;
    if (!(p[0] >= 0.0 && p[1] >= 0.0 && p[2] >= 0.0))
        return 4;
    const int ix = static_cast<int>(p[0]);
    const int iy = static_cast<int>(p[1]);
    const int iz = static_cast<int>(p[2]);
    if (ix >= s.nx || iy >= s.ny || iz >= s.nz)
        return 4;
    const size_t block = static_cast<size_t>(m_blockData->GetXBlockTable()[ix] + m_blockData->GetYBlockTable()[iy] +
                                             m_blockData->GetZBlockTable()[iz]);
    return m_emptyBlocks[block] != 0 ? 4 : 0;
}

float CV3DPerspectiveRenderer::EmptyBlockSkipping(const double p[3], const double inverseStep[3], const int forward[3],
                                                  double side) const
{
    // The cell of `side` voxels that holds p, by floor: a position below 0 (the ray leaving
    // through a low face) lies in the cell before the volume, not in the first one. A lane whose
    // step is 0 never meets a face and has no say.
    double smallest = kNoFace;
    for (int k = 0; k < 3; ++k) {
        if (inverseStep[k] == 0.0)
            continue;
        const double face = (std::floor(p[k] / side) + forward[k]) * side;
        smallest = std::min(smallest, (face - p[k]) * inverseStep[k]);
    }
    // A landing exactly on a face, or a position that is no number, still moves the ray on.
    return static_cast<float>(smallest >= 0.0 ? smallest + kPastFace : kPastFace);
}

unsigned int CV3DPerspectiveRenderer::GetDIBColorFrom(const Colour& colour)
{
    auto byte = [](float lane) { return static_cast<unsigned int>(std::min(lane, 1.0f) * 255.0f); };
    return byte(colour.r) * 65536u + byte(colour.g) * 256u + byte(colour.b);
}

int CV3DPerspectiveRenderer::TraceRay(float entry, float exit, CVVect4D direction, float* depth) const
{
    *depth = 0.0f;
    Colour sum{0, 0, 0, 0};
    CVVect4D eye;
    {
        const std::lock_guard<std::mutex> lock(m_lockB);
        eye = m_cameraRvs;
    }
    const CVVect4D d = m_gcsToRvs * CVVect4D(direction.x, direction.y, direction.z, 0.0);
    const double step[3] = {d.x, d.y, d.z};
    const double length = std::sqrt(step[0] * step[0] + step[1] * step[1] + step[2] * step[2]);
    // A ray that does not move (a zero or undefined direction) or has no span sees nothing.
    if (!(length > 0.0) || !std::isfinite(length) || !(entry < exit) || !std::isfinite(entry) || !std::isfinite(exit))
        return 0;
    double p[3] = {eye.x + entry * step[0], eye.y + entry * step[1], eye.z + entry * step[2]};
    double inverseStep[3];
    int forward[3];
    for (int k = 0; k < 3; ++k) {
        inverseStep[k] = step[k] != 0.0 ? 1.0 / step[k] : 0.0;
        forward[k] = step[k] > 0.0 ? 1 : 0;
    }
    bool hit = false;
    // The ray parameter in double: in float the sum of many skips drifts from the position.
    double t = entry;
    const double end = static_cast<double>(exit) - 1.0;
    while (t < end) {
        // Inside a group of empty blocks the skip goes to the group's face at once: the block
        // skips would cross the same faces to the same landing just past it.
        const bool inside = p[0] >= 0.0 && p[1] >= 0.0 && p[2] >= 0.0 && p[0] < m_samples.nx && p[1] < m_samples.ny &&
                            p[2] < m_samples.nz;
        const bool group = inside && IsEmptyGroup(p);
        if (group || IsEmptyBlock(p) != 0) {
            const double k = EmptyBlockSkipping(p, inverseStep, forward, group ? kGroupSide : kBlockSide);
            for (int a = 0; a < 3; ++a)
                p[a] += k * step[a];
            t += k;
            continue;
        }
        Colour colour;
        if (Sampling(p, step, colour) == 1) {
            colour = Shading(p, colour);
            const float left = 1.0f - sum.a;
            sum = Colour{sum.a + left * colour.a, sum.b + left * colour.b, sum.g + left * colour.g, sum.r + left * colour.r};
            if (!hit) {
                hit = true;
                *depth = static_cast<float>(t);
            }
            if (sum.a > 0.99f)
                break;
        }
        for (int a = 0; a < 3; ++a)
            p[a] += step[a];
        t += 1.0;
    }
    return static_cast<int>(GetDIBColorFrom(sum));
}

int CV3DPerspectiveRenderer::RenderOneSegment(int segment, int count)
{
    if (m_gpuMode != 0 && m_current.level == 1) {
        if (segment != 0)
            return 1;
        const bool colon = m_colonGPU != 0 && m_fuName == L"Colon" && m_colonSelector == 0;
        unsigned char* bits = m_outputImage->GetBMPImage();
        if (colon)
            RenderGPUColonImage(bits, m_outputWidth, m_outputHeight);
        else
            RenderGPUImage(bits, m_outputWidth, m_outputHeight);
        return 1;
    }
    if (m_gpuMode != 0 && m_current.level == 2 && m_colonGPU != 0)
        return 0;
    int first = 0;
    int last = 0;
    CalcRenderingScope(segment, m_bufferHeight, count, first, last, false);
    for (int row = first; row < last; ++row) {
        if (IsCanceled() != 0)
            return 0;
        for (int x = 0; x < m_bufferWidth; ++x) {
            const CVVect4D direction = GetRayEquation(x, row);
            float entry = 0.0f;
            float exit = 0.0f;
            float depth = 0.0f;
            unsigned int pixel = 0;
            if (GetEntryExitPoints(direction, &entry, &exit) != 0)
                pixel = static_cast<unsigned int>(TraceRay(entry, exit, direction, &depth));
            const size_t at = static_cast<size_t>(row) * m_bufferWidth + x;
            m_buffer[at] = pixel;
            m_depth[at] = depth;
        }
    }
    return 1;
}

int CV3DPerspectiveRenderer::ArrangeRendering()
{
    const bool gpuPass = m_gpuMode != 0 && m_current.level == 1;
    if (!gpuPass) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(m_buffer.data());
        const size_t row = static_cast<size_t>(m_bufferWidth) * 4;
        imaging::MirrorRows(bytes, m_bufferHeight, row, row);
        imaging::ResizeLinear8u(bytes, m_bufferWidth, m_bufferHeight, static_cast<int>(row), m_outputImage->GetBMPImage(),
                                m_outputWidth, m_outputHeight, m_outputWidth * 4, 4);
        // The map stays in the rows of the view (top first), as the camera's pixels count.
        imaging::MirrorRows(bytes, m_bufferHeight, row, row);
        if (!m_depth.empty())
            SendToParameter(10074, m_depth.data(), m_depthSize);
    }
    int finished = m_current.level - 1;
    SendToParameter(10410, m_outputImage.get(), &finished);
    return 1;
}

int CV3DPerspectiveRenderer::Render()
{
    // The object mask a pass reads is given back however the pass ends.
    struct MaskRelease {
        CV3DPerspectiveRenderer& caster;
        ~MaskRelease() { caster.ReleaseObjectMask(); }
    } release{*this};
    return CV3DRenderer::Render();
}
