// The medium's profile files: burn.xml (kept once loaded), system_profile.xml's image-comment
// length and SYSTEM_PROFILE.xml's viewer settings for the viewer.
#include "Marnoc/WLDlgCDPublisher.h"

#include "api/host/ObjectIds.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "base/File.h"
#include "base/FileStatus.h"

#include <cwchar>

namespace cd_publisher_profiles {

constexpr UINT kMsgViewerSettings = 1401;

bool FileExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) != FALSE && (status.m_attribute & 0x10) == 0;
}

} // namespace cd_publisher_profiles

IXMLDOMDocumentPtr CWLDlgCDPublisher::GetBurnXml()
{
    if (m_burnXml)
        return m_burnXml;
    const CString path = m_strProgramFolder + L"burn.xml";
    if (!cd_publisher_profiles::FileExists(path))
        return IXMLDOMDocumentPtr();
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(TRUE);
    if (document && LoadXMLFile(document, path))
        m_burnXml = document;
    else
        WLTrace(L"loading burn.xml failed!!\n");
    return m_burnXml;
}

CString CWLDlgCDPublisher::GetBurnStudyValue(const CString& uid, const CString& path)
{
    CString value;
    IXMLDOMDocumentPtr burn = GetBurnXml();
    if (!burn)
        return value;
    // The entry is found by comparing texts: a UID never becomes part of an XPath.
    IXMLDOMNodePtr uidNode = FindNodeByText(burn, L"//study/study_instance_uid", uid);
    if (uidNode)
        GetNodeTextByXPath(GetParentNode(uidNode), path, value);
    return value;
}

void CWLDlgCDPublisher::ReadImageCommentLength()
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(TRUE);
    if (!document || !LoadXMLFile(document, m_strProgramFolder + L"system_profile.xml"))
        return;
    IXMLDOMNodePtr comment = SelectSingleNode(document, L"//ImageComment");
    if (!comment)
        return;
    CString text;
    GetAttribute(comment, L"Length", text);
    const int length = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
    if (auto* info = static_cast<IXInfoFromServer*>(GetWLGlobalObject(corbant::kGlobalInfoFromServer)))
        info->SetImageCommentLength(length);
}

void CWLDlgCDPublisher::SendViewerSettings()
{
    // The medium brings its viewer configuration only: the identity in the message is this
    // program's own, never one the medium carries.
    IXMLDOMNodePtr viewerConfig;
    IXMLDOMDocumentPtr profile = CreateEmptyXMLDocument(TRUE);
    if (profile && LoadXMLFile(profile, m_strProgramFolder + L"SYSTEM_PROFILE.xml")) {
        IXMLDOMNodePtr entry = SelectSingleNode(
            profile, L"//response[(@section=\"VIEWER\" or section=\"VIEWER\") and (@entry=\"VIEWER_SETTING\" or "
                     L"entry=\"VIEWER_SETTING\")]");
        viewerConfig = SelectSingleNode(SelectSingleNode(entry, L"./value"), L".//viewer_config");
    }
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr component = AppendChildElement(AppendChildElement(root, L"response", CString(), 0), L"component",
                                                  CString(), 0);
    if (!viewerConfig || !CopyNodeInto(component, viewerConfig, TRUE))
        AppendChildElement(component, L"viewer_config", CString(), 0);
    AppendChildElement(AppendChildElement(component, L"user_info", CString(), 0), L"user_key", CString(L"1"), 0);

    auto* viewer = static_cast<IXCommonModule*>(GetWLGlobalObject(corbant::kGlobalViewerModule));
    if (viewer == nullptr)
        return;
    ModuleMessageRecord record;
    record.originator = this;
    record.second = GetOwnerDocument(root);
    viewer->Send(cd_publisher_profiles::kMsgViewerSettings, nullptr, &record);
    // The medium brings the same profile at every start: the setting manager keeps what the
    // viewer made of it, so that the next start tells the user's own changes from it.
    if (auto* settings = static_cast<IXSettingManager*>(GetWLGlobalObject(corbant::kGlobalSettingManager)))
        settings->ProfileApplied();
}
