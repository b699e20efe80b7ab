#include "Marnoc/TextFile.h"

#include "Marnoc/StdioFileEx.h"
#include "Marnoc/WLTrace.h"

#include "base/FileException.h"
#include "ui/FileDialog.h"

CTextFile::CTextFile(const CString& extension, const CString& lineEnd)
    : m_strExtension(extension), m_strLineEnd(lineEnd)
{
}

CTextFile::~CTextFile() = default;

BOOL CTextFile::GetFilename(BOOL save, CString& path)
{
    CString filter;
    if (!m_strExtension.IsEmpty()) {
        const wchar_t* ext = m_strExtension.GetString();
        filter.Format(L"%s-files (*.%s)|*.%s|All Files (*.*)|*.*||", ext, ext, ext);
    }
    CFileDialog dialog(save ? FALSE : TRUE, m_strExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       filter.IsEmpty() ? nullptr : filter.GetString(), nullptr);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

int CTextFile::ReadTextFile(CString path, CString& text)
{
    text.Empty();
    m_strError.Empty();
    if (path.IsEmpty() && !GetFilename(FALSE, path))
        return 0;
    CStdioFileEx file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeText, &error)) {
        wchar_t message[256] = L"";
        error.GetErrorMessage(message, 256);
        m_strError = message;
        return 0;
    }
    WLTrace(L"********** file opened : %s \n", path.GetString());
    for (CString line; file.ReadString(line);) {
        text += line;
        text += m_strLineEnd;
    }
    // Nothing was written: an error while closing cannot change what was read.
    file.Abort();
    return 1;
}
