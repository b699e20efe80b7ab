/*
 * Copies a loaded volume into one padded block of 16-bit samples. Build first empties the object,
 * then accepts the volume through UniformSlices, and fills the block row by row while gathering
 * the value range. A refused volume therefore leaves Empty() true and the sizes at zero.
 */
#include "api/render3d/VolumeVoxels.h"

#include "api/render3d/VVolumeData.h"

#include <algorithm>
#include <cstring>

namespace {

// The loaded volume's samples when they are 16-bit samples of a size the renderers take.
bool UniformSlices(CVVolumeData* volume, VOLUME_SAMPLE_VIEW& view)
{
    if (volume == nullptr)
        return false;
    view = volume->GetSampleView();
    return view.samples != nullptr && view.bytesPerVoxel == 2 && view.columns >= 1 && view.rows >= 1 &&
           view.columns <= 10000 && view.rows <= 10000 && view.slices >= 1 && view.slices <= 10000;
}

} // namespace

bool CVVolumeVoxels::Build(CVVolumeData* volume)
{
    m_voxels.clear();
    m_width = m_height = m_slices = 0;
    VOLUME_SAMPLE_VIEW view;
    if (!UniformSlices(volume, view))
        return false;
    const int width = view.columns;
    const int height = view.rows;
    const int count = view.slices;
    m_width = width;
    m_height = height;
    m_slices = count;
    // Filling with kOutside first makes the padding, since the copy below writes just the real
    // voxels. A 4 x 3 x 2 volume has StepY 5 and StepZ 20, so it takes 20 * 3 = 60 samples.
    m_voxels.assign(static_cast<size_t>(StepZ()) * static_cast<size_t>(count + 1), kOutside);
    const long long* z = volume->GetZIndexTable64();
    int lowest = 32767;
    int highest = -32768;
    for (int k = 0; k < count; ++k) {
        const auto* from = reinterpret_cast<const short*>(view.samples + z[k]);
        for (int y = 0; y < height; ++y) {
            short* row = &m_voxels[static_cast<size_t>(y * StepY() + k * StepZ())];
            std::memcpy(row, from + static_cast<size_t>(y) * width, static_cast<size_t>(width) * sizeof(short));
            // The range stops at width, so the padding's -30000 does not enter the minimum.
            const auto [lo, hi] = std::minmax_element(row, row + width);
            lowest = std::min<int>(lowest, *lo);
            highest = std::max<int>(highest, *hi);
        }
    }
    m_min = lowest;
    m_max = highest;
    m_intercept = volume->GetRescaleIntercept();
    return true;
}
