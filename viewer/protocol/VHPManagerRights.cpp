// Who may change a protocol, which names clash, and the aliases of a modality.
#include "viewer/protocol/VHPManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "viewer/module/ViewerMLSupport.h"

namespace vhpmanagerrights {

constexpr int kSiteGroup = 1;
constexpr int kSingleUserGroup = 3;
constexpr unsigned kAllModalitiesText = 1086;

} // namespace vhpmanagerrights

int CVHPManager::IsCanModify(int key) const
{
    for (const auto& record : m_responses) {
        if (record == nullptr)
            break;
        if (record->HPKey != key)
            continue;
        auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
        if (profile == nullptr)
            return 0;
        if (record->UserKey == profile->GetUserID())
            return 1;
        return record->GroupKey == vhpmanagerrights::kSiteGroup && profile->IsAdmin() != 0 ? 1 : 0;
    }
    return 0;
}

int CVHPManager::CheckSameHPName(int key, const CString& name) const
{
    using namespace vhpmanagerrights;
    for (const auto& record : m_responses) {
        if (record == nullptr || record->HPKey == key || record->Name.CompareNoCase(name) != 0)
            continue;
        const bool single = record->GroupKey == kSingleUserGroup && record->UserType == L"SINGLE_USER";
        const bool site = record->GroupKey == kSiteGroup && record->UserType == L"SITE";
        if (single || site)
            return 1;
    }
    return 0;
}

int CVHPManager::GetAlias(const CString& modality, CStringArray& names, int mode) const
{
    const CString all = CVViewerMLSupport::GetString(vhpmanagerrights::kAllModalitiesText);
    for (const auto& [name, alias] : m_aliases) {
        const bool series = alias->Type == L"S_DESC" || alias->Type == L"S_REQ" || alias->Type == L"S_BODY";
        if (mode == 1 ? series : alias->Type == L"E_DESC")
            continue;
        for (INT_PTR i = 0; i < alias->Modalities.GetSize(); ++i) {
            const CString& own = alias->Modalities.GetAt(i);
            if (modality == all || modality == own) {
                names.Add(name);
                break;
            }
        }
    }
    return 1;
}

_HPALIASINFO* CVHPManager::GetHPAliasInfo(const CString& name) const
{
    const auto found = m_aliases.find(name);
    return found != m_aliases.end() ? found->second.get() : nullptr;
}

void CVHPManager::SetHPAliasInfo(const CString& name, std::unique_ptr<_HPALIASINFO> alias)
{
    if (alias != nullptr)
        m_aliases[name] = std::move(alias);
}
