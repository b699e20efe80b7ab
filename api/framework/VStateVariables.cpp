/*
 * Keeps a list of state ids by key, in which AddStateRecord is the only way to create an entry and
 * keeps each key unique. The methods hold the object's lock while they search or change it.
 */
#include "api/framework/VStateVariables.h"

CVStateVariables::CVStateVariables()
{
    m_subjectType = kSubjectType;
}

CVStateVariables::~CVStateVariables() = default;

void CVStateVariables::AddStateRecord(unsigned int key, unsigned int stateId)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (StateRecord& record : m_records) {
        if (record.key == key) {
            record.stateId = stateId;
            return;
        }
    }
    m_records.push_back({key, stateId});
}

int CVStateVariables::SetStateID(unsigned int key, unsigned int stateId)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (StateRecord& record : m_records) {
        if (record.key != key)
            continue;
        // Selecting another key counts as a change too: after key 6 was set, setting key 5 to the
        // id it already has answers 1.
        const int changed = record.stateId != stateId || m_lastKey != key ? 1 : 0;
        record.stateId = stateId;
        m_lastKey = key;
        return changed;
    }
    // An unknown key is not added, and m_lastKey stays as it was.
    return 0;
}

int CVStateVariables::GetSateID(unsigned int key, unsigned int* stateId)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const StateRecord& record : m_records) {
        if (record.key == key) {
            if (stateId != nullptr)
                *stateId = record.stateId;
            return 1;
        }
    }
    return 0;
}
