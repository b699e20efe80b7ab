#include "api/instance/VShareLogin.h"

#include <cstring>

namespace sharelogin {

// Overwrites the characters in place before the memory goes back to the allocator.
void Wipe(CString& text)
{
    const int length = text.GetLength();
    if (length == 0)
        return;
    wchar_t* buffer = text.GetBuffer(length);
    volatile wchar_t* p = buffer;
    for (int i = 0; i < length; ++i)
        p[i] = L'\0';
    text.ReleaseBuffer(0);
}

} // namespace sharelogin

CVShareLogin::CVShareLogin(const CString& user, const CString& password) : m_strUser(user), m_strPassword(password) {}

CVShareLogin::~CVShareLogin()
{
    sharelogin::Wipe(m_strPassword);
    sharelogin::Wipe(m_strUser);
}
