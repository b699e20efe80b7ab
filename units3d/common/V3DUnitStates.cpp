/*
 * Keeps one state per tool group and remembers which group was set last. SetParam stores a tool
 * under its group and makes that group current; GetParam reads back either the current group with
 * its state, or the state of a group named by the id. The groups it takes are those given a record
 * in the constructor.
 */
#include "units3d/common/V3DUnitStates.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/SegmentStateIds.h"
#include "api/render2d/CaptureKindIds.h"

namespace v3dunitstates {
// The tool groups of the views: the mouse tools, the sculpt tools, the curved-MPR tools, the
// endoscopic ones, the volume of interest's operations.
constexpr unsigned int kGroups[] = {corbant::kActionGroupView, corbant::kActionGroupSculpt,
                                    corbant::kActionGroupMPRTools, corbant::kActionGroupEndoscopy,
                                    corbant::kActionGroupVOI};
constexpr unsigned int kCurrentState = 1;
constexpr unsigned int kValueState = 2;
constexpr unsigned int kCaptureView = 10115;
constexpr unsigned int kCaptureShown = corbant::kCaptureAsShown;
} // namespace v3dunitstates

CV3DUnitStates::CV3DUnitStates(bool captureAsShown) : m_captureAsShown(captureAsShown)
{
    // SetParam refuses a group that has no record, so a new tool group needs its line here before
    // its tools can be selected.
    AddStateRecord(corbant::kActionGroupView, corbant::kViewToolPointer);
    AddStateRecord(corbant::kActionGroupSculpt, 0);
    AddStateRecord(corbant::kActionGroupMPRTools, 0);
    AddStateRecord(corbant::kActionGroupEndoscopy, 0);
    AddStateRecord(corbant::kActionGroupVOI, 0);
    AddStateRecord(corbant::kActionGroupColon, 0);     // the colon paths' mouse actions
    AddStateRecord(corbant::kActionGroupLocalizer, 0); // the localizer cursor (11220)
    AddStateRecord(corbant::kActionGroupMeasure, 0);   // the measurements of the annotation layers
    AddStateRecord(corbant::kSegmentStateGroup, 0);    // the segmentation tools of the MPR cells' layers
}

int CV3DUnitStates::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (param == v3dunitstates::kCurrentState) {
        if (value == nullptr || extra == nullptr)
            return 0;
        *static_cast<unsigned int*>(value) = m_currentGroup;
        GetSateID(m_currentGroup, static_cast<unsigned int*>(extra));
        *static_cast<unsigned int*>(extra) = Shown(*static_cast<unsigned int*>(extra));
        return 2;
    }
    if (value == nullptr)
        return -1;
    // Here the id itself names the group; one without a record gives -1.
    return GetSateID(param, static_cast<unsigned int*>(value)) != 0 ? 2 : -1;
}

int CV3DUnitStates::SetParam(std::uint64_t id, void* value, void* extra)
{
    (void)extra;
    if (value == nullptr)
        return -1;
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (param == v3dunitstates::kValueState)
        return 0;
    // With no place to write to, this only asks whether the group has a record.
    if (GetSateID(param, nullptr) == 0)
        return -1;
    // Only the low 16 bits are the state: 0x12783 is kept as 0x2783, which is 10115.
    const unsigned int state = *static_cast<const unsigned int*>(value) & 0xFFFF;
    SetStateID(param, state);
    m_currentGroup = param;
    Notify(id);
    return 2;
}

unsigned int CV3DUnitStates::Shown(unsigned int state) const
{
    return m_captureAsShown && state == v3dunitstates::kCaptureView ? v3dunitstates::kCaptureShown : state;
}
