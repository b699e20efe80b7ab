// The trilinear sample of the volume's voxels against the exact interpolation of the same
// voxels: a uniform region reads its own value wherever it is sampled, and a sample between
// voxels lies within three half levels of the exact value (each of the three steps between
// voxels rounds to a whole value).
#include "api/render3d/VolumeSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace volumesamplertest {

// Compares the fixed-point trilinear sampler with a floating-point interpolation of the same small
// volume. Volume owns the voxels and the per-axis offset tables, Samples lends them to the sampler
// as raw pointers, and Exact computes the reference. The test fills the voxels, takes the samples
// and compares single points, then a row against the points it consists of.
struct Volume {
    int nx, ny, nz;
    std::vector<short> voxels;
    // Byte offsets per axis that add up to a voxel's address. In a 6 x 5 volume voxel (1, 2, 3) is
    // at 2 + 24 + 180 = 206 bytes, which is element 103, as at() computes.
    std::vector<long long> x, y, z;

    Volume(int width, int height, int depth) : nx(width), ny(height), nz(depth), voxels(width * height * depth)
    {
        for (int i = 0; i < nx; ++i)
            x.push_back(2LL * i);
        for (int j = 0; j < ny; ++j)
            y.push_back(2LL * nx * j);
        for (int k = 0; k < nz; ++k)
            z.push_back(2LL * nx * ny * k);
    }
    short& at(int i, int j, int k) { return voxels[static_cast<size_t>(i + nx * (j + ny * k))]; }
    // The pointers are borrowed: they hold while this Volume lives and its vectors are not
    // resized.
    VOLUME_SAMPLES Samples() const
    {
        return VOLUME_SAMPLES{
            reinterpret_cast<const unsigned char*>(voxels.data()), x.data(), y.data(), z.data(), nx, ny, nz};
    }
    // Truncation serves as floor, so coordinates must not be negative, and each must stay below
    // the last index because the next voxel is read too.
    double Exact(const double p[3])
    {
        const int i = static_cast<int>(p[0]), j = static_cast<int>(p[1]), k = static_cast<int>(p[2]);
        const double fx = p[0] - i, fy = p[1] - j, fz = p[2] - k;
        double value = 0.0;
        for (int c = 0; c < 8; ++c) {
            // The bits of c choose the corner: c = 5 is a = 1, b = 0, d = 1, which at (2.3, 1.7,
            // 1.45) weighs 0.3 x 0.3 x 0.45 = 0.0405.
            const int a = c & 1, b = (c >> 1) & 1, d = c >> 2;
            value += (a ? fx : 1 - fx) * (b ? fy : 1 - fy) * (d ? fz : 1 - fz) * at(i + a, j + b, k + d);
        }
        return value;
    }
};

} // namespace volumesamplertest

TEST(VolumeSamplerTest, UniformRegionsReadTheirOwnValueAndRampsTheExactOne)
{
    volumesamplertest::Volume volume(6, 5, 4);
    const double places[][3] = {{1.0, 1.0, 1.0}, {2.3, 1.7, 1.45}, {3.99, 3.01, 2.5}, {0.5, 0.5, 0.5}};
    for (const short value : {short(700), short(-1000), short(0), short(1), short(-1), short(3071), short(-32767)}) {
        for (short& v : volume.voxels)
            v = value;
        const VOLUME_SAMPLES samples = volume.Samples();
        for (const auto& p : places)
            EXPECT_EQ(FixedPointTrilinearSample(samples, p), value) << value << " at " << p[0] << " " << p[1];
    }
    for (int k = 0; k < volume.nz; ++k)
        for (int j = 0; j < volume.ny; ++j)
            for (int i = 0; i < volume.nx; ++i)
                volume.at(i, j, k) = static_cast<short>(-1000 + 313 * i + 97 * j + 541 * k + (i * j * k) % 7);
    const VOLUME_SAMPLES samples = volume.Samples();
    for (const auto& p : places)
        EXPECT_LE(std::fabs(FixedPointTrilinearSample(samples, p) - volume.Exact(p)), 1.5 + 1e-6) << p[0];
    double row[3][3] = {};
    int out[3] = {};
    const double origin[3] = {0.25, 1.5, 0.75};
    const double step[3] = {1.5, 0.5, 0.25};
    // Origin and steps are multiples of 0.25, exact in binary, so the row can be held to equality
    // with single samples.
    FixedPointTrilinearRow(samples, origin, step, 3, out);
    for (int u = 0; u < 3; ++u) {
        for (int a = 0; a < 3; ++a)
            row[u][a] = origin[a] + u * step[a];
        EXPECT_EQ(out[u], FixedPointTrilinearSample(samples, row[u])) << u;
    }
}
