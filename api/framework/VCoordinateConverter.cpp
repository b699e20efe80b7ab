/*
 * Maps voxel positions to patient space by stepping from the origin along three axis vectors.
 */
#include "api/framework/VCoordinateConverter.h"

#include <cmath>

void CVCoordinateConverter::SetGeometry(const CVPoint3D<double>& origin, const CVVect4D& column, const CVVect4D& row,
                                        const CVVect4D& slice)
{
    m_origin = origin;
    m_column = column;
    m_row = row;
    m_slice = slice;
}

void CVCoordinateConverter::ConvertRVStoPCS(const CVPoint3D<double>& volume, CVPoint3D<double>& patient) const
{
    // Origin (10, 20, 30), column step (0.5, 0, 0) and volume (4, 0, 0) give (12, 20, 30).
    patient = m_origin + m_column * volume.x + m_row * volume.y + m_slice * volume.z;
}

double CVCoordinateConverter::GetSliceGap() const
{
    return std::sqrt(m_slice.DotProduct(m_slice));
}
