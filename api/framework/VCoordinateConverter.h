// Converts between a volume's own coordinates (column, row, slice) and patient coordinates:
// the origin is the first voxel's position, each axis the step of one voxel in millimetres.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VPoint3D.h"

class CORBANT_EXPORT CVCoordinateConverter {
public:
    CVCoordinateConverter() = default;
    virtual ~CVCoordinateConverter() = default;

    void SetGeometry(const CVPoint3D<double>& origin, const CVVect4D& column, const CVVect4D& row,
                     const CVVect4D& slice);
    // Volume to patient coordinates.
    void ConvertRVStoPCS(const CVPoint3D<double>& volume, CVPoint3D<double>& patient) const;
    // The distance between two neighbouring slices.
    double GetSliceGap() const;

private:
    CVPoint3D<double> m_origin;
    CVVect4D m_column{1.0, 0.0, 0.0};
    CVVect4D m_row{0.0, 1.0, 0.0};
    CVVect4D m_slice{0.0, 0.0, 1.0};
};
