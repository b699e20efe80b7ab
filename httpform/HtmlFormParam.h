// One part of a multipart form: a text field, or a file whose whole content is read when
// the part is made.
#pragma once

#include "httpform/UlvantExport.h"

#include "base/CString.h"

#include <memory>

class ULVANT_EXPORT CHtmlFormParam {
public:
    CHtmlFormParam();
    CHtmlFormParam(const CString& name, const CString& value);
    virtual ~CHtmlFormParam();
    CHtmlFormParam(const CHtmlFormParam&) = delete;
    CHtmlFormParam& operator=(const CHtmlFormParam&) = delete;

    // Makes the part a text field; always TRUE.
    BOOL SetParam(const CString& name, const CString& value);
    // Reads the whole file; FALSE, the part as it was, when it cannot be read.
    BOOL SetFile(const CString& name, const CString& path, const CString& contentType);

    CString GetName() const { return m_strName; }
    CString GetValue() const { return m_strValue; }
    CString GetContentType() const { return m_strContentType; }
    BOOL IsFile() const { return m_bFile; }
    const unsigned char* GetData() const { return m_pData.get(); }
    int GetSize() const { return m_nSize; }

private:
    BOOL m_bFile = FALSE;
    CString m_strName;
    // Text field: the value; file part: the path as given, also sent as its filename.
    CString m_strValue;
    CString m_strContentType;
    std::unique_ptr<unsigned char[]> m_pData;
    int m_nSize = 0;
};
