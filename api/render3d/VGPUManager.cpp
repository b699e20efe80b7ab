/*
 * Opens the graphics device, judges its adapter and maps series UIDs to texture sets that live on
 * that device. Initialization runs either at once through Initialize or, after
 * InitializeOnFirstUse, inside the first getter that asks about the card. Callers then create a
 * set with CreateHalfVolume, fill it with SetRawVolume and SetObjectVolume, and drop it with
 * DestroyHalfVolume. The mutex covers only the deferred initialization, not the list of sets.
 */
#include "api/render3d/VGPUManager.h"

#include "api/render3d/VVolumeObject.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXLogManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/VHalfVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/study/VDataSeriesInfo.h"
#include "gpu/GpuDevice.h"

#include <algorithm>
#include <iterator>

namespace {

void LogGPUManager(int level, const CString& text)
{
    if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
        log->WriteLog(level, 2, L"Velorna_API", L"CVGPUManager", text);
}

// The key of a texture set. The arguments 0 and -1 must match those CVHalfVolume::CreateHalfVolume
// uses for its own UID, or FindHalfVolume would not find the set again.
CString SeriesUIDOf(CVVolumeData* volume)
{
    CVDataSeriesInfo* series = volume != nullptr ? volume->GetSeries() : nullptr;
    return series != nullptr ? series->GetSeriesUID(0, -1) : CString();
}

// The adapters accepted when no vendor list is to be read.
bool BuiltInAdapter(unsigned int vendor, unsigned int device)
{
    static constexpr unsigned int kAti[] = {0x0269, 0x0B12, 0x7100, 0x7109, 0x7240, 0x7249, 0x7280};
    static constexpr unsigned int kNVidia[] = {0x0191, 0x0193};
    if (vendor == 0x1002)
        return std::find(std::begin(kAti), std::end(kAti), device) != std::end(kAti);
    if (vendor == 0x10DE)
        return std::find(std::begin(kNVidia), std::end(kNVidia), device) != std::end(kNVidia);
    return false;
}

} // namespace

CVGPUManager::CVGPUManager() = default;

CVGPUManager::~CVGPUManager()
{
    DeleteAllSets();
}

void CVGPUManager::DeleteAllSets()
{
    m_sets.clear();
}

int CVGPUManager::Initialize()
{
    m_available = m_d3dxAvailable = m_gpuAvailable = 0;
    // The order matters: InitD3DX opens the device whose capabilities CheckGPU reads, and the
    // first failure ends the chain with the flags still 0.
    if (CheckDirectXVersion(1) != 0 && InitD3DX() != 0 && CheckGPU() != 0 && CheckDirectXVersion(0) != 0)
        m_d3dxAvailable = m_gpuAvailable = 1;
    LogGPUManager(3, m_gpuAvailable != 0 ? L"GPU is available" : L"GPU is not available");
    m_available = m_d3dxAvailable != 0 && m_gpuAvailable != 0 ? 1 : 0;
    return m_available;
}

void CVGPUManager::InitializeOnFirstUse()
{
    m_deferred.store(true, std::memory_order_release);
}

void CVGPUManager::InitializeIfDeferred()
{
    // Once the flag is clear, later questions take no lock. The acquire pairs with the release
    // store below, so a thread that sees false also sees the results of Initialize.
    if (!m_deferred.load(std::memory_order_acquire))
        return;
    // Render and loading threads may ask first, together.
    std::lock_guard lock(m_deferredMutex);
    if (!m_deferred.load(std::memory_order_relaxed))
        return;
    // Initialize must not call the public getters: the flag is still set, so they would come back
    // here and lock the same non-recursive mutex. The flag is cleared last, or another thread
    // could read the availability before it is decided.
    Initialize();
    m_deferred.store(false, std::memory_order_release);
}

int CVGPUManager::IsAvilable()
{
    InitializeIfDeferred();
    return m_available;
}

int CVGPUManager::IsD3DXAvailable()
{
    InitializeIfDeferred();
    return m_d3dxAvailable;
}

int CVGPUManager::IsGPUAvailable()
{
    InitializeIfDeferred();
    return m_gpuAvailable;
}

// The value starts as 1 and is decided in CheckGPU, also for an adapter that is then refused.
int CVGPUManager::IsNVidiaGPU()
{
    InitializeIfDeferred();
    return m_nvidia;
}

gpu::GpuDevice* CVGPUManager::GetD3DDevice()
{
    InitializeIfDeferred();
    return m_device.get();
}

int CVGPUManager::Uninitialize()
{
    // Never asked: nothing was opened.
    m_deferred.store(false, std::memory_order_release);
    m_gpuAvailable = 0;
    // The textures live in the device's context: they go before it.
    DeleteAllSets();
    UninitGPU();
    UninitD3DX();
    m_d3dxAvailable = 0;
    m_available = 0;
    return 1;
}

void CVGPUManager::UninitGPU()
{
    m_device.reset();
}

void CVGPUManager::UninitD3DX() {}

