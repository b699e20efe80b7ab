// The inner work of the perspective caster: trilinear samples in 15-bit fixed point, gradients,
// the headlight, pre-integrated colours, empty-block skipping, one ray, the segments of a pass
// and the delivery of its picture and depth map.
#include "api/render3d/V3DPerspectiveRenderer.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VDib.h"
#include "api/render3d/VBlockData.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeSampler.h"
#include "api/render3d/VolumeVoxels.h"
#include "imaging/Mirror.h"
#include "imaging/Resize.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr int kFixedOne = 32767;
// The range of a sample between voxels, that of the signed 16-bit voxels.
constexpr int kFixedLowest = std::numeric_limits<std::int16_t>::min();
constexpr int kFixedHighest = std::numeric_limits<std::int16_t>::max();
// Beyond any exit: a ray parallel to every face it could meet.
constexpr double kNoFace = 1e30;
// How far past a block's face a skip lands, in steps: the next sample lies in the next block.
constexpr double kPastFace = 0.1;
constexpr double kBlockSide = 4.0;

} // namespace

bool CV3DPerspectiveRenderer::CellOf(const double p[3], int i[3], int f[3]) const
{
    // The cell whose eight corners the sample reads; none (the space outside the data) when
    // they do not all lie inside the volume.
    if (!(p[0] >= 0.0 && p[1] >= 0.0 && p[2] >= 0.0))
        return false;
    const int n[3] = {m_samples.nx, m_samples.ny, m_samples.nz};
    for (int k = 0; k < 3; ++k) {
        if (!(p[k] < n[k] - 1))
            return false;
        i[k] = static_cast<int>(p[k]);
        // Rounded to the nearest of 32767 parts: the fraction is never negative, so adding a
        // half and truncating is the library's rounding without its call.
        f[k] = static_cast<int>((p[k] - i[k]) * kFixedOne + 0.5);
    }
    return true;
}

int CV3DPerspectiveRenderer::SampleCell(const int i[3], const int f[3]) const
{
    const Samples& s = m_samples;
    const long long x0 = s.x[i[0]], x1 = s.x[i[0] + 1];
    const long long y[2] = {s.y[i[1]], s.y[i[1] + 1]};
    const long long z[2] = {s.z[i[2]], s.z[i[2] + 1]};
    auto at = [&s](long long offset) { return static_cast<int>(*reinterpret_cast<const short*>(s.base + offset)); };
    auto lerp = [](int a, int b, int w) {
        return std::clamp((a * (kFixedOne - w) + b * w) >> 15, kFixedLowest, kFixedHighest);
    };
    int alongX[4];
    for (int c = 0; c < 4; ++c) {
        const long long row = y[c & 1] + z[c >> 1];
        alongX[c] = lerp(at(row + x0), at(row + x1), f[0]);
    }
    return lerp(lerp(alongX[0], alongX[1], f[1]), lerp(alongX[2], alongX[3], f[1]), f[2]);
}

void CV3DPerspectiveRenderer::GradientCell(const int i[3], const int f[3], int g[3]) const
{
    const Samples& s = m_samples;
    // Per axis the offsets of i - 1 .. i + 2, held to the volume: each corner's lower and upper
    // neighbour along an axis, and the corners themselves along the other two.
    long long ox[4], oy[4], oz[4];
    for (int j = 0; j < 4; ++j) {
        ox[j] = s.x[std::clamp(i[0] - 1 + j, 0, s.nx - 1)];
        oy[j] = s.y[std::clamp(i[1] - 1 + j, 0, s.ny - 1)];
        oz[j] = s.z[std::clamp(i[2] - 1 + j, 0, s.nz - 1)];
    }
    const unsigned char* base = s.base;
    auto v = [base](long long x, long long y, long long z) {
        return static_cast<int>(*reinterpret_cast<const short*>(base + x + y + z));
    };
    // Differences of 16-bit voxels and weights of 15 bits: every blend stays within 32 bits.
    auto lerp = [](int a, int b, int w) { return (a * (kFixedOne - w) + b * w) >> 15; };
    auto blend = [&](const int c[8]) {
        return lerp(lerp(lerp(c[0], c[1], f[0]), lerp(c[2], c[3], f[0]), f[1]),
                    lerp(lerp(c[4], c[5], f[0]), lerp(c[6], c[7], f[0]), f[1]), f[2]);
    };
    int c[8];
    for (int k = 0; k < 8; ++k) {
        const int dx = k & 1, dy = (k >> 1) & 1, dz = k >> 2;
        c[k] = v(ox[dx], oy[dy + 1], oz[dz + 1]) - v(ox[dx + 2], oy[dy + 1], oz[dz + 1]);
    }
    g[0] = blend(c);
    for (int k = 0; k < 8; ++k) {
        const int dx = k & 1, dy = (k >> 1) & 1, dz = k >> 2;
        c[k] = v(ox[dx + 1], oy[dy], oz[dz + 1]) - v(ox[dx + 1], oy[dy + 2], oz[dz + 1]);
    }
    g[1] = blend(c);
    for (int k = 0; k < 8; ++k) {
        const int dx = k & 1, dy = (k >> 1) & 1, dz = k >> 2;
        c[k] = v(ox[dx + 1], oy[dy + 1], oz[dz]) - v(ox[dx + 1], oy[dy + 1], oz[dz + 2]);
    }
    g[2] = blend(c);
}

