#include "Shell/XInfoFromServer.h"

#include "Shell/AppFolders.h"
#include "Shell/AppTrace.h"
#include "Shell/HostGlobals.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/XmlHelpers.h"
#include "base/Profile.h"

namespace info_from_server {

// A separator closes the text unless it already ends in one.
CString Closed(CString text, wchar_t separator)
{
    if (text.IsEmpty() || text[text.GetLength() - 1] != separator)
        text += separator;
    return text;
}

CString ChildText(const IXMLDOMNodePtr& node, const wchar_t* name)
{
    CString text;
    GetNodeTextByXPath(node, name, text);
    return text;
}

CString AttributeText(const IXMLDOMNodePtr& node, const wchar_t* name)
{
    CString text;
    GetAttribute(node, name, text);
    return text;
}

} // namespace info_from_server

void CXInfoFromServer::SetText(CString& field, const wchar_t* text)
{
    CSingleLock lock(&m_lock, TRUE);
    field = text != nullptr ? text : L"";
}

CString CXInfoFromServer::GetText(const CString& field)
{
    CSingleLock lock(&m_lock, TRUE);
    return field;
}

int CXInfoFromServer::GetInt(const int& field)
{
    CSingleLock lock(&m_lock, TRUE);
    return field;
}

void CXInfoFromServer::SetInt(int& field, int value)
{
    CSingleLock lock(&m_lock, TRUE);
    field = value;
}

CString& CXInfoFromServer::Fill(const CString& field, CString& out)
{
    out = GetText(field);
    return out;
}

int CXInfoFromServer::FillIfSet(const CString& field, CString& out)
{
    const CString value = GetText(field);
    if (value.IsEmpty())
        return 0;
    out = value;
    return 1;
}

int CXInfoFromServer::EmptyThenFill(const CString& field, CString& out)
{
    out.Empty();
    return FillIfSet(field, out);
}

CString CXInfoFromServer::GetUserName()
{
    return GetText(m_strUserName);
}

void CXInfoFromServer::SetArchive(const CString& webServerUrl, const CString& wadoPath, const CString& storePath)
{
    SetText(m_strWebServerURL, webServerUrl);
    SetText(m_strWADOPath, wadoPath);
    SetText(m_strStorePath, storePath);
}

CString CXInfoFromServer::GetSiteUserText()
{
    const CString name = GetText(m_strUserName);
    return name.IsEmpty() ? GetText(m_strUserId) : name;
}

int CXInfoFromServer::GetJobFolder(CString& folder)
{
    const CString stored = GetText(m_strJobFolder);
    if (stored.IsEmpty())
        return 0;
    folder = stored;
    return 1;
}

void CXInfoFromServer::SetUserId(const CString& id)
{
    SetText(m_strUserId, id);
    // The last user goes to the user's own settings, never beside the program on the medium;
    // a failed write is no error.
    const CString folder = pelidor::ConfigFolder();
    if (!folder.IsEmpty() && pelidor::MakeFolders(folder))
        WritePrivateProfileStringW(L"LOGIN", L"USERID", id, folder + L"clui.dat");
}

CString CXInfoFromServer::GetUserDataFile()
{
    return pelidor::ConfigFolder() + L"clui.dat";
}

int CXInfoFromServer::AddVolumeAccount(const wchar_t* key, const wchar_t* value1, const wchar_t* value2,
                                       const wchar_t* value3, const wchar_t* value4, const wchar_t* value5)
{
    if (key == nullptr || value2 == nullptr || value3 == nullptr || value4 == nullptr || value5 == nullptr)
        return 0;
    CSingleLock lock(&m_lock, TRUE);
    m_accounts.push_back(_Volume{key, {value1 != nullptr ? value1 : L"", value2, value3, value4, value5}});
    return 1;
}

int CXInfoFromServer::AccountText(const CString& key, int value, CString& text)
{
    CSingleLock lock(&m_lock, TRUE);
    for (const _Volume& account : m_accounts)
        if (account.key.CompareNoCase(key) == 0) {
            text = account.values[value];
            return 1;
        }
    return 0;
}

int CXInfoFromServer::LoadVolumes(IXMLDOMNodePtr node)
{
    using info_from_server::AttributeText;
    using info_from_server::ChildText;
    if (!node)
        return 0;
    const CString siteCode = ChildText(node, L"cs_code");
    const CString siteName = ChildText(node, L"cs_name");
    const CString siteWeb = ChildText(node, L"cs_website");
    int result = 1;
    const IXMLDOMNodeListPtr list = SelectNodes(node, L"//vol/v");
    const long count = list ? list->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
        const IXMLDOMNodePtr v = list->Getitem(i);
        const _StorageVolume volume{AttributeText(v, L"code"),
                                    AttributeText(v, L"type"),
                                    AttributeText(v, L"user"),
                                    AttributeText(v, L"pass"),
                                    ChildText(v, L"iis"),
                                    ChildText(v, L"local"),
                                    ChildText(v, L"share"),
                                    siteCode,
                                    siteName,
                                    siteWeb};
        CSingleLock lock(&m_lock, TRUE);
        result = m_volumes.AddOrUpdate(volume);
    }
    return result;
}

CString CXInfoFromServer::AccessPath(const _StorageVolume& volume, const CString& siteCode, bool pathForm) const
{
    using info_from_server::Closed;
    if (!siteCode.IsEmpty())
        return Closed(Closed(volume.siteWebAddress, L'/') + volume.share, L'/');
    if (m_bOutsideClient == 0 && m_bDirectShareAccess == 1)
        return pathForm ? Closed(volume.localPath, L'\\') : volume.localPath;
    if (m_bOutsideClient == 1) {
        const CString outside = Closed(m_strOutsideBaseAddress, L'/') + volume.share;
        return pathForm ? Closed(outside, L'/') : outside;
    }
    return pathForm ? Closed(volume.webAddress, L'/') : volume.webAddress;
}

