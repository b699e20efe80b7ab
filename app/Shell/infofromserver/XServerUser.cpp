#include "Shell/infofromserver/XServerUser.h"

#include "Shell/AppFolders.h"
#include "base/Profile.h"

void CXServerUser::SetUserId(const CString& id)
{
    m_fields.SetText(m_strUserId, id);
    // The last user goes to the user's own settings, never beside the program on the medium;
    // a failed write is no error.
    const CString folder = pelidor::ConfigFolder();
    if (!folder.IsEmpty() && pelidor::MakeFolders(folder))
        WritePrivateProfileStringW(L"LOGIN", L"USERID", id, folder + L"clui.dat");
}

CString CXServerUser::GetUserDataFile()
{
    return pelidor::ConfigFolder() + L"clui.dat";
}

CString CXServerUser::GetSiteUserText()
{
    const CString name = GetUserName();
    return name.IsEmpty() ? GetUserId() : name;
}
