/*
 * Records the state set last, passes each change to the registered groups and then brings the
 * toolbars in line. SetParam stores its own record first, so a group that asks back during the
 * round sees the new state. GetParam answers two ids from that record and puts the others it
 * accepts to the groups in turn. Groups are held as plain pointers from AddStateVariable until
 * they are unlinked or UnInitialize deletes them.
 */
#include "api/config/VStateVariablesManager.h"

#include "api/config/ButtonInfo.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/VToolsInfoData.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"

#include <algorithm>
#include <array>

CVStateVariablesManager::CVStateVariablesManager() = default;

CVStateVariablesManager::~CVStateVariablesManager() = default;

int CVStateVariablesManager::EnableState(int state, int flag)
{
    for (CVStateVariables* group : m_groups)
        group->EnableState(state, 0);
    return 2;
}

int CVStateVariablesManager::AddStateVariable(CVStateVariables* group, CString stateName)
{
    // A refused group gets the same 2 as an added one, so a caller that must know has to look the
    // name up.
    if (group == nullptr || GetStateVariable(stateName) != nullptr)
        return 2;
    group->SetStateName(stateName);
    m_groups.push_back(group);
    return 2;
}

int CVStateVariablesManager::RemoveStateVariable(CVStateVariables* group)
{
    const auto it = std::find(m_groups.begin(), m_groups.end(), group);
    if (it == m_groups.end())
        return 0;
    // A SetParam round in progress walks its own copy and may still call this group, so it must
    // not be deleted before that round ends.
    m_groups.erase(it);
    return 1;
}

CVStateVariables* CVStateVariablesManager::GetStateVariable(CString stateName)
{
    for (CVStateVariables* group : m_groups) {
        if (group->GetStateName() == stateName)
            return group;
    }
    return nullptr;
}

int CVStateVariablesManager::UnInitialize()
{
    std::vector<CVStateVariables*> groups;
    // Empties the list before deleting, so a group that unregisters itself in its destructor finds
    // nothing to erase and the loop is not disturbed.
    groups.swap(m_groups);
    for (CVStateVariables* group : groups)
        delete group;
    return 1;
}

// Matches whole group ids only: 10100 passes, while a state id such as 10105 does not, nor does
// 10600.
bool CVStateVariablesManager::IsForwardedGroup(std::uint64_t id)
{
    static constexpr std::array<std::uint64_t, 23> kGroups = {
        10100, 10200, 10300, 10400, 10500, 10700, 10800, 10900, 11000, 11100, 11200, 11300,
        11400, 11500, 11600, 11700, 11800, 11900, 12000, 12100, 12200, 12800, 12900};
    return std::find(kGroups.begin(), kGroups.end(), id) != kGroups.end();
}

int CVStateVariablesManager::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (id == kCurrentState) {
        if (value == nullptr)
            return 0;
        *static_cast<unsigned int*>(value) = m_groupId;
        if (extra != nullptr)
            *static_cast<unsigned int*>(extra) = m_stateId;
        return 2;
    }
    if (id == kValueState) {
        if (value == nullptr)
            return 0;
        *static_cast<unsigned int*>(value) = m_valueState;
        return 2;
    }
    if (!IsForwardedGroup(id))
        return 0;
    int answer = 0;
    for (CVStateVariables* group : m_groups) {
        // Groups are asked in the order they were added until one answers 2. Otherwise the last
        // answer stands, or 0 without groups.
        answer = group->GetParam(id, value, extra);
        if (answer == 2)
            break;
    }
    // Applies whatever the groups answered, so the value must be readable as an unsigned int
    // beforehand. The stored side value replaces what a group put in extra.
    if (value != nullptr && extra != nullptr && *static_cast<unsigned int*>(value) == kSideValueState)
        *static_cast<int*>(extra) = m_sideValue;
    return answer;
}

void CVStateVariablesManager::Log(const CString& text, LPCWSTR phase)
{
    if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
        log->WriteLog(3, 2, L"StateVariables", text, phase);
}

int CVStateVariablesManager::SetParam(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    const unsigned int paramId = CVParamIDGen::FetchID(id);
    unsigned int key;
    CString text;
    if (paramId == kValueState) {
        m_valueState = *static_cast<unsigned int*>(value);
        key = m_valueState;
        text.Format(L"[Group:V][ID:%d]", key);
    } else {
        m_groupId = paramId;
        // Keeps the low 16 bits, the plain state number: 0x00012789 becomes 0x2789, which is
        // 10121.
        m_stateId = *static_cast<unsigned int*>(value) & 0xFFFF;
        key = m_stateId;
        text.Format(L"[Group:%d][ID:%d]", m_groupId, m_stateId);
    }
    Log(text, L"Start");
    if (paramId != kValueState && m_stateId == kSideValueState)
        m_sideValue = extra != nullptr ? *static_cast<int*>(extra) : 0;

    // A copy: a group may register or unregister others while it is told.
    const std::vector<CVStateVariables*> groups = m_groups;
    for (CVStateVariables* group : groups)
        group->SetParam(id, value, extra);
    // Setting 10121 starts a second round that tells the same groups 10122. The stored group and
    // state stay at the first values, and so does the key used for the toolbars. The new id is a
    // local, so groups must read it during the call.
    if (key == kAutoSwitchState) {
        m_valueState = kAutoSwitchTarget;
        std::uint64_t newId = CVParamIDGen::GenID(L"BASIC", kAutoSwitchTarget);
        for (CVStateVariables* group : groups)
            group->SetParam(id, &newId, extra);
    }
    SyncToolbar(key);
    text.Format(L"[ID:%d]", key);
    Log(text, L"end");
    return 0;
}

// Takes the key as a key-map action id. Each early return just leaves the toolbars as they are;
// the state change has already been made.
void CVStateVariablesManager::SyncToolbar(unsigned int key)
{
    auto* gui = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager);
    if (gui == nullptr)
        return;
    _BUTTON_INFO* button = gui->GetBtnInfo(key);
    if (button == nullptr || (button->style & 4) == 0)
        return;
    // Finds a module only if it is already loaded and takes no reference, so there is nothing to
    // free.
    HINSTANCE module = GetModuleHandleW(button->moduleFileName);
    if (module == nullptr)
        return;
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (toolbox == nullptr)
        return;
    unsigned int commandId = button->buttonId;
    if (CVTBContainerData* container = toolbox->GetTBContainerData())
        container->SelectRadioBtn(module, commandId);
    for (int i = 0; i < toolbox->GetToolsInfoCount(); ++i) {
        if (CVToolsInfoData* tools = toolbox->GetToolsInfoDataByIndex(i))
            tools->SetParamInfo(CVToolsInfoData::kSelectedTool, &module, &commandId);
    }
}

int CVStateVariablesManager::LockParam()
{
    // The mutex is recursive: one thread may lock repeatedly, but needs one UnlockParam for each
    // lock. SetParam and GetParam do not take it themselves.
    m_lock.lock();
    return 1;
}

int CVStateVariablesManager::UnlockParam()
{
    m_lock.unlock();
    return 1;
}
