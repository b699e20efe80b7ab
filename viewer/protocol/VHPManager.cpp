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

CVHP* CVHPManager::FindHP(const CString& id) const
{
    for (const auto& protocol : m_protocols)
        if (protocol->GetID() == id)
            return protocol.get();
    return nullptr;
}

int CVHPManager::SetCurrentHP(const CString& id, int /*notify*/)
{
    CVHP* protocol = FindHP(id);
    if (protocol == nullptr)
        return 0;
    m_pCurrent = protocol;
    return 1;
}

int CVHPManager::SetCurrentHPinMonitor(int monitor, const CString& id, int /*notify*/)
{
    if (monitor < 0)
        return 0;
    CVHP* protocol = id == L"-1" ? nullptr : FindHP(id);
    if (protocol == nullptr) {
        m_monitorProtocols.erase(monitor);
        return id == L"-1" ? 1 : 0;
    }
    m_monitorProtocols[monitor] = protocol;
    return 1;
}

namespace vhpmanager {

int ReadFrom(const CVHP* protocol, int code, void* value, int index)
{
    if (protocol != nullptr)
        return protocol->GetValue(code, value, index);
    if (value != nullptr && code != 1209 && !CVHP::IsNumberCode(code))
        static_cast<CString*>(value)->Empty();
    return 0;
}

} // namespace vhpmanager

int CVHPManager::GetHP(int code, void* value, int index)
{
    return vhpmanager::ReadFrom(m_pCurrent, code, value, index);
}

int CVHPManager::GetHP(int monitor, int code, void* value, int index)
{
    return vhpmanager::ReadFrom(GetCurrentHPinMonitor(monitor), code, value, index);
}
