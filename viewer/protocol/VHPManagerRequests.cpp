// Requests to the archive's protocol service: a "worklist" document handed, with the server
// object the viewer module gave, to the study-list module, which writes the service's answer
// into a second document.
#include "viewer/protocol/VHPManager.h"

#include "api/config/VGUIControllerManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/protocol/VHP.h"

#include <cwchar>

namespace vhpmanagerrequests {

constexpr UINT kMsgCreate = 1512;
constexpr UINT kMsgDelete = 1515;
constexpr UINT kMsgGet = 1523;
constexpr UINT kMsgSet = 1524;
constexpr UINT kMsgSearch = 1530;

CString DecimalText(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The "hangprot" children of a set (withKey) or a create, the protocol element last.
void AppendProtocolRecord(IXMLDOMNodePtr hangprot, const _HPRESPONSEINFO& record, IXMLDOMNodePtr protocol, bool withKey)
{
    const auto text = [&](const wchar_t* name, const CString& value) { AppendChildElement(hangprot, name, value, 0); };
    text(L"user_type", record.UserType);
    if (withKey)
        text(L"hangprot_key", DecimalText(record.HPKey));
    text(L"grop_key", record.GroupKey == -1 ? CString() : DecimalText(record.GroupKey));
    text(L"modality_code", record.Modality);
    if (record.StationKey != -1)
        text(L"station_key", DecimalText(record.StationKey));
    else if (!withKey)
        text(L"station_key", CString());
    text(L"bodyparts", record.BodyParts);
    CString name;
    name.Format(L"%s(%d)", record.Name.GetString(), record.HPKey);
    text(L"hangprot_name", name);
    text(L"hangprot_desc", record.Description);
    text(L"study_desc", record.StudyDescription);
    text(L"request_name", record.RequestName);
    text(L"monitor_count", DecimalText(record.MonitorCount));
    text(L"priority", DecimalText(record.Priority));
    IXMLDOMNodePtr clob = AppendChildElement(hangprot, L"hangprot_xml_clob", CString(), 0);
    CopyNodeInto(clob, protocol, TRUE);
}

IXMLDOMNodePtr AppendRequest(IXMLDOMNodePtr parent, const wchar_t* action)
{
    return AppendChildElement(parent, L"request", CString(), 4, L"object", L"HANGPROT", L"action", action);
}

void AppendCondition(IXMLDOMNodePtr condition, const wchar_t* name, const CString& text, const wchar_t* type)
{
    AppendChildElement(condition, name, text, 2, L"type", type);
}

void AppendCondition(IXMLDOMNodePtr condition, const wchar_t* name, int value, const wchar_t* type)
{
    AppendChildElement(condition, name, value, 2, L"type", type);
}

} // namespace vhpmanagerrequests

IXMLDOMDocumentPtr CVHPManager::SendRequest(UINT id, const CString& action, IXMLDOMNodePtr root) const
{
    IXMLDOMDocumentPtr request = GetOwnerDocument(root);
    if (!request)
        return IXMLDOMDocumentPtr();
    ModuleMessageRecord record;
    record.originator = m_pServerObject;
    record.first = request;
    record.second = CreateEmptyXMLDocument(TRUE);
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    // Only a positive answer was carried out: -1 is a study list that does not know the message.
    const int answered = studyList != nullptr ? studyList->Send(id, nullptr, &record) : 0;
    if (answered <= 0) {
        ErrorRoutine(action, IXMLDOMDocumentPtr(record.second));
        return IXMLDOMDocumentPtr();
    }
    // The answer is read from a copy of its own, as the service's text arrived.
    IXMLDOMDocumentPtr result = CreateEmptyXMLDocument(FALSE);
    if (result && record.second)
        result->loadXML(record.second->Getxml());
    return result;
}

IXMLDOMDocumentPtr CVHPManager::VtqSearchHP(int monitorCount, const CString& modality, const CString& bodyParts,
                                            const CString& /*unused*/, const CString& userType,
                                            const CString& requestName, int stationKey, int groupKey, int userKey)
{
    using vhpmanagerrequests::AppendCondition;
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr request = vhpmanagerrequests::AppendRequest(root, L"SEARCH");
    SetAttribute(request, L"type", L"ALL");
    IXMLDOMNodePtr condition = AppendChildElement(request, L"condition", CString(), 2, L"type", L"AND");
    if (!condition)
        return IXMLDOMDocumentPtr();
    if (monitorCount > 0)
        AppendCondition(condition, L"monitor_count", monitorCount, L"XQZ_MATCH_TYPE_MATCH_RIGHT");
    if (userKey != -1)
        AppendCondition(condition, L"user_key", userKey, L"MATCH_ALL");
    if (groupKey != -1)
        AppendCondition(condition, L"group_key", groupKey, L"MATCH_ALL");
    if (stationKey != -1)
        AppendCondition(condition, L"station_key", stationKey, L"MATCH_ALL");
    const std::pair<const wchar_t*, const CString*> texts[] = {
        {L"modality_code", &modality}, {L"bodyparts", &bodyParts}, {L"user_type", &userType}, {L"request_name", &requestName}};
    for (const auto& [name, text] : texts)
        if (!text->IsEmpty())
            AppendCondition(condition, name, *text, L"MATCH_BOTH");
    return SendRequest(vhpmanagerrequests::kMsgSearch, L"search", root);
}

IXMLDOMDocumentPtr CVHPManager::VtqGetHPByKey(int key)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr hangprot = AppendChildElement(vhpmanagerrequests::AppendRequest(root, L"GET"), L"hangprot", CString(), 0);
    if (!hangprot)
        return IXMLDOMDocumentPtr();
    AppendChildElement(hangprot, L"hangprot_key", key, 0);
    return SendRequest(vhpmanagerrequests::kMsgGet, L"get", root);
}

