#include "api/render3d/VolumeVoxels.h"

#include "api/instance/LVolume.h"
#include "api/render3d/VVolumeData.h"

#include <algorithm>
#include <cstring>

namespace {

// The loaded volume's slices when they are 16-bit single-sample slices of one size.
CLVolume* UniformSlices(CVVolumeData* volume)
{
    CLVolume* raw = volume != nullptr && volume->GetRawVolume(0, 0, 0) != nullptr ? volume->GetRawVolume(0, 0, 0) : nullptr;
    const int count = raw != nullptr ? raw->GetSliceCount() : 0;
    const CLVolume::_SLICE_INFO* first = count > 0 ? raw->GetSlice(0) : nullptr;
    if (first == nullptr || first->nColumns < 1 || first->nRows < 1 || first->nColumns > 10000 || first->nRows > 10000 ||
        count > 10000)
        return nullptr;
    for (int k = 0; k < count; ++k) {
        const CLVolume::_SLICE_INFO* slice = raw->GetSlice(k);
        if (slice == nullptr || slice->pData == nullptr || slice->nColumns != first->nColumns ||
            slice->nRows != first->nRows || slice->nBitsAllocated != 16 || slice->nSamplesPerPixel > 1)
            return nullptr;
    }
    return raw;
}

} // namespace

int CVVolumeVoxels::AttachSamples(CVVolumeData* volume)
{
    CLVolume* raw = UniformSlices(volume);
    if (raw == nullptr)
        return 0;
    const int count = raw->GetSliceCount();
    const CLVolume::_SLICE_INFO* first = raw->GetSlice(0);
    const auto* base = static_cast<const unsigned char*>(first->pData);
    const size_t voxels = static_cast<size_t>(first->nColumns) * first->nRows;
    std::vector<long long> offsets(static_cast<size_t>(count));
    int lowest = 32767;
    int highest = -32768;
    for (int k = 0; k < count; ++k) {
        const auto* slice = static_cast<const unsigned char*>(raw->GetSlice(k)->pData);
        offsets[static_cast<size_t>(k)] = slice - base;
        const auto* values = reinterpret_cast<const short*>(slice);
        const auto [lo, hi] = std::minmax_element(values, values + voxels);
        lowest = std::min<int>(lowest, *lo);
        highest = std::max<int>(highest, *hi);
    }
    return volume->SetSamples(base, first->nColumns, first->nRows, 2, lowest, highest, std::move(offsets));
}

bool CVVolumeVoxels::Build(CVVolumeData* volume)
{
    m_voxels.clear();
    m_width = m_height = m_slices = 0;
    CLVolume* raw = UniformSlices(volume);
    if (raw == nullptr)
        return false;
    const int count = raw->GetSliceCount();
    const int width = raw->GetSlice(0)->nColumns;
    const int height = raw->GetSlice(0)->nRows;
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
