#include "Shell/XInfoFromServer.h"

#include "Shell/AppFolders.h"
#include "base/CodePage.h"
#include "base/Profile.h"

#include <filesystem>
#include <system_error>

// The profile arrives on the user-interface thread while library threads read the identity.

CString CXInfoFromServer::GetUserName()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_strUserName;
}

void CXInfoFromServer::SetUserKey(int key)
{
    CSingleLock lock(&m_lock, TRUE);
    m_nUserKey = key;
}

int CXInfoFromServer::GetUserKey()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_nUserKey;
}

void CXInfoFromServer::SetAdmin(int admin)
{
    CSingleLock lock(&m_lock, TRUE);
    m_bAdmin = admin;
}

int CXInfoFromServer::IsAdmin()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bAdmin;
}

void CXInfoFromServer::SetInsideClient(int inside)
{
    CSingleLock lock(&m_lock, TRUE);
    m_bInsideClient = inside;
}

int CXInfoFromServer::IsInsideClient()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bInsideClient;
}

void CXInfoFromServer::SetUserId(const CString& id)
{
    {
        CSingleLock lock(&m_lock, TRUE);
        m_strUserId = id;
    }
    // The last user goes to the user's own settings, never beside the program on the medium.
    const CString folder = pelidor::ConfigFolder();
    if (folder.IsEmpty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(
        base::ToNarrow(std::wstring_view(folder.GetString(), folder.GetLength()), CP_UTF8), ignored);
    WritePrivateProfileStringW(L"LOGIN", L"USERID", id, folder + L"clui.dat");
}

CString CXInfoFromServer::GetUserDataFile() { return pelidor::ConfigFolder() + L"clui.dat"; }

void CXInfoFromServer::SetSaveImageOption(int option)
{
    CSingleLock lock(&m_lock, TRUE);
    m_nSaveImageOption = option;
}

int CXInfoFromServer::GetSaveImageOption()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_nSaveImageOption;
}

CString CXInfoFromServer::GetUserId()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_strUserId;
}

void CXInfoFromServer::SetUserName(const CString& name)
{
    CSingleLock lock(&m_lock, TRUE);
    m_strUserName = name;
}

void CXInfoFromServer::SetImageCommentLength(int length)
{
    CSingleLock lock(&m_lock, TRUE);
    m_nImageCommentLength = length;
}

int CXInfoFromServer::GetImageCommentLength()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_nImageCommentLength;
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
    CSingleLock lock(&m_lock, TRUE);
    name = m_strSiteName;
    return name.IsEmpty() ? 0 : 1;
}

CString CXInfoFromServer::GetSiteExportPath()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_strSiteExportPath;
}

CString CXInfoFromServer::GetSiteImageSize()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_strSiteImageSize;
}

CString CXInfoFromServer::GetSitePathTemplate()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_strSitePathTemplate;
}
