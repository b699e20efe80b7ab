// What a segmentation view does when its parameters, the tool settings or the data unit
// change: the segmentation turns on and off with the tool, the masks follow thresholds, the
// volume's objects and the slice, and templates follow the slice when they are automatic.
#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/CropParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/Action2DIds.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeNoticeIds.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/segmentation/VParamBasicSegment.h"

#include <algorithm>
#include <memory>

namespace {
constexpr int kSegmentStateSubject = 13;

// Decides in StateUpdate whether a change rebuilds the mask and reruns the analysis. An id missing
// here falls through to the later tests there and may be ignored.
bool IsVolumeObjectChange(unsigned int id)
{
    switch (id) {
    case corbant::kVolObjProtected:
    case corbant::kVolObjShown:
    case corbant::kVolObjDuplicate:
    case corbant::kVolObjPick:
    case corbant::kVolObjDelete:
    case corbant::kVolObjDilate:
    case corbant::kVolObjErode:
    case corbant::kVolObjSculptSave:
    case corbant::kVolObjTempAccept:
    case corbant::kVolObjTempRemove:
    case corbant::kVolObjTemporary:
    case corbant::kVolObjTempAdd:
    case corbant::kVolObjTempCut:
    case corbant::kVolObjTempInvert:
    case corbant::kVolObjPickC:
    case corbant::kVolObjUnion:
    case corbant::kVolObjIntersection:
    case corbant::kVolObjExclusiveOr:
    case corbant::kVolObjDifference:
    case corbant::kVolObjTempDilate:
    case corbant::kVolObjTempErode:
    case corbant::kVolObjTempInvertOnly:
    case corbant::kVolObjTempFillHoles:
        return true;
    default:
        return false;
    }
}
} // namespace

// Compares the tool's validity with the earlier value. -1 means no change, and Update then goes on
// to StateUpdate; 0 (could not turn on) and 2 (switched) both end the update. The view parameter
// is used unchecked because Update has already returned when it is null.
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
        ZeltoTraceEx(L"[CVUIBasicSegmentManager::Update] !@!@ Setparam MV_BASIC_SEGMENT_ENABLE [%d] for ByteMask!!\n",
                     enable);
        // Turning off also asks the volume object to drop its temporary object.
        if (CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr)
            object->SetParam(corbant::kVolObjTempRemove, nullptr, nullptr);
        return 2;
    }
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    // A volume without raw samples counts as not ready, just like a missing volume.
    int enable = volume != nullptr && volume->GetRawSamples() != nullptr ? 1 : 0;
    if (enable == 0) {
        // Resetting the flag makes the next state notice see a change from off to on, so the start
        // is tried again while the tool stays valid.
        m_toolValid = 0;
        return 0;
    }
    param->SetParam(ViewSlotId(MV_BASIC_SEGMENT_ENABLE), &enable, nullptr);
    ZeltoTraceEx(L"[CVUIBasicSegmentManager::Update] !@!@ Setparam MV_BASIC_SEGMENT_ENABLE [%d] for ByteMask!!\n",
                 enable);
    if (MaskUpdate(101, 1) == 0) {
        m_toolValid = 0;
        return 0;
    }
    return 2;
}

// Returns 2 for each id it handles, whatever the mask or module calls gave back, and 0 for the
// others, which do not reach the base class from here.
int CVUIBasicSegmentManager::StateUpdate(CVSubject* subject, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id == 10121 || id == 12282) {
        CallSegmentModule(10, 0);
    } else if (id == 12251 || id == 12252 || id == 12253 || id == 12255) {
        MaskUpdate(102, 1);
    } else if (IsVolumeObjectChange(id)) {
        // The mask comes first so that the calculation works on the new state.
        MaskUpdate(104, 1);
        CallAnalysisCalculator();
    } else if (id == 30125 || id == 30147) {
        // Update tests the guard only after its branch for state notices, so it is tested again
        // here. While it is set, the mask is left as it is but the base class still gets the
        // notice.
        if (m_notifyGuard == 0)
            MaskUpdate(104, 1);
    } else {
        return 0;
    }
    CVUIComponent::Update(subject, packedId);
    return 2;
}

