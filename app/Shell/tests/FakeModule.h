// A module that records what the host does with it, for the lifetime and close tests.
#pragma once

#include "api/host/IXCommonModule.h"

#include <functional>
#include <string>
#include <vector>

// Writes its init, send, destroy and deletion into a journal that several modules can share, so a
// test can compare their order. The journal is borrowed and must outlive the module, whose
// destructor still writes to it.
class FakeModule : public IXCommonModule {
public:
    FakeModule(std::string name, std::vector<std::string>* journal) : m_name(std::move(name)), m_journal(journal) {}
    ~FakeModule() override { m_journal->push_back(m_name + " deleted"); }

    int Send(UINT id, IXCommonModule*, void* data) override
    {
        // Journalled before the hook runs, so entries the hook adds come after this one.
        m_journal->push_back(m_name + " send " + std::to_string(id));
        return onSend ? onSend(id, data) : 0;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 1; }
    int Init(PFN_GLOBAL_OBJECT lookup) override
    {
        m_journal->push_back(m_name + " init");
        if (onInit)
            onInit(lookup);
        return 1;
    }
    int Destroy() override
    {
        m_journal->push_back(m_name + " destroy");
        return 1;
    }

    std::function<int(UINT, void*)> onSend;
    std::function<void(PFN_GLOBAL_OBJECT)> onInit;

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
};
