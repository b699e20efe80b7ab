// The region step under a perspective view. The shear-warp of the parallel views assumes rays
// that share one direction; through a camera each voxel's ray runs to the eye, so each voxel
// is projected on its own and takes the region's pixel its projection falls in. A pixel (i, j)
// covers the view's [i, i + 1) x [j, j + 1), as the renderers cast its ray through its middle.
#include "api/render3d/VSculptManager.h"

#include "api/render3d/ProjectionEye.h"
#include "api/render3d/VScatteredVolume.h"

#include <cmath>

namespace {
constexpr double kFlat = 1e-12;
} // namespace

bool CVSculptManager::IsProjective() const { return render3d::IsProjectiveMatrix(m_sculptMatrix); }

bool CVSculptManager::EyeOfProjection(CVVect4D& eye) const { return render3d::ProjectionEye(m_sculptMatrix, eye); }

int CVSculptManager::MakeMaskVolumeProjected(const BYTE* region, int width, int height, int ox, int oy)
{
    const auto& m = m_sculptMatrix.m;
    // The voxels on the eye's side share the sign of w at the volume's middle; the others lie
    // behind the eye and project nowhere the view shows.
    const double middle = m[3][0] * (m_width - 1) / 2.0 + m[3][1] * (m_height - 1) / 2.0 +
                          m[3][2] * (m_depth - 1) / 2.0 + m[3][3];
    if (!(std::abs(middle) > kFlat))
        return 0;
    const double front = middle > 0 ? 1.0 : -1.0;
    for (int z = m_range[4]; z < m_range[5]; ++z)
        for (int y = m_range[2]; y < m_range[3]; ++y) {
            int lo = 0, hi = m_width;
            if (m_crop != 0) {
                CVVect4D segment[2] = {CVVect4D(0, y, z), CVVect4D(m_width, y, z)};
                if (GetIntersectionVOI(segment) == 0)
                    continue;
                lo = static_cast<int>(std::floor(std::min(segment[0].x, segment[1].x)));
                hi = static_cast<int>(std::ceil(std::max(segment[0].x, segment[1].x)));
            }
            // The row's homogeneous projection is linear in x.
            double h[4], step[4];
            for (int r = 0; r < 4; ++r) {
                h[r] = m[r][1] * y + m[r][2] * z + m[r][3];
                step[r] = m[r][0];
            }
            unsigned char* row = m_mask->GetSlice(z) + static_cast<size_t>(y) * m_width;
            for (int x = m_range[0]; x < m_range[1]; ++x) {
                if (m_crop != 0 && !(lo == hi ? x == lo : x > lo && x < hi))
                    continue;
                const double w = h[3] + step[3] * x;
                if (!(w * front > kFlat))
                    continue;
                const double u = std::floor((h[0] + step[0] * x) / w) - ox;
                const double v = std::floor((h[1] + step[1] * x) / w) - oy;
                if (!(u >= 0.0 && v >= 0.0 && u < width && v < height))
                    continue;
                const BYTE value = region[static_cast<size_t>(v) * width + static_cast<size_t>(u)];
                row[x] &= static_cast<unsigned char>(value | m_keep);
            }
        }
    return 1;
}