int CVGPUManager::CheckDirectXVersion(int which)
{
    // One library carries both the device (1) and the texture utilities (0).
    (void)which;
    if (gpu::GpuDevice::LibraryPresent(m_glLibrary))
        return 1;
    LogGPUManager(3, L"Can't find DirectX");
    return 0;
}

int CVGPUManager::InitD3DX()
{
    std::string error;
    m_device = gpu::GpuDevice::Create(m_glLibrary, 0, &error);
    if (m_device == nullptr)
        return 0;
    const gpu::GpuCaps& caps = m_device->Caps();
    // A device without these is dropped at once, so m_device is null and GetD3DDevice hands out
    // nothing.
    if (!caps.volumeTextures || !caps.shaderModel3) {
        m_device.reset();
        return 0;
    }
    return 1;
}

int CVGPUManager::CheckGPU()
{
    auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
    if (m_device == nullptr || info == nullptr)
        return 0;
    const unsigned int vendor = m_device->Caps().vendorId;
    const unsigned int device = m_device->Caps().deviceId;
    CString folder;
    info->GetInfo(corbant::kSystemInfoProgramFolder, &folder, nullptr);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document)
        return 0;
    bool accepted = false;
    // A list that loads decides alone; the built-in table serves only when the list cannot be
    // loaded.
    if (LoadXMLFile(document, folder + L"VendorListForGPU.xml")) {
        CString vendorText;
        CString deviceText;
        // Ids are matched as text of eight lower-case hex digits: device 0x0191 is looked up as
        // 0x00000191, so 0x191 in the list would not match.
        vendorText.Format(L"0x%08x", vendor);
        deviceText.Format(L"0x%08x", device);
        CString path;
        path.Format(L"VendorListForGPU/vendor[@id='%s']/device[@id='%s']", static_cast<const wchar_t*>(vendorText),
                    static_cast<const wchar_t*>(deviceText));
        IXMLDOMNodePtr root = document;
        accepted = static_cast<bool>(SelectSingleNode(root, path));
    } else {
        accepted = BuiltInAdapter(vendor, device);
    }
    m_nvidia = vendor == 0x10DE ? 1 : 0;
    if (accepted)
        LogGPUManager(3, m_nvidia != 0 ? L"nVidia detected" : L"ATI detected");
    return accepted ? 1 : 0;
}

int CVGPUManager::CreateHalfVolume(CVVolumeData* volume, int objectFlag)
{
    if (volume == nullptr || IsAvilable() == 0)
        return 0;
    const CString uid = SeriesUIDOf(volume);
    // A second call for the same series keeps the existing set and does not look at objectFlag
    // again.
    if (FindHalfVolume(uid) >= 0)
        return 1;
    auto set = std::make_unique<CVHalfVolume>(m_device.get());
    const int made = set->CreateHalfVolume(volume, objectFlag, 256, 256, 256);
    LogGPUManager(3, L"Create GPU Data:" + uid);
    if (made == 0)
        return 0;
    m_sets.push_back(std::move(set));
    return 1;
}

int CVGPUManager::SetRawVolume(CVVolumeData* volume)
{
    const CString uid = SeriesUIDOf(volume);
    const int index = volume != nullptr ? FindHalfVolume(uid) : -1;
    if (index < 0) {
        LogGPUManager(1, L"Set GPU Volume Fail:" + uid);
        return 0;
    }
    return m_sets[static_cast<size_t>(index)]->LoadVolume(volume);
}

int CVGPUManager::SetObjectVolume(CVVolumeObject* object)
{
    CVVolumeData* volume = object != nullptr ? object->GetVolumeData() : nullptr;
    if (volume == nullptr)
        return 0;
    const CString uid = SeriesUIDOf(volume);
    const int index = FindHalfVolume(uid);
    if (index < 0) {
        LogGPUManager(1, L"Set GPU Object Fail:" + uid);
        return 0;
    }
    return m_sets[static_cast<size_t>(index)]->LoadObject(object);
}

void CVGPUManager::DestroyHalfVolume(CString seriesUID)
{
    // Reads the flag directly rather than through IsAvilable, so dropping a series does not open
    // the device; sets are created only after the card was accepted.
    if (m_available == 0)
        return;
    for (size_t i = m_sets.size(); i-- > 0;) {
        if (m_sets[i]->GetSeriesUID() == seriesUID) {
            m_sets[i]->UnloadVolume();
            m_sets[i]->UnloadObject();
            m_sets.erase(m_sets.begin() + static_cast<std::ptrdiff_t>(i));
            LogGPUManager(3, L"Delete GPU Data:" + seriesUID);
            return;
        }
    }
}

// The set stays owned by the manager: the pointer is dead after DestroyHalfVolume for that series
// or after Uninitialize.
CVHalfVolume* CVGPUManager::GetSubVolumeInfo(CString seriesUID) const
{
    const int index = FindHalfVolume(seriesUID);
    return index >= 0 ? m_sets[static_cast<size_t>(index)].get() : nullptr;
}

int CVGPUManager::FindHalfVolume(CString seriesUID) const
{
    for (size_t i = 0; i < m_sets.size(); ++i)
        if (m_sets[i]->GetSeriesUID() == seriesUID)
            return static_cast<int>(i);
    return -1;
}
