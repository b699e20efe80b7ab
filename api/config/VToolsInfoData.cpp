#include "api/config/VToolsInfoData.h"

#include "api/framework/IVObserver.h"

#include <algorithm>

int CVToolsInfoData::RefreshToolsInfo(unsigned int stateId)
{
    // A copy: a panel may stop watching from inside its update.
    const std::vector<IVObserver*> observers = m_observers;
    for (IVObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->Update(nullptr, stateId);
    return 1;
}

void CVToolsInfoData::AddObserver(IVObserver* observer)
{
    if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CVToolsInfoData::RemoveObserver(IVObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}
