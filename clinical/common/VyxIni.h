// An ini file in UTF-16LE with its byte-order mark, read and written key by key. Files without
// the mark are refused so that a setting file is never silently rewritten in another encoding.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"

class BREVANT_EXPORT VyxIni {
public:
    VyxIni() = default;
    explicit VyxIni(LPCTSTR path);
    // A blank folder is the running program's folder.
    VyxIni(LPCTSTR folder, LPCTSTR name);
    VyxIni(const VyxIni& other) = default;
    VyxIni& operator=(const VyxIni& other) = default;
    virtual ~VyxIni();

    // Binds the file; a missing one is made (with its folders) holding only the mark. 0 when
    // the file has no mark or cannot be made, and then the previous binding stays.
    int SetIni(LPCTSTR path, int create);
    int SetIni(LPCTSTR folder, LPCTSTR name, int create);
    const CString& GetIniPath() const { return m_strPath; }
    // Nonzero when the bound file exists.
    int IsAvailable() const;

    void DeleteSection(LPCTSTR section);
    void DeleteEntry(LPCTSTR section, LPCTSTR key);
    // Empty (not the default) when the file is not available or a name is blank.
    CString ReadString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue);
    int ReadInt(LPCTSTR section, LPCTSTR key, int defaultValue);
    double ReadDouble(LPCTSTR section, LPCTSTR key, double defaultValue);
    // A null value deletes the key.
    int WriteString(LPCTSTR section, LPCTSTR key, LPCTSTR value);
    int WriteInt(LPCTSTR section, LPCTSTR key, int value);
    int WriteDouble(LPCTSTR section, LPCTSTR key, double value);

private:
    int CanAccess(LPCTSTR section, LPCTSTR key) const;

    CString m_strPath;
};
