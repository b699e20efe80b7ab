// The volume of one series on the graphics card: its voxels reduced to at most the texture's
// width and height per slice and stacked in slots of texture-depth slices (neighbouring slots
// share three), 16-bit unsigned with 0 left for empty space, and optional 8-bit textures for the
// segmented objects of the volume.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <vector>

class CVVolumeData;
class CVVolumeObject;
class CVVolumeVoxels;
template <typename T>
class CVScatteredVolume;

namespace gpu {
class GpuDevice;
class GpuVolumeTexture;
}

class CORBANT_EXPORT CVHalfVolume {
public:
    explicit CVHalfVolume(gpu::GpuDevice* device);
    // A copy takes its own reference on every texture it shares; each holder releases only its own.
    CVHalfVolume(const CVHalfVolume& source);
    CVHalfVolume& operator=(const CVHalfVolume& source);
    virtual ~CVHalfVolume();

    int CreateHalfVolume(CVVolumeData* volume, int objectFlag, int width, int height, int depth);
    int LoadVolume(CVVolumeData* volume);
    int LoadObject(CVVolumeObject* object);
    int UnloadVolume();
    int UnloadObject();
    int DestroyHalfVolume();

    int IsVolumeLoadedInGPU() const { return m_created; }
    short GetMinValue() const { return m_minValue; }
    short GetMaxValue() const { return m_maxValue; }
    int GetSlotCount() const { return m_slotCount; }
    void GetDimension(int& width, int& height, int& depth) const;
    gpu::GpuVolumeTexture* GetVolumeTexture(int slot) const;
    gpu::GpuVolumeTexture* GetObjectTexture(int slot) const;
    CVMatrix4D GetRVS2TexMatrix() const { return m_rvsToTexture; }
    int GetZLengthInRVSForSlot() const { return m_zLengthPerSlot; }
    int GetPaddingPos() const { return m_paddingPos; }
    CString GetSeriesUID() const { return m_seriesUID; }
    // The reduction factor of a source of that size: ceil(max(nx / width, ny / height)), 1 when
    // the slices fit one slot.
    static int ReductionFactor(int nx, int ny, int nz, int width, int height, int depth);

private:
    int Reset();
    static void ReleaseTextures(std::vector<gpu::GpuVolumeTexture*>& textures);
    static void TakeReferences(const std::vector<gpu::GpuVolumeTexture*>& textures);
    bool FillSlot(gpu::GpuVolumeTexture* texture, const CVVolumeVoxels& voxels, int slot, int factor);
    bool FillObjectSlot(gpu::GpuVolumeTexture* texture, const CVScatteredVolume<unsigned char>& mask, int nz, int slot,
                        int factor);

    gpu::GpuDevice* m_device;
    int m_slotCount = 0;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    int m_paddingPos = 0;
    short m_minValue = 0;
    short m_maxValue = 0;
    std::vector<gpu::GpuVolumeTexture*> m_volumeTextures;
    std::vector<gpu::GpuVolumeTexture*> m_objectTextures;
    int m_created = 0;
    int m_objectFlag = 1;
    CString m_seriesUID;
    CVMatrix4D m_rvsToTexture;
    int m_zLengthPerSlot = 0;
};
