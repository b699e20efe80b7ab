// The graphics-card manager (viewer object 5025): decides once per run whether the card is
// usable (a GL device with 3D textures and GLSL 3.30 whose adapter the vendor list or the
// built-in list accepts), owns the device and keeps one texture set per series. It changes no
// system setting.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render3d/IVGPUManager.h"

#include <memory>
#include <string>
#include <vector>

class CVHalfVolume;
class CVVolumeData;
class CVVolumeObject;

namespace gpu {
class GpuDevice;
}

class CORBANT_EXPORT CVGPUManager : public IVGPUManager {
public:
    CVGPUManager();
    ~CVGPUManager() override;
    CVGPUManager(const CVGPUManager&) = delete;
    CVGPUManager& operator=(const CVGPUManager&) = delete;

    int Initialize();
    int Uninitialize();
    int IsAvilable() const { return m_available; }
    int IsD3DXAvailable() const { return m_d3dxAvailable; }
    int IsGPUAvailable() const { return m_gpuAvailable; }
    int IsNVidiaGPU() const { return m_nvidia; }
    gpu::GpuDevice* GetD3DDevice() const { return m_device.get(); }

    int CreateHalfVolume(CVVolumeData* volume, int objectFlag);
    int SetRawVolume(CVVolumeData* volume);
    int SetObjectVolume(CVVolumeObject* object);
    void DestroyHalfVolume(CString seriesUID) override;
    CVHalfVolume* GetSubVolumeInfo(CString seriesUID) const;
    int FindHalfVolume(CString seriesUID) const;

    // The GL library the device is opened from ("libGL.so.1" unless set).
    void SetGLLibraryName(const std::string& name) { m_glLibrary = name; }

private:
    int CheckDirectXVersion(int which);
    int InitD3DX();
    int CheckGPU();
    int InitGPU() { return 0; }
    void UninitGPU();
    void UninitD3DX();
    void DeleteAllSets();

    std::vector<std::unique_ptr<CVHalfVolume>> m_sets;
    std::unique_ptr<gpu::GpuDevice> m_device;
    std::string m_glLibrary = "libGL.so.1";
    int m_available = 0;
    int m_d3dxAvailable = 0;
    int m_gpuAvailable = 0;
    int m_nvidia = 1;
};
