// The graphics-card manager (viewer object 5025): decides once per run whether the card is
// usable (a GL device with 3D textures and GLSL 3.30 whose adapter the vendor list or the
// built-in list accepts), owns the device and keeps one texture set per series. It changes no
// system setting.
#pragma once

#include "api/framework/IVGPUManager.h"
#include "api/host/CorbantExport.h"

#include <atomic>
#include <memory>
#include <mutex>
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
    // Initialize at the first question about the card: opening the device maps the GL driver
    // (tens of MB with a software renderer), which a session without a 3D view never needs.
    void InitializeOnFirstUse();
    int Uninitialize();
    int IsAvilable();
    int IsD3DXAvailable();
    int IsGPUAvailable();
    int IsNVidiaGPU();
    gpu::GpuDevice* GetD3DDevice();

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
    void InitializeIfDeferred();

    std::vector<std::unique_ptr<CVHalfVolume>> m_sets;
    std::unique_ptr<gpu::GpuDevice> m_device;
    std::string m_glLibrary = "libGL.so.1";
    int m_available = 0;
    int m_d3dxAvailable = 0;
    int m_gpuAvailable = 0;
    int m_nvidia = 1;
    std::atomic<bool> m_deferred{false};
    std::mutex m_deferredMutex;
};
