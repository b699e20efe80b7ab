// The property manager (viewer object 5008): the viewer's property sets by name, owned from
// their registration until the shutdown.
#pragma once

#include "api/config/VProperties.h"
#include "api/host/IVPropertyManager.h"
#include "viewer/module/StandInJournal.h"

#include <memory>
#include <vector>

class CVPropertyManager : public IVPropertyManager {
public:
    int AddProperties(CString name, CVProperties* properties) override
    {
        if (properties == nullptr)
            return 0;
        properties->SetFUName(name);
        m_sets.emplace_back(properties);
        return 1;
    }
    CVProperties* GetProperties(CString name) override
    {
        for (const auto& set : m_sets)
            if (set->GetFUName() == name)
                return set.get();
        return nullptr;
    }
    int RemoveProperties(CVProperties* properties) override
    {
        for (auto it = m_sets.begin(); it != m_sets.end(); ++it) {
            if (it->get() == properties) {
                it->release();
                m_sets.erase(it);
                return 1;
            }
        }
        return 0;
    }
    // Each set reads its section of the viewer configuration.
    int InitProperties()
    {
        NoteStandInCall("CVPropertyManager::InitProperties");
        for (const auto& set : m_sets)
            set->Init();
        return 1;
    }
    int Shutdown()
    {
        NoteStandInCall("CVPropertyManager::Shutdown");
        m_sets.clear();
        return 1;
    }

private:
    std::vector<std::unique_ptr<CVProperties>> m_sets;
};
