// The editor's store operations on the protocol service: create, store, delete and fetch, each
// keeping the cache, the list and the local file in step with what the service answered.
#include "viewer/protocol/VHPManager.h"

#include "api/config/VGUIControllerManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/FileSystem.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"

#include <algorithm>

namespace vhpmanagerstore {

const wchar_t* const kUserTypes[] = {L"MANUFACTURER", L"SITE", L"USER_GROUP", L"SINGLE_USER"};

} // namespace vhpmanagerstore

void CVHPManager::FillResInfo(const CVHP& protocol, _HPRESPONSEINFO& record)
{
    record.HPKey = protocol.GetHPKey();
    record.UserKey = protocol.GetUserKey();
    record.GroupKey = protocol.GetGroupKey();
    int item = 0;
    protocol.GetValue(corbant::kHPName, &record.Name, nullptr);
    protocol.GetValue(corbant::kHPItemModality, &item, &record.Modality);
    protocol.GetValue(corbant::kHPStationKey, &record.StationKey, nullptr);
    item = 0;
    protocol.GetValue(corbant::kHPItemRegionCode, &item, &record.BodyParts);
    protocol.GetValue(corbant::kHPDescription, &record.Description, nullptr);
    protocol.GetValue(corbant::kHPStudyDescription, &record.StudyDescription, nullptr);
    protocol.GetValue(corbant::kHPRequestName, &record.RequestName, nullptr);
    protocol.GetValue(corbant::kHPScreenCount, &record.MonitorCount, nullptr);
    protocol.GetValue(corbant::kHPPriority, &record.Priority, nullptr);
    int level = -1;
    protocol.GetValue(corbant::kHPLevel, &level, nullptr);
    if (level >= 0 && level < 4)
        record.UserType = vhpmanagerstore::kUserTypes[level];
}

_HPRESPONSEINFO* CVHPManager::FindResInfo(int key) const
{
    for (const auto& record : m_responses)
        if (record != nullptr && record->HPKey == key)
            return record.get();
    return nullptr;
}

IXMLDOMNodePtr CVHPManager::LoadLocalProtocol(int key, const CString& name, IXMLDOMDocumentPtr& document) const
{
    const CString path = GetHPPath(key, name);
    document = CreateEmptyXMLDocument(FALSE);
    if (path.IsEmpty() || !document || !LoadXMLFile(document, path)) {
        document = IXMLDOMDocumentPtr();
        return IXMLDOMNodePtr();
    }
    return SelectSingleNode(document, L"//Hanging_Protocol");
}

void CVHPManager::DeleteLocalFile(int key, const CString& name) const
{
    const CString path = GetHPPath(key, name);
    if (!path.IsEmpty())
        DeleteFile(path);
}

int CVHPManager::CreateHP(CVHP* protocol)
{
    if (protocol == nullptr)
        return 0;
    IXMLDOMNodePtr xml = MakeToolbarXML(protocol);
    _HPRESPONSEINFO record;
    FillResInfo(*protocol, record);
    protocol->GetValue(corbant::kHPScreenLayout, &record.ScreenLayout, nullptr);
    // A refused create keeps the editor's protocol: it is the user's unsaved work.
    if (!VtqCreateHP(record, xml))
        return 0;
    std::unique_ptr<CVHP> owned;
    if (protocol == m_pNewProtocol.get()) {
        owned = std::move(m_pNewProtocol);
    } else {
        const auto held = std::find_if(m_cache.begin(), m_cache.end(),
                                       [protocol](const auto& entry) { return entry.second.get() == protocol; });
        if (held != m_cache.end()) {
            owned = std::move(held->second);
            m_cache.erase(held);
        }
    }
    protocol->SetHPKey(record.HPKey);
    protocol->SetUpdateDate(record.UpdateTime);
    if (owned != nullptr)
        m_cache[record.HPKey] = std::move(owned);
    m_nSelectedKey = record.HPKey;
    return 1;
}

int CVHPManager::SaveHPToDB(CVHP* protocol)
{
    if (protocol == nullptr)
        return 1;
    CString name;
    protocol->GetValue(corbant::kHPName, &name, nullptr);
    _HPRESPONSEINFO* record = FindResInfo(protocol->GetHPKey());
    if (record == nullptr)
        return 1;
    const CString oldName = record->Name;
    IXMLDOMDocumentPtr local;
    LoadLocalProtocol(protocol->GetHPKey(), oldName, local);
    if (!local)
        return 1;
    const _HPRESPONSEINFO before = *record;
    FillResInfo(*protocol, *record);
    if (!VtqSetHP(*record, MakeToolbarXML(protocol))) {
        // The list keeps what the service and the local file still hold.
        *record = before;
        return 0;
    }
    // The cached protocol is what the service now holds: no fetch of it again.
    protocol->SetUpdateDate(record->UpdateTime);
    // Only once the service holds the new name does the old name's file go.
    if (name != oldName)
        DeleteLocalFile(protocol->GetHPKey(), oldName);
    return 1;
}

