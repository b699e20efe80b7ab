#include "api/render3d/VVolumeData.h"

#include <cstddef>

CVVolumeData::CVVolumeData(CVDataUnit* unit, CVDataSeriesInfo* series, unsigned int volumeId)
    : m_pUnit(unit), m_pSeries(series), m_nVolumeID(volumeId)
{
}

int CVVolumeData::GetInstanceIndex(int image) const
{
    if (m_instanceIndices.empty())
        return image;
    return image >= 0 && image < static_cast<int>(m_instanceIndices.size())
               ? m_instanceIndices[static_cast<size_t>(image)]
               : -1;
}

int CVVolumeData::SetRawVolume(unsigned int /*width*/, unsigned int /*height*/, unsigned int depth, CLVolume* volume,
                               int /*flag*/)
{
    m_pRawVolume = volume;
    m_sliceCount = volume != nullptr ? static_cast<int>(depth) : 0;
    return 2;
}
