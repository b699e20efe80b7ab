#include "viewer/protocol/VHPManager.h"

#include "viewer/protocol/VHP.h"

#include <iterator>

CVHPManager::CVHPManager() = default;
CVHPManager::~CVHPManager() = default;

int CVHPManager::Walk(const std::map<int, CString>& entries, int position, int* id, CString* text)
{
    if (position < 0 || position >= static_cast<int>(entries.size())) {
        if (text != nullptr)
            text->Empty();
        return 0;
    }
    const auto entry = std::next(entries.begin(), position);
    if (id != nullptr)
        *id = entry->first;
    if (text != nullptr)
        *text = entry->second;
    return position + 1 < static_cast<int>(entries.size()) ? 1 : 0;
}

CVHP* CVHPManager::GetCurrentHPinMonitor(int monitor)
{
    const auto found = m_monitorProtocols.find(monitor);
    return found != m_monitorProtocols.end() ? found->second : nullptr;
}

void CVHPManager::SetDefaultLayout()
{
    ++m_nDefaultLayouts;
    m_pCurrent = nullptr;
    m_monitorProtocols.clear();
}

void CVHPManager::SetNewHP(std::unique_ptr<CVHP> protocol)
{
    m_pNewHP = std::move(protocol);
}

void CVHPManager::AddHP(std::unique_ptr<CVHP> protocol)
{
    if (protocol != nullptr)
        m_protocols.push_back(std::move(protocol));
}

void CVHPManager::RemoveAllHP()
{
    m_pCurrent = nullptr;
    m_monitorProtocols.clear();
    m_protocols.clear();
}

CVHP* CVHPManager::GetHPAt(int index) const
{
    return index >= 0 && index < GetHPCount() ? m_protocols[static_cast<size_t>(index)].get() : nullptr;
}

CVHP* CVHPManager::FindHP(int key) const
{
    for (const auto& protocol : m_protocols)
        if (protocol->GetHPKey() == key)
            return protocol.get();
    return nullptr;
}

int CVHPManager::SetCurrentHP(int key, int /*notify*/)
{
    CVHP* protocol = FindHP(key);
    if (protocol == nullptr)
        return 0;
    m_pCurrent = protocol;
    return 1;
}

int CVHPManager::SetCurrentHPinMonitor(int monitor, int key, int /*notify*/)
{
    if (monitor < 0)
        return 0;
    CVHP* protocol = key == -1 ? nullptr : FindHP(key);
    if (protocol == nullptr) {
        m_monitorProtocols.erase(monitor);
        return key == -1 ? 1 : 0;
    }
    m_monitorProtocols[monitor] = protocol;
    return 1;
}

// The codes the manager hands on: the definition codes but 1005 and 1008, the environment
// codes but the grid flag 1107, and the display codes.
int CVHPManager::Forward(CVHP* protocol, int code, void* a, void* b)
{
    if (protocol == nullptr)
        return 0;
    const bool definition = code >= 1001 && code <= 1042 && code != 1005 && code != 1008;
    const bool environment = code >= 1101 && code <= 1108 && code != 1107;
    const bool display = code >= 1201 && code <= 1218;
    if (definition || environment || display)
        protocol->GetValue(code, a, b);
    return 1;
}

int CVHPManager::GetHP(int code, void* a, void* b)
{
    return Forward(m_pCurrent, code, a, b);
}

int CVHPManager::GetHP(int monitor, int code, void* a, void* b)
{
    return Forward(GetCurrentHPinMonitor(monitor), code, a, b);
}

int CVHPManager::SetHP(int code, void* a, void* b)
{
    if (m_pCurrent == nullptr)
        return 0;
    const bool definition = code >= 1001 && code <= 1042 && code != 1005 && code != 1008 && code != 1015;
    const bool environment = code >= 1101 && code <= 1106;
    const bool display = code >= 1202 && code <= 1218;
    if (definition || environment || display)
        m_pCurrent->SetValue(code, a, b);
    return 1;
}
