// The viewer's registry of state-variable groups (viewer object 5007): remembers the group
// and state set last, passes every state change to all groups and keeps the toolbars' radio
// buttons in step. Used on the user-interface thread only.
#pragma once

#include "api/framework/IVParameter.h"
#include "api/framework/VSubject.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <mutex>
#include <vector>

class CVStateVariables;

class CORBANT_EXPORT CVStateVariablesManager : public CVSubject, public IVParameter {
public:
    static constexpr unsigned int kCurrentState = 1;  // value: group id, extra: state id
    static constexpr unsigned int kValueState = 2;
    static constexpr unsigned int kSideValueState = 10105;
    static constexpr unsigned int kAutoSwitchState = 10121;
    static constexpr unsigned int kAutoSwitchTarget = 10122;

    CVStateVariablesManager();
    // Frees the list only; UnInitialize deletes the groups.
    ~CVStateVariablesManager() override;

    virtual int CheckConditioinOfState(unsigned int state) { return 0; }
    virtual int EnableState(int state, int flag);
    virtual int CopyParam(class CVParameter* source) { return 0; }

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // Always 0; see the source for the steps.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override { return 0; }
    int Refresh() override { return 0; }
    IVParameter* Duplicate() override { return new CVStateVariablesManager(); }
    int SaveParam(void* node) override { return 0; }
    int SaveParam(CVPresentationStateAgent* agent) override { return 2; }
    int LoadParam(void* node) override { return 0; }
    int LoadParam(CVPresentationStateAgent* agent) override { return 2; }
    CVFunctionUnit* GetParentFU() override { return nullptr; }
    void SetParentFU(CVFunctionUnit* unit) override {}
    void Valid(int flag) override { m_valid = flag; }

    // 2; the list holds the group until UnInitialize deletes it. A group under a name already
    // listed is not added (the caller keeps it) and keeps its own name.
    int AddStateVariable(CVStateVariables* group, CString stateName);
    // 1 when unlinked (not deleted), 0 when not listed.
    int RemoveStateVariable(CVStateVariables* group);
    CVStateVariables* GetStateVariable(CString stateName);
    static unsigned int MatchGroupID(unsigned int id) { return id / 100 * 100; }
    // Deletes every group; 1.
    int UnInitialize();

protected:
    int LockParam();
    int UnlockParam();

private:
    static bool IsForwardedGroup(std::uint64_t id);
    void Log(const CString& text, LPCWSTR phase);
    void SyncToolbar(unsigned int key);

    std::vector<CVStateVariables*> m_groups;
    unsigned int m_groupId = 10100;
    unsigned int m_stateId = 10101;
    unsigned int m_valueState = 0;
    int m_sideValue = 0;
    int m_valid = 0;
    std::recursive_mutex m_lock;
};
