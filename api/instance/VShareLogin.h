// The login of a network share that holds an instance's file. One object per login, shared
// by every record (and copy) that reaches the share through it, so the secret exists once;
// it is wiped when the last record lets go. Never trace, log or write it.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CORBANT_EXPORT CVShareLogin {
public:
    CVShareLogin(const CString& user, const CString& password);
    CVShareLogin(const CVShareLogin&) = delete;
    CVShareLogin& operator=(const CVShareLogin&) = delete;
    ~CVShareLogin();

    const CString& GetUserName() const { return m_strUser; }
    const CString& GetPassword() const { return m_strPassword; }
    // Overwrites the characters of a text that held a secret, then empties it.
    static void Wipe(CString& text);

private:
    CString m_strUser;
    CString m_strPassword;
};
