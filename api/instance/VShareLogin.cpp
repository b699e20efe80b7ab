/*
 * Holds a user name and password and overwrites both with zeros on destruction.
 */
#include "api/instance/VShareLogin.h"

#include <cstring>

void CVShareLogin::Wipe(CString& text)
{
    const int length = text.GetLength();
    if (length == 0)
        return;
    wchar_t* buffer = text.GetBuffer(length);
    // Volatile, so that the compiler cannot drop the writes as dead stores.
    volatile wchar_t* p = buffer;
    for (int i = 0; i < length; ++i)
        p[i] = L'\0';
    text.ReleaseBuffer(0);
}

CVShareLogin::CVShareLogin(const CString& user, const CString& password) : m_strUser(user), m_strPassword(password) {}

CVShareLogin::~CVShareLogin()
{
    Wipe(m_strPassword);
    Wipe(m_strUser);
}
