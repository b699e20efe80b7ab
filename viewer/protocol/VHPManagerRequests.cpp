// Requests to the archive's protocol service: a "worklist" document handed, with the server
// object the viewer module gave, to the study-list module, which writes the service's answer
// into a second document.
#include "viewer/protocol/VHPManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/xmlhelpers/XmlHelpers.h"

namespace vhpmanagerrequests {

constexpr UINT kMsgSearch = 1530;
constexpr UINT kMsgGet = 1523;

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
    const int answered = studyList != nullptr ? studyList->Send(id, nullptr, &record) : 0;
    if (answered == 0) {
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
