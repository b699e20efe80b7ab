// An ini file in UTF-16LE with its byte-order mark, read and written key by key. Files without
// the mark are refused so that a setting file is never silently rewritten in another encoding.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"

class BREVANT_EXPORT VyxIni {
public:
    VyxIni() = default;
    virtual ~VyxIni();

    // Binds the file; a missing one is made holding only the mark. 0 when the file has no
    // mark or cannot be made, and then nothing is bound.
    int SetIni(LPCTSTR path, int create);
    const CString& GetIniPath() const { return m_strPath; }

    CString ReadString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue);
    int ReadInt(LPCTSTR section, LPCTSTR key, int defaultValue);
    int WriteString(LPCTSTR section, LPCTSTR key, LPCTSTR value);
    int WriteInt(LPCTSTR section, LPCTSTR key, int value);

private:
    int CanAccess(LPCTSTR section, LPCTSTR key) const;

    CString m_strPath;
};
