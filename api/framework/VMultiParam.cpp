/*
 * Routes reads and writes to the child named by the id's parameter index, and answers three ids
 * itself: fetch a child, grow the set, append a child. Both paths pick the child under the lock
 * and call it unlocked. A change to the set itself is announced through Notify.
 */
#include "api/framework/VMultiParam.h"

#include "api/framework/VParamIDGen.h"

CVMultiParam::CVMultiParam(int componentId) : CVParameter(componentId) {}

CVMultiParam::~CVMultiParam()
{
    m_ownedOriginal.reset();
    // Inside a destructor this virtual call binds to this class's version, so a derived override
    // does not run.
    RemoveAllRecordingParam();
}

int CVMultiParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (CVParamIDGen::FetchID(id) == kGetChild) {
        if (value == nullptr || extra == nullptr)
            return 0;
        LockParam();
        // The index comes from extra here; the one packed in the id is not consulted.
        const int index = *static_cast<int*>(extra);
        int answer = 0;
        if (IsValidComponent(index)) {
            *static_cast<CVParameter**>(value) = GetChildParam(index);
            answer = 2;
        }
        UnlockParam();
        return answer;
    }
    bool valid = false;
    CVParameter* child = PickChild(id, valid);
    if (!valid)
        return 0;
    // A valid index with an empty slot answers 2 and leaves value untouched; SetParam answers 0
    // for the same slot.
    return child == nullptr ? 2 : child->GetParam(id, value, extra);
}

// The child is picked under the lock (children may be appended from another thread) and
// called after it is released.
CVParameter* CVMultiParam::PickChild(std::uint64_t id, bool& valid)
{
    const int index = CVParamIDGen::FetchParamIndex(id);
    LockParam();
    valid = IsValidComponent(index) != 0;
    CVParameter* child = valid ? GetChildParam(index) : nullptr;
    UnlockParam();
    return child;
}

// Runs with the lock held by SetParam. With 2 children and a count of 5 it appends three
// duplicates of child 0; a count of 1 removes nothing.
int CVMultiParam::GrowTo(int count)
{
    if (GetComponentCount() == 0)
        return -1;
    CVParameter* first = GetChildParam(0);
    while (first != nullptr && GetComponentCount() < count) {
        if (AddDuplicate(first->Duplicate()) == nullptr)
            break;
    }
    return 2;
}

int CVMultiParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int paramId = CVParamIDGen::FetchID(id);
    if (paramId == kSetCount || paramId == kAppendChild) {
        if (value == nullptr)
            return 0;
        LockParam();
        int answer = 0;
        if (paramId == kSetCount) {
            answer = GrowTo(*static_cast<int*>(value));
        } else {
            answer = AddComponent(static_cast<CVParameter*>(value)) == 2 ? 2 : 0;
        }
        UnlockParam();
        // Sent after the unlock, so listeners do not run under this lock. The -1 for an empty set
        // is returned without a notification.
        if (answer == 2)
            Notify(id);
        return answer;
    }
    bool valid = false;
    CVParameter* child = PickChild(id, valid);
    return child == nullptr ? 0 : child->SetParam(id, value, extra);
}

int CVMultiParam::LoadParam(void* node)
{
    int answer = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVParameter* child = GetChildParam(i))
            answer = child->LoadParam(node);
    }
    return answer;
}

int CVMultiParam::LoadParam(CVPresentationStateAgent* agent)
{
    return CVParameter::LoadParam(agent);
}

int CVMultiParam::RemoveAllRecordingParam()
{
    m_recording.clear();
    return 2;
}
