/*
 * Takes a volume's voxels by pointer and serves them as a base address with tables of byte offsets
 * per column, row and slice. SetSamples checks and stores the input under m_volumeLock, then
 * refreshes the converter once that lock is released. GetSampleView fills one view under the same
 * lock, so its fields describe a single volume. New samples clear m_blocksReady, which makes the
 * next BlockInitialize build the blocks again.
 */
#include "api/render3d/VVolumeData.h"

#include "api/render3d/VBlockData.h"
#include "api/study/VDataSeriesInfo.h"

#include <algorithm>

namespace {

// The sample values of a 16-bit volume stay within what the renderers' fixed point holds.
constexpr int kLowestSample = -32767;
constexpr int kHighestSample = 32767;

// Leaves four zero entries on either side of the real ones: 512 columns give 520 elements, with
// entry 0 at index 4 and entry 511 at index 515.
template <typename T>
void AssignGuarded(std::vector<T>& table, const std::vector<long long>& entries)
{
    table.assign(entries.size() + 8, T(0));
    for (size_t i = 0; i < entries.size(); ++i)
        table[i + 4] = static_cast<T>(entries[i]);
}

} // namespace

CString CVVolumeData::GetModality() const
{
    return m_pSeries != nullptr ? m_pSeries->GetModality() : CString();
}

int CVVolumeData::SetSamples(const unsigned char* first, int columns, int rows, int bytesPerVoxel, int minValue,
                             int maxValue, std::vector<long long> sliceOffsets)
{
    {
        const std::lock_guard<std::mutex> guard(m_volumeLock);
        if (!AssignSamples(first, columns, rows, bytesPerVoxel, minValue, maxValue, sliceOffsets))
            return 0;
    }
    m_converter.RefreshConverter();
    return 2;
}

bool CVVolumeData::AssignSamples(const unsigned char* first, int columns, int rows, int bytesPerVoxel, int minValue,
                                 int maxValue, const std::vector<long long>& sliceOffsets)
{
    // Refused input returns before any member changes, so the previous volume stays in place.
    if (first == nullptr || columns <= 0 || rows <= 0 || sliceOffsets.empty() ||
        (bytesPerVoxel != 1 && bytesPerVoxel != 2))
        return false;
    MakeIndexTable(columns, rows, bytesPerVoxel, sliceOffsets);
    // The pointer is kept and the voxels are not copied, so the caller's buffer must outlive its
    // use here.
    m_pSamples = first;
    m_bytesPerVoxel = bytesPerVoxel;
    // A minimum of -32768 becomes -32767; a value already inside the limits is kept.
    m_minValue = std::max(minValue, kLowestSample);
    m_maxValue = std::min(maxValue, kHighestSample);
    m_volX = columns;
    m_volY = rows;
    m_sliceCount = static_cast<int>(sliceOffsets.size());
    // New samples need new blocks.
    m_blocksReady = false;
    return true;
}

// The tables hold bytes, not voxels, and a voxel's offset is the sum of its three entries. With
// 512 columns of 2 bytes, column 3 of row 2 lies 6 + 2048 = 2054 bytes into its slice.
void CVVolumeData::MakeIndexTable(int columns, int rows, int bytesPerVoxel, const std::vector<long long>& sliceOffsets)
{
    std::vector<long long> x(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i)
        x[static_cast<size_t>(i)] = static_cast<long long>(i) * bytesPerVoxel;
    std::vector<long long> y(static_cast<size_t>(rows));
    for (int j = 0; j < rows; ++j)
        y[static_cast<size_t>(j)] = static_cast<long long>(j) * columns * bytesPerVoxel;
    std::vector<long long> contiguous(sliceOffsets.size());
    for (size_t k = 0; k < sliceOffsets.size(); ++k)
        contiguous[k] = static_cast<long long>(k) * rows * columns * bytesPerVoxel;
    AssignGuarded(m_tables.x.values, x);
    AssignGuarded(m_tables.x64.values, x);
    AssignGuarded(m_tables.y.values, y);
    AssignGuarded(m_tables.y64.values, y);
    AssignGuarded(m_tables.z.values, sliceOffsets);
    AssignGuarded(m_tables.z64.values, sliceOffsets);
    AssignGuarded(m_tables.contiguous.values, contiguous);
    AssignGuarded(m_tables.contiguous64.values, contiguous);
}

int CVVolumeData::IsVolumeLoaded()
{
    const std::lock_guard<std::mutex> guard(m_volumeLock);
    return m_loaded || m_pSamples != nullptr ? 1 : 0;
}

VOLUME_SAMPLE_VIEW CVVolumeData::GetSampleView()
{
    // Is3DPossible reads the series and the data unit only.
    const int possible = Is3DPossible();
    const std::lock_guard<std::mutex> guard(m_volumeLock);
    VOLUME_SAMPLE_VIEW view;
    view.samples = m_pSamples;
    view.x = m_tables.x.Entries();
    view.y = m_tables.y.Entries();
    view.z = m_tables.z.Entries();
    view.columns = m_volX;
    view.rows = m_volY;
    view.slices = m_sliceCount;
    view.bytesPerVoxel = m_bytesPerVoxel;
    view.minValue = m_minValue;
    view.maxValue = m_maxValue;
    view.ratioZ = m_ratioZ;
    view.possible3D = possible;
    return view;
}

int CVVolumeData::BlockInitialize()
{
    const std::lock_guard<std::mutex> guard(m_volumeLock);
    if (m_blocksReady)
        return 2;
    // Initialize runs with m_volumeLock held. The mutex is not recursive, so the block code must
    // not call a method of this volume that locks it.
    const int made = m_blockData->Initialize(this);
    if (made == 2)
        m_blocksReady = true;
    return made;
}