CV3DPerspectiveRenderer::Colour CV3DPerspectiveRenderer::GetColorEngel1D(int a, int b) const
{
    return GetColorEngel1D(m_runningSum, a, b);
}

CV3DPerspectiveRenderer::Colour CV3DPerspectiveRenderer::GetColorEngel1D(const std::vector<Colour>& sums, int a,
                                                                         int b) const
{
    const int lo = std::clamp(std::min(a, b), m_samples.minValue, m_samples.maxValue) - m_samples.minValue;
    const int hi = std::clamp(std::max(a, b), m_samples.minValue, m_samples.maxValue) - m_samples.minValue;
    const float inverse = 1.0f / static_cast<float>(hi - lo + 1);
    const Colour& top = sums[static_cast<size_t>(hi) + 1];
    const Colour& bottom = sums[static_cast<size_t>(lo)];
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

CV3DPerspectiveRenderer::RayLight CV3DPerspectiveRenderer::LightOfRay(const double direction[3]) const
{
    auto cross = [](const double a[3], const double b[3], double out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    auto normalise = [](double v[3]) {
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (!(length > 1e-12) || !std::isfinite(length))
            return false;
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
        return true;
    };
    RayLight out{{0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}};
    double axis[3] = {direction[0], direction[1], direction[2]};
    if (!normalise(axis))
        return out;
    // The ray's frame as the camera's: right = up x axis, up = axis x right. A ray along the
    // camera's up (beyond any view's angle) takes any right across it.
    double right[3], up[3];
    cross(m_cameraUpGcs, axis, right);
    if (!normalise(right)) {
        const double other[3] = {axis[1], axis[2], axis[0]};
        cross(other, axis, right);
        normalise(right);
    }
    cross(axis, right, up);
    const double* l = m_lightInCamera;
    for (int k = 0; k < 3; ++k) {
        out.light[k] = right[k] * l[0] + up[k] * l[1] + axis[k] * l[2];
        out.half[k] = out.light[k] + axis[k];
    }
    normalise(out.light);
    // A light from behind lights two-sided surfaces as one along the ray.
    if (!normalise(out.half))
        std::copy(axis, axis + 3, out.half);
    return out;
}

CV3DPerspectiveRenderer::Colour CV3DPerspectiveRenderer::Shading(const int i[3], const int f[3], Colour colour,
                                                                 const RayLight& light) const
{
    int g[3];
    GradientCell(i, f, g);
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
        diffuse = cosine(light.light);
        const float half = cosine(light.half);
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
    const int bx = m_blockData->GetBlockCountX(), by = m_blockData->GetBlockCountY(),
              bz = m_blockData->GetBlockCountZ();
    const size_t count = static_cast<size_t>(bx) * by * bz;
    // Each block holds its smallest and largest value as two signed 16-bit halves.
    const auto* ranges = static_cast<const short*>(m_blockData->GetBlocks());
    std::vector<unsigned char> empty(count);
    for (size_t b = 0; b < count; ++b) {
        const int lo = std::clamp<int>(ranges[2 * b], s.minValue, s.maxValue) - s.minValue;
        const int hi = std::clamp<int>(ranges[2 * b + 1], s.minValue, s.maxValue) - s.minValue;
        empty[b] = m_runningSum[static_cast<size_t>(lo)].a == m_runningSum[static_cast<size_t>(hi) + 1].a ? 1 : 0;
    }
    // The same blocks as the last pass's (the camera moved, the function did not): the same reach.
    const int size[3] = {bx, by, bz};
    if (empty == m_emptyBlocks && std::equal(size, size + 3, m_blockGrid))
        return;
    m_emptyBlocks = std::move(empty);
    std::copy(size, size + 3, m_blockGrid);
    MeasureEmptyReach();
}

void CV3DPerspectiveRenderer::MeasureEmptyReach()
{
    // The chessboard distance of every block to the nearest block that is not empty, in two
    // passes over the 26 neighbours (exact for this distance), at most 255: a ray in a block of
    // reach r crosses only empty blocks until it leaves the cube of blocks r - 1 round it.
    const int bx = m_blockGrid[0], by = m_blockGrid[1], bz = m_blockGrid[2];
    m_emptyReach.resize(m_emptyBlocks.size());
    for (size_t b = 0; b < m_emptyBlocks.size(); ++b)
        m_emptyReach[b] = m_emptyBlocks[b] != 0 ? 255 : 0;
    auto pass = [&](int direction) {
        const bool up = direction > 0;
        for (int z = up ? 0 : bz - 1; z >= 0 && z < bz; z += direction)
            for (int y = up ? 0 : by - 1; y >= 0 && y < by; y += direction)
                for (int x = up ? 0 : bx - 1; x >= 0 && x < bx; x += direction) {
                    unsigned char& here = m_emptyReach[static_cast<size_t>(x + (y + static_cast<size_t>(z) * by) * bx)];
                    if (here == 0)
                        continue;
                    int best = here;
                    // The 13 neighbours already visited in this pass's order.
                    for (int dz = -1; dz <= 0; ++dz)
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                if (dz == 0 && (dy > 0 || (dy == 0 && dx >= 0)))
                                    continue;
                                const int nx = x + dx * direction, ny = y + dy * direction, nz = z + dz * direction;
                                if (nx < 0 || ny < 0 || nz < 0 || nx >= bx || ny >= by || nz >= bz)
                                    continue;
                                const size_t at = static_cast<size_t>(nx + (ny + static_cast<size_t>(nz) * by) * bx);
                                best = std::min(best, m_emptyReach[at] + 1);
                            }
                    here = static_cast<unsigned char>(best);
                }
    };
    pass(1);
    pass(-1);
}

int CV3DPerspectiveRenderer::IsEmptyBlock(const double p[3], int& reach) const
{
    // Outside the volume nothing is drawn: the ray moves on by blocks to where it enters.
    reach = 0;
    if (!(p[0] >= 0.0 && p[1] >= 0.0 && p[2] >= 0.0 && p[0] < m_samples.nx && p[1] < m_samples.ny &&
          p[2] < m_samples.nz))
        return 4;
    const int ix = static_cast<int>(p[0]), iy = static_cast<int>(p[1]), iz = static_cast<int>(p[2]);
    const size_t block = static_cast<size_t>(m_blockData->GetXBlockTable()[ix] + m_blockData->GetYBlockTable()[iy] +
                                             m_blockData->GetZBlockTable()[iz]);
    reach = m_emptyReach[block];
    return reach != 0 ? 4 : 0;
}

float CV3DPerspectiveRenderer::EmptyBlockSkipping(const double p[3], const double inverseStep[3], const int forward[3],
                                                  int reach) const
{
    // Inside the volume: to the face of the cube of empty blocks round p's block. Outside it: to
    // the face of the 4-voxel cell that holds p, by floor (a position below 0 lies in the cell
    // before the volume, not in the first one). A lane whose step is 0 never meets a face.
    double smallest = kNoFace;
    for (int k = 0; k < 3; ++k) {
        const double q = p[k] * (1.0 / kBlockSide);
        if (inverseStep[k] == 0.0 || !(std::fabs(q) < 1e15))
            continue;
        // The floor by conversion: std::floor is a library call without SSE 4.1.
        double cell = static_cast<double>(static_cast<long long>(q));
        if (cell > q)
            cell -= 1.0;
        const int wide = reach > 0 ? reach - 1 : 0;
        const double face = (forward[k] != 0 ? cell + 1 + wide : cell - wide) * kBlockSide;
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
    CVVect4D eye;
    {
        const std::lock_guard<std::mutex> lock(m_lockB);
        eye = m_cameraRvs;
    }
    return TraceFrom(eye, entry, exit, direction, depth);
}

int CV3DPerspectiveRenderer::TraceFrom(const CVVect4D& eye, float entry, float exit, CVVect4D direction,
                                       float* depth) const
{
    *depth = 0.0f;
    Colour sum{0, 0, 0, 0};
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
    const double towards[3] = {direction.x, direction.y, direction.z};
    const RayLight light = m_lightAlongRays ? LightOfRay(towards) : m_axisLight;
    bool hit = false;
    // The sample at the segment's end is the next segment's start while the ray steps on.
    int cell[3] = {0, 0, 0}, weight[3] = {0, 0, 0};
    int front = CVVolumeVoxels::kOutside;
    bool known = false;
    // The ray parameter in double: in float the sum of many skips drifts from the position.
    double t = entry;
    const double end = static_cast<double>(exit) - 1.0;
    while (t < end) {
        int reach = 0;
        if (IsEmptyBlock(p, reach) != 0) {
            const double k = EmptyBlockSkipping(p, inverseStep, forward, reach);
            for (int a = 0; a < 3; ++a)
                p[a] += k * step[a];
            t += k;
            known = false;
            continue;
        }
        if (!known)
            front = CellOf(p, cell, weight) ? SampleCell(cell, weight) : CVVolumeVoxels::kOutside;
        const double next[3] = {p[0] + step[0], p[1] + step[1], p[2] + step[2]};
        int nextCell[3] = {0, 0, 0}, nextWeight[3] = {0, 0, 0};
        const int back =
            CellOf(next, nextCell, nextWeight) ? SampleCell(nextCell, nextWeight) : CVVolumeVoxels::kOutside;
        if (front != CVVolumeVoxels::kOutside && back != CVVolumeVoxels::kOutside &&
            (m_mask == nullptr || InShownObject(p))) {
            Colour colour = GetColorEngel1D(m_mask == nullptr ? m_runningSum : SumsAt(p), front, back);
            if (colour.a != 0.0f) {
                colour = Shading(cell, weight, colour, light);
                const float left = 1.0f - sum.a;
                sum = Colour{sum.a + left * colour.a, sum.b + left * colour.b, sum.g + left * colour.g,
                             sum.r + left * colour.r};
                if (!hit) {
                    hit = true;
                    *depth = static_cast<float>(t);
                }
                if (sum.a > 0.99f)
                    break;
            }
        }
        for (int a = 0; a < 3; ++a) {
            p[a] = next[a];
            cell[a] = nextCell[a];
            weight[a] = nextWeight[a];
        }
        front = back;
        known = true;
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
    // The eye once a segment: it is fixed while the pass runs, and a lock a ray would make the
    // workers queue for it.
    CVVect4D eye;
    {
        const std::lock_guard<std::mutex> lock(m_lockB);
        eye = m_cameraRvs;
    }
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
                pixel = static_cast<unsigned int>(TraceFrom(eye, entry, exit, direction, &depth));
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
        imaging::ResizeLinear8u(bytes, m_bufferWidth, m_bufferHeight, static_cast<int>(row),
                                m_outputImage->GetBMPImage(), m_outputWidth, m_outputHeight, m_outputWidth * 4, 4);
        // The map stays in the rows of the view (top first), as the camera's pixels count.
        imaging::MirrorRows(bytes, m_bufferHeight, row, row);
        if (!m_depth.empty())
            SendToParameter(corbant::kCameraDepthMap, m_depth.data(), m_depthSize);
    }
    int finished = m_current.level - 1;
    SendToParameter(corbant::kImage2DBitmap, m_outputImage.get(), &finished);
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
