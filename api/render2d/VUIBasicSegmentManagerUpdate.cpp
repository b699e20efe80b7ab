// What a segmentation view does when its parameters, the tool settings or the data unit
// change: the segmentation turns on and off with the tool, the masks follow thresholds, the
// volume's objects and the slice, and templates follow the slice when they are automatic.
#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/segmentation/VParamBasicSegment.h"
#include "api/study/VDataUnit.h"

#include <algorithm>
#include <memory>

namespace {
constexpr int kSegmentStateSubject = 13;

bool IsVolumeObjectChange(unsigned int id)
{
    switch (id) {
    case 30101: case 30103: case 30112: case 30113: case 30115: case 30116: case 30117: case 30118: case 30128:
    case 30129: case 30130: case 30131: case 30132: case 30134: case 30138: case 30141: case 30142: case 30143:
    case 30144: case 30151: case 30152: case 30153: case 30154: return true;
    default: return false;
    }
}
} // namespace

int CVUIBasicSegmentManager::EnableChange(int before)
{
    IVParameter* param = GetViewParam();
    const int after = IsValidToolAttribute();
    if (after == before)
        return -1;
    CVDataUnit* unit = GetDataUnit();
    if (after == 0) {
        int enable = 0;
        param->SetParam(ViewSlotId(MV_BASIC_SEGMENT_ENABLE), &enable, nullptr);
        ZeltoTraceEx(L"[CVUIBasicSegmentManager::Update] !@!@ Setparam MV_BASIC_SEGMENT_ENABLE [%d] for ByteMask!!\n", enable);
        if (CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr)
            object->SetParam(30129, nullptr, nullptr);
        return 2;
    }
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    int enable = volume != nullptr && volume->GetRawSamples() != nullptr ? 1 : 0;
    if (enable == 0) {
        m_toolValid = 0;
        return 0;
    }
    param->SetParam(ViewSlotId(MV_BASIC_SEGMENT_ENABLE), &enable, nullptr);
    ZeltoTraceEx(L"[CVUIBasicSegmentManager::Update] !@!@ Setparam MV_BASIC_SEGMENT_ENABLE [%d] for ByteMask!!\n", enable);
    if (MaskUpdate(101, 1) == 0) {
        m_toolValid = 0;
        return 0;
    }
    return 2;
}

int CVUIBasicSegmentManager::StateUpdate(CVSubject* subject, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id == 10121 || id == 12282) {
        CallSegmentModule(10, 0);
    } else if (id == 12251 || id == 12252 || id == 12253 || id == 12255) {
        MaskUpdate(102, 1);
    } else if (IsVolumeObjectChange(id)) {
        MaskUpdate(104, 1);
        CallAnalysisCalculator();
    } else if (id == 30125 || id == 30147) {
        if (m_notifyGuard == 0)
            MaskUpdate(104, 1);
    } else {
        return 0;
    }
    CVUIComponent::Update(subject, packedId);
    return 2;
}

int CVUIBasicSegmentManager::SliceChanged(unsigned int id)
{
    if (IsAutoTemplate() != 0) {
        MaskUpdate(101, 0);
        if (CallSegmentModule(6, 0) == 0) {
            CallAnalysisCalculator();
            if (IVParameter* param = GetViewParam())
                param->SetParam(ViewSlotId(10472), nullptr, nullptr);
        }
    } else if (id == 10412) {
        CallSegmentModule(9, 0);
        MaskUpdate(101, 1);
    } else {
        MaskUpdate(101, 1);
    }
    return 2;
}

int CVUIBasicSegmentManager::Update(CVSubject* subject, std::uint64_t packedId)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (subject == nullptr || relations == nullptr || GetViewParam() == nullptr)
        return 0;
    if (subject->GetSubjectType() == kSegmentStateSubject) {
        const int changed = EnableChange(m_toolValid);
        if (changed >= 0)
            return changed;
        return StateUpdate(subject, packedId);
    }
    if (CVParamIDGen::FetchFUIndex(packedId) != GetFUIndex() || CVParamIDGen::FetchParamIndex(packedId) != GetSlot() ||
        m_notifyGuard != 0)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (m_toolValid == 0 && id == 1) {
        // The data unit's volume came: the slice mask takes the objects it holds.
        if (IsValidToolAttribute() != 0)
            MaskUpdate(104, 0);
        return 0;
    }
    if (IsValidToolAttribute() == 0) {
        if (id >= 10101 && id <= 10103)
            CVUIComponent::Update(subject, packedId);
        return 0;
    }
    int result = 2;
    switch (id) {
    case 10121:
    case 10417: Reset(); break;
    case 10412:
    case 10473: SliceChanged(id); break;
    case 30000: case 30004: case 30006: case 30008: case 30009:
        MaskUpdate(104, 1);
        return 0;
    case MV_BASIC_SEGMENT_TEMPLATE: result = CallSegmentModule(3, 0); break;
    case MV_BASIC_SEGMENT_UPDATE: result = CallSegmentModule(4, 0); break;
    case MV_BASIC_SEGMENT_REMOVE: result = CallSegmentModule(5, 0); break;
    case MV_BASIC_SEGMENT_ADD:
    case MV_BASIC_SEGMENT_DELETE: return 0;
    case MV_BASIC_SEGMENT_ADD_3D: result = CallSegmentModule(11, 0); break;
    case MV_BASIC_SEGMENT_ENABLE: {
        _IMAGE_2D image;
        GetImage(&image, GetFUIndex(), GetSlot());
        const std::unique_ptr<unsigned char[]> pixels(static_cast<unsigned char*>(image.pixels));
        if (!pixels)
            return 0;
        m_textBox.left = 0;
        m_textBox.top = image.height / 2;
        break;
    }
    default: break;
    }
    return std::max(result, CVUIComponent::Update(subject, packedId));
}
