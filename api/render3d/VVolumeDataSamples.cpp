#include "api/render3d/VVolumeData.h"

#include "api/study/VDataSeriesInfo.h"

CString CVVolumeData::GetModality() const
{
    return m_pSeries != nullptr ? m_pSeries->GetModality() : CString();
}

int CVVolumeData::SetSamples(const unsigned char* first, int columns, int rows, int bytesPerVoxel, int minValue,
                             int maxValue, std::vector<long long> sliceOffsets)
{
    if (first == nullptr || columns <= 0 || rows <= 0 || sliceOffsets.empty() ||
        (bytesPerVoxel != 1 && bytesPerVoxel != 2))
        return 0;
    m_xTable.resize(static_cast<size_t>(columns));
    for (int x = 0; x < columns; ++x)
        m_xTable[static_cast<size_t>(x)] = static_cast<long long>(x) * bytesPerVoxel;
    m_yTable.resize(static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y)
        m_yTable[static_cast<size_t>(y)] = static_cast<long long>(y) * columns * bytesPerVoxel;
    m_zTable = std::move(sliceOffsets);
    m_pSamples = first;
    m_bytesPerVoxel = bytesPerVoxel;
    m_minValue = minValue;
    m_maxValue = maxValue;
    m_volX = columns;
    m_volY = rows;
    m_sliceCount = static_cast<int>(m_zTable.size());
    m_converter.RefreshConverter();
    return 2;
}
