#include "api/render3d/VVolumeData.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"

CDcmObject* CVVolumeData::GetCommonDcmObject()
{
    const std::lock_guard<std::mutex> guard(m_commonLock);
    if (m_commonObject)
        return m_commonObject.get();
    if (m_pUnit == nullptr) {
        ZeltoTraceEx(L"### Warning : CVDataUnit is NULL!!!\n");
        return nullptr;
    }
    CVDataInstanceInfo* instance = m_pUnit->GetInstanceInfo(0u);
    CLImage* image = instance != nullptr ? instance->GetImageData() : nullptr;
    CDcmObject* source = image != nullptr ? image->GetDcmObject() : nullptr;
    if (source != nullptr) {
        auto copy = std::make_shared<CDcmObject>();
        CDcmApp local;
        auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
        if (source->Duplicate(copy.get(), app != nullptr ? *app : local) == DCM_SUCCESS)
            m_commonObject = std::move(copy);
    }
    // The image lock is taken even when the instance holds no image yet.
    if (instance != nullptr)
        instance->ReleaseImageData();
    return m_commonObject.get();
}
