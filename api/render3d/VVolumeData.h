// The volume of voxels built from a data unit's frames. Only the slice count is here yet:
// the 2D view's local-coordinate converter needs it.
#pragma once

#include "api/framework/CorbantExport.h"

class CORBANT_EXPORT CVVolumeData {
public:
    CVVolumeData() = default;
    CVVolumeData(const CVVolumeData&) = delete;
    CVVolumeData& operator=(const CVVolumeData&) = delete;
    virtual ~CVVolumeData() = default;

    // The number of slices (images) of the volume.
    virtual int GetSliceNum() { return m_sliceCount; }

protected:
    int m_sliceCount = 0;
};
