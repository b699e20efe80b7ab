// The DICOM send profiles and the web-push server that the outside 3D workstation is told of.
#include "viewer/workflow/VZeltoDSBroker.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "viewer/loading/VWorklistRequest.h"
#include "viewer/module/StudyListMessageIds.h"

#include <cwchar>
#include <string>

namespace vzeltodsbrokersendinfo {

// A request to the study list and its answer (empty when it gave none).
IXMLDOMNodePtr Ask(UINT message, IXMLDOMNodePtr request)
{
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    ModuleMessageRecord record;
    record.first = request;
    record.second = CreateXMLDocument(L"answer", FALSE);
    if (studyList == nullptr || !request)
        return IXMLDOMNodePtr();
    studyList->Send(message, nullptr, &record);
    return record.second;
}

IXMLDOMNodePtr Request(LPCWSTR object, LPCWSTR action, LPCWSTR type)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", FALSE);
    if (!root)
        return root;
    AppendChildElement(root, L"request", L"", type != nullptr ? 6 : 4, L"object", object, L"action", action, L"type",
                       type);
    return root;
}

struct WebPush {
    CString host;
    int port = 80;
    bool secure = false;
};

// "http[s]://host[:port][/path]"; false for anything else.
bool ParseWebPush(const CString& address, WebPush& out)
{
    CString text = address;
    text.Trim();
    CString lower = text;
    lower.MakeLower();
    int start = 0;
    if (lower.Find(L"https://") == 0) {
        out.secure = true;
        out.port = 443;
        start = 8;
    } else if (lower.Find(L"http://") == 0) {
        start = 7;
    } else {
        return false;
    }
    CString rest = text.Mid(start);
    const int slash = rest.Find(L'/');
    CString authority = slash >= 0 ? rest.Left(slash) : rest;
    const int colon = authority.ReverseFind(L':');
    if (colon >= 0) {
        const CString port = authority.Mid(colon + 1);
        wchar_t* end = nullptr;
        const long number = std::wcstol(port.GetString(), &end, 10);
        if (port.IsEmpty() || *end != 0 || number <= 0 || number > 65535)
            return false;
        out.port = static_cast<int>(number);
        authority = authority.Left(colon);
    }
    if (authority.IsEmpty() || authority.FindOneOf(L" @\t") >= 0)
        return false;
    out.host = authority;
    return true;
}

} // namespace vzeltodsbrokersendinfo

int CVZeltoDSBroker::WriteSendInfo(const CString& path)
{
    namespace s = vzeltodsbrokersendinfo;
    IXMLDOMNodePtr stationRequest = s::Request(L"STATION", L"SEARCH", L"ALL");
    if (IXMLDOMNodePtr request = SelectSingleNode(stationRequest, L"request"))
        AppendChildElement(request, L"condition", L"", 0);
    const IXMLDOMNodePtr stations = s::Ask(corbant::kMsgWorklistSearch, stationRequest);
    IXMLDOMNodePtr profileRequest = s::Request(L"USER", L"USER_PROFILE", nullptr);
    if (IXMLDOMNodePtr request = SelectSingleNode(profileRequest, L"request")) {
        AppendChildElement(request, L"section", L"WORKLIST", 0);
        AppendChildElement(request, L"entry", L"PROFILE_LIST", 0);
        AppendChildElement(request, L"value", L"", 0);
    }
    const IXMLDOMNodePtr profiles = s::Ask(corbant::kMsgReadUserProfile, profileRequest);

    IXMLDOMNodePtr root = CreateXMLDocument(L"profile_info", TRUE);
    if (!root)
        return 0;
    IXMLDOMNodeListPtr profileNodes = profiles ? SelectNodes(profiles, L"//profile") : IXMLDOMNodeListPtr();
    IXMLDOMNodeListPtr stationNodes = stations ? SelectNodes(stations, L"//station") : IXMLDOMNodeListPtr();
    for (long p = 0; profileNodes && p < profileNodes->Getlength(); ++p) {
        IXMLDOMNodePtr profile = profileNodes->Getitem(p);
        const CString name = GetAttributeText(profile, L"name");
        for (IXMLDOMNodePtr child = profile->GetfirstChild(); child; child = child->GetnextSibling()) {
            const CString aetitle = GetChildText(child, L"aetitle");
            if (!ExistNode(child, L"aetitle"))
                continue;
            for (long k = 0; stationNodes && k < stationNodes->Getlength(); ++k) {
                IXMLDOMNodePtr station = stationNodes->Getitem(k);
                IXMLDOMNodePtr title = SelectSingleNode(station, L".//aetitle");
                if (!title || GetNodeText(title) != aetitle)
                    continue;
                IXMLDOMNodePtr holder = GetParentNode(title);
                const CString host = GetChildText(holder, L"hostname");
                const CString port = GetChildText(holder, L"port");
                if (!host.IsEmpty() && !port.IsEmpty()) {
                    IXMLDOMNodePtr entry = AppendChildElement(root, L"profile", L"", 0);
                    AppendChildElement(entry, L"profilename", name, 0);
                    AppendChildElement(entry, L"aetitle", aetitle, 0);
                    AppendChildElement(entry, L"hostname", host, 0);
                    AppendChildElement(entry, L"port", port, 0);
                }
                break;
            }
        }
    }
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    s::WebPush push;
    if (server != nullptr && !server->GetWebPushServer().IsEmpty() &&
        s::ParseWebPush(server->GetWebPushServer(), push)) {
        IXMLDOMNodePtr quellar = AppendChildElement(root, L"quellar_info", L"", 0);
        AppendChildElement(quellar, L"host", push.host, 0);
        AppendChildElement(quellar, L"url", server->GetWebPushServer2(), 0);
        AppendChildElement(quellar, L"port", push.port, 0);
        AppendChildElement(quellar, L"secure", push.secure ? L"1" : L"0", 0);
    }
    return SavePrivate(GetOwnerDocument(root), path) ? 1 : 0;
}
