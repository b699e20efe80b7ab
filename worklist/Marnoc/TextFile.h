// Reads a whole text file, 8-bit or UTF-16, into one text with a chosen line end, and can
// ask the user for the file.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"

class MARNOC_EXPORT CTextFile {
public:
    CTextFile(const CString& extension, const CString& lineEnd);
    virtual ~CTextFile();

    // The file dialog for the default extension; true with the chosen path when confirmed.
    virtual BOOL GetFilename(BOOL save, CString& path);
    // 1 when the file was read: each line followed by the line end. An empty path asks the
    // user first; 0 when that is cancelled (no error) or the file cannot be opened.
    int ReadTextFile(CString path, CString& text);

    const CString& GetErrorText() const { return m_strError; }
    const CString& GetExtension() const { return m_strExtension; }

private:
    CString m_strError;
    CString m_strExtension;
    CString m_strLineEnd;
};
