#include "common/VyxDirDialog.h"

#include "ui/ShellBrowse.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <cwchar>

CString VyxDirDialog::m_strInitDir;

VyxDirDialog::VyxDirDialog(HWND owner, LPCTSTR title, LPCTSTR initialFolder, LPCTSTR rootFolder)
    : m_hOwner(owner), m_strTitle(title), m_strRoot(rootFolder)
{
    // A dialog that names no folder opens where the last one ended.
    if (initialFolder && *initialFolder)
        m_strInitDir = initialFolder;
}

VyxDirDialog::~VyxDirDialog() = default;

int VyxDirDialog::DoModal(UINT browseFlags)
{
    LPITEMIDLIST root = m_strRoot.IsEmpty() ? nullptr : IIDLFormPath(m_strRoot);
    BROWSEINFOW info{m_hOwner, root, nullptr, m_strTitle, browseFlags, &VyxDirDialogCallBack, 0, 0};
    LPITEMIDLIST chosen = ::SHBrowseForFolderW(&info);
    if (root)
        ::ILFree(root);
    if (!chosen)
        return IDCANCEL;
    m_strPathName = PathFromIIDL(chosen, 1);
    m_strInitDir = m_strPathName;
    return IDOK;
}

CString VyxDirDialog::PathFromIIDL(ITEMIDLIST__* list, int free)
{
    wchar_t path[MAX_PATH] = {};
    const CString out = list && ::SHGetPathFromIDListW(list, path) ? CString(path) : CString();
    if (free && list)
        ::CoTaskMemFree(list);
    return out;
}

ITEMIDLIST__* VyxDirDialog::IIDLFormPath(LPCTSTR path)
{
    wchar_t buffer[MAX_PATH] = {};
    std::wcsncpy(buffer, path ? path : L"", MAX_PATH - 1);
    return ::ILCreateFromPathW(buffer);
}

int VyxDirDialog::VyxDirDialogCallBack(HWND hwnd, UINT message, LPARAM, LPARAM)
{
    if (message == BFFM_INITIALIZED)
        ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(m_strInitDir.GetString()));
    return 0;
}
