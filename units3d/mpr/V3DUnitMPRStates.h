// The mouse-action group of the MPR unit's views (state name "MPR"): parameter 1 the group and
// the action, 10500 and 10100 the last action chosen in the MPR tools and the view actions.
#pragma once

#include "api/framework/VStateVariables.h"

class CV3DUnitMPRStates : public CVStateVariables {
public:
    int EnableState(int, int) override { return 1; }
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // The toolbox's choice, which the manager hands to every group: the capture button among them.
    int SetParam(std::uint64_t id, void* value, void* extra) override;

    // The action and its group; an MPR tool is remembered as the last of its group.
    void Choose(DWORD action);
    DWORD GetAction() const { return m_action; }

private:
    DWORD m_group = 10100;
    DWORD m_action = 10101;
    DWORD m_lastMPRTool = 0;
    DWORD m_lastViewTool = 10101;
};
