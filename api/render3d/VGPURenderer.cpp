/*
 * Looks up the graphics-card manager at each call and tests its device; asking for the device may
 * first run the manager's deferred initialization.
 */
#include "api/render3d/VGPURenderer.h"

#include "api/framework/CorbantEntry.h"
#include "api/render3d/VGPUManager.h"
#include "gpu/GpuDevice.h"

int CVGPURenderer::IsDeviceLost() const
{
    auto* manager = dynamic_cast<CVGPUManager*>(GetViewerObject<IVGPUManager>(corbant::kViewerGPUManager));
    gpu::GpuDevice* device = manager != nullptr ? manager->GetD3DDevice() : nullptr;
    return device == nullptr || device->TestCooperativeLevel() != gpu::kDeviceOk ? 1 : 0;
}
