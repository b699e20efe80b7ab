#include "view2d/V2DOverlayProfileCopy.h"

#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "view2d/PlimsorEntry.h"
#include "xml/XMLDOMNodeList.h"

#include <filesystem>

namespace v2doverlaycopy {

namespace {

constexpr wchar_t kDiscFolder[] = L"Ravelin/Dovrane/Pelidor";
constexpr wchar_t kProfileName[] = L"SYSTEM_PROFILE";
constexpr wchar_t kResponses[] = L"worklist/response_ex/response";
constexpr wchar_t kOverlayPath[] = L"value/component/viewer_config/_2D/dicom_display_v1";
constexpr wchar_t kPublishedOverlay[] = L"//viewer_config/_2D/dicom_display_v1";

// The overlay element below the first response whose id (the name in any case) is "13".
IXMLDOMNodePtr ProfileOverlay(const IXMLDOMDocumentPtr& document)
{
    IXMLDOMNodeListPtr responses = SelectNodes(document, kResponses);
    const long count = responses ? responses->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
        IXMLDOMNodePtr response = responses->Getitem(i);
        if (GetAttributeText(response, L"id") == L"13")
            return SelectSingleNode(response, kOverlayPath);
    }
    return IXMLDOMNodePtr();
}

} // namespace

CString PlainUserName(const CString& userText)
{
    const int slash = userText.ReverseFind(L'/');
    const CString name = slash >= 0 ? userText.Mid(slash + 1) : userText;
    if (name.IsEmpty() || name.Find(L'\\') >= 0 || name.Find(L"..") >= 0)
        return CString();
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] < 0x20 || name[i] == 0x7F)
            return CString();
    return name;
}

CopyResult CopyOverlayToDiscProfile(CVProperties* settings, const CString& programFolder)
{
    if (settings == nullptr)
        return CopyResult::NoSettings;
    settings->UpdatePropertyXML();
    auto* site = static_cast<IXInfoFromServer*>(::GetHostObject(corbant::kGlobalInfoFromServer));
    if (site == nullptr)
        return CopyResult::NoSiteProfile;
    const CString user = PlainUserName(site->GetUserName());
    if (user.IsEmpty()) {
        ZeltoTraceEx(L"CopyOverlayToDiscProfile: user text is no plain name, nothing copied\n");
        return CopyResult::BadUserText;
    }
    CString target;
    target.Format(L"%s/%s/%s.xml", programFolder.GetString(), kDiscFolder, kProfileName);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    std::error_code error;
    if (!document || !std::filesystem::is_regular_file(std::filesystem::path(std::wstring(target.GetString())), error) ||
        !LoadXMLFile(document, target))
        return CopyResult::NoTarget;
    IXMLDOMNodePtr targetNode = ProfileOverlay(document);
    if (!targetNode)
        return CopyResult::NoTarget;
    // The edits just made are in the published configuration; the user's own profile file is
    // never written here.
    auto* configuration = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    IXMLDOMNodePtr source = configuration != nullptr ? configuration->GetSettingNode(kPublishedOverlay) : nullptr;
    if (!source)
        return CopyResult::NoSource;
    RemoveChildElements(targetNode);
    MergeChildElements(targetNode, source, FALSE, TRUE);
    if (!SaveXMLFile(document, target)) {
        ZeltoTraceEx(L"CopyOverlayToDiscProfile: %s not saved\n", target.GetString());
        return CopyResult::SaveFailed;
    }
    return CopyResult::Copied;
}

} // namespace v2doverlaycopy
