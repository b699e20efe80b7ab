#include "viewer/protocol/VHPManager.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "base/WorkerThread.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"

#include <iterator>

namespace vhpmanager {

// The multi-modality combinations the editor offers, one a "/".
constexpr const wchar_t* kMultiModalities = L"DX, BD/CR, DX/MG, CR, DX/US, EC/CT, MR";

} // namespace vhpmanager

CVHPManager::CVHPManager() : m_pToolboxData(std::make_unique<CVToolboxDataManager>())
{
    m_pToolboxData->ResetToolboxDataAndToolProperty();
}

CVHPManager::~CVHPManager() = default;

void CVHPManager::Fill(CVHPTextMap& map, const std::map<int, CString>& entries)
{
    map.RemoveAll();
    for (const auto& [key, text] : entries)
        map.Set(key, text);
}

void CVHPManager::ClearResponses()
{
    m_responses.clear();
    m_savedOrder.clear();
}

int CVHPManager::UnInitialize()
{
    // A parse still running ends first: it holds the lock and writes the store.
    JoinParsingThread();
    CSingleLock held(&m_lock, TRUE);
    m_batchResponse = IXMLDOMNodePtr();
    m_cache.clear();
    ClearResponses();
    m_pNewProtocol.reset();
    if (m_pToolboxData != nullptr) {
        m_pToolboxData->UnInitialize();
        m_pToolboxData.reset();
    }
    m_multiModalities.RemoveAll();
    m_aeTitles.RemoveAll();
    m_bodyParts.RemoveAll();
    m_modalities.RemoveAll();
    m_monitorKeys.clear();
    m_aliases.clear();
    return 1;
}

void CVHPManager::SetWataObject(void* server)
{
    if (server == m_pServerObject)
        return;
    InitHP();
    m_pServerObject = server;
}

int CVHPManager::InitHP()
{
    ClearResponses();
    InitProfile();
    return 1;
}

void CVHPManager::InitProfile()
{
    m_multiModalities.RemoveAll();
    const CString all = vhpmanager::kMultiModalities;
    int key = 0;
    for (int start = 0; start <= all.GetLength();) {
        int end = all.Find(L'/', start);
        if (end < 0)
            end = all.GetLength();
        CString piece = all.Mid(start, end - start);
        piece.Trim();
        m_multiModalities.Set(key++, piece);
        start = end + 1;
    }
}

int CVHPManager::NewHP(CVHP* protocol)
{
    m_pNewProtocol.reset(protocol);
    ResetToolboxForMonitors();
    return 1;
}

void CVHPManager::ResetToolboxForMonitors()
{
    if (m_pToolboxData == nullptr)
        return;
    m_pToolboxData->ResetToolboxDataAndToolProperty();
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    const int count = monitors != nullptr ? monitors->GetMonitorCount() : 0;
    for (int m = 0; m < count; ++m) {
        IXMonitor* monitor = monitors->GetMonitor(m);
        RECT rect{0, 0, 0, 0};
        if (monitor != nullptr)
            monitor->GetMonitorRect(&rect);
        // A square monitor counts as high.
        const int position = rect.right - rect.left > rect.bottom - rect.top ? 0 : 1;
        m_pToolboxData->SetToolboxPos(position, m);
        m_pToolboxData->SetToolboxType(1, m);
        m_pToolboxData->SetToolboxVisible(5, m);
        m_pToolboxData->SetTNPos(position, m);
        m_pToolboxData->SetTNVisible(5, m);
        m_pToolboxData->SetTNMode(0, m);
    }
}

CVHP* CVHPManager::FindHP(int key) const
{
    const auto found = m_cache.find(key);
    return found != m_cache.end() ? found->second.get() : nullptr;
}

void CVHPManager::AddHP(std::unique_ptr<CVHP> protocol)
{
    if (protocol == nullptr)
        return;
    const int key = protocol->GetHPKey();
    CString layout;
    protocol->GetValue(corbant::kHPScreenLayout, &layout, nullptr);
    for (const auto& record : m_responses)
        if (record->HPKey == key) {
            record->ScreenLayout = layout;
            record->Loaded = 1;
        }
    m_cache[key] = std::move(protocol);
}

void CVHPManager::RemoveAllHP()
{
    CSingleLock held(&m_lock, TRUE);
    m_nSelectedKey = -1;
    std::fill(m_monitorKeys.begin(), m_monitorKeys.end(), -1);
    ClearResponses();
    m_cache.clear();
}

int CVHPManager::SelectCurrentHP(int key)
{
    if (key == -1)
        m_nSelectedKey = -1;
    else if (FindHP(key) != nullptr)
        m_nSelectedKey = key;
    return 1;
}

CVHP* CVHPManager::GetCurrentHPinMonitor(int monitor) const
{
    return FindHP(GetHPKey(monitor));
}

int CVHPManager::GetHPKey(int monitor) const
{
    return monitor >= 0 && monitor < GetHPKeyCount() ? m_monitorKeys[static_cast<size_t>(monitor)] : -1;
}

void CVHPManager::SetHPKey(int monitor, int key)
{
    if (monitor == -1)
        std::fill(m_monitorKeys.begin(), m_monitorKeys.end(), key);
    else if (monitor >= 0 && monitor < GetHPKeyCount())
        m_monitorKeys[static_cast<size_t>(monitor)] = key;
}

void CVHPManager::SetDefaultLayout()
{
    ++m_nDefaultLayouts;
    SetHPKey(-1, -1);
}

_HPRESPONSEINFO* CVHPManager::GetHPResInfo(int position) const
{
    if (position < 0 || position >= GetHPResInfoCount())
        return nullptr;
    return std::next(m_responses.begin(), position)->get();
}

int CVHPManager::CurrentUserKey()
{
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    return profile != nullptr ? profile->GetUserID() : -1;
}
