// The state-variable group of the 2D views: the current mode of each group (mouse tool,
// segmentation and the like), the number that group 10200 carries and the six settings of the
// segmentation tools in group 12200. Views and tools reach it through the state-variable
// manager, which hands every request on.
#pragma once

#include "api/framework/VStateVariables.h"

#include <mutex>

class CV2DStateVariables : public CVStateVariables {
public:
    CV2DStateVariables();
    ~CV2DStateVariables() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override { return 0; }
    int Refresh() override { return 0; }
    // A freshly initialised group, not a copy.
    IVParameter* Duplicate() override { return new CV2DStateVariables(); }
    int SaveParam(void* node) override { return CVStateVariables::SaveParam(node); }
    int SaveParam(CVPresentationStateAgent* agent) override { return 2; }
    int LoadParam(void* node) override { return CVStateVariables::LoadParam(node); }
    int LoadParam(CVPresentationStateAgent* agent) override { return 2; }
    int EnableState(int state, int flag) override { return 0; }

    // For callers that change several values at once; GetParam and SetParam take no lock.
    void LockState() { m_stateLock.lock(); }
    void UnlockState() { m_stateLock.unlock(); }
    // Item 100 (a pair) and item 103 (a value) of the plug-in's tool-information record.
    int SetToolInfoPair(int first, int second) override;
    int SetToolInfoValue(int value) override;

private:
    int* Setting(unsigned int id);
    int SetGroupState(unsigned int group, unsigned int state);

    unsigned int m_currentGroup = 10100;
    int m_value10229 = 0;
    int m_setting12251 = 150;
    int m_setting12252 = 3071;
    int m_setting12254 = 20;
    int m_setting12255 = 0;
    int m_setting12256 = 0;
    int m_setting12258 = 0;
    std::recursive_mutex m_stateLock;
};
