// The voxels of a loaded volume as the renderers read them: one block of signed 16-bit stored
// values, slice after slice, with one voxel of padding after every row, column and slice that
// holds the outside value, so that a sample may always read its upper neighbours.
#pragma once

#include "api/host/CorbantExport.h"

#include <cstddef>
#include <vector>

class CVVolumeData;

class CORBANT_EXPORT CVVolumeVoxels {
public:
    static constexpr short kOutside = -30000;

    // False, leaving the voxels empty, without a loaded volume of 16-bit single-sample slices
    // of one size, or for a size outside 1..10000.
    bool Build(CVVolumeData* volume);
    bool Empty() const { return m_voxels.empty(); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Slices() const { return m_slices; }
    int MinValue() const { return m_min; }
    int MaxValue() const { return m_max; }
    double Intercept() const { return m_intercept; }
    // Distances in samples of one step along x, y and slices.
    long long StepY() const { return m_width + 1; }
    long long StepZ() const { return static_cast<long long>(m_width + 1) * (m_height + 1); }
    const short* Data() const { return m_voxels.data(); }
    // The stored value; the outside value beyond the volume.
    short At(int x, int y, int k) const
    {
        if (x < 0 || y < 0 || k < 0 || x >= m_width || y >= m_height || k >= m_slices)
            return kOutside;
        return m_voxels[static_cast<size_t>(x + y * StepY() + k * StepZ())];
    }

private:
    std::vector<short> m_voxels;
    int m_width = 0;
    int m_height = 0;
    int m_slices = 0;
    int m_min = 0;
    int m_max = 0;
    double m_intercept = 0.0;
};
