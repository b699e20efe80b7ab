/*
 * Keeps the mode of each action group and the segmentation settings, and answers reads and writes
 * by numeric id. GetParam and SetParam decode the id, then go to a member value or to the base
 * class's group records; mode changes pass through SetGroupState, which also makes the group
 * current, and listeners hear of changes through Notify. An answer of 2 means the request was
 * handled, -1 that it was refused or changed nothing. The records must be added before any state
 * is set, because SetGroupState refuses a group without one.
 */
#include "view2d/V2DStateVariables.h"

#include "api/config/VStateVariablesManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/VToolsInfoData.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/SegmentStateIds.h"
#include "view2d/PlimsorEntry.h"

#include <array>

namespace v2dstatevariables {

// The constructor dereferences Setting(id) for these without a check, so an id added here needs a
// case in Setting too.
constexpr unsigned int kSettingIds[] = {corbant::kSegmentLowerThreshold, corbant::kSegmentUpperThreshold,
                                        corbant::kSegmentTolerance,      corbant::kSegmentToleranceOn,
                                        corbant::kSegmentOutlineShown,   corbant::kSegmentConnectedRegion};
constexpr unsigned int kValueOf10200 = 10229;
constexpr unsigned int kPairOf12200 = 12253;
constexpr unsigned int kSwitchToPointer = 10121;

// The state sits in the low 16 bits: 0x00030005 gives 5.
unsigned int StateOf(const void* packed)
{
    return *static_cast<const unsigned int*>(packed) & 0xFFFF;
}

// These groups carry nothing but a state. An id that is neither here, nor 10200, nor the
// segmentation group reaches the last branch of SetParam.
bool IsPlainGroup(unsigned int id)
{
    return id == corbant::kActionGroupView || id == corbant::kActionGroupLocalizer ||
           id == corbant::kActionGroupImageInfo;
}

} // namespace v2dstatevariables

CV2DStateVariables::CV2DStateVariables()
{
    AddStateRecord(corbant::kActionGroupView, corbant::kViewToolPointer);
    AddStateRecord(corbant::kActionGroupMeasure, 0);
    AddStateRecord(10400, 0);
    AddStateRecord(corbant::kActionGroupLocalizer, 0);
    AddStateRecord(corbant::kSegmentStateGroup, 0);
    AddStateRecord(corbant::kActionGroupImageInfo, 0);
    // Makes the view group the current group without changing its state.
    SetStateID(corbant::kActionGroupView, corbant::kViewToolPointer);
    // A new unit starts with the segmentation settings already in use.
    if (auto* manager =
            static_cast<CVStateVariablesManager*>(GetHostViewerObject(corbant::kViewerStateVariablesManager))) {
        for (unsigned int id : v2dstatevariables::kSettingIds) {
            unsigned int key = id;
            // Starts as the member's default, which stays in force (150 for the lower threshold)
            // unless the manager answers 2.
            int value = *Setting(id);
            if (manager->GetParam(corbant::kSegmentStateGroup, &key, &value) == 2)
                *Setting(id) = value;
        }
    }
}

CV2DStateVariables::~CV2DStateVariables() = default;

// Null for an unknown id, which is how GetParam and SetParam tell a setting from a mode.
int* CV2DStateVariables::Setting(unsigned int id)
{
    switch (id) {
    case corbant::kSegmentLowerThreshold:
        return &m_setting12251;
    case corbant::kSegmentUpperThreshold:
        return &m_setting12252;
    case corbant::kSegmentTolerance:
        return &m_setting12254;
    case corbant::kSegmentToleranceOn:
        return &m_setting12255;
    case corbant::kSegmentOutlineShown:
        return &m_setting12256;
    case corbant::kSegmentConnectedRegion:
        return &m_setting12258;
    default:
        return nullptr;
    }
}

// 1 when the state or the current group changed, 0 when neither did, -1 without an entry.
int CV2DStateVariables::SetGroupState(unsigned int group, unsigned int state)
{
    // The null pointer makes this a mere test for the group's record.
    if (GetSateID(group, nullptr) == 0)
        return -1;
    const int changed = SetStateID(group, state);
    m_currentGroup = group;
    return changed;
}