IXMLDOMDocumentPtr CVHPManager::VtqDeleteHP(int key)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr hangprot = AppendChildElement(vhpmanagerrequests::AppendRequest(root, L"DELETE"), L"hangprot", CString(), 0);
    if (!hangprot)
        return IXMLDOMDocumentPtr();
    AppendChildElement(hangprot, L"hangprot_key", key, 0);
    return SendRequest(vhpmanagerrequests::kMsgDelete, L"delete", root);
}

IXMLDOMDocumentPtr CVHPManager::VtqSetHP(_HPRESPONSEINFO& record, IXMLDOMNodePtr protocol)
{
    if (!protocol)
        return IXMLDOMDocumentPtr();
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr hangprot = AppendChildElement(vhpmanagerrequests::AppendRequest(root, L"SET"), L"hangprot", CString(), 0);
    if (!hangprot)
        return IXMLDOMDocumentPtr();
    vhpmanagerrequests::AppendProtocolRecord(hangprot, record, protocol, true);
    IXMLDOMDocumentPtr result = SendRequest(vhpmanagerrequests::kMsgSet, L"save", root);
    if (!result)
        return result;
    // A stored protocol always has its time; an answer without one stored nothing we can rely on.
    IXMLDOMNodePtr updated = SelectSingleNode(result, L"//update_dttm");
    IXMLDOMNodePtr sent = SelectSingleNode(root, L"//hangprot/hangprot_xml_clob/Hanging_Protocol");
    if (!updated || !sent) {
        ErrorRoutine(L"save", result);
        return IXMLDOMDocumentPtr();
    }
    record.UpdateTime = GetNodeText(updated);
    SetAttribute(sent, L"UID", vhpmanagerrequests::DecimalText(record.HPKey));
    SetAttribute(sent, L"UpdateDate", record.UpdateTime);
    SaveHPToLocal(record, sent);
    return result;
}

IXMLDOMDocumentPtr CVHPManager::VtqCreateHP(_HPRESPONSEINFO& record, IXMLDOMNodePtr protocol)
{
    if (!protocol)
        return IXMLDOMDocumentPtr();
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr hangprot = AppendChildElement(vhpmanagerrequests::AppendRequest(root, L"CREATE"), L"hangprot", CString(), 0);
    if (!hangprot)
        return IXMLDOMDocumentPtr();
    vhpmanagerrequests::AppendProtocolRecord(hangprot, record, protocol, false);
    IXMLDOMDocumentPtr result = SendRequest(vhpmanagerrequests::kMsgCreate, L"create", root);
    if (!result)
        return result;
    IXMLDOMNodePtr created = SelectSingleNode(result, L"./worklist/response/hangprot");
    IXMLDOMNodePtr key = created ? SelectSingleNode(created, L"./hangprot_key") : IXMLDOMNodePtr();
    IXMLDOMNodePtr updated = created ? SelectSingleNode(created, L"./update_dttm") : IXMLDOMNodePtr();
    IXMLDOMNodePtr sent = SelectSingleNode(root, L"//Hanging_Protocol");
    CString keyText = key ? GetNodeText(key) : CString();
    keyText.Trim();
    // Without the new key and time the protocol cannot be found or kept: no success.
    if (!updated || !sent || keyText.IsEmpty() || keyText.SpanIncluding(L"0123456789") != keyText) {
        ErrorRoutine(L"create", result);
        return IXMLDOMDocumentPtr();
    }
    record.HPKey = static_cast<int>(std::wcstol(keyText.GetString(), nullptr, 10));
    record.UpdateTime = GetNodeText(updated);
    auto listed = std::make_unique<_HPRESPONSEINFO>(record);
    for (CString* text : {&listed->Modality, &listed->BodyParts, &listed->RequestName, &listed->StudyDescription, &listed->Description})
        text->MakeUpper();
    SortResInfoListByModalityAndPriority(m_responses, std::move(listed));
    SetAttribute(sent, L"UID", vhpmanagerrequests::DecimalText(record.HPKey));
    SetAttribute(sent, L"UpdateDate", record.UpdateTime);
    SaveHPToLocal(record, sent);
    return result;
}

IXMLDOMNodePtr CVHPManager::MakeToolbarXML(CVHP* protocol)
{
    if (protocol == nullptr)
        return IXMLDOMNodePtr();
    IXMLDOMNodePtr root = CreateXMLDocument(L"Hanging_Protocol", TRUE);
    if (!root || protocol->WriteXML(root) == 0)
        return IXMLDOMNodePtr();
    IXMLDOMNodePtr toolbar = AppendChildElement(root, L"Toolbar", CString(), 0);
    auto* controllers = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    if (!toolbar || controllers == nullptr || controllers->UpdateXML(m_pToolboxData.get(), toolbar) == 0)
        return IXMLDOMNodePtr();
    SetAttribute(toolbar, L"Simple", m_pToolboxData->GetTBPresetName(1));
    SetAttribute(toolbar, L"Advanced", m_pToolboxData->GetTBPresetName(2));
    return root;
}
