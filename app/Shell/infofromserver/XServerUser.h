// The logged-in user as the server's profile names them: login id, display name, key and
// whether they administer the site.
#pragma once

#include "Shell/infofromserver/XGuardedFields.h"

class CXServerUser {
public:
    // Also keeps the id in clui.dat ("LOGIN", "USERID") in the user's settings folder.
    void SetUserId(const CString& id);
    void SetUserName(const CString& name) { m_fields.SetText(m_strUserName, name); }
    CString GetUserId() { return m_fields.GetText(m_strUserId); }
    CString& GetUserId(CString& id) { return m_fields.Fill(m_strUserId, id); }
    CString GetUserName() { return m_fields.GetText(m_strUserName); }
    CString& GetUserName(CString& name) { return m_fields.Fill(m_strUserName, name); }
    static CString GetUserDataFile();
    void SetUserKey(int key) { m_fields.SetInt(m_nUserKey, key); }
    int GetUserKey() { return m_fields.GetInt(m_nUserKey); }
    void SetAdmin(int admin) { m_fields.SetInt(m_bAdmin, admin); }
    int IsAdmin() { return m_fields.GetInt(m_bAdmin); }
    // The display name, else the login id.
    CString GetSiteUserText();

private:
    CXGuardedFields m_fields;
    CString m_strUserId;
    CString m_strUserName;
    int m_nUserKey = -1;
    int m_bAdmin = 0;
};
