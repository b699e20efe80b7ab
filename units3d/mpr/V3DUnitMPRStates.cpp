/*
 * Keeps the current mouse action with its group, and the last action chosen in two of the groups,
 * for the manager and the tools to read back.
 */
#include "units3d/mpr/V3DUnitMPRStates.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/VParamIDGen.h"

void CV3DUnitMPRStates::Choose(DWORD action)
{
    m_action = action;
    // Integer division drops the last two digits: 10503 gives 10500. An action of another group
    // leaves both remembered tools as they were.
    m_group = action / 100 * 100;
    if (m_group == 10500)
        m_lastMPRTool = action;
    else if (m_group == 10100)
        m_lastViewTool = action;
}

int CV3DUnitMPRStates::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    switch (CVParamIDGen::FetchID(id)) {
    case 1:
        *static_cast<DWORD*>(value) = m_group;
        if (extra != nullptr)
            *static_cast<DWORD*>(extra) = m_action;
        return 2;
    case corbant::kActionGroupMPRTools:
        *static_cast<DWORD*>(value) = m_lastMPRTool;
        return 2;
    case corbant::kActionGroupView:
        *static_cast<DWORD*>(value) = m_lastViewTool;
        return 2;
    default:
        return 0;
    }
}

int CV3DUnitMPRStates::SetParam(std::uint64_t id, void* value, void*)
{
    if (value == nullptr || CVParamIDGen::FetchID(id) < 10000)
        return 0;
    // The action comes from the value's low 16 bits; the id only has to be 10000 or more.
    Choose(*static_cast<DWORD*>(value) & 0xFFFF);
    return 2;
}
