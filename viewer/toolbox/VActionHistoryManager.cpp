#include "viewer/toolbox/VActionHistoryManager.h"

CVActionHistoryManager::CVActionUnit::~CVActionUnit()
{
    if (m_object != nullptr && m_keep == 0)
        m_object->Release(1);
}

CVActionHistoryManager::~CVActionHistoryManager()
{
    Clear();
}

// Entries go in index order, as they were recorded.
void CVActionHistoryManager::DropFrom(size_t first)
{
    for (size_t i = first; i < m_entries.size(); ++i)
        m_entries[i].reset();
    m_entries.resize(first);
}

int CVActionHistoryManager::AddAction(IVActionObject* object, const CString& description, int value, int keep)
{
    const size_t kept = m_current < 0 ? 0 : static_cast<size_t>(m_current) + 1;
    if (kept < m_entries.size())
        DropFrom(kept);
    m_entries.push_back(std::make_unique<CVActionUnit>(object, description, value, keep));
    m_current = GetCount() - 1;
    return 1;
}

int CVActionHistoryManager::Move(int step)
{
    const long long target = static_cast<long long>(m_current) + step;
    if (target < 0 || target >= GetCount())
        return 0;
    m_current = static_cast<int>(target);
    return 1;
}

int CVActionHistoryManager::Clear()
{
    // The position stays: with no entries every move fails until the next action sets it.
    DropFrom(0);
    return 1;
}
