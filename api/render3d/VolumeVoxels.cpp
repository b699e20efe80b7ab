#include "api/render3d/VolumeVoxels.h"

#include "api/instance/LVolume.h"
#include "api/render3d/VVolumeData.h"

#include <algorithm>
#include <cstring>

bool CVVolumeVoxels::Build(CVVolumeData* volume)
{
    m_voxels.clear();
    m_width = m_height = m_slices = 0;
    CLVolume* raw = volume != nullptr && volume->IsVolumeLoaded() ? volume->GetRawVolume(0, 0, 0) : nullptr;
    const int count = raw != nullptr ? raw->GetSliceCount() : 0;
    const CLVolume::_SLICE_INFO* first = count > 0 ? raw->GetSlice(0) : nullptr;
    if (first == nullptr || first->nColumns < 1 || first->nRows < 1 || first->nColumns > 10000 || first->nRows > 10000 ||
        count > 10000)
        return false;
    const int width = first->nColumns;
    const int height = first->nRows;
    for (int k = 0; k < count; ++k) {
        const CLVolume::_SLICE_INFO* slice = raw->GetSlice(k);
        if (slice == nullptr || slice->pData == nullptr || slice->nColumns != width || slice->nRows != height ||
            slice->nBitsAllocated != 16 || slice->nSamplesPerPixel > 1)
            return false;
    }
    m_width = width;
    m_height = height;
    m_slices = count;
    m_voxels.assign(static_cast<size_t>(StepZ()) * static_cast<size_t>(count + 1), kOutside);
    int lowest = 32767;
    int highest = -32768;
    for (int k = 0; k < count; ++k) {
        const auto* from = static_cast<const short*>(raw->GetSlice(k)->pData);
        for (int y = 0; y < height; ++y) {
            short* row = &m_voxels[static_cast<size_t>(y * StepY() + k * StepZ())];
            std::memcpy(row, from + static_cast<size_t>(y) * width, static_cast<size_t>(width) * sizeof(short));
            const auto [lo, hi] = std::minmax_element(row, row + width);
            lowest = std::min<int>(lowest, *lo);
            highest = std::max<int>(highest, *hi);
        }
    }
    m_min = lowest;
    m_max = highest;
    m_intercept = raw->GetRescaleIntercept();
    return true;
}