// The value is read before it is written: for 10200 and the segmentation group it may name an
// inner value, which is then returned in extra. Asking the segmentation group with the lower
// threshold's id in value gives 150 in extra by default; any id that is not a setting gets the
// group's state written over it.
int CV2DStateVariables::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    auto* key = static_cast<unsigned int*>(value);
    if (param == 1) {
        // Both pointers are needed to receive the group and its state, but the answer is 2 either
        // way.
        if (extra != nullptr && key != nullptr) {
            *key = m_currentGroup;
            GetSateID(m_currentGroup, static_cast<unsigned int*>(extra));
        }
        return 2;
    }
    if (key == nullptr)
        return -1;
    if (param == 10200 && *key == v2dstatevariables::kValueOf10200 && extra != nullptr) {
        *static_cast<int*>(extra) = m_value10229;
        return 2;
    }
    if (param == corbant::kSegmentStateGroup && Setting(*key) != nullptr) {
        if (extra != nullptr)
            *static_cast<int*>(extra) = *Setting(*key);
        return 2;
    }
    if (v2dstatevariables::IsPlainGroup(param) || param == 10200 || param == corbant::kSegmentStateGroup)
        return GetSateID(param, key) != 0 ? 2 : -1;
    return -1;
}

int CV2DStateVariables::SetParam(std::uint64_t id, void* value, void* extra)
{
    // Must come before StateOf, which reads through the pointer.
    if (value == nullptr)
        return -1;
    const unsigned int param = CVParamIDGen::FetchID(id);
    const unsigned int state = v2dstatevariables::StateOf(value);
    // Id 2 is a message rather than a mode: settings change here without altering the current
    // group. Only the switch to the pointer does that.
    if (param == 2) {
        if (state == v2dstatevariables::kSwitchToPointer) {
            unsigned int pointerState = corbant::kViewToolPointer;
            // Fetches the state the view group already has, so making it current again brings back
            // its last tool.
            GetSateID(corbant::kActionGroupView, &pointerState);
            SetGroupState(corbant::kActionGroupView, pointerState);
            Notify(id);
        } else if (int* setting = Setting(state)) {
            // An equal value raises no notice; otherwise listeners get the setting's own id, not
            // the request's.
            if (extra != nullptr && *setting != *static_cast<int*>(extra)) {
                *setting = *static_cast<int*>(extra);
                Notify(state);
            }
        } else if (state == v2dstatevariables::kPairOf12200) {
            const int* pair = static_cast<int*>(extra);
            if (pair != nullptr && (m_setting12251 != pair[0] || m_setting12252 != pair[1])) {
                // Both bounds are stored before the single notice, so no listener sees a new lower
                // bound beside an old upper one. Going from 150/3071 to 200/3071 notifies once.
                m_setting12251 = pair[0];
                m_setting12252 = pair[1];
                Notify(v2dstatevariables::kPairOf12200);
            }
        } else {
            Notify(id);
        }
        return 2;
    }
    if (v2dstatevariables::IsPlainGroup(param)) {
        // Choosing the mode that is already current also ends here, with -1 and no notice.
        if (SetGroupState(param, state) != 1)
            return -1;
        Notify(id);
        return 2;
    }
    if (param == 10200) {
        if (state == v2dstatevariables::kValueOf10200 && extra != nullptr) {
            m_value10229 = *static_cast<int*>(extra);
            // A number of -1 is stored without entering the group or notifying.
            if (m_value10229 == -1)
                return 2;
        }
        if (SetGroupState(param, state) != 1)
            return -1;
        Notify(id);
        return 2;
    }
    if (param == corbant::kSegmentStateGroup) {
        if (SetGroupState(param, state) != 1)
            return -1;
        Notify(state);
        return 2;
    }
    // An id of no known group puts the view group into its "other group" state, and listeners
    // receive the original id.
    if (SetGroupState(corbant::kActionGroupView, corbant::kViewToolOtherGroup) != 1)
        return -1;
    Notify(id);
    return 2;
}

int CV2DStateVariables::SetToolInfoPair(int first, int second)
{
    auto* controllers = static_cast<IVGUIControllerManager*>(GetHostViewerObject(corbant::kViewerGUIControllerManager));
    auto* toolbox = static_cast<CVToolboxDataManager*>(GetHostViewerObject(corbant::kViewerToolboxDataManager));
    // The pair is written only while the module has a GUI controller; the answer is 2 in every
    // case.
    if (controllers == nullptr || toolbox == nullptr || controllers->GetGUIController(Get2DModuleInstance()) == nullptr)
        return 2;
    if (CVToolsInfoData* record = toolbox->GetToolsInfoData(Get2DModuleInstance(), 0)) {
        int pair[2] = {first, second};
        record->SetParamInfo(corbant::kToolsInfoActive, pair, nullptr);
    }
    return 2;
}

int CV2DStateVariables::SetToolInfoValue(int value)
{
    auto* toolbox = static_cast<CVToolboxDataManager*>(GetHostViewerObject(corbant::kViewerToolboxDataManager));
    if (toolbox == nullptr)
        return 2;
    // Unlike the pair, this value does not depend on a GUI controller.
    if (CVToolsInfoData* record = toolbox->GetToolsInfoData(Get2DModuleInstance(), 0))
        record->SetParamInfo(103, &value, nullptr);
    return 2;
}