int CVHPManager::SaveHPToDB(CVHP* protocol, _HPRESPONSEINFO& record)
{
    if (protocol == nullptr || protocol->GetHPKey() < 0)
        return 1;
    CString name;
    protocol->GetValue(corbant::kHPName, &name, nullptr);
    IXMLDOMDocumentPtr local;
    if (!name.IsEmpty())
        LoadLocalProtocol(protocol->GetHPKey(), name, local);
    if (!local)
        return 1;
    FillResInfo(*protocol, record);
    VtqSetHP(record, MakeToolbarXML(protocol));
    return 1;
}

int CVHPManager::DeleteHPToDB(int key, const CString& name)
{
    IXMLDOMDocumentPtr answer = VtqDeleteHP(key);
    IXMLDOMNodePtr response = answer ? SelectSingleNode(answer, L"//response") : IXMLDOMNodePtr();
    if (!response || GetAttributeText(response, L"status").CompareNoCase(L"SUCCESS") != 0)
        return 0;
    if (const auto cached = m_cache.find(key); cached != m_cache.end() && cached->second != nullptr) {
        CString held;
        cached->second->GetValue(corbant::kHPName, &held, nullptr);
        if (held.CompareNoCase(name) == 0) {
            m_cache.erase(cached);
            DeleteLocalFile(key, name);
        }
    }
    const auto listed = std::find_if(m_responses.begin(), m_responses.end(),
                                     [key](const auto& r) { return r != nullptr && r->HPKey == key; });
    if (listed != m_responses.end()) {
        // The saved order must not keep the record it would bring back after it is freed.
        m_savedOrder.erase(std::remove(m_savedOrder.begin(), m_savedOrder.end(), listed->get()), m_savedOrder.end());
        m_responses.erase(listed);
    }
    return 1;
}

CVHP* CVHPManager::GetHPFromDB(int key, int monitorCount)
{
    _HPRESPONSEINFO* record = FindResInfo(key);
    if (record == nullptr || (monitorCount > 0 && monitorCount < record->MonitorCount))
        return nullptr;
    CVHP* cached = FindHP(key);
    bool upToDate = false;
    if (cached != nullptr) {
        m_nSelectedKey = key;
        upToDate = cached->GetUpdateDate().CompareNoCase(record->UpdateTime) == 0;
    }
    IXMLDOMDocumentPtr document;
    IXMLDOMNodePtr element;
    if (upToDate) {
        element = LoadLocalProtocol(key, record->Name, document);
    } else if (IXMLDOMDocumentPtr answer = VtqGetHPByKey(key)) {
        CString text;
        GetNodeTextByXPath(answer, L"//response//hangprot//hangprot_xml_clob", text);
        document = CreateEmptyXMLDocument(FALSE);
        if (document && !text.IsEmpty() && document->loadXML(text))
            element = SelectSingleNode(document, L"//Hanging_Protocol");
    }
    if (!element)
        return cached;
    if (!upToDate) {
        auto protocol = std::make_unique<CVHP>();
        protocol->ReadXML(element);
        protocol->SetHPKey(key);
        protocol->SetValue(corbant::kHPName, &record->Name, nullptr);
        protocol->SetUpdateDate(record->UpdateTime);
        protocol->SetGroupKey(record->GroupKey);
        protocol->SetUserKey(record->UserKey);
        protocol->SetValue(corbant::kHPStationKey, &record->StationKey, nullptr);
        cached = protocol.get();
        m_cache[key] = std::move(protocol);
    }
    IXMLDOMNodePtr toolbar = SelectSingleNode(element, L"Toolbar");
    auto* controllers = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    if (!toolbar || controllers == nullptr || controllers->DownLoadXML(m_pToolboxData.get(), toolbar) == 0)
        return nullptr;
    SaveHPToLocal(*record, element);
    return cached;
}

int CVHPManager::CreateCopiedHP(IXMLDOMDocumentPtr document, _HPRESPONSEINFO& record)
{
    if (!document)
        return 0;
    IXMLDOMNodePtr protocol = SelectSingleNode(document, L"Hanging_Protocol");
    IXMLDOMNodePtr environment =
        protocol ? SelectSingleNode(protocol, L"Environment_Module_Attributes") : IXMLDOMNodePtr();
    if (!environment)
        return 0;
    GetNodeTextByXPath(environment, L"Screen_Layout", record.ScreenLayout);
    record.Priority = GetLastPriority(record.UserType, record.MonitorCount, record.Modality);
    return VtqCreateHP(record, protocol) ? 1 : 0;
}
