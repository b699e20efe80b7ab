// Removes from the shown volume objects the layer of their voxels that their transfer function
// makes transparent and that touch visible voxels outside the object (the fragments a cut
// leaves on the object's border). Works on 16-bit volumes inside a box, under the object's
// writer lock.
#pragma once

#include "api/framework/VVect4D.h"
#include "api/host/CorbantExport.h"

#include <cstddef>
#include <vector>

class CVDataUnit;
class CVVolumeData;
class CVVolumeObject;
template <typename T>
class CVScatteredVolume;

// The data unit and the two corners (voxels) of the box to process.
struct NOISE_REMOVE_TARGET {
    CVDataUnit* unit = nullptr;
    const CVVect4D* box = nullptr;
};

struct NOISE_REMOVE_INFO {
    NOISE_REMOVE_TARGET* target = nullptr;
    int objectId = 0;
    // Carried for the caller; it does not change the removal.
    int size = 0;
};

class CORBANT_EXPORT CVNoiseRemove {
public:
    explicit CVNoiseRemove(const NOISE_REMOVE_INFO* request);
    CVNoiseRemove(const CVNoiseRemove&) = default;
    CVNoiseRemove& operator=(const CVNoiseRemove&) = default;
    virtual ~CVNoiseRemove() = default;

    // The voxels removed from every shown object that is neither protected nor temporary; 0
    // when the target is unusable or the user declines because protected objects are shown.
    int RemoveNoise();
    // 1 when the target has a 16-bit volume, a volume object, a box and raw voxels.
    int GetVolumeInfo();
    // The voxels removed from object slot `id`.
    int PerformNoiseRemoval(int id);

    static const wchar_t* LockOwner() { return L"CVNoiseRemove::GetVolumeInfo"; }

private:
    using Mask = CVScatteredVolume<unsigned char>;

    // The object's transfer function: 1 per value from the lowest one that it shows.
    std::vector<unsigned char> VisibleValues(int id) const;
    int Value(int x, int y, int z) const;
    void MarkLayer(Mask* mask, unsigned char objectBit, const std::vector<unsigned char>& visible) const;
    int ClearLayer(Mask* mask, unsigned char objectBit) const;

    const NOISE_REMOVE_INFO* m_request = nullptr;
    int m_origin[3] = {0, 0, 0};
    int m_size[3] = {0, 0, 0};
    CVVolumeData* m_volume = nullptr;
    CVVolumeObject* m_object = nullptr;
    const unsigned char* m_samples = nullptr;
    const int* m_sliceOffsets = nullptr;
    int m_columns = 0;
    int m_rows = 0;
    int m_slices = 0;
    int m_minValue = 0;
    int m_markBit = 7;
    int m_visibleBit = 6;
    int m_objectBit = 0;
};