// With automatic templates the mask is updated before the module runs; for id 10412 without them
// the module runs first. Keep the two orders apart when changing either branch.
int CVUIBasicSegmentManager::SliceChanged(unsigned int id)
{
    if (IsAutoTemplate() != 0) {
        MaskUpdate(101, 0);
        // A result of 0 leaves the analysis and the segmentation notice to be done here; otherwise
        // both are skipped.
        if (CallSegmentModule(6, 0) == 0) {
            CallAnalysisCalculator();
            if (IVParameter* param = GetViewParam())
                param->SetParam(ViewSlotId(corbant::kImage2DSegmentation), nullptr, nullptr);
        }
    } else if (id == 10412) {
        CallSegmentModule(9, 0);
        MaskUpdate(101, 1);
    } else {
        MaskUpdate(101, 1);
    }
    return 2;
}

// Notices take two routes. Those from the segment state subject are handled without comparing view
// or slot; all others must carry this view's index and slot, and are dropped while m_notifyGuard
// is set.
int CVUIBasicSegmentManager::Update(CVSubject* subject, std::uint64_t packedId)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (subject == nullptr || relations == nullptr || GetViewParam() == nullptr)
        return 0;
    if (subject->GetSubjectType() == kSegmentStateSubject) {
        // The flag is passed by value, so EnableChange still has the old state to compare with
        // even if the flag changes during the call.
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
    // With the tool off, ids 10101 to 10103 still reach the base class, but the result stays 0.
    if (IsValidToolAttribute() == 0) {
        if (id >= 10101 && id <= 10103)
            CVUIComponent::Update(subject, packedId);
        return 0;
    }
    int result = 2;
    switch (id) {
    case corbant::kAction2DReset:
    case corbant::kVolumeNoticeNew:
        Reset();
        break;
    case corbant::kImage2DNewImage:
    case corbant::kImage2DSegmentRefresh:
        // The return value is not used; result keeps its starting 2.
        SliceChanged(id);
        break;
    case corbant::kCropPlanes:
    case corbant::kCropEnable:
    case corbant::kCropThickness:
    case corbant::kCropMoveByInterval:
    case corbant::kCropChanged:
        // Cropping changes which voxels count, so the mask is redone. The return skips the base
        // class, unlike the cases that break.
        MaskUpdate(104, 1);
        return 0;
    case MV_BASIC_SEGMENT_TEMPLATE:
        result = CallSegmentModule(3, 0);
        break;
    case MV_BASIC_SEGMENT_UPDATE:
        result = CallSegmentModule(4, 0);
        break;
    case MV_BASIC_SEGMENT_REMOVE:
        result = CallSegmentModule(5, 0);
        break;
    // Nothing to run for these two. RemoveDraw with erase 0 relies on this: its drawing goes
    // without starting the module.
    case MV_BASIC_SEGMENT_ADD:
    case MV_BASIC_SEGMENT_DELETE:
        return 0;
    case MV_BASIC_SEGMENT_ADD_3D:
        result = CallSegmentModule(11, 0);
        break;
    case MV_BASIC_SEGMENT_ENABLE: {
        _IMAGE_2D image;
        GetImage(&image, GetFUIndex(), GetSlot());
        const std::unique_ptr<unsigned char[]> pixels(static_cast<unsigned char*>(image.pixels));
        // Takes over the pixel buffer from GetImage, so it is freed on the early return as well as
        // on the normal way out.
        if (!pixels)
            return 0;
        m_textBox.left = 0;
        // Half the image height, rounded down: 512 gives 256 and 511 gives 255.
        m_textBox.top = image.height / 2;
        break;
    }
    default:
        break;
    }
    // The base class is called whatever the switch gave, and the larger answer wins: a module
    // result of 0 with 2 from the base returns 2.
    return std::max(result, CVUIComponent::Update(subject, packedId));
}
