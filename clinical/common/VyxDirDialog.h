// A folder-browse dialog that opens where the last one of the process left off.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"
#include "ui/WinDef.h"

struct ITEMIDLIST__;

class BREVANT_EXPORT VyxDirDialog {
public:
    VyxDirDialog(HWND owner, LPCTSTR title, LPCTSTR initialFolder, LPCTSTR rootFolder);
    VyxDirDialog(const VyxDirDialog&) = default;
    VyxDirDialog& operator=(const VyxDirDialog&) = default;
    virtual ~VyxDirDialog();

    // IDOK when a folder was chosen, IDCANCEL otherwise.
    int DoModal(UINT browseFlags);
    CString GetPathName() const { return m_strPathName; }

    static CString m_strInitDir;

protected:
    static CString PathFromIIDL(ITEMIDLIST__* list, int free);
    static ITEMIDLIST__* IIDLFormPath(LPCTSTR path);
    static int VyxDirDialogCallBack(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

private:
    HWND m_hOwner = nullptr;
    CString m_strTitle;
    CString m_strRoot;
    CString m_strPathName;
};
