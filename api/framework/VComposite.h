// Tree node of parameters and in-view components. A parent owns its children: removing a
// child deletes it. Children are ordered by a small priority (see AddComponent); results
// follow the library's convention: 2 done, 0 not done, -1 no such priority group.
#pragma once

#include "api/host/CorbantExport.h"

#include <memory>
#include <vector>

class CORBANT_EXPORT CVComposite {
public:
    static constexpr int kDefaultPriority = 4;

    explicit CVComposite(int componentId = 0);
    CVComposite(const CVComposite&) = delete;
    CVComposite& operator=(const CVComposite&) = delete;
    // Deletes every child, front to back.
    virtual ~CVComposite();

    virtual int SetPriority(int priority);
    virtual int GetPriority() { return m_priority; }
    virtual int GetComponentID() { return m_componentId; }
    virtual void SetComponentID(int id) { m_componentId = id; }
    virtual int GetInstanceIndex() { return m_instanceIndex; }
    virtual void SetInstanceIndex(int index) { m_instanceIndex = index; }
    virtual CVComposite* GetRoot();
    virtual int GetComponentCount() { return static_cast<int>(m_children.size()); }
    virtual int IsValidComponent(int index);
    // 0 for a root, -1 when the parent does not list this node.
    virtual int GetComponentIndex();
    virtual int GetComponentLevel();
    // Priority 4 (the default) is appended; any other goes before the first child of a
    // greater priority, after its equals. A null child is refused (0); ownership passes otherwise.
    virtual int AddComponent(CVComposite* child);
    virtual CVComposite* GetComponent(int index);
    // Unlinks without deleting: ownership passes to the caller; the child's parent pointer is
    // left as it was.
    virtual CVComposite* GetNRemoveAtComponent(int index);
    // Deletes the child at index; an invalid index changes nothing and still answers 2.
    virtual int RemoveAtComponent(int index);
    virtual int RemoveComponent(CVComposite* child);
    virtual int RemoveAllComponent();
    // newChild (now owned) takes oldChild's place, priority and parent; oldChild goes back to the
    // caller, who owns it again.
    virtual int ReplaceComponent(CVComposite* oldChild, CVComposite* newChild);
    // Exchanges the children at two valid indexes (0 when either is not); each place keeps
    // its priority.
    virtual int ReplaceComponent(int first, int second);
    virtual CVComposite* GetParent() { return m_parent; }

protected:
    virtual int RemovePriorityGroup(int priority);
    virtual int GetStartingIndex(int priority);
    virtual int GetEndingIndex(int priority);

private:
    std::vector<std::unique_ptr<CVComposite>>::iterator Find(const CVComposite* child);

    std::vector<std::unique_ptr<CVComposite>> m_children;
    CVComposite* m_parent = nullptr;
    int m_priority = kDefaultPriority;
    int m_componentId;
    int m_instanceIndex;
};
