// A state-variable group: the current state id of each of its keys for one kind of view.
// Plug-ins derive their groups and answer GetParam/SetParam in them.
#pragma once

#include "api/framework/IVParameter.h"
#include "api/framework/VSubject.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <mutex>
#include <vector>

class CORBANT_EXPORT CVStateVariables : public CVSubject, public IVParameter {
public:
    static constexpr int kSubjectType = 13;

    CVStateVariables();
    ~CVStateVariables() override;

    virtual void SetStateName(CString name) { m_stateName = name; }
    virtual CString GetStateName() { return m_stateName; }
    // 0 without a record of the key; 1 when the state or the last-set key changed.
    virtual int SetStateID(unsigned int key, unsigned int stateId);
    // 1 and the state of the key, 0 without a record.
    virtual int GetSateID(unsigned int key, unsigned int* stateId);
    virtual int EnableState(int state, int flag) = 0;
    // The toolbox's current tool information of the group's views: the selected tool, and the
    // tool with its extra value; a group without tool information does nothing.
    virtual int SetToolInfoValue(int tool) { (void)tool; return 0; }
    virtual int SetToolInfoPair(int tool, int extra) { (void)tool; (void)extra; return 0; }

    int GetParam(std::uint64_t id, void* value, void* extra) override { return 0; }
    int SetParam(std::uint64_t id, void* value, void* extra) override { return 0; }
    int Reset(int flag) override { return 0; }
    int Refresh() override { return 0; }
    IVParameter* Duplicate() override { return nullptr; }
    int SaveParam(void* node) override { return 0; }
    int SaveParam(CVPresentationStateAgent* agent) override { return 0; }
    int LoadParam(void* node) override { return 0; }
    int LoadParam(CVPresentationStateAgent* agent) override { return 0; }
    CVFunctionUnit* GetParentFU() override { return nullptr; }
    void SetParentFU(CVFunctionUnit* unit) override {}
    void Valid(int flag) override { m_valid = flag; }

protected:
    // A key of the group with its starting state.
    void AddStateRecord(unsigned int key, unsigned int stateId);

private:
    struct StateRecord {
        unsigned int key;
        unsigned int stateId;
    };

    CString m_stateName;
    std::vector<StateRecord> m_records;
    unsigned int m_lastKey = 0;
    int m_valid = 0;
    std::recursive_mutex m_lock;
};
