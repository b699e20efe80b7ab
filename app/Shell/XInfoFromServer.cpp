#include "Shell/XInfoFromServer.h"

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
    CSingleLock lock(&m_lock, TRUE);
    m_strUserId = id;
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