int CXInfoFromServer::GetVolumeAccess(const CString& code, CString& path, CString& user, CString& password,
                                      const CString& siteCode)
{
    CSingleLock lock(&m_lock, TRUE);
    const _StorageVolume* volume = m_volumes.Find(code, siteCode);
    if (volume == nullptr)
        return 0;
    user = volume->user;
    password = volume->password;
    path = AccessPath(*volume, siteCode, false);
    return 1;
}

CString& CXInfoFromServer::GetVolumePath(CString& path, const CString& code, const CString& siteCode)
{
    CSingleLock lock(&m_lock, TRUE);
    path.Empty();
    if (const _StorageVolume* volume = m_volumes.Find(code, siteCode))
        path = AccessPath(*volume, siteCode, true);
    return path;
}

int CXInfoFromServer::GetVolumeAccount(const CString& code, CString& user, CString& password, const CString& siteCode)
{
    CSingleLock lock(&m_lock, TRUE);
    const _StorageVolume* volume = m_volumes.Find(code, siteCode);
    if (volume == nullptr)
        return 0;
    user = volume->user;
    password = volume->password;
    return 1;
}

CString& CXInfoFromServer::GetVolumeShare(CString& share, const CString& code, const CString& siteCode)
{
    CSingleLock lock(&m_lock, TRUE);
    share.Empty();
    if (const _StorageVolume* volume = m_volumes.Find(code, siteCode))
        share = volume->share;
    return share;
}

CString& CXInfoFromServer::GetSiteName(CString& name, const CString& siteCode)
{
    CSingleLock lock(&m_lock, TRUE);
    name.Empty();
    if (const _StorageVolume* volume = m_volumes.FindSite(siteCode))
        name = volume->siteName;
    return name;
}

CString CXInfoFromServer::GetVolumeShareName(CString code, CString siteCode)
{
    CString share;
    return GetVolumeShare(share, code, siteCode);
}

CString CXInfoFromServer::GetVolumeRootPath(CString code, CString siteCode)
{
    CString path;
    return GetVolumePath(path, code, siteCode);
}

int CXInfoFromServer::GetVolumeLogin(CString code, CString& user, CString& password, CString siteCode)
{
    return GetVolumeAccount(code, user, password, siteCode);
}

void CXInfoFromServer::SetReportText(int type, const CString& text)
{
    if (type == 1 || type == 2)
        SetText(m_strReportText[type - 1], text);
}

CString& CXInfoFromServer::GetReportText(int type, CString& text)
{
    if (type == 1 || type == 2)
        return Fill(m_strReportText[type - 1], text);
    text.Empty();
    return text;
}

void CXInfoFromServer::SetPlanningLink(const CString& text1, const CString& text2, const CString& text3, int timeout,
                                       int flag)
{
    CSingleLock lock(&m_lock, TRUE);
    m_planning = PlanningLink{{text1, text2, text3}, timeout, flag};
}

// The planning link the study list hands over is OrthoView's web share.
int CXInfoFromServer::GetOrthoViewSettings(CString& host, CString& share, CString& protocol, int& timeout, int& use)
{
    CSingleLock lock(&m_lock, TRUE);
    host = m_planning.texts[0];
    share = m_planning.texts[1];
    protocol = m_planning.texts[2];
    if (m_planning.timeout > 0)
        timeout = m_planning.timeout;
    use = m_planning.flag;
    return host.IsEmpty() ? 0 : 1;
}

void CXInfoFromServer::GetPlanningLink(CString& text1, CString& text2, CString& text3, int& timeout, int& flag)
{
    CSingleLock lock(&m_lock, TRUE);
    text1 = m_planning.texts[0];
    text2 = m_planning.texts[1];
    text3 = m_planning.texts[2];
    timeout = m_planning.timeout;
    flag = m_planning.flag;
}

void CXInfoFromServer::SetWmx(CString& field, const CString& text, const wchar_t* name)
{
    CString interfaceFile;
    if (auto* info = static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)))
        info->GetInfo(corbant::kSystemInfoQzeInterface, &interfaceFile, nullptr);
    if (interfaceFile.IsEmpty()) {
        SetText(field, L"");
        ZeltoTrace(text.IsEmpty()
                       ? L"[Wmx Setting] no Wmx settings in PROFILE.\n"
                       : L"[Wmx Setting] There are Wmx settings in PROFILE, but no related files in this PC.\n");
        return;
    }
    SetText(field, text);
    ZeltoTrace(L"[Wmx Setting] %s : [%s]\n", name, text.GetString());
}

const wchar_t* CXInfoFromServer::GetPrioritySelector()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_strPrioritySelector.GetString();
}

void CXInfoFromServer::LoadPriorityTable(const CString& text)
{
    CSingleLock lock(&m_lock, TRUE);
    m_priorities.Load(text);
}

int CXInfoFromServer::GetPriorityRank(const CString& code)
{
    CSingleLock lock(&m_lock, TRUE);
    return m_priorities.GetRank(m_strPrioritySelector, code);
}

void CXInfoFromServer::SetSiteExport(const CString& name, const CString& exportPath, const CString& imageSize,
                                     const CString& pathTemplate)
{
    CSingleLock lock(&m_lock, TRUE);
    m_strSiteName = name;
    m_strSiteExportPath = exportPath;
    m_strSiteImageSize = imageSize;
    m_strSitePathTemplate = pathTemplate;
}

int CXInfoFromServer::GetSiteName(CString& name)
{
    name = GetText(m_strSiteName);
    return name.IsEmpty() ? 0 : 1;
}
