#include "api/render3d/VolumeSampler.h"

#include "api/render3d/VolumeVoxels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Weights of 2^15 parts: a lerp between equal voxels gives that voxel back, and each lerp
// rounds to the nearest value (a shift alone took a level off each of the three, a uniform
// 700 read 697).
constexpr int kSamplerShift = 15;
constexpr int kSamplerOne = 1 << kSamplerShift;
constexpr int kSamplerHalf = kSamplerOne / 2;
// The range of a sample between voxels, that of the signed 16-bit voxels.
constexpr int kSamplerLowest = std::numeric_limits<std::int16_t>::min();
constexpr int kSamplerHighest = std::numeric_limits<std::int16_t>::max();

int SamplerLerp(int a, int b, int f)
{
    return std::clamp((a * (kSamplerOne - f) + b * f + kSamplerHalf) >> kSamplerShift, kSamplerLowest, kSamplerHighest);
}

short SamplerVoxel(const VOLUME_SAMPLES& s, int x, int y, int z)
{
    return *reinterpret_cast<const short*>(s.base + s.x[x] + s.y[y] + s.z[z]);
}

inline int SampleAt(const VOLUME_SAMPLES& s, const double p[3])
{
    if (!(p[0] >= 0.0 && p[1] >= 0.0 && p[2] >= 0.0))
        return CVVolumeVoxels::kOutside;
    const int ix = static_cast<int>(p[0]);
    const int iy = static_cast<int>(p[1]);
    const int iz = static_cast<int>(p[2]);
    if (ix + 1 >= s.nx || iy + 1 >= s.ny || iz + 1 >= s.nz)
        return CVVolumeVoxels::kOutside;
    // Weights of 2^15 parts, rounded.
    const int fx = static_cast<int>(std::lround((p[0] - ix) * kSamplerOne));
    const int fy = static_cast<int>(std::lround((p[1] - iy) * kSamplerOne));
    const int fz = static_cast<int>(std::lround((p[2] - iz) * kSamplerOne));
    int alongX[4];
    for (int c = 0; c < 4; ++c) {
        const int y = iy + (c & 1);
        const int z = iz + (c >> 1);
        alongX[c] = SamplerLerp(SamplerVoxel(s, ix, y, z), SamplerVoxel(s, ix + 1, y, z), fx);
    }
    return SamplerLerp(SamplerLerp(alongX[0], alongX[1], fy), SamplerLerp(alongX[2], alongX[3], fy), fz);
}

} // namespace

int FixedPointTrilinearSample(const VOLUME_SAMPLES& s, const double p[3])
{
    return SampleAt(s, p);
}

void FixedPointTrilinearRow(const VOLUME_SAMPLES& s, const double origin[3], const double step[3], int count, int* out)
{
    // Each position from the origin and its index, as the single sample would be asked: the
    // same values, without a call per sample.
    for (int u = 0; u < count; ++u) {
        const double p[3] = {origin[0] + u * step[0], origin[1] + u * step[1], origin[2] + u * step[2]};
        out[u] = SampleAt(s, p);
    }
}
