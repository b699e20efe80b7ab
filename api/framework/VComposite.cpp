/*
 * Keeps a tree whose nodes own their children through unique_ptr, while the link to the parent is
 * a plain pointer. AddComponent sets that link and picks the place by priority; the starting and
 * ending index then describe a run of one priority, which RemovePriorityGroup deletes. Removal
 * takes a child out of the list before deleting it, so code running in its destructor finds the
 * parent's list consistent.
 */
#include "api/framework/VComposite.h"

#include <algorithm>
#include <utility>

CVComposite::CVComposite(int componentId) : m_componentId(componentId), m_instanceIndex(componentId) {}

CVComposite::~CVComposite()
{
    // Virtual calls in a destructor stop at this class, so CVComposite's own RemoveAllComponent
    // runs even where a derived class overrides it.
    RemoveAllComponent();
}

// Stores the value without moving the node among its siblings, so it belongs before AddComponent,
// which reads the priority to choose the place.
int CVComposite::SetPriority(int priority)
{
    m_priority = priority;
    return 2;
}

CVComposite* CVComposite::GetRoot()
{
    CVComposite* node = this;
    while (node->m_parent != nullptr)
        node = node->m_parent;
    return node;
}

int CVComposite::IsValidComponent(int index)
{
    return index >= 0 && index < GetComponentCount() ? 1 : 0;
}

int CVComposite::GetComponentIndex()
{
    if (m_parent == nullptr)
        return 0;
    const auto& siblings = m_parent->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const std::unique_ptr<CVComposite>& c) { return c.get() == this; });
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

int CVComposite::GetComponentLevel()
{
    int level = 0;
    for (const CVComposite* node = m_parent; node != nullptr; node = node->m_parent)
        ++level;
    return level;
}

int CVComposite::AddComponent(CVComposite* child)
{
    if (child == nullptr || child == this)
        return 0;
    auto position = m_children.end();
    const int priority = child->GetPriority();
    if (priority != kDefaultPriority) {
        // With children of priorities 1, 3, 3, 6 and a new 3, the first greater one is the 6, so
        // the new child becomes index 3. If none is greater, find_if answers end and the child is
        // appended.
        position = std::find_if(m_children.begin(), m_children.end(),
                                [priority](const std::unique_ptr<CVComposite>& c) {
                                    return c->GetPriority() > priority;
                                });
    }
    m_children.emplace(position, child);
    child->m_parent = this;
    return 2;
}

CVComposite* CVComposite::GetComponent(int index)
{
    return IsValidComponent(index) ? m_children[static_cast<size_t>(index)].get() : nullptr;
}

CVComposite* CVComposite::GetNRemoveAtComponent(int index)
{
    if (!IsValidComponent(index))
        return nullptr;
    CVComposite* child = m_children[static_cast<size_t>(index)].release();
    m_children.erase(m_children.begin() + index);
    return child;
}

int CVComposite::RemoveAtComponent(int index)
{
    // Unlinked before it goes, as below.
    const std::unique_ptr<CVComposite> removed(GetNRemoveAtComponent(index));
    return 2;
}

std::vector<std::unique_ptr<CVComposite>>::iterator CVComposite::Find(const CVComposite* child)
{
    return std::find_if(m_children.begin(), m_children.end(),
                        [child](const std::unique_ptr<CVComposite>& c) { return c.get() == child; });
}

int CVComposite::RemoveComponent(CVComposite* child)
{
    const auto it = Find(child);
    if (it == m_children.end() || child == nullptr)
        return 0;
    // Moved out before the erase, so the child is deleted when removed leaves scope, after the
    // list has closed up.
    const std::unique_ptr<CVComposite> removed = std::move(*it);
    m_children.erase(it);
    return 2;
}

int CVComposite::RemoveAllComponent()
{
    // Unlink first so that a child's destructor never sees a half-emptied parent.
    std::vector<std::unique_ptr<CVComposite>> children;
    children.swap(m_children);
    // A vector's own destruction leaves the order of its elements open; this loop fixes it.
    for (std::unique_ptr<CVComposite>& child : children)
        child.reset();
    return 2;
}

int CVComposite::ReplaceComponent(CVComposite* oldChild, CVComposite* newChild)
{
    const auto it = Find(oldChild);
    if (it == m_children.end() || oldChild == nullptr || newChild == nullptr)
        return 0;
    // release comes before reset, which would otherwise delete oldChild while its priority and
    // parent are still to be read.
    it->release();
    it->reset(newChild);
    newChild->m_priority = oldChild->m_priority;
    newChild->m_parent = oldChild->m_parent;
    return 2;
}

int CVComposite::ReplaceComponent(int first, int second)
{
    if (!IsValidComponent(first) || !IsValidComponent(second))
        return 0;
    std::unique_ptr<CVComposite>& a = m_children[static_cast<size_t>(first)];
    std::unique_ptr<CVComposite>& b = m_children[static_cast<size_t>(second)];
    // As with the pointer form a place keeps its priority, so priority groups stay contiguous.
    std::swap(a->m_priority, b->m_priority);
    std::swap(a, b);
    return 2;
}

int CVComposite::GetStartingIndex(int priority)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [priority](const std::unique_ptr<CVComposite>& c) {
                                     return c->GetPriority() == priority;
                                 });
    return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

int CVComposite::GetEndingIndex(int priority)
{
    const int start = GetStartingIndex(priority);
    if (start < 0)
        return -1;
    // With priorities 1, 2, 2, 5 and priority 2 asked for, the start is 1, the 5 at index 3 ends
    // the run and the answer is 2.
    for (int i = start; i < GetComponentCount(); ++i) {
        if (m_children[static_cast<size_t>(i)]->GetPriority() > priority)
            return i - 1;
    }
    return GetComponentCount() - 1;
}

int CVComposite::RemovePriorityGroup(int priority)
{
    const int start = GetStartingIndex(priority);
    if (start < 0)
        return -1;
    // Back to front, so that a deletion does not shift the indexes still to come.
    for (int i = GetEndingIndex(priority); i >= start; --i)
        RemoveAtComponent(i);
    return 2;
}
