// Text values of one ini file, read through the base layer's private-profile functions.
#pragma once

#include "base/CString.h"
#include "base/StringList.h"

class CXINIFile {
public:
    explicit CXINIFile(const CString& path);
    virtual ~CXINIFile() = default;

    // The value cut to 254 characters; TRUE when it is not empty. A missing file, section
    // or key gives an empty text.
    BOOL GetString(const CString& section, const CString& key, CString& value);
    int GetLastLength() const { return m_nLastLength; }

private:
    CString m_strPath;
    int m_nLastLength = 0;
    CStringList m_listSections{10};
    CStringList m_listKeys{10};
};
