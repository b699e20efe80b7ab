/*
 * Forwards volume questions to the volumes part, which does the lookup; the local strings only
 * fill its output parameter, and the call's own result is returned.
 */
#include "Shell/XInfoFromServer.h"

CString CXInfoFromServer::GetVolumeShareName(CString code, CString siteCode)
{
    CString share;
    return m_volumes.GetVolumeShare(share, code, siteCode);
}

CString CXInfoFromServer::GetVolumeRootPath(CString code, CString siteCode)
{
    CString path;
    return m_volumes.GetVolumePath(path, code, siteCode);
}

int CXInfoFromServer::GetVolumeLogin(CString code, CString& user, CString& password, CString siteCode)
{
    return m_volumes.GetVolumeAccount(code, user, password, siteCode);
}
